/*
 * Implements a row-major two-dimensional array that either owns its heap block or borrows memory
 * from the caller. Nearly all owned storage comes from allocate(), and release() and becomeEmpty()
 * lead back to the empty state. Errors are reported by a printed line and an empty array or a
 * fallback value, not by exceptions, so callers have to test results with isEmpty(). Slices,
 * stacks, appends and products leave their operands alone and build new arrays.
 */
#include "algo/NdimArray.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "common/bounded/BoundedMemory.h"

namespace kolm {

namespace {

template <typename T>
bool IsNan(T value) {
    // Integers have no NaN; the compile-time branch keeps std::isnan away from them and lets max()
    // and min() use one loop for both element types.
    if constexpr (std::is_floating_point_v<T>) {
        return std::isnan(value);
    } else {
        (void)value;
        return false;
    }
}

// Bounded copy of `count` elements into a destination with `dstRemaining` elements left.
// Zero-length copies are skipped: an empty operand contributes nothing and is not an error.
template <typename T>
bool AppendCopy(T* dst, size_t dstRemaining, const T* src, size_t count) {
    if (count == 0) {
        return true;
    }
    // The bounded copy refuses a count larger than the space left, so a wrong size ends in false
    // and not in a write past the block.
    int ret = memcpy_s(dst, dstRemaining * sizeof(T), src, count * sizeof(T));
    if (ret != EOK) {
        printf("append memory copy fail. ret=%d dstSize:%lu, srcSize=%lu", ret,
               static_cast<unsigned long>(dstRemaining * sizeof(T)),
               static_cast<unsigned long>(count * sizeof(T)));
        return false;
    }
    return true;
}

}  // namespace

template <typename T>
NdimArray<T>::NdimArray() = default;

template <typename T>
NdimArray<T>::NdimArray(int32_t rows, int32_t cols) {
    // The elements of the new block are not initialised; zeros() and resizeFast() are the forms
    // that clear them.
    if (!allocate(rows, cols)) {
        printf("NdimArray new fail. mSize=%d\n", rows * cols);
    }
}

template <typename T>
NdimArray<T>::NdimArray(std::initializer_list<T> values) {
    // Braces and parentheses differ: NdimArray{3, 4} is a 1 x 2 row holding 3 and 4, while
    // NdimArray(3, 4) is an unfilled array of 3 rows and 4 columns. dot() relies on the brace form
    // for its one-element result.
    int32_t count = static_cast<int32_t>(values.size());
    if (!allocate(1, count)) {
        printf("NdimArray new fail. mSize=%d\n", count);
        return;
    }
    int ret = memcpy_s(mData, mSize * sizeof(T), values.begin(), values.size() * sizeof(T));
    if (ret != EOK) {
        printf("NdimArray copy data fail. ret=%d\n", ret);
        release();
    }
}

template <typename T>
NdimArray<T>::NdimArray(const NdimArray& other) {
    // The copy is deep and owns its block even when the source is a view, so it may outlive the
    // memory the view borrows.
    T* block = new (std::nothrow) T[other.mSize];
    if (block == nullptr) {
        puts("NdimArray new fail. ");
        return;
    }
    // A zero-sized destination is refused by the bounded copy, so an empty source lands here.
    int ret = memcpy_s(block, other.mSize * sizeof(T), other.mData, other.mSize * sizeof(T));
    if (ret != EOK) {
        printf("NdimArray copy data fail. ret=%d\n", ret);
        delete[] block;
        return;
    }
    mRows = other.mRows;
    mCols = other.mCols;
    mSize = other.mSize;
    mData = block;
    mOwned = true;
}

template <typename T>
NdimArray<T>::NdimArray(NdimArray&& other) noexcept
    : mRows(other.mRows),
      mCols(other.mCols),
      mSize(other.mSize),
      mData(other.mData),
      mOwned(other.mOwned) {
    // The ownership flag has moved along with the pointer, so the source must forget the block or
    // both destructors would delete it. A moved view stays a view.
    other.becomeEmpty();
}

template <typename T>
NdimArray<T>& NdimArray<T>::operator=(const NdimArray& other) {
    // The copy is complete before move assignment releases the old block. If the copy fails, this
    // array ends up empty and does not keep its previous values.
    if (this != &other) {
        *this = NdimArray(other);
    }
    return *this;
}

template <typename T>
NdimArray<T>& NdimArray<T>::operator=(NdimArray&& other) noexcept {
    if (this != &other) {
        // The old block has to go before mData is overwritten, as no other pointer to it is kept
        // here.
        release();
        mRows = other.mRows;
        mCols = other.mCols;
        mSize = other.mSize;
        mData = other.mData;
        mOwned = other.mOwned;
        other.becomeEmpty();
    }
    return *this;
}

template <typename T>
NdimArray<T>::~NdimArray() {
    release();
    mErrorValue = T{};
}

template <typename T>
void NdimArray<T>::release() {
    // A view only drops its pointer; the memory stays with whoever supplied it.
    if (mOwned) {
        delete[] mData;
    }
    becomeEmpty();
}

template <typename T>
void NdimArray<T>::becomeEmpty() {
    mRows = 0;
    mCols = 0;
    mSize = 0;
    mData = nullptr;
    mOwned = false;
}

// Leaves the array empty and returns false when the shape holds no element or the heap is out.
template <typename T>
bool NdimArray<T>::allocate(int32_t rows, int32_t cols) {
    // The old content goes first, so a refused shape or a failed allocation leaves the array
    // empty, not at its former size.
    release();
    if (rows <= 0 || cols <= 0) {
        return false;
    }
    uint32_t size = static_cast<uint32_t>(rows) * static_cast<uint32_t>(cols);
    T* block = new (std::nothrow) T[size];
    if (block == nullptr) {
        return false;
    }
    mRows = rows;
    mCols = cols;
    mSize = size;
    mData = block;
    mOwned = true;
    return true;
}

template <typename T>
NdimArray<T> NdimArray<T>::view(T* data, NdimShape shape) {
    NdimArray result;
    // mOwned is not set here, so release() will not delete the borrowed memory, which must live as
    // long as the view. A null pointer or a shape without elements gives an empty array.
    if (data != nullptr && shape.rows > 0 && shape.cols > 0) {
        result.mRows = shape.rows;
        result.mCols = shape.cols;
        result.mSize = static_cast<uint32_t>(shape.rows) * static_cast<uint32_t>(shape.cols);
        result.mData = data;
    }
    return result;
}

template <typename T>
NdimArray<T> NdimArray<T>::zeros(int32_t rows, int32_t cols) {
    NdimArray result(rows, cols);
    if (result.isEmpty()) {
        return NdimArray(result);  // the failed copy reports the empty result as well
    }
    std::fill(result.mData, result.mData + result.mSize, T{});
    return result;
}

template <typename T>
void NdimArray<T>::renewArray(NdimShape shape) {
    // Previous values are not carried over, even if the shape is unchanged, and the new elements
    // are not initialised.
    if (!allocate(shape.rows, shape.cols)) {
        printf("NdimArray renewArray fail. mSize=%u\n",
               static_cast<uint32_t>(shape.rows) * static_cast<uint32_t>(shape.cols));
    }
}

template <typename T>
void NdimArray<T>::resizeFast(NdimShape shape) {
    // Despite the name, each call allocates a new block and then clears it; nothing of the old
    // content survives.
    renewArray(shape);
    if (isEmpty()) {
        puts("get resizeFast fail. Array is null. ");
        return;
    }
    std::fill(mData, mData + mSize, T{});
}

template <typename T>
void NdimArray<T>::fill(T value) {
    if (isEmpty()) {
        puts("get fill fail. Array is null. ");
        return;
    }
    std::fill(mData, mData + mSize, value);
}

template <typename T>
T& NdimArray<T>::elementAt(int32_t i, int32_t j) const {
    if (isEmpty()) {
        puts("get call fail. Array is null. ");
        return const_cast<T&>(mErrorValue);
    }
    // Negative indexes count from the end: in a 2 x 3 array, (-1, 0) becomes row 1, column 0,
    // offset 3. Callers must keep the row within -mRows..mRows - 1 and the column within
    // -mCols..mCols - 1; pos() is the variant that checks.
    int32_t row = i < 0 ? i + mRows : i;
    int32_t col = j < 0 ? j + mCols : j;
    return mData[row * mCols + col];
}

template <typename T>
T& NdimArray<T>::operator()(int32_t i, int32_t j) {
    return elementAt(i, j);
}

template <typename T>
const T& NdimArray<T>::operator()(int32_t i, int32_t j) const {
    return elementAt(i, j);
}

template <typename T>
T NdimArray<T>::pos(int32_t inRowIndex, int32_t inColIndex) const {
    if (isEmpty()) {
        puts("get call fail. Array is null. ");
        return mErrorValue;
    }
    // The accepted range is symmetric: with three rows, -2 to 2 pass. Row -3, which operator()
    // maps to row 0, is refused here and gives the fallback, the first element.
    bool rowOk = std::abs(inRowIndex) <= mRows - 1;
    bool colOk = std::abs(inColIndex) <= mCols - 1;
    if (!rowOk) {
        puts("pos fail . inRowIndex is greater than array rows");
    }
    if (!colOk) {
        puts("pos fail . inColIndex is greater than array cols");
    }
    if (!rowOk || !colOk) {
        return mData[0];
    }
    return elementAt(inRowIndex, inColIndex);
}

template <typename T>
T* NdimArray<T>::begin(int32_t inRow) {
    // On an empty array no row is in range, so the caller gets the null mData.
    if (inRow < 0 || inRow >= mRows) {
        puts("begin fail . inRow is greater than array rows");
        return mData;
    }
    return mData + static_cast<size_t>(inRow) * mCols;
}

template <typename T>
const T* NdimArray<T>::cbegin(int32_t inRow) const {
    if (isEmpty()) {
        puts("get cbegin fail. Array is null. ");
        return mData;
    }
    if (inRow < 0 || inRow >= mRows) {
        puts("cbegin fail . inRow is greater than array rows");
        return mData;
    }
    return mData + static_cast<size_t>(inRow) * mCols;
}

template <typename T>
const T* NdimArray<T>::cend(int32_t inRow) const {
    if (isEmpty()) {
        puts("get cend fail. Array is null. ");
        return mData;
    }
    if (inRow < 0 || inRow >= mRows) {
        puts("cend fail . inRow is greater than array rows");
        // cbegin() falls back to the same pointer, so a walk from cbegin() to cend() over a bad
        // row covers nothing.
        return mData;
    }
    return mData + static_cast<size_t>(inRow + 1) * mCols;
}

template <typename T>
NdimArray<T> NdimArray<T>::operator*(T scalar) const {
    // Works on a deep copy, so the operand stays unchanged and a view's memory is not scaled.
    NdimArray result(*this);
    if (result.isEmpty()) {
        puts("get multi fail. Array is null. ");
        return result;
    }
    for (uint32_t k = 0; k < result.mSize; ++k) {
        result.mData[k] *= scalar;
    }
    return result;
}

template <typename T>
NdimArray<T> NdimArray<T>::operator+(const NdimArray& right) const {
    NdimArray result(*this);
    if (result.isEmpty()) {
        puts("get add1 fail. Array is null. ");
        return result;
    }
    // On a mismatch the caller gets a copy of the left operand, so isEmpty() does not reveal the
    // failure.
    if (right.isEmpty() || right.mRows != mRows || right.mCols != mCols) {
        printf("Array operator+ dimensions do not match.");
        return result;
    }
    for (uint32_t k = 0; k < result.mSize; ++k) {
        result.mData[k] += right.mData[k];
    }
    return result;
}

template <typename T>
NdimArray<T> NdimArray<T>::transpose() const {
    if (isEmpty()) {
        puts("get transpose fail. Array is null. ");
        // This is as empty as NdimArray(), but the sized constructor also prints its allocation
        // line.
        return NdimArray(0, 0);
    }
    NdimArray result(mCols, mRows);
    if (result.isEmpty()) {
        return result;
    }
    for (int32_t i = 0; i < mRows; ++i) {
        for (int32_t j = 0; j < mCols; ++j) {
            // In a 2 x 3 source, element (0, 2) at offset 2 lands at offset 2 * 2 + 0 = 4 of the 3
            // x 2 result.
            result.mData[j * mRows + i] = mData[i * mCols + j];
        }
    }
    return result;
}

namespace {

// Normalises one slice axis and returns its element count. A span that is not a multiple of
// the step rounds up: the last element taken still lies inside [start, end).
int32_t NormaliseRange(NdimRange& range, int32_t length) {
    // For length 10, the range -4 to -1 with step 2 becomes 6 to 9 and counts (3 + 1) / 2 = 2
    // elements, 6 and 8. An end of -1 leaves the last element out; pass the length to include it.
    if (range.start < 0) {
        range.start += length;
    }
    if (range.end < 0) {
        range.end += length;
    }
    if (range.start > range.end) {
        // Reversed bounds are put in ascending order, so 8 to 2 selects the same elements as 2 to
        // 8 and does not reverse them.
        std::swap(range.start, range.end);
    }
    if (range.step <= 0) {
        // A count of 0 makes slice() return an empty array, and the division below never sees a
        // zero step.
        return 0;
    }
    return (range.end - range.start + range.step - 1) / range.step;
}

}  // namespace

template <typename T>
NdimArray<T> NdimArray<T>::slice(NdimRange rowRange, NdimRange colRange) const {
    if (isEmpty()) {
        puts("get call fail. Array is null. ");
        return NdimArray();
    }
    int32_t rowCount = NormaliseRange(rowRange, mRows);
    int32_t colCount = NormaliseRange(colRange, mCols);
    NdimArray result(rowCount, colCount);
    if (result.isEmpty()) {
        return result;
    }
    for (int32_t r = 0; r < rowCount; ++r) {
        for (int32_t k = 0; k < colCount; ++k) {
            // pos() checks each index, so where a range runs past the last row or column the
            // result holds the array's first element.
            result.mData[r * colCount + k] =
                pos(rowRange.start + r * rowRange.step, colRange.start + k * colRange.step);
        }
    }
    return result;
}

template <typename T>
T NdimArray<T>::max() const {
    if (isEmpty()) {
        return mErrorValue;  // nothing to reduce; never read memory that is not there
    }
    T best = mData[0];
    for (uint32_t k = 1; k < mSize; ++k) {
        // A NaN at the start would make each later comparison false, so it gives way to the next
        // value, and a later NaN cannot win. {NaN, 2, 5} gives 5; the result is NaN only if all
        // elements are.
        if (IsNan(best) || mData[k] > best) {
            best = mData[k];
        }
    }
    return best;
}

template <typename T>
T NdimArray<T>::min() const {
    if (isEmpty()) {
        return mErrorValue;  // nothing to reduce; never read memory that is not there
    }
    T best = mData[0];
    for (uint32_t k = 1; k < mSize; ++k) {
        // NaN is passed over by the same rule as in max().
        if (IsNan(best) || mData[k] < best) {
            best = mData[k];
        }
    }
    return best;
}

template <typename T>
int32_t NdimArray<T>::countExtrema() const {
    int32_t count = 0;
    // Walks the block as one sequence without regard to row ends, so it suits single-row arrays.
    // Both comparisons are strict: {1, 3, 2, 4} has two extrema, the flat top of {1, 3, 3, 1}
    // none. Writing k + 1 < mSize avoids the unsigned wrap that mSize - 1 would have on an empty
    // array.
    for (uint32_t k = 1; k + 1 < mSize; ++k) {
        T here = mData[k];
        bool peak = here > mData[k - 1] && here > mData[k + 1];
        bool valley = here < mData[k - 1] && here < mData[k + 1];
        if (peak || valley) {
            ++count;
        }
    }
    return count;
}

// Four interleaved partial sums, added at the end; a tail shorter than four follows in order.
template <typename T>
double NdimArray<T>::product(const T* first, const T* last, const T* first2) {
    if (first == nullptr || last == nullptr || first2 == nullptr) {
        puts("get product fail. Array is null. ");
        return 0.0;
    }
    // The length comes from the first range alone, so first2 must offer at least as many elements.
    // Factors are widened to double before multiplying, which keeps int32_t products from
    // overflowing.
    ptrdiff_t count = last - first;
    double sum = 0.0;
    ptrdiff_t k = 0;
    if (count >= 4) {
        double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
        for (; k + 4 <= count; k += 4) {
            s0 += static_cast<double>(first[k]) * static_cast<double>(first2[k]);
            s1 += static_cast<double>(first[k + 1]) * static_cast<double>(first2[k + 1]);
            s2 += static_cast<double>(first[k + 2]) * static_cast<double>(first2[k + 2]);
            s3 += static_cast<double>(first[k + 3]) * static_cast<double>(first2[k + 3]);
        }
        // Floating-point addition depends on its order, so regrouping these sums can change the
        // last bits of a result. For six elements, 0 to 3 are summed here and 4 and 5 in the tail.
        sum = (s0 + s1) + (s2 + s3);
    }
    for (; k < count; ++k) {
        sum += static_cast<double>(first[k]) * static_cast<double>(first2[k]);
    }
    return sum;
}

template <typename T>
NdimArray<T> NdimArray<T>::dot(const NdimArray& a, const NdimArray& b) {
    if (a.isEmpty()) {
        puts("get dot fail. Array is null. ");
        return NdimArray(0, 0);
    }
    // Two vectors of the same shape give their inner product as a 1 x 1 array, even where the
    // matrix rule would refuse them: the rows {1, 2} and {3, 4} give 11. This test must therefore
    // come before the check of inner dimensions.
    bool sameShape = !b.isEmpty() && a.mRows == b.mRows && a.mCols == b.mCols;
    if (sameShape && (a.mRows == 1 || a.mCols == 1)) {
        double value = product(a.mData, a.mData + a.mSize, b.mData);
        return NdimArray{static_cast<T>(value)};
    }
    if (b.isEmpty() || a.mCols != b.mRows) {
        puts("the input is invalid, can not dot.");
        return NdimArray();
    }
    NdimArray result(a.mRows, b.mCols);
    // Transposing b makes each of its columns a contiguous row, which product() needs because it
    // steps through both operands one element at a time.
    NdimArray bt = b.transpose();
    if (result.isEmpty() || bt.isEmpty()) {
        return NdimArray();
    }
    for (int32_t i = 0; i < a.mRows; ++i) {
        const T* row = a.cbegin(i);
        const T* rowEnd = a.cend(i);
        for (int32_t j = 0; j < b.mCols; ++j) {
            result.mData[i * b.mCols + j] = static_cast<T>(product(row, rowEnd, bt.cbegin(j)));
        }
    }
    return result;
}

// Shared walk of column_stack (sideBySide) and row_stack: the running extent along the joined
// axis starts at the first array; while it is still 0, the next array's shape is adopted.
template <typename T>
NdimArray<T> NdimArray<T>::stack(ArrayList list, bool sideBySide) {
    auto across = [sideBySide](const NdimArray& a) { return sideBySide ? a.mRows : a.mCols; };
    auto along = [sideBySide](const NdimArray& a) { return sideBySide ? a.mCols : a.mRows; };
    int32_t common = 0;
    int32_t total = 0;
    bool first = true;
    for (const Member& member : list) {
        const NdimArray& a = member.get();
        if (first || total == 0) {
            common = across(a);
            total = along(a);
            first = false;
            continue;
        }
        // The array that does not fit is itself returned as a copy. An empty array after a filled
        // one ends here too, since its extent across is 0.
        if (across(a) != common) {
            printf(sideBySide ? "column_stack fail. the list row is not same."
                              : "row_stack fail. the list clos is not same.");
            return NdimArray(a);
        }
        total += along(a);
    }
    NdimArray result = sideBySide ? NdimArray(common, total) : NdimArray(total, common);
    if (result.isEmpty()) {
        return result;
    }
    int32_t offset = 0;
    for (const Member& member : list) {
        const NdimArray& a = member.get();
        // Only empty arrays at the front of the list get this far; a later one has already failed
        // the shape check.
        if (a.isEmpty()) {
            continue;
        }
        if (sideBySide) {
            for (int32_t i = 0; i < a.mRows; ++i) {
                // With a 2 x 2 array beside a 2 x 3 one, total is 5 and row 1 of the second goes
                // to offset 1 * 5 + 2 = 7.
                std::memcpy(result.mData + i * total + offset, a.mData + i * a.mCols,
                            a.mCols * sizeof(T));
            }
        } else {
            // Rows are contiguous and equally long, so the whole block moves in one copy.
            std::memcpy(result.mData + offset * common, a.mData, a.mSize * sizeof(T));
        }
        offset += along(a);
    }
    return result;
}

template <typename T>
NdimArray<T> NdimArray<T>::column_stack(ArrayList list) {
    return stack(list, true);
}

template <typename T>
NdimArray<T> NdimArray<T>::row_stack(ArrayList list) {
    return stack(list, false);
}

template <typename T>
NdimArray<T> NdimArray<T>::appendFlat(const NdimArray& a, const NdimArray& b) {
    uint32_t aSize = a.isEmpty() ? 0 : a.mSize;
    uint32_t bSize = b.isEmpty() ? 0 : b.mSize;
    // Shapes are ignored: a 2 x 2 and a 1 x 3 array give a 1 x 7 row. One operand may be empty.
    NdimArray result(1, static_cast<int32_t>(aSize + bSize));
    if (result.isEmpty()) {
        return result;
    }
    if (!AppendCopy(result.mData, result.mSize, a.mData, aSize) ||
        !AppendCopy(result.mData + aSize, result.mSize - aSize, b.mData, bSize)) {
        return NdimArray(0, 0);
    }
    return result;
}

template <typename T>
NdimArray<T> NdimArray<T>::appendRows(const NdimArray& a, const NdimArray& b) {
    // An empty array has zero columns and so matches only another empty one; unlike the flat form,
    // this one cannot start from an empty array.
    if (a.mCols != b.mCols) {
        puts("row append fail cols1 != cols2");
        return NdimArray(0, 0);
    }
    NdimArray result(a.mRows + b.mRows, a.mCols);
    if (result.isEmpty()) {
        return result;
    }
    uint32_t aSize = a.isEmpty() ? 0 : a.mSize;
    if (!AppendCopy(result.mData, result.mSize, a.mData, aSize) ||
        !AppendCopy(result.mData + aSize, result.mSize - aSize, b.mData, b.mSize)) {
        return NdimArray(0, 0);
    }
    return result;
}

template <typename T>
NdimArray<T> NdimArray<T>::appendColumns(const NdimArray& a, const NdimArray& b) {
    if (a.mRows != b.mRows) {
        puts("row append fail rows1 != rows2");
        return NdimArray(0, 0);
    }
    int32_t cols = a.mCols + b.mCols;
    NdimArray result(a.mRows, cols);
    if (result.isEmpty()) {
        return result;
    }
    for (int32_t i = 0; i < a.mRows; ++i) {
        T* row = result.mData + static_cast<size_t>(i) * cols;
        // Each row is filled from both operands in turn, and the second copy is limited to exactly
        // the b.mCols elements left in that row.
        if (!AppendCopy(row, cols, a.mData + static_cast<size_t>(i) * a.mCols, a.mCols) ||
            !AppendCopy(row + a.mCols, b.mCols, b.mData + static_cast<size_t>(i) * b.mCols,
                        b.mCols)) {
            return NdimArray(0, 0);
        }
    }
    return result;
}

template <typename T>
NdimArray<T> NdimArray<T>::append(const NdimArray& a, const NdimArray& b, int32_t axis) {
    // For two 2 x 3 arrays, axis 0 gives 1 x 12, axis 1 gives 4 x 3 with b below a, and axis 2
    // gives 2 x 6 with b on the right.
    switch (axis) {
        case 0:
            return appendFlat(a, b);
        case 1:
            return appendRows(a, b);
        case 2:
            return appendColumns(a, b);
        default:
            return NdimArray(0, 0);
    }
}

// The member definitions are visible only in this source file, so another element type needs its
// own instantiation here to link.
template class NdimArray<double>;
template class NdimArray<int32_t>;

}  // namespace kolm
