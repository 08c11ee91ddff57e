// Writes the outcomes of the recorded cases in the format of recorded_solutions.txt. The file was
// written by this program before the solver's speed work; rerun it only when a change of the
// iterates is intended:  qpsolver_record_solutions > tests/qpsolver/recorded_solutions.txt
// With --all the multipliers of the large problems are written too (for a full comparison by
// hand; the committed file leaves them out to stay small). With --digests it prints instead the
// table of outcome digests that RecordedDigestTest.cpp holds (recorded on x86-64).
#include <cstdio>
#include <cstring>

#include "tests/qpsolver/OutcomeDigest.h"
#include "tests/qpsolver/RecordedCases.h"

namespace {

// Multipliers of problems with more rows are left out of the committed file.
constexpr size_t kMaxRecordedRows = 1000;

void PrintVector(const char* tag, const std::vector<c_float>& v) {
    std::printf("%s %zu", tag, v.size());
    for (c_float e : v) {
        std::printf(" %.17g", e);
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    using namespace eis::qp::testing;
    const bool all = argc > 1 && std::strcmp(argv[1], "--all") == 0;
    if (argc > 1 && std::strcmp(argv[1], "--digests") == 0) {
        for (const RecordedCase& c : RecordedCases()) {
            std::printf("    {\"%s\", \"%s\"},\n", c.name.c_str(), OutcomeDigest(c.run()).c_str());
        }
        return 0;
    }
    for (const RecordedCase& c : RecordedCases()) {
        Outcome o = c.run();
        std::printf("case %s status %lld iter %lld rho_updates %lld rho %.17g\n", c.name.c_str(),
                    static_cast<long long>(o.status), static_cast<long long>(o.iter),
                    static_cast<long long>(o.rhoUpdates), o.rho);
        PrintVector("x", o.x);
        if (!all && o.y.size() > kMaxRecordedRows) {
            std::printf("y omitted\n");
        } else {
            PrintVector("y", o.y);
        }
        PrintVector("certificate", o.certificate);
    }
    return 0;
}
