/* A caller written in C that knows the interface only as byte offsets. */
#ifndef EIS_TESTS_C_CALLER_H
#define EIS_TESTS_C_CALLER_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { CC_CREATE_PARAM_SIZE = 380, CC_CREATE_RESULT_SIZE = 64 };
enum { CC_WARP_PARAM_SIZE = 1277, CC_WARP_RESULT_SIZE = 9279, CC_FEATURE_FRAME_SIZE = 3276 };
enum { CC_GYRO_SAMPLE_SIZE = 96, CC_SAT_SAMPLE_SIZE = 64 };

typedef enum CcPack { CC_GYRO, CC_OIS, CC_ACC, CC_LASER, CC_IFOVC, CC_SAT } CcPack;

/* A create record with every pointer the check requires set to a non-null dummy. */
void cc_create_record(uint8_t* record, int32_t streamType, void* allocator);
void cc_set_allocator_size(uint8_t* record, uint64_t size);
void cc_set_pointer(uint8_t* record, size_t offset, const void* value);
/* CreateAlgo with a result buffer of resultSize bytes. */
uint32_t cc_create(void** handle, const uint8_t* record, size_t paramSize, size_t resultSize);
/* 1 when CreateAlgo refuses a record one byte short with RC_InvalidArgument, named as a C caller
 * names it. */
int cc_short_record_is_invalid_argument(const uint8_t* record);
uint32_t cc_destroy(void* handle);

/* A zeroed request of one frame with its index and nanosecond time stamp. */
void cc_warp_record(uint8_t* record, int32_t index, int64_t timeStampNs);
void cc_set_pack(uint8_t* record, CcPack pack, uint8_t isValid, const void* data,
                 uint64_t elementSize, uint64_t count);
void cc_set_face_pack(uint8_t* record, uint8_t isValid, const void* faceInfo, int32_t faceCount);
void cc_set_feature_pack(uint8_t* record, const void* frames, int64_t frameCount);
void cc_feature_frame(uint8_t* frame, int32_t pointCount);
uint32_t cc_calculate(void* handle, const uint8_t* record, size_t paramSize);

#ifdef __cplusplus
}
#endif

#endif
