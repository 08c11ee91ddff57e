/*
 * Plays the caller of the stabiliser: builds create parameters and per-frame requests with fixed
 * crop geometry, and writes edited copies of the tuning files. The create parameters point at
 * objects of static lifetime, so they stay valid after the function returns. A variant is read
 * from the sample XML, edited in memory and written to the given path, which is returned.
 */
#include "tests/e2e/PipelineCaller.h"

#include <fstream>
#include <new>
#include <sstream>

namespace {

// Returns null instead of throwing when memory runs out. Free releases with the matching global
// operator.
void* Alloc(uint32_t size, const char*, int32_t) {
    return ::operator new(size, std::nothrow);
}
void Free(void* buffer, const char*, int32_t) {
    ::operator delete(buffer);
}
qta_algo_mem_allocator_t g_allocator{Alloc, Free, nullptr};
int g_callerContext;

CropRect Crop(float srcW, float srcH, float dstW, float dstH) {
    return CropRect{srcW, srcH, dstW, dstH, 0.0f, 0.0f};
}

}  // namespace

EISTNRCreateParam PipelineCreateParam(int32_t streamType) {
    EISTNRCreateParam param{};
    param.streamType = streamType;
    param.allocator = &g_allocator;
    param.allocatorSize = sizeof(qta_algo_mem_allocator_t);
    param.callerHandle = &g_callerContext;
    param.dynamicCropCallBackFunc = &g_callerContext;
    return param;
}

CalculateWarpInfoParam PipelineRequest(int32_t index, int64_t startUs) {
    // Fields not set below stay zero. The gyro and OIS packs get no data or length here, so the
    // caller adds the samples.
    CalculateWarpInfoParam p{};
    p.index = index;
    p.timeStamp = startUs * 1000;
    p.frameRate = 30;
    p.exposureTime = static_cast<float>(kExposureUs);
    p.rollingShutterTime = static_cast<float>(kReadoutUs) / 1000.0f;
    p.baseCropRatio = 1.0f;
    p.cropInfo.sensor = Crop(4000.0f, 3000.0f, 4000.0f, 2250.0f);
    p.cropInfo.isp = Crop(4000.0f, 2250.0f, 4000.0f, 2250.0f);
    p.cropInfo.eis = Crop(kSrcWidth, kSrcHeight, kDstWidth, kDstHeight);
    p.zoomInfo = ZoomInfoParam{1.0f, 10.0f, 1.0f, 1.0f};
    p.gyroPack.isValid = 1;
    p.gyroPack.elementSize = sizeof(GyroData);
    p.gyroPack.timeLevel = 3;
    p.oisPack.isValid = 1;
    p.oisPack.elementSize = sizeof(OISData_Interf);
    p.oisPack.timeLevel = 3;
    return p;
}

namespace {

std::string ReadText(const char* source) {
    std::ifstream in(source);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each (from, to) text replaced once.
std::string ApplyEdits(std::string xml, const TextPairs& edits) {
    // Edits run in order, each on the result of the one before; a text that is not found changes
    // nothing.
    for (const auto& [from, to] : edits) {
        const size_t at = xml.find(from);
        if (at != std::string::npos) {
            xml.replace(at, from.size(), to);
        }
    }
    return xml;
}

// The text of every element named by an (item, value) pair replaced by the value.
std::string ApplyItems(std::string xml, const TextPairs& items) {
    for (const auto& [item, value] : items) {
        const std::string open = "<" + item + ">";
        const std::string close = "</" + item + ">";
        for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at)) {
            const size_t from = at + open.size();
            const size_t to = xml.find(close, from);
            if (to == std::string::npos) {
                break;
            }
            xml.replace(from, to - from, value);
            // For item a with text 5 and value 1.0 at the start of the XML, the text begins at 3
            // and the search resumes at 6, past the new value.
            at = from + value.size();
        }
    }
    return xml;
}

std::string WriteText(const std::string& path, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the file is written out before
    // its path is returned.
    std::ofstream(path) << text;
    return path;
}

}  // namespace

std::string WriteAlgoVariant(const std::string& path, const TextPairs& edits) {
    return WriteText(path, ApplyEdits(ReadText(EIS_SOURCE_DIR "/tuning/param_algo.xml"), edits));
}

std::string WritePqVariant(const std::string& path, const TextPairs& edits,
                           const TextPairs& items) {
    const std::string sample = ReadText(EIS_SOURCE_DIR "/tuning/param_pq.xml");
    // Items go last, so edits match against the sample's own text and an item's value wins over an
    // edit of the same element.
    return WriteText(path, ApplyItems(ApplyEdits(sample, edits), items));
}
