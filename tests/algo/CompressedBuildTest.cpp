/*
 * Checks that building compressed columns directly stores exactly what compressing the dense
 * matrices stores. Random windows go through the objective and both restriction kinds, each built
 * both ways and compared array by array. Small hand-made matrices then fix the drop threshold and
 * the stacking of two matrices, and the last test reads the arrays through the solver's own matrix
 * type.
 */
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "algo/CompressedColumns.h"
#include "algo/Optimization.h"
#include "algo/Restriction.h"
#include "algo/SatRestriction.h"
#include "algo/WindowFixture.h"

namespace {

// Compares the stored pattern as well as the numbers: an explicitly stored zero or another row
// order within a column fails, even where the matrices are mathematically equal.
void ExpectSameEntries(const CompressedColumns& a, const CompressedColumns& b) {
    EXPECT_EQ(a.rows, b.rows);
    EXPECT_EQ(a.cols, b.cols);
    EXPECT_EQ(a.colStart, b.colStart);
    EXPECT_EQ(a.rowIndex, b.rowIndex);
    EXPECT_EQ(a.values, b.values);  // bit for bit
}

// A window with random rotations, OIS shifts, margins and alignments.
GypArryDataTag RandomWindow(int32_t n, std::mt19937& rng) {
    std::uniform_real_distribution<double> angle(-0.03, 0.03);
    std::uniform_real_distribution<double> shift(-5.0, 5.0);
    GypArryDataTag d = MakeWindow(n);
    for (int32_t j = 0; j < n; ++j) {
        for (int32_t k = 0; k < 3; ++k) {
            d.midRot[k](0, j) = angle(rng);
            d.startRot[k](0, j) = angle(rng);
            d.endRot[k](0, j) = angle(rng);
        }
        for (int32_t k = 0; k < 2; ++k) {
            d.oisStart[k](0, j) = shift(rng);
            d.oisEnd[k](0, j) = shift(rng);
        }
        d.padX(0, j) = 80.0 + shift(rng);
        d.satRecords[j].matrix[2] = shift(rng);
        d.satRecords[j].matrix[7] = 1e-6 * shift(rng);
    }
    // Has to follow the loop, which would otherwise overwrite the constant row with random angles.
    d.midRot[kAxisY] = ConstantRow(n, 0.01);  // a still axis: tiny weight in mode 5
    return d;
}

TEST(CompressedBuild, SameNonZerosAsCompressingTheDenseMatrices) {
    // One generator with a fixed seed runs through all cases, so failures repeat; adding a size or
    // a mode changes every window drawn after it.
    std::mt19937 rng(11);
    for (int32_t n : {1, 2, 3, 7, 15, 40}) {
        for (float mode : {1.0f, 5.0f, 6.0f}) {
            GypArryDataTag window = RandomWindow(n, rng);
            AlgoInfo info{};
            info.path3D[kAxisX] = {5.0f, 20.0f, 20.0f, 0.0f, 1.0f};
            info.path3D[kAxisY] = {3.0f, 1e-9f, 2.0f, 0.7f, 1.0f};
            info.path3D[kAxisZ] = {1.0f, 4.0f, 0.0f, 2.0f, 0.5f};
            info.weightMode = mode;
            // Windows shorter than three frames pin nothing. For n = 15 the record below is {1,
            // 12, 14, 2, 15}; for n = 2 it is {1, -1, 0, 0, 2}.
            const int32_t history = n >= 3 ? 2 : 0;
            EISV3FrameProcess process{1, n - 3, n >= 3 ? n - 1 : 0, history, n};

            Optimization objective;
            objective.SetParams(&info);
            kolm::NdimArray<double> P = objective.BuildSquareMatrix(window, process);
            ExpectSameEntries(CompressDense(P, kolm::NdimArray<double>(), true),
                              objective.BuildSquareUpperCompressed(window, process));

            // Two records cover the largest history used above.
            std::vector<GyroDataStruct> pinned(2);
            pinned[0].x = 0.01, pinned[1].z = -0.02;
            Restriction plain;
            SatRestriction sat;
            // The cast gives both list elements the type Restriction*, without which the element
            // type could not be deduced.
            for (Restriction* r : {&plain, static_cast<Restriction*>(&sat)}) {
                ConstraintsMatrix inequality, equality;
                r->InequalityConstraints(inequality, window, n);
                r->EqualityConstraints(equality, pinned, process, 1);
                CompressedColumns direct;
                kolm::NdimArray<double> bound;
                // Takes the finished equality block, so EqualityConstraints has to run first. The
                // expected matrix has the inequality rows on top and the equality rows below,
                // while bound is compared with the inequality bounds alone.
                r->InequalityCompressed(direct, bound, window, n, equality);
                ExpectSameEntries(CompressDense(inequality.matrix, equality.matrix, false), direct);
                // Fatal on a mismatch, so the loop below cannot read past the shorter array.
                ASSERT_EQ(bound.size(), inequality.bound.size());
                for (uint32_t k = 0; k < bound.size(); ++k) {
                    EXPECT_EQ(bound.data()[k], inequality.bound.data()[k]);
                }
            }
        }
    }
}

// The objective handed to the solver: a fidelity weight giving diagonal entries of exactly 2^-23
// stores nothing, one giving 2^-22 stores the diagonal.
TEST(CompressedBuild, DirectObjectiveKeepsTheSameThreshold) {
    const int32_t n = 3;
    GypArryDataTag window = MakeWindow(n);
    const EISV3FrameProcess process{1, 0, 2, 1, n};
    // The weight reaches the diagonal doubled: 2^-24 becomes 2^-23 and is dropped, 2^-23 becomes
    // 2^-22 and is kept. With all other weights zero, that leaves one entry per axis and frame, 3
    // * 3 = 9.
    for (const auto& [wr, stored] : {std::pair{0x1p-24f, 0u}, std::pair{0x1p-23f, 3u * n}}) {
        AlgoInfo info{};
        for (AxisWeights& w : info.path3D) {
            w = {0.0f, 0.0f, 0.0f, 0.0f, wr};
        }
        info.weightMode = 1.0f;
        Optimization objective;
        objective.SetParams(&info);
        const CompressedColumns upper = objective.BuildSquareUpperCompressed(window, process);
        EXPECT_EQ(upper.values.size(), stored) << wr;
        for (double v : upper.values) {
            EXPECT_EQ(v, 0x1p-22);
        }
    }
}

TEST(CompressedBuild, ThresholdDropsTwoToTheMinus23AndKeepsTwiceThat) {
    kolm::NdimArray<double> m = kolm::NdimArray<double>::zeros(2, 2);
    // The magnitude decides, not the sign: 2^-23 is dropped at (0, 0) and, negated, at (1, 1),
    // while -2^-22 at (0, 1) stays.
    m(0, 0) = 1.1920928955078125e-07;
    m(0, 1) = -2.384185791015625e-07;
    m(1, 0) = 5.0;  // below the diagonal: dropped from the upper triangle
    m(1, 1) = -1.1920928955078125e-07;
    CompressedColumns upper = CompressDense(m, kolm::NdimArray<double>(), true);
    // Column 0 ends up empty, so its start and end are both 0; the single kept entry belongs to
    // column 1.
    EXPECT_EQ(upper.colStart, (std::vector<CscIndex>{0, 0, 1}));
    EXPECT_EQ(upper.rowIndex, (std::vector<CscIndex>{0}));
    EXPECT_EQ(upper.values, (std::vector<double>{-2.384185791015625e-07}));
    // Without the triangle restriction the 5.0 is kept too. The second copy is stacked below the
    // first with its rows shifted by 2, so column 0 holds rows 1 and 3 and column 1 holds rows 0
    // and 2.
    CompressedColumns all = CompressDense(m, m, false);
    EXPECT_EQ(all.rows, 4);
    EXPECT_EQ(all.colStart, (std::vector<CscIndex>{0, 2, 4}));
    EXPECT_EQ(all.rowIndex, (std::vector<CscIndex>{1, 3, 0, 2}));
    // Two empty matrices still give a valid structure: no columns, but the one leading 0 in
    // colStart.
    CompressedColumns none =
        CompressDense(kolm::NdimArray<double>(), kolm::NdimArray<double>(), false);
    EXPECT_EQ(none.cols, 0);
    EXPECT_EQ(none.colStart, (std::vector<CscIndex>{0}));
}

// The solver reads the index arrays in place: this only compiles while they are its own type.
TEST(CompressedBuild, SolverMatrixViewsTheArraysWithoutACopy) {
    kolm::NdimArray<double> m = kolm::NdimArray<double>::zeros(2, 2);
    m(0, 0) = 4.0;
    m(0, 1) = 1.0;
    m(1, 1) = 2.0;
    CompressedColumns upper = CompressDense(m, kolm::NdimArray<double>(), true);
    // The view borrows the vectors' memory, so upper must outlive it and not be resized meanwhile.
    // The final -1 is the solver's mark for compressed columns as opposed to triplets.
    csc view{static_cast<c_int>(upper.values.size()),
             upper.rows,
             upper.cols,
             upper.colStart.data(),
             upper.rowIndex.data(),
             upper.values.data(),
             -1};
    // Column 0 stores 4 and column 1 stores 1 and 2, three entries in all, so index 2 is the 2.0
    // in row 1.
    ASSERT_EQ(view.p[view.n], 3);
    EXPECT_EQ(view.i[2], 1);
    EXPECT_EQ(view.x[2], 2.0);
}

}  // namespace
