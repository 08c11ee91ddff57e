// The response tool against an independent computation: the same sliding window, pins and
// delivery, but the unconstrained problem built from explicit difference matrices and solved
// densely. Also the tool's command line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "stream/DelayPlan.h"
#include "tools/response/EntryResponse.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

using Matrix = std::vector<std::vector<double>>;

// D_d^T D_d of the d-th forward differences of n values.
Matrix DifferenceGram(int d, int n) {
    Matrix D(static_cast<size_t>(n), std::vector<double>(static_cast<size_t>(n), 0.0));
    for (int i = 0; i < n; ++i) {
        D[i][i] = 1.0;
    }
    for (int k = 0; k < d; ++k) {  // one more difference: row r = row r+1 - row r
        Matrix next(D.size() - 1, std::vector<double>(static_cast<size_t>(n), 0.0));
        for (size_t r = 0; r + 1 < D.size(); ++r) {
            for (int c = 0; c < n; ++c) {
                next[r][c] = D[r + 1][c] - D[r][c];
            }
        }
        D = next;
    }
    Matrix G(static_cast<size_t>(n), std::vector<double>(static_cast<size_t>(n), 0.0));
    for (const auto& row : D) {
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                G[i][j] += row[i] * row[j];
            }
        }
    }
    return G;
}

// Solves A x = b by Gaussian elimination with partial pivoting.
std::vector<double> Solve(Matrix A, std::vector<double> b) {
    const size_t n = b.size();
    for (size_t p = 0; p < n; ++p) {
        size_t best = p;
        for (size_t r = p + 1; r < n; ++r) {
            best = std::fabs(A[r][p]) > std::fabs(A[best][p]) ? r : best;
        }
        std::swap(A[p], A[best]);
        std::swap(b[p], b[best]);
        for (size_t r = p + 1; r < n; ++r) {
            const double f = A[r][p] / A[p][p];
            for (size_t c = p; c < n; ++c) {
                A[r][c] -= f * A[p][c];
            }
            b[r] -= f * b[p];
        }
    }
    std::vector<double> x(n);
    for (size_t r = n; r-- > 0;) {
        double s = b[r];
        for (size_t c = r + 1; c < n; ++c) {
            s -= A[r][c] * x[c];
        }
        x[r] = s / A[r][r];
    }
    return x;
}

// Gain of one axis (weights wr, w1, w2, w3) of kind 1 at `hz`: minimise
// wr |x - r|^2 + sum w_d |D_d x|^2 with the pinned indexes fixed, window by window.
double DenseResponse(const float w[4], const AlgoDelayConfig& plan, double hz, double fps) {
    const int n = plan.windowNum;
    Matrix M = DifferenceGram(0, n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            M[i][j] = w[0] * M[i][j];
        }
    }
    for (int d = 1; d <= 3; ++d) {
        const Matrix K = DifferenceGram(d, n);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                M[i][j] += w[d] * K[i][j];
            }
        }
    }
    const double omega = 2.0 * kPi * hz / fps;
    const int settle = n + 12 + static_cast<int>(fps);
    const int measured = static_cast<int>(std::max(4.0 * fps / hz, 4.0 * fps));
    const int frames = settle + measured + plan.delayNum;
    std::vector<double> input(static_cast<size_t>(frames)), output;
    for (int f = 0; f < frames; ++f) {
        input[f] = std::cos(omega * f);
    }
    output = input;
    std::vector<double> pins;
    const int firstPinned = plan.horizonNum - plan.historyNum;
    for (int cur = 0; cur < frames; cur += plan.calStep) {
        std::vector<double> raw(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) {
            raw[k] = input[std::max(cur - (n - 1 - k), 0)];
        }
        // The free indexes: all but the pinned ones (none on the first run).
        std::vector<int> free;
        for (int k = 0; k < n; ++k) {
            if (pins.empty() || k < firstPinned || k >= firstPinned + plan.historyNum) {
                free.push_back(k);
            }
        }
        std::vector<double> x(static_cast<size_t>(n), 0.0);
        for (size_t p = 0; p < pins.size(); ++p) {
            x[firstPinned + p] = pins[p];
        }
        Matrix A(free.size(), std::vector<double>(free.size()));
        std::vector<double> b(free.size());
        for (size_t i = 0; i < free.size(); ++i) {
            b[i] = w[0] * raw[free[i]];
            for (size_t p = 0; p < pins.size(); ++p) {
                b[i] -= M[free[i]][firstPinned + p] * pins[p];
            }
            for (size_t j = 0; j < free.size(); ++j) {
                A[i][j] = M[free[i]][free[j]];
            }
        }
        const std::vector<double> xf = Solve(A, b);
        for (size_t i = 0; i < free.size(); ++i) {
            x[free[i]] = xf[i];
        }
        for (int k = plan.horizonNum; k < n; ++k) {
            const int f = cur - (n - 1 - k);
            if (f >= 0) {
                output[f] = x[k];
            }
        }
        pins.clear();
        for (int r = 0; r < plan.historyNum; ++r) {
            pins.push_back(x[plan.horizonNum + plan.calStep - plan.historyNum + r]);
        }
    }
    // Projection on cos and sin over the settled frames (a whole number of periods is not
    // needed: a least-squares fit of a, b and an offset).
    double s[3][4] = {};
    for (int f = settle; f < settle + measured; ++f) {  // all delivered before the stream ends
        const double basis[3] = {std::cos(omega * f), std::sin(omega * f), 1.0};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                s[i][j] += basis[i] * basis[j];
            }
            s[i][3] += basis[i] * output[f];
        }
    }
    const std::vector<double> ab = Solve(
        {{s[0][0], s[0][1], s[0][2]}, {s[1][0], s[1][1], s[1][2]}, {s[2][0], s[2][1], s[2][2]}},
        {s[0][3], s[1][3], s[2][3]});
    return std::hypot(ab[0], ab[1]);
}

TEST(Response, GyroEntryMatchesTheDenseUnconstrainedSolve) {
    Response::PathEntry entry;
    entry.section = "PathSmooth3D";
    entry.algoType = 1;
    entry.axisCount = 3;
    // wr, w1, w2, w3 per axis: the sample's, the built-in defaults, and a first-difference one.
    const float weights[3][4] = {
        {1.0f, 5.0f, 1000.0f, 20000.0f}, {1.0f, 5.0f, 20.0f, 20.0f}, {2.0f, 40.0f, 0.0f, 0.0f}};
    for (int a = 0; a < 3; ++a) {
        entry.axes[a] =
            AxisWeights{weights[a][1], weights[a][2], weights[a][3], 0.0f, weights[a][0]};
    }
    const double fps = 30.0;
    const std::vector<double> frequencies = {0.3, 1.0, 2.0, 5.0};
    for (int32_t delay : {10, 20}) {
        const AlgoDelayConfig plan = ComputeAlgoDelayConfig(delay, 1, 3, 3);
        const Response::KindResponse tool = Response::ResponseOf(entry, 1, plan, fps, frequencies);
        EXPECT_EQ(tool.unsolvedRuns, 0);
        for (int a = 0; a < 3; ++a) {
            for (size_t k = 0; k < frequencies.size(); ++k) {
                const double gain = DenseResponse(weights[a], plan, frequencies[k], fps);
                SCOPED_TRACE("delay " + std::to_string(delay) + " axis " + std::to_string(a) +
                             " at " + std::to_string(frequencies[k]) + " Hz");
                // 1 % (0.09 dB), and the solver's tolerance (1e-5 of a unit input) where the
                // gain is that small.
                EXPECT_NEAR(tool.gain[a][k], gain, 0.01 * gain + 2e-4);
                EXPECT_GT(gain, 0.0);
            }
        }
    }
}

TEST(Response, StrongerWeightsCutTremorAndLagSlowMotion) {
    Response::PathEntry entry;
    entry.section = "PathSmooth3D";
    entry.algoType = 2;
    entry.axisCount = 3;
    const AlgoDelayConfig plan = ComputeAlgoDelayConfig(20, 1, 3, 3);
    // Kind 2's slots are two frames apart: the same weights smooth more in Hz than kind 1's.
    entry.axes[0] = entry.axes[1] = entry.axes[2] = AxisWeights{5.0f, 20.0f, 20.0f, 0.0f, 1.0f};
    const Response::KindResponse weak = Response::ResponseOf(entry, 1, plan, 30.0, {3.0});
    const Response::KindResponse everyOther = Response::ResponseOf(entry, 2, plan, 30.0, {3.0});
    entry.axes[0] = entry.axes[1] = entry.axes[2] =
        AxisWeights{5.0f, 1000.0f, 20000.0f, 0.0f, 1.0f};
    const Response::KindResponse strong = Response::ResponseOf(entry, 1, plan, 30.0, {3.0});
    for (int a = 0; a < 3; ++a) {
        EXPECT_LT(strong.gain[a][0], 0.1 * weak.gain[a][0]);
        EXPECT_LT(everyOther.gain[a][0], 0.3 * weak.gain[a][0]);
        EXPECT_GT(strong.delaySeconds[a], weak.delaySeconds[a]);
    }
}

// The tool's command line: usage errors exit 64 and say what was wrong, --help goes to stdout.
TEST(Response, CommandLine) {
    const std::string tool = EIS_RESPONSE_TOOL;
    const std::string pq = std::string(EIS_SOURCE_DIR) + "/tuning/param_pq.xml";
    struct Case {
        std::string args;
        int status;
        std::string says;
    };
    const Case cases[] = {
        {"--help", 0, "usage: eis_response"},
        {"--version", 0, "eis_response "},
        {"", 64, "no param_pq.xml given"},
        {pq + " --delay 1x", 64, "--delay takes a whole number"},
        {pq + " --delay 300", 64, "--delay takes a whole number"},
        {pq + " --fps 0", 64, "--fps takes a frame rate"},
        {pq + " --fps nan", 64, "--fps takes a frame rate"},
        {pq + " --bogus", 64, "unknown option '--bogus'"},
        {pq + " --delay", 64, "needs a value"},
        {pq + " " + pq, 64, "unexpected argument"},
        {"/nonexistent/param_pq.xml", 1, "cannot be read"},
        {pq + " --delay 10", 0, "PathSmooth3D camera_index=-1 algoType=-1 stabMode=-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        std::FILE* pipe = popen((tool + " " + c.args + " 2>&1").c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string text;
        char buffer[4096];
        size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            text.append(buffer, got);
        }
        const int status = pclose(pipe);
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
    }
}

}  // namespace
