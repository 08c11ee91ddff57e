/* libEIS_NOVAR: video electronic image stabilisation. The seven entry points and every record
 * that crosses them. All records are byte-packed and little-endian; their sizes are checked on
 * every call. Usable from C and C++.
 *
 * Life of a stream: CreateAlgo -> StartAlgo -> per frame GetTimeInterval (which samples the
 * frame needs) and CalculateWarpInfo (hand them over, get a warp back) -> StopAlgo ->
 * DestroyAlgo. Each entry point is described at its declaration at the end of this file.
 *
 * Units. GetTimeInterval takes and returns MICROSECONDS; CalculateWarpInfoParam.timeStamp and
 * the gyro and OIS sample time stamps are NANOSECONDS (a start of frame in nanoseconds given to
 * GetTimeInterval places every window 1000 times too late, and is not refused). Exposure is in
 * microseconds, the warp request's readout in milliseconds, angular rates in radians per
 * second. */
#ifndef EIS_NOVAR_H
#define EIS_NOVAR_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(EIS_NOVAR_BUILDING)
#define EIS_NOVAR_API __attribute__((visibility("default")))
#else
#define EIS_NOVAR_API
#endif

/* ---- Return codes of the entry points ---------------------------------------------------- */

/* Every entry point returns one of these 32-bit codes; RC_Success is 0. There is no 0x8000000B. */
#define RC_Success ((uint32_t)0x00000000u)
#define RC_NG ((uint32_t)0x00000001u) /* generic failure */
#define RC_Error ((uint32_t)0x80000000u)
#define RC_NoImplementation ((uint32_t)0x80000001u)
/* A required pointer is null, or no handle memory. */
#define RC_NullPointer ((uint32_t)0x80000002u)
#define RC_OutOfMemory ((uint32_t)0x80000003u)
#define RC_NoEntity ((uint32_t)0x80000004u)
#define RC_NoInterface ((uint32_t)0x80000005u)
#define RC_Busy ((uint32_t)0x80000006u)
#define RC_InvalidArgument ((uint32_t)0x80000007u) /* wrong record or allocator size */
#define RC_IndexOutOfRange ((uint32_t)0x80000008u)
#define RC_OutOfTime ((uint32_t)0x80000009u)
#define RC_Retry ((uint32_t)0x8000000Au)
#define RC_OpenFailed ((uint32_t)0x8000000Cu)
#define RC_RWFailed ((uint32_t)0x8000000Du)
#define RC_InitFailed ((uint32_t)0x8000000Eu) /* a core initialisation step failed */

#pragma pack(push, 1)

/* ---- CreateAlgo ------------------------------------------------------------------------- */

/* The caller's allocator; the library uses it for the tuning-file buffer (tag "VideoStabGPU"). */
typedef struct qta_algo_mem_allocator_t {
    void* (*memAlloc)(uint32_t size, const char* tag, int32_t reserved);
    void (*memFree)(void* buffer, const char* tag, int32_t reserved);
    void* reserved;
} qta_algo_mem_allocator_t;

typedef struct EISTNRCreateParam {
    int32_t streamType; /* 1 or 3: recording (calStepRec); 2 or 3: rolling-shutter correction */
    qta_algo_mem_allocator_t* allocator; /* required; copied, its functions must stay valid */
    uint64_t allocatorSize;              /* must be sizeof(qta_algo_mem_allocator_t), 24 */
    void* callerHandle;                  /* required (non-null), stored, never used */
    void* createGrpHandle;
    void* freeGrpHandle;
    void* setHandleSize;
    void* callbackSlots[8];
    void* dynamicCropCallBackFunc; /* required (non-null), stored, never called */
    void* callbackSlot2;
    uint8_t reserved[248];
} EISTNRCreateParam;

typedef struct EISTNRCreateResult {
    uint8_t reserved[64];
} EISTNRCreateResult;

/* ---- StartAlgo -------------------------------------------------------------------------- */

typedef struct EISAlgoConfig {
    /* Output lag in frames; its low 32 bits are delayNum, 0..299. The smoothing window,
     * max(delayNum - calStep, 5) + (delayNum - calStep) + 1 frames, must stay within 166: with
     * the default steps (calStepRec 3, calStepPre 1) delayNum goes up to 85 for a recording
     * stream (type 1 or 3), up to 83 for the others (RC_InvalidArgument beyond). */
    uint64_t imageDelayCount;
    uint8_t isWarpInSubThread;
    int32_t eisSmoothKind;
    uint8_t isDistortionCorrectEnable;
    uint8_t reserved[128];
} EISAlgoConfig;

typedef struct TNRAlgoConfig {
    uint8_t isFeatureMatchEnable;
    int32_t filterWay;
    uint8_t reserved[128];
} TNRAlgoConfig;

typedef struct ImageInOutSize {
    int32_t srcWidth;
    int32_t srcHeight;
    int32_t dstWidth;
    int32_t dstHeight;
} ImageInOutSize;

typedef struct CameraSensorConfig {
    int32_t cameraPosition;
    int32_t cameraIndex;
    int32_t lensType;
    int32_t sensorWidth;
    int32_t sensorHeight;
    float minZoomRate;
    float maxZoomRate;
    float baseZoomRate;
    uint8_t reserved[256];
} CameraSensorConfig;

typedef struct OISSensorConfig {
    int32_t driveric;
    int32_t cameraPosition;
    int32_t cameraIndex;
    float sampleInterval;
    uint64_t oisIndexMaxPeriod;
    int32_t actuatorType;
    int32_t setupValue; /* handed to the OIS set-up */
    uint8_t reserved[120];
} OISSensorConfig;

typedef struct GyroSensorConfig {
    int32_t gyroType;
    float sampleInterval; /* in the samples' time unit: 2e6 for 500 Hz in nanoseconds */
    int32_t timeLevel;    /* samples tick at 1000^timeLevel per second: 3 for nanoseconds */
    uint8_t reserved[124];
} GyroSensorConfig;

typedef struct AccSensorConfig {
    int32_t accType;
    float offsetTime;
    float sampleInterval;
    uint8_t reserved[128];
} AccSensorConfig;

typedef struct LaserSensorConfig {
    int32_t laserType;
    float delayTime;
    uint8_t reserved[128];
} LaserSensorConfig;

/* Every path is a zero-terminated text that must live until DestroyAlgo. The six paths named
 * below and the five device arrays must be non-null (RC_NullPointer); each array holds 1..64
 * elements of exactly its record's size (RC_InvalidArgument). A device without OIS or laser
 * still passes a one-element array of each. */
typedef struct EISTNRStartParam {
    int32_t algoType;
    EISAlgoConfig eisAlgoConfig;
    TNRAlgoConfig tnrAlgoConfig;
    /* Path of param_algo.xml; it must contain a "/": the distortion tables are read from its
     * folder, as "<folder>/<ldcTableName>.txt". */
    const char* eisAlgo;
    const char* eisPQParameter; /* path of param_pq.xml */
    const char* reservedPath;
    const char* mainCameraTNR;      /* required (non-null, may be ""), not read */
    const char* wideCameraTNR;      /* required, not read */
    const char* teleCameraTNR;      /* required, not read */
    const char* superTeleCameraTNR; /* required, not read */
    const char* reservedPaths[8];
    /* The current camera: oisSensorConfig must hold an entry with this position and index,
     * even when OIS is off (else RC_Error). */
    int32_t curCamPos;
    int32_t curCamIndex;
    int32_t imageColorSpace;
    ImageInOutSize imageInOutSize;
    const CameraSensorConfig* camSensorConfig; /* every camera a frame may come from */
    uint64_t camSensorConfigStructSize;
    uint64_t camSensorConfigArrayLen;
    const OISSensorConfig* oisSensorConfig; /* required even without OIS */
    uint64_t oisSensorConfigStructSize;
    uint64_t oisSensorConfigArrayLen;
    const GyroSensorConfig* gyroSensorConfig; /* only the first element is used */
    uint64_t gyrosSensorConfigStructSize;
    uint64_t gyroSensorConfigArrayLen;
    const AccSensorConfig* accSensorConfig; /* only the first element is used */
    uint64_t accSensorConfigStructSize;
    uint64_t accSensorConfigArrayLen;
    const LaserSensorConfig* laserSensorConfig; /* required even without laser; first used */
    uint64_t laserSensorConfigStructSize;
    uint64_t laserSensorConfigArrayLen;
    uint8_t isSmartTrackingMode;
    int32_t cameraScene;
    int32_t resolutionType;
    uint8_t reserved[248];
} EISTNRStartParam;

typedef struct EISTNRStartResult {
    uint8_t reserved0[4];
    uint8_t isOrbOpen; /* 1 when the tuning's smoothing kind (algoType) is 3, feature-based */
    uint8_t reserved[63];
} EISTNRStartResult;

/* ---- CalculateWarpInfo: sample records --------------------------------------------------- */

typedef struct GyroData {
    int64_t timeStamp; /* nanoseconds */
    double x, y, z;    /* radians per second */
    uint8_t reserved[64];
} GyroData;

typedef struct OISData_Interf {
    int64_t timeStamp; /* nanoseconds */
    int32_t rawX;
    int32_t rawY;
    double x;
    double y;
    uint8_t reserved[64];
} OISData_Interf;

typedef struct AccData {
    uint8_t opaque[96];
} AccData;

typedef struct LaserData {
    uint8_t opaque[72];
} LaserData;

typedef struct IfovcData {
    int64_t timeStamp;
    float focalPosition;
    float scaleFactor;
    uint8_t reserved[48];
} IfovcData;

typedef struct SatMatrix {
    float T[9]; /* row-major 3x3 alignment matrix */
    uint8_t reserved[28];
} SatMatrix;

#define EIS_FEATURE_MAX_POINTS 200

typedef struct FeatureFrame {
    uint8_t reserved0[8];
    int32_t pointCount; /* at most EIS_FEATURE_MAX_POINTS; larger values are limited to it */
    float coordA[EIS_FEATURE_MAX_POINTS];
    float coordB[EIS_FEATURE_MAX_POINTS];
    float coordC[EIS_FEATURE_MAX_POINTS];
    float coordD[EIS_FEATURE_MAX_POINTS];
    uint8_t reserved[64];
} FeatureFrame;

/* ---- CalculateWarpInfo: sample packs ---------------------------------------------------- */

/* A pack's samples are used whenever its count is positive, whatever isValid says (isValid only
 * makes the element size checked): give an absent pack a count of 0. A positive count needs a
 * non-null array (RC_NullPointer); a negative count, or one above the most one frame may carry
 * (1000 gyro, 1000 OIS, 1000 IFOVC, 300 SAT matrices, 300 feature frames), is refused
 * (RC_InvalidArgument). The counts are the low 32 bits of dataArrayLen, taken as signed. The
 * values are checked too: gyro rates finite and within 1000 rad/s, OIS positions, SAT elements
 * and feature coordinates finite and within 1e6. */

typedef struct GyroPack {
    uint8_t isValid;
    const GyroData* data; /* the samples inside this frame's GetTimeInterval window 0 */
    uint64_t elementSize; /* must be 96 when valid */
    uint64_t dataArrayLen;
    int32_t timeLevel;
    uint8_t reserved[60];
} GyroPack;

typedef struct OisPack {
    uint8_t isValid;
    const OISData_Interf* data; /* the samples inside this frame's window 1 */
    uint64_t elementSize;       /* must be 96 when valid */
    uint64_t dataArrayLen;
    int32_t cameraPosition;
    int32_t cameraIndex;
    int32_t dummyNum;
    int64_t waitingTime;
    int32_t timeLevel;
    uint8_t reserved[60];
} OisPack;

typedef struct AccPack {
    uint8_t isValid;
    const AccData* data;
    uint64_t elementSize; /* must be 96 when valid */
    uint64_t dataArrayLen;
    int32_t timeLevel;
    uint8_t reserved[60];
} AccPack;

typedef struct LaserAFPack {
    uint8_t isValid;
    const LaserData* data;
    uint64_t elementSize; /* must be 72 when valid */
    uint64_t dataArrayLen;
    uint8_t reserved0[4];
    int32_t timeLevel;
    uint8_t reserved[60];
} LaserAFPack;

typedef struct FaceInfoPack {
    uint8_t isValid;
    uint8_t reserved0;
    const void* faceInfo;
    int32_t nFaceCount;
    uint8_t reserved[274];
} FaceInfoPack;

typedef struct FeaturePack {
    const FeatureFrame* frames;
    uint8_t reserved0[8];
    int64_t frameCount;
    uint8_t reserved[64];
} FeaturePack;

typedef struct IfovcDataPack {
    uint8_t isValid;
    const IfovcData* data;
    uint64_t elementSize; /* must be 0 or 64, valid or not */
    uint64_t dataArrayLen;
    int32_t timeLevel;
    uint8_t reserved[3];
} IfovcDataPack;

typedef struct SatDataPack {
    uint8_t isValid;
    int64_t timeStamp;
    const SatMatrix* data;
    uint64_t elementSize; /* must be 64 when valid */
    uint64_t dataArrayLen;
    int32_t timeLevel;
    uint8_t reserved[187];
} SatDataPack;

/* ---- CalculateWarpInfo: request and result ---------------------------------------------- */

/* Source width/height, destination width/height, offset x/y. */
typedef struct CropRect {
    float srcWidth;
    float srcHeight;
    float dstWidth;
    float dstHeight;
    float offsetX;
    float offsetY;
} CropRect;

typedef struct CropInfoParam {
    CropRect sensor;
    CropRect isp;
    CropRect eis;
} CropInfoParam;

typedef struct ZoomInfoParam {
    float min;
    float max;
    float cur;
    float inSensor;
} ZoomInfoParam;

typedef struct DynamicCrop {
    float startX;
    float startY;
    float width;
    float height;
} DynamicCrop;

/* One frame. The float fields the library converts to integers (exposure, readout in
 * microseconds, crops, zoom) must be finite and within the 32-bit range (RC_InvalidArgument). */
typedef struct CalculateWarpInfoParam {
    int32_t index;     /* frame number, returned as resultIndex delayNum calls later */
    int64_t timeStamp; /* start of frame, NANOSECONDS */
    /* With cameraIndex the camera; it must be one of the start's camera and OIS entries
     * (else RC_Error). */
    int32_t cameraPosition;
    int32_t cameraIndex;
    int32_t camSensorMode;
    uint8_t isDynamicFps;     /* bit 0: a dynamic frame rate (tuning key fps 3) */
    int32_t frameRate;        /* frames per second; 30 and 60 have tuning keys of their own */
    float exposureTime;       /* microseconds */
    float rollingShutterTime; /* readout of the whole frame, MILLISECONDS */
    uint8_t reserved37[4];
    float baseCropRatio;
    int32_t afStartCode;
    int32_t afEndCode;
    int32_t afStartTime;
    int32_t afCostTime;
    uint8_t reserved61[4];
    uint8_t isDistortionCorrectNeeded;
    uint8_t isZoomCorrectNeeded;
    uint8_t isDynamicCropNeeded;
    uint8_t reserved68[16];
    uint8_t isISPDynamicCroped;
    DynamicCrop dynamicCrop;
    uint8_t reserved101[32];
    int32_t isoValue;
    uint8_t reserved137[12];
    /* The caller is stopping the stream: such frames are not solved (results keep coming from
     * the frames solved before); the first frame without it starts the delay line again. */
    uint8_t isStreamStop;
    CropInfoParam cropInfo;
    ZoomInfoParam zoomInfo;
    int32_t inputOutMode;
    int32_t afCurCode;
    uint8_t reserved246[19];
    GyroPack gyroPack;
    OisPack oisPack;
    AccPack accPack;
    LaserAFPack laserAFPack;
    FaceInfoPack faceInfoPack;
    FeaturePack featurePack;
    IfovcDataPack ifovcDataPack;
    SatDataPack satDataPack;
} CalculateWarpInfoParam;

#define EIS_WARP_GRID_MAX_POINTS 1050

typedef struct WarpGridBlock {
    float points[EIS_WARP_GRID_MAX_POINTS][2]; /* (x, y) per grid point, row by row */
    uint8_t reserved0[32];
    int32_t inputWidth;
    int32_t inputHeight;
    int32_t outputWidth;
    int32_t outputHeight;
    int32_t offsetWidth;
    int32_t offsetHeight;
    uint8_t reserved[8];
} WarpGridBlock;

typedef struct CalculateWarpInfoResult {
    int32_t resultIndex;     /* index of the frame this warp is for, delayNum calls back */
    int64_t resultTimeStamp; /* its timeStamp */
    uint8_t reserved12;
    int32_t isDelayFilling; /* 1 until delayNum + 1 frames came in (the warp is frame 0's) */
    WarpGridBlock warpGrid;
    int32_t cornerListFlag;
    double warpCornersDiffList[8];
    int32_t reserved8549;
    double reserved8553;
    int32_t eisSrcWidth;
    int32_t eisSrcHeight;
    int32_t reserved8569;
    uint8_t reserved8573[450];
    float interStabMatrix[9];
    float interAlignMatrix[9];
    int32_t OisModeByEis;
    uint8_t evaOrbEnable;
    uint8_t reserved[179];
} CalculateWarpInfoResult;

/* ---- GetTimeInterval -------------------------------------------------------------------- */

/* All MICROSECONDS, unlike the warp request's nanosecond time stamp and millisecond readout. */
typedef struct GetTimeIntervalParam {
    int64_t sofFrame;           /* start of frame */
    int32_t frameTime;          /* frame period */
    int32_t exposureTime;       /* exposure */
    int32_t rollingShutterTime; /* readout of the whole frame */
    uint8_t reserved20[256];
    int32_t sensorIndex;
    uint8_t reserved[256];
} GetTimeIntervalParam;

typedef struct TimeWindow {
    int64_t start; /* inclusive, microseconds */
    int64_t end;   /* inclusive, microseconds */
} TimeWindow;

typedef struct TimeWindowSlot {
    TimeWindow window;
    uint8_t reserved[256];
} TimeWindowSlot;

#define EIS_TIME_WINDOW_COUNT 6

typedef struct GetTimeIntervalResult {
    TimeWindowSlot windows[EIS_TIME_WINDOW_COUNT]; /* 0 gyro, 1 OIS, 2..5 copies of the gyro */
    uint8_t reserved[256];
} GetTimeIntervalResult;

#pragma pack(pop)

/* ---- Entry points: each returns one of the RC_ codes above ------------------------------- */

/* Caller's contract. The library checks every size, pointer and count it can see, and refuses
 * what fails with a code and one log line. What it cannot see stays the caller's to keep, as for
 * any C interface: a handle must come from CreateAlgo and not yet have been given to DestroyAlgo;
 * a record must really be as long as the size passed with it, and every array as long as the
 * count declared for it; every path must be a zero-terminated text that lives until DestroyAlgo;
 * and calls on one handle must not overlap. Breaking any of these is undefined behaviour.
 *
 * Threads. The entry points take no lock. Different handles may be used from different threads
 * at once; one handle from one thread at a time. Each started handle owns one worker thread,
 * named "EIS_NOVAR_THREA" (the first 15 characters of "EIS_NOVAR_THREAD", Linux's limit), on
 * which smoothing kinds 1 and 3 solve while CalculateWarpInfo returns; kind 2 solves on the
 * caller's thread. No other thread, timer or queue exists. */

/* Creates a handle into *handle. param: EISTNRCreateParam, paramSize 380; result:
 * EISTNRCreateResult, resultSize 64, not written. Null handle, param or result, or another size:
 * RC_InvalidArgument. Null allocator, callerHandle or dynamicCropCallBackFunc: RC_NullPointer;
 * allocatorSize not 24: RC_InvalidArgument; no memory: RC_NullPointer with *handle = NULL. Every
 * call, even a refused one, logs the build banner and rereads the process-wide debug switches
 * (system properties) that then apply to every handle. */
EIS_NOVAR_API uint32_t CreateAlgo(void** handle, const void* param, size_t paramSize, void* result,
                                  size_t resultSize);

/* Configures a created handle for one stream: reads both tuning files (with the create
 * record's allocator), builds the camera and OIS tables and starts the worker. param:
 * EISTNRStartParam, paramSize 804; result: EISTNRStartResult, resultSize 68. The pointers and
 * limits it enforces are listed at EISTNRStartParam and EISAlgoConfig; a refused or failed start
 * leaves no stream behind (destroy the handle). A second StartAlgo on a started handle, or one
 * after StopAlgo (a stopped stream does not start again): RC_Error.
 * Affinity: the worker and the thread that calls StartAlgo are pinned to cores 4-7 (mask 0xF0);
 * where the process's allowed CPU set does not contain that mask they are pinned to the
 * intersection, and when the intersection is empty affinity is left alone (one warning line).
 * The calling thread keeps that affinity after the call. */
EIS_NOVAR_API uint32_t StartAlgo(void* handle, const void* param, size_t paramSize, void* result,
                                 size_t resultSize);

/* One frame in, the warp of the frame delayNum calls earlier out (frame 0's while
 * isDelayFilling). param: CalculateWarpInfoParam, paramSize 1277; result:
 * CalculateWarpInfoResult, resultSize 9279, written only on success. A handle that was not
 * started: RC_NullPointer. A crop width or height (sensor, ISP or EIS) below 1 px or not a
 * number: RC_InvalidArgument. The request's units, counts and value limits are listed at its
 * records; the gyro and OIS samples should be those inside the windows GetTimeInterval gave for
 * this frame (a frame without samples is not refused, it is stabilised without motion data). */
EIS_NOVAR_API uint32_t CalculateWarpInfo(void* handle, const void* param, size_t paramSize,
                                         void* result, size_t resultSize);

/* Which gyro (window 0) and OIS (window 1) samples a frame will need, as inclusive microsecond
 * bounds placed with the tuning's gyro and OIS time offsets. param: GetTimeIntervalParam (all
 * microseconds), paramSize 536; result: GetTimeIntervalResult, resultSize 1888. A handle that
 * was not started: RC_NullPointer. The windows follow from this call's values and the tuning
 * alone. */
EIS_NOVAR_API uint32_t GetTimeInterval(void* handle, const void* param, size_t paramSize,
                                       void* result, size_t resultSize);

/* Does no image work: writes the 32-bit value 1 at byte 4 of result (null result:
 * RC_NullPointer); handle, param and sizes are not read. */
EIS_NOVAR_API uint32_t ProcessImage(void* handle, const void* param, size_t paramSize, void* result,
                                    size_t resultSize);

/* Joins the handle's worker; safe to call again. The handle can then only be destroyed or go on
 * taking frames, solved on the calling thread. Null handle: RC_NullPointer. */
EIS_NOVAR_API uint32_t StopAlgo(void* handle);

/* Stops a started handle first, then releases it and everything it holds; the handle is invalid
 * afterwards. Null handle: RC_NullPointer. */
EIS_NOVAR_API uint32_t DestroyAlgo(void* handle);

#ifdef __cplusplus
}
#endif

#endif /* EIS_NOVAR_H */
