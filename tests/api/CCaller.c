/* Compiled as C: the public header must be plain C, and the records are filled byte by byte from
 * the interface tables rather than through the header's structs. */
#include "tests/api/CCaller.h"

#include <string.h>

#include "eis_novar.h"

/* The offsets below are plain numbers, so a changed struct size in the public header stops the
   build here instead of sending fields to the wrong place. */
_Static_assert(sizeof(EISTNRCreateParam) == CC_CREATE_PARAM_SIZE, "create record");
_Static_assert(sizeof(CalculateWarpInfoParam) == CC_WARP_PARAM_SIZE, "warp request");
_Static_assert(sizeof(CalculateWarpInfoResult) == CC_WARP_RESULT_SIZE, "warp result");

/* Fields sit at unaligned offsets, such as a pointer at 4 or an integer at 25, so values are
   copied as bytes rather than stored through a cast pointer. */
static void put_bytes(uint8_t* record, size_t offset, const void* value, size_t size) {
    memcpy(record + offset, value, size);
}
static void put_u8(uint8_t* record, size_t offset, uint8_t value) {
    record[offset] = value;
}
static void put_i32(uint8_t* record, size_t offset, int32_t value) {
    put_bytes(record, offset, &value, sizeof(value));
}
static void put_u64(uint8_t* record, size_t offset, uint64_t value) {
    put_bytes(record, offset, &value, sizeof(value));
}
static void put_i64(uint8_t* record, size_t offset, int64_t value) {
    put_bytes(record, offset, &value, sizeof(value));
}

/* Stores the pointer itself, not the data it points to, so the target must outlive the record's
   use. */
void cc_set_pointer(uint8_t* record, size_t offset, const void* value) {
    put_bytes(record, offset, &value, sizeof(value));
}

/* Only its address matters: it is a non-null value for pointers that are merely checked. */
static char g_dummy;

void cc_create_record(uint8_t* record, int32_t streamType, void* allocator) {
    memset(record, 0, CC_CREATE_PARAM_SIZE);
    put_i32(record, 0, streamType);
    cc_set_pointer(record, 4, allocator);
    /* This is the allocator's declared size; 24 is what the create check accepts. */
    put_u64(record, 12, 24);
    cc_set_pointer(record, 20, &g_dummy);  /* callerHandle */
    cc_set_pointer(record, 116, &g_dummy); /* dynamicCropCallBackFunc */
}

void cc_set_allocator_size(uint8_t* record, uint64_t size) {
    put_u64(record, 12, size);
}

uint32_t cc_create(void** handle, const uint8_t* record, size_t paramSize, size_t resultSize) {
    /* The eight spare bytes keep a declared result size slightly over the limit, such as 65,
       within real memory. */
    uint8_t result[CC_CREATE_RESULT_SIZE + 8];
    return CreateAlgo(handle, record, paramSize, result, resultSize);
}

int cc_short_record_is_invalid_argument(const uint8_t* record) {
    void* handle = NULL;
    return cc_create(&handle, record, CC_CREATE_PARAM_SIZE - 1, CC_CREATE_RESULT_SIZE) ==
           RC_InvalidArgument;
}

uint32_t cc_destroy(void* handle) {
    return DestroyAlgo(handle);
}

void cc_warp_record(uint8_t* record, int32_t index, int64_t timeStampNs) {
    memset(record, 0, CC_WARP_PARAM_SIZE);
    put_i32(record, 0, index);
    put_i64(record, 4, timeStampNs);
    put_i32(record, 25, 30); /* frameRate */
}

/* Offsets of each pack and of its valid flag, data pointer, element size and length. */
static const size_t kPackOffsets[][5] = {
    [CC_GYRO] = {265, 0, 1, 9, 17},   [CC_OIS] = {354, 0, 1, 9, 17},
    [CC_ACC] = {463, 0, 1, 9, 17},    [CC_LASER] = {552, 0, 1, 9, 17},
    [CC_IFOVC] = {1021, 0, 1, 9, 17}, [CC_SAT] = {1053, 0, 9, 17, 25},
};

void cc_set_pack(uint8_t* record, CcPack pack, uint8_t isValid, const void* data,
                 uint64_t elementSize, uint64_t count) {
    /* Positions are the pack's start plus a field offset. For CC_SAT that gives the flag at 1053,
       the data pointer at 1062, the element size at 1070 and the count at 1078; the other packs
       have no gap after the flag. */
    const size_t* at = kPackOffsets[pack];
    put_u8(record, at[0] + at[1], isValid);
    cc_set_pointer(record, at[0] + at[2], data);
    put_u64(record, at[0] + at[3], elementSize);
    put_u64(record, at[0] + at[4], count);
}

void cc_set_face_pack(uint8_t* record, uint8_t isValid, const void* faceInfo, int32_t faceCount) {
    put_u8(record, 645, isValid);
    cc_set_pointer(record, 645 + 2, faceInfo);
    put_i32(record, 645 + 10, faceCount);
}

void cc_set_feature_pack(uint8_t* record, const void* frames, int64_t frameCount) {
    /* No valid flag is written for this pack, and bytes 941 to 948 keep the zeros from
       cc_warp_record. */
    cc_set_pointer(record, 933, frames);
    put_i64(record, 933 + 16, frameCount);
}

void cc_feature_frame(uint8_t* frame, int32_t pointCount) {
    memset(frame, 0, CC_FEATURE_FRAME_SIZE);
    put_i32(frame, 8, pointCount);
}

uint32_t cc_calculate(void* handle, const uint8_t* record, size_t paramSize) {
    /* Static storage keeps the 9279 bytes off the stack; the contents are overwritten by later
       calls and not handed to the caller, who sees only the code. */
    static uint8_t result[CC_WARP_RESULT_SIZE];
    return CalculateWarpInfo(handle, record, paramSize, result, sizeof(result));
}
