// The solver reproduces the outcomes recorded before its speed work (recorded_solutions.txt,
// written by qpsolver_record_solutions): identical status, iteration count and number of rho
// updates, and x, y and any certificate within 1e-9. The final rho is a ratio of residual norms,
// each a difference of nearly equal quantities, so a sum taken in another order moves it by about
// 1e-10 relative while x moves by 1e-11: it is held to 1e-8.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

#include "tests/qpsolver/RecordedCases.h"

namespace eis::qp::testing {
namespace {

struct Recorded {
    Outcome outcome;
    bool hasY = true;
};

bool ReadVector(std::istream& in, const char* tag, std::vector<c_float>& v, bool& present) {
    std::string word, count;
    if (!(in >> word >> count) || word != tag) {
        return false;
    }
    present = count != "omitted";
    if (!present) {
        return true;
    }
    v.resize(std::strtoul(count.c_str(), nullptr, 10));
    for (c_float& e : v) {
        std::string token;
        if (!(in >> token)) {
            return false;
        }
        e = std::strtod(token.c_str(), nullptr);
    }
    return true;
}

std::map<std::string, Recorded> ReadRecorded() {
    std::ifstream in(std::string(EIS_QP_RECORDED_FILE));
    std::map<std::string, Recorded> out;
    std::string word, name, k1, k2, k3, k4;
    long long status = 0, iter = 0, updates = 0;
    std::string rho;
    while (in >> word >> name >> k1 >> status >> k2 >> iter >> k3 >> updates >> k4 >> rho) {
        Recorded r;
        r.outcome.status = status;
        r.outcome.iter = iter;
        r.outcome.rhoUpdates = updates;
        r.outcome.rho = std::strtod(rho.c_str(), nullptr);
        bool present = true;
        if (!ReadVector(in, "x", r.outcome.x, present) ||
            !ReadVector(in, "y", r.outcome.y, r.hasY) ||
            !ReadVector(in, "certificate", r.outcome.certificate, present)) {
            break;
        }
        out[name] = r;
    }
    return out;
}

void ExpectClose(const std::vector<c_float>& actual, const std::vector<c_float>& recorded,
                 const char* what) {
    ASSERT_EQ(actual.size(), recorded.size()) << what;
    for (size_t k = 0; k < recorded.size(); ++k) {
        EXPECT_NEAR(actual[k], recorded[k], 1e-9 * (1.0 + std::fabs(recorded[k])))
            << what << "[" << k << "]";
    }
}

}  // namespace

// Names the case in test output instead of dumping its bytes.
void PrintTo(const RecordedCase& c, std::ostream* os) {
    *os << c.name;
}

namespace {

class RecordedSolutionTest : public ::testing::TestWithParam<RecordedCase> {};

TEST_P(RecordedSolutionTest, SameOutcomeAsRecorded) {
    static const std::map<std::string, Recorded> recorded = ReadRecorded();
    const auto it = recorded.find(GetParam().name);
    ASSERT_NE(it, recorded.end()) << "no recorded outcome";
    const Outcome& want = it->second.outcome;
    const Outcome got = GetParam().run();
    EXPECT_EQ(got.status, want.status);
    EXPECT_EQ(got.iter, want.iter);
    EXPECT_EQ(got.rhoUpdates, want.rhoUpdates);
    EXPECT_NEAR(got.rho, want.rho, 1e-8 * want.rho);
    ExpectClose(got.x, want.x, "x");
    if (it->second.hasY) {
        ExpectClose(got.y, want.y, "y");
    }
    ExpectClose(got.certificate, want.certificate, "certificate");
}

INSTANTIATE_TEST_SUITE_P(Recorded, RecordedSolutionTest, ::testing::ValuesIn(RecordedCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace eis::qp::testing
