// What the test and benchmark callers share: the create record a pipeline hands over (a heap
// allocator, a caller context), a frame request of a 1080p stream and variants of the sample
// algorithm tuning file.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "eis_novar.h"

// EIS crop of the stream: 1920 x 1080 source, 10 % margin.
constexpr float kSrcWidth = 1920.0f;
constexpr float kSrcHeight = 1080.0f;
constexpr float kDstWidth = 1728.0f;
constexpr float kDstHeight = 972.0f;
constexpr int64_t kFramePeriodUs = 33333;
constexpr int32_t kExposureUs = 10000;
constexpr int32_t kReadoutUs = 20000;

EISTNRCreateParam PipelineCreateParam(int32_t streamType);

// A 30 fps request with that crop, zoom 1 and the timing above for frame `index` starting at
// `startUs`; its gyro and OIS packs are valid and empty.
CalculateWarpInfoParam PipelineRequest(int32_t index, int64_t startUs);

// (from, to) or (item, value) pairs of text.
using TextPairs = std::vector<std::pair<std::string, std::string>>;

// The sample param_algo.xml with each (from, to) text replaced once, written to `path`; returns
// `path`.
std::string WriteAlgoVariant(const std::string& path, const TextPairs& edits);
// The same for the sample param_pq.xml, after which the text of every element named by an
// (item, value) pair is replaced by the value.
std::string WritePqVariant(const std::string& path, const TextPairs& edits,
                           const TextPairs& items = {});
