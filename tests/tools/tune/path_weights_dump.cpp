// path_weights_dump PARAM_PQ_XML: prints every PathSmooth3D and PathSmooth5D entry as the
// library's own reader reads it, one line each: section, line, keys, then per axis the path
// weight and the first, second and third difference weights (%.9g, so a float reads back
// exactly). The tune tool's test compares it with the values it wrote.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/response/PathEntries.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: path_weights_dump PARAM_PQ_XML\n");
        return 64;
    }
    std::string error;
    const std::vector<Response::PathEntry> entries = Response::ReadPathEntries(argv[1], error);
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    for (const Response::PathEntry& e : entries) {
        std::printf("%s %d %d %d %d %d", e.section.c_str(), e.line, e.cameraIndex, e.algoType,
                    e.stabMode, e.complete ? 1 : 0);
        for (int32_t axis = 0; axis < e.axisCount; ++axis) {
            const AxisWeights& w = e.axes[axis];
            std::printf(" %.9g %.9g %.9g %.9g", w.wr, w.w1, w.w2, w.w3);
        }
        std::printf("\n");
    }
    return 0;
}
