/* A camera pipeline's use of the installed library, in one C file: create a stream, start it
 * with a one-camera device and the tuning files of the folder given, hand it a few frames of
 * gyro samples, stop and destroy it. Prints each call's code; exits 0 only when every call
 * succeeded and each result is the frame the stream delay says it is. */
#include <eis_novar.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum {
    kFrames = 12,
    kDelayFrames = 4,
    kGyroPerFrame = 16, /* 480 Hz at 30 frames per second */
    kPathLength = 4096
};

static const int64_t kFramePeriodNs = 33333333;
static const int64_t kStreamStartNs = 1000000000;

static void* PipelineAlloc(uint32_t size, const char* tag, int32_t reserved) {
    (void)tag;
    (void)reserved;
    return malloc(size);
}

static void PipelineFree(void* buffer, const char* tag, int32_t reserved) {
    (void)tag;
    (void)reserved;
    free(buffer);
}

static int Check(const char* step, uint32_t code) {
    printf("%-18s -> 0x%08x\n", step, (unsigned)code);
    return code == 0;
}

struct Device {
    CameraSensorConfig camera;
    OISSensorConfig ois;
    GyroSensorConfig gyro;
    AccSensorConfig acc;
    LaserSensorConfig laser;
    char algoPath[kPathLength];
    char pqPath[kPathLength];
};

/* The rear main camera (position 0, index 0) with its OIS, and the gyro of the frames below:
 * samples stamped in nanoseconds (time level 3), its sample interval in the same unit. */
static void DescribeDevice(struct Device* device, const char* tuningDir, EISTNRStartParam* p) {
    memset(device, 0, sizeof(*device));
    device->camera.sensorWidth = 4000;
    device->camera.sensorHeight = 3000;
    device->camera.minZoomRate = device->camera.baseZoomRate = 1.0f;
    device->camera.maxZoomRate = 10.0f;
    device->ois.sampleInterval = 1.0f;
    device->gyro.sampleInterval = (float)(kFramePeriodNs / kGyroPerFrame);
    device->gyro.timeLevel = 3;
    snprintf(device->algoPath, sizeof(device->algoPath), "%s/param_algo.xml", tuningDir);
    snprintf(device->pqPath, sizeof(device->pqPath), "%s/param_pq.xml", tuningDir);

    memset(p, 0, sizeof(*p));
    p->eisAlgoConfig.imageDelayCount = kDelayFrames;
    p->eisAlgo = device->algoPath;
    p->eisPQParameter = device->pqPath;
    p->mainCameraTNR = p->wideCameraTNR = p->teleCameraTNR = p->superTeleCameraTNR = "";
    p->camSensorConfig = &device->camera;
    p->camSensorConfigStructSize = sizeof(device->camera);
    p->camSensorConfigArrayLen = 1;
    p->oisSensorConfig = &device->ois;
    p->oisSensorConfigStructSize = sizeof(device->ois);
    p->oisSensorConfigArrayLen = 1;
    p->gyroSensorConfig = &device->gyro;
    p->gyrosSensorConfigStructSize = sizeof(device->gyro);
    p->gyroSensorConfigArrayLen = 1;
    p->accSensorConfig = &device->acc;
    p->accSensorConfigStructSize = sizeof(device->acc);
    p->accSensorConfigArrayLen = 1;
    p->laserSensorConfig = &device->laser;
    p->laserSensorConfigStructSize = sizeof(device->laser);
    p->laserSensorConfigArrayLen = 1;
    p->resolutionType = 2;
}

static void SetCrop(CropRect* crop, float srcW, float srcH, float dstW, float dstH) {
    crop->srcWidth = srcW;
    crop->srcHeight = srcH;
    crop->dstWidth = dstW;
    crop->dstHeight = dstH;
    crop->offsetX = (srcW - dstW) / 2.0f;
    crop->offsetY = (srcH - dstH) / 2.0f;
}

/* Frame `index` at 30 fps, 1080p out of a 4000 x 3000 sensor, with the gyro samples since the
 * previous frame: a small hand tremor about every axis. */
static void DescribeFrame(int index, GyroData gyro[kGyroPerFrame], CalculateWarpInfoParam* p) {
    const int64_t frameNs = kStreamStartNs + index * kFramePeriodNs;
    int i;
    for (i = 0; i < kGyroPerFrame; ++i) {
        const int64_t t = frameNs - kFramePeriodNs + (i * kFramePeriodNs) / kGyroPerFrame;
        const double phase = 2.0 * 3.14159265358979 * 6.0 * (double)t * 1e-9;
        memset(&gyro[i], 0, sizeof(gyro[i]));
        gyro[i].timeStamp = t;
        gyro[i].x = 0.02 * sin(phase);
        gyro[i].y = 0.015 * cos(phase);
        gyro[i].z = 0.005 * sin(0.5 * phase);
    }
    memset(p, 0, sizeof(*p));
    p->index = index;
    p->timeStamp = frameNs;
    p->frameRate = 30;
    p->exposureTime = 10000.0f;
    p->rollingShutterTime = 20.0f;
    p->baseCropRatio = 1.0f;
    SetCrop(&p->cropInfo.sensor, 4000.0f, 3000.0f, 4000.0f, 2252.0f);
    SetCrop(&p->cropInfo.isp, 4000.0f, 2252.0f, 2400.0f, 1352.0f);
    SetCrop(&p->cropInfo.eis, 2400.0f, 1352.0f, 1920.0f, 1080.0f);
    p->zoomInfo.min = p->zoomInfo.cur = p->zoomInfo.inSensor = 1.0f;
    p->zoomInfo.max = 10.0f;
    p->gyroPack.isValid = 1;
    p->gyroPack.data = gyro;
    p->gyroPack.elementSize = sizeof(GyroData);
    p->gyroPack.dataArrayLen = kGyroPerFrame;
    p->gyroPack.timeLevel = 3;
}

/* The frame due for output lags the input by the stream delay; the first one repeats until
 * the delay is filled. */
static int CheckResult(int index, const CalculateWarpInfoResult* r) {
    const int expected = index > kDelayFrames ? index - kDelayFrames : 0;
    int i;
    if (r->resultIndex != expected) {
        printf("frame %d: result is frame %d, expected %d\n", index, r->resultIndex, expected);
        return 0;
    }
    for (i = 0; i < 9; ++i) {
        if (!isfinite(r->interStabMatrix[i])) {
            printf("frame %d: stabilisation matrix is not finite\n", index);
            return 0;
        }
    }
    return 1;
}

static int RunFrames(void* handle) {
    static GyroData gyro[kGyroPerFrame];
    static CalculateWarpInfoParam request;
    static CalculateWarpInfoResult result;
    int index;
    for (index = 0; index < kFrames; ++index) {
        DescribeFrame(index, gyro, &request);
        memset(&result, 0, sizeof(result));
        if (!Check("CalculateWarpInfo",
                   CalculateWarpInfo(handle, &request, sizeof(request), &result, sizeof(result))) ||
            !CheckResult(index, &result)) {
            return 0;
        }
    }
    return 1;
}

int main(int argc, char** argv) {
    static struct Device device;
    qta_algo_mem_allocator_t allocator = {PipelineAlloc, PipelineFree, NULL};
    int pipelineContext = 0;
    EISTNRCreateParam createParam;
    EISTNRCreateResult createResult;
    EISTNRStartParam startParam;
    EISTNRStartResult startResult;
    void* handle = NULL;
    int ok;
    if (argc != 2) {
        fprintf(stderr, "usage: %s <tuning folder>\n", argv[0]);
        return 2;
    }
    memset(&createParam, 0, sizeof(createParam));
    createParam.streamType = 1;
    createParam.allocator = &allocator;
    createParam.allocatorSize = sizeof(allocator);
    createParam.callerHandle = &pipelineContext;
    createParam.dynamicCropCallBackFunc = &pipelineContext;
    if (!Check("CreateAlgo", CreateAlgo(&handle, &createParam, sizeof(createParam), &createResult,
                                        sizeof(createResult)))) {
        return 1;
    }
    DescribeDevice(&device, argv[1], &startParam);
    memset(&startResult, 0, sizeof(startResult));
    ok = Check("StartAlgo", StartAlgo(handle, &startParam, sizeof(startParam), &startResult,
                                      sizeof(startResult)));
    if (ok) {
        ok = RunFrames(handle);
        ok = Check("StopAlgo", StopAlgo(handle)) && ok;
    }
    ok = Check("DestroyAlgo", DestroyAlgo(handle)) && ok;
    return ok ? 0 : 1;
}
