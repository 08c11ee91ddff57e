#include "api/WarpResultFill.h"

#include <algorithm>
#include <cstring>

#include "api/FiniteSummary.h"
#include "common/base/Log.h"
#include "stream/FrameRecords.h"

namespace {

constexpr const char* kEntry = "CalculateWarpInfo";
constexpr size_t kMatrixValues = 9;
constexpr size_t kCornerCount = 4;

// A matrix list that does not hold a 3x3 matrix (a frame never warped) is given as the identity:
// a zero matrix would collapse the caller's image. `out` is a field of the packed result: it is
// written byte-wise.
void WriteMatrix(const std::vector<double>& values, void* out) {
    float matrix[kMatrixValues];
    for (size_t k = 0; k < kMatrixValues; ++k) {
        // Without nine values the identity is built in place: k % 4 == 0 holds for k = 0, 4 and 8,
        // the diagonal of a 3x3 matrix stored as nine consecutive values.
        matrix[k] = values.size() == kMatrixValues ? static_cast<float>(values[k])
                                                   : (k % 4 == 0 ? 1.0f : 0.0f);
    }
    std::memcpy(out, matrix, sizeof(matrix));
}

// Reads the matrix back from the packed field, so the log shows the narrowed floats the caller
// gets, not the source doubles. It must therefore run after WriteMatrix on the same field.
void LogMatrix(const char* name, int32_t streamType, const void* packed) {
    float m[kMatrixValues];
    std::memcpy(m, packed, sizeof(m));
    EIS_LOGD_FLOW_IN(kEntry, "stream %d, %s [%f,%f,%f],[%f,%f,%f],[%f,%f,%f]", streamType, name,
                     m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]);
}

void WriteGrid(const WarpResult& warp, WarpGridBlock& grid) {
    const bool valid = warp.valid != 0;
    // A warp not marked valid hands out its reference grid in place of the warped one.
    const std::vector<float>& xs = valid ? warp.warpX : warp.refX;
    const std::vector<float>& ys = valid ? warp.warpY : warp.refY;
    // The shortest of the two lists and the record's capacity bounds the copy, so lists of unequal
    // length are not read past their end. With 945 x values and 940 y values, 940 points are
    // written, if the capacity allows; later entries are left untouched.
    const size_t n =
        std::min({xs.size(), ys.size(), static_cast<size_t>(EIS_WARP_GRID_MAX_POINTS)});
    for (size_t i = 0; i < n; ++i) {
        grid.points[i][0] = xs[i];
        grid.points[i][1] = ys[i];
    }
    grid.inputWidth = TruncateToInt32(warp.srcW);
    grid.inputHeight = TruncateToInt32(warp.srcH);
    grid.outputWidth = TruncateToInt32(warp.dstW);
    grid.outputHeight = TruncateToInt32(warp.dstH);
    grid.offsetWidth = TruncateToInt32(warp.eisExtra0);
    grid.offsetHeight = TruncateToInt32(warp.eisExtra1);
    EIS_LOGD_FLOW_IN(kEntry, "isWarpGridValid: %d, sizewarp %d, sizeref %d", warp.valid,
                     static_cast<int>(warp.warpX.size()), static_cast<int>(warp.refX.size()));
    EIS_LOGD_FLOW_IN(kEntry, "WarpInfo Input W/H [%d/%d], output W/H [%d/%d], iOffset W/H [%d/%d]",
                     grid.inputWidth, grid.inputHeight, grid.outputWidth, grid.outputHeight,
                     grid.offsetWidth, grid.offsetHeight);
}

void WriteCorners(const std::vector<Point2f>& corners, CalculateWarpInfoResult& result) {
    result.cornerListFlag = 1;
    if (corners.size() < kCornerCount) {
        EIS_LOGE_IN(kEntry, "Error: Length of warpCornersDiffList is wrong, Length: %d",
                    static_cast<int>(corners.size()));
        return;
    }
    // Corners are stored as interleaved x, y pairs: corner 3 goes to entries 6 and 7. Any corners
    // beyond the fourth are ignored.
    for (size_t k = 0; k < kCornerCount; ++k) {
        result.warpCornersDiffList[2 * k] = corners[k].x;
        result.warpCornersDiffList[2 * k + 1] = corners[k].y;
    }
}

// Both warpResult and cornerDiff are dereferenced without a check, so the summary must have them
// set.
void FillFromSummary(const FrameSummary& summary, int32_t isDelayFilling,
                     const CalculateWarpInfoParam& request, int32_t streamType,
                     CalculateWarpInfoResult& result) {
    const WarpResult& warp = *summary.warpResult;
    result.resultIndex = warp.frameId;
    result.resultTimeStamp = warp.timeStamp;
    result.reserved12 = 0;
    result.isDelayFilling = isDelayFilling;
    WriteMatrix(warp.stabMatrix, result.interStabMatrix);
    WriteMatrix(warp.centerMatrix, result.interAlignMatrix);
    LogMatrix("interStabMatrix", streamType, result.interStabMatrix);
    LogMatrix("interAlignMatrix", streamType, result.interAlignMatrix);
    EIS_LOGD_FLOW_IN(kEntry, "resultTimeStamp: %lld, resultIndex: %d",
                     static_cast<long long>(result.resultTimeStamp), result.resultIndex);
    WriteGrid(warp, result.warpGrid);
    WriteCorners(*summary.cornerDiff, result);
    result.reserved8549 = 0;
    result.reserved8553 = 0.0;
    // These two sizes come from the request of the current call, while the index, timestamp and
    // grid come from the summary.
    result.eisSrcWidth = TruncateToInt32(request.cropInfo.eis.srcWidth);
    result.eisSrcHeight = TruncateToInt32(request.cropInfo.eis.srcHeight);
    result.reserved8569 = 0;
}

}  // namespace

void FillWarpResult(const FrameSummary& summary, int32_t isDelayFilling,
                    const CalculateWarpInfoParam& request, int32_t streamType,
                    CalculateWarpInfoResult& result) {
    if (SummaryIsFinite(summary)) {
        FillFromSummary(summary, isDelayFilling, request, streamType, result);
        return;
    }
    // Whatever the stream was fed, no NaN or infinity leaves the library: the frame goes out as
    // one without a valid warp.
    EIS_LOGE_IN(kEntry, "frame %d has a non-finite warp, handed out unwarped",
                summary.warpResult->frameId);
    // The local must outlive the fill, which reaches the warp and corners through the view's
    // pointers.
    const OwnedSummary unwarped = UnwarpedSummary(summary);
    FillFromSummary(unwarped.View(), isDelayFilling, request, streamType, result);
}
