// One handle of SampleDevice through the exported functions: created, started, fed frames, and
// stopped and destroyed when the object goes. Used by the tests, benchmarks and fuzz targets that
// drive a whole stream.
#pragma once

#include <cstdlib>
#include <string>

#include "eis_novar.h"
#include "tools/SampleDevice.h"

class SampleStream {
  public:
    explicit SampleStream(const std::string& tuningDir, int32_t streamType = 1)
        : m_device(tuningDir) {
        EISTNRCreateParam param{};
        param.streamType = streamType;
        param.allocator = &m_allocator;
        param.allocatorSize = sizeof(m_allocator);
        param.callerHandle = this;
        param.dynamicCropCallBackFunc = this;
        EISTNRCreateResult result{};
        m_created = CreateAlgo(&m_handle, &param, sizeof(param), &result, sizeof(result));
    }
    ~SampleStream() {
        if (m_started == 0) {
            StopAlgo(m_handle);
        }
        if (m_handle != nullptr) {
            DestroyAlgo(m_handle);
        }
    }
    SampleStream(const SampleStream&) = delete;
    SampleStream& operator=(const SampleStream&) = delete;

    // The code of CreateAlgo; the other calls need it to be 0.
    uint32_t Created() const { return m_created; }
    SampleDevice& Device() { return m_device; }

    uint32_t Start(const EISTNRStartParam& param) {
        EISTNRStartResult result{};
        m_started = StartAlgo(m_handle, &param, sizeof(param), &result, sizeof(result));
        return m_started;
    }
    uint32_t Start(uint64_t delayFrames = 10) { return Start(m_device.StartParam(delayFrames)); }

    uint32_t Frame(const CalculateWarpInfoParam& param, CalculateWarpInfoResult& result) {
        return CalculateWarpInfo(m_handle, &param, sizeof(param), &result, sizeof(result));
    }
    uint32_t Window(const GetTimeIntervalParam& param, GetTimeIntervalResult& result) {
        return GetTimeInterval(m_handle, &param, sizeof(param), &result, sizeof(result));
    }

  private:
    static void* Allocate(uint32_t size, const char*, int32_t) { return std::malloc(size); }
    static void Release(void* buffer, const char*, int32_t) { std::free(buffer); }

    qta_algo_mem_allocator_t m_allocator{&Allocate, &Release, nullptr};
    SampleDevice m_device;
    void* m_handle = nullptr;
    uint32_t m_created = 1;
    uint32_t m_started = 1;
};
