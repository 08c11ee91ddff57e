// Small dense row-major matrix used by the path smoother.
//
// It never throws and never stops the caller: a failing operation prints one fixed text on
// standard output and yields an empty array (or the copy of the offending member, or a
// reference to the spare element mErrorValue), and the caller carries on with what it gets.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace kolm {

struct NdimShape {
    int32_t rows;
    int32_t cols;
};

// One axis of a slice: [start, end) taken every `step`; negative ends count from the back.
struct NdimRange {
    int32_t start;
    int32_t end;
    int32_t step;
};

template <typename T>
class NdimArray {
  public:
    // Member of a stacking list; binds temporaries too, which live until the call returns.
    class Member {
      public:
        Member(const NdimArray& array) : mArray(&array) {}  // NOLINT(google-explicit-constructor)
        const NdimArray& get() const { return *mArray; }

      private:
        const NdimArray* mArray;
    };
    using ArrayList = std::initializer_list<Member>;

    NdimArray();
    // Owning block of rows x cols elements, not initialised.
    NdimArray(int32_t rows, int32_t cols);
    // Owning 1 x n row holding the values in order.
    NdimArray(std::initializer_list<T> values);
    // Deep: the copy always owns its block, also when the source is a view.
    NdimArray(const NdimArray& other);
    NdimArray(NdimArray&& other) noexcept;
    NdimArray& operator=(const NdimArray& other);
    // Takes over the block and its ownership; the source becomes empty. mErrorValue stays.
    NdimArray& operator=(NdimArray&& other) noexcept;
    ~NdimArray();

    // Non-owning array over memory that must outlive it.
    static NdimArray view(T* data, NdimShape shape);
    static NdimArray zeros(int32_t rows, int32_t cols);

    void renewArray(NdimShape shape);
    void resizeFast(NdimShape shape);
    void fill(T value);

    bool isEmpty() const { return mSize == 0 || mData == nullptr; }
    bool isOwned() const { return mOwned; }
    int32_t rows() const { return mRows; }
    int32_t cols() const { return mCols; }
    NdimShape shape() const { return NdimShape{mRows, mCols}; }
    uint32_t size() const { return mSize; }
    T* data() { return mData; }
    const T* data() const { return mData; }

    // Negative indexes count from the end; no upper-bound check.
    T& operator()(int32_t i, int32_t j);
    const T& operator()(int32_t i, int32_t j) const;
    // Range-checked read; element (0, 0) when an index is out of range.
    T pos(int32_t inRowIndex, int32_t inColIndex) const;
    T* begin(int32_t inRow);
    const T* cbegin(int32_t inRow) const;
    const T* cend(int32_t inRow) const;

    NdimArray operator*(T scalar) const;
    NdimArray operator+(const NdimArray& right) const;
    NdimArray transpose() const;
    NdimArray slice(NdimRange rowRange, NdimRange colRange) const;

    // NaN elements are passed over; an empty array gives mErrorValue.
    T max() const;
    T min() const;
    // Interior elements strictly above or strictly below both neighbours.
    int32_t countExtrema() const;

    // Inner product of [first, last) with the range at first2, accumulated in double.
    static double product(const T* first, const T* last, const T* first2);
    static NdimArray dot(const NdimArray& a, const NdimArray& b);
    static NdimArray column_stack(ArrayList list);
    static NdimArray row_stack(ArrayList list);
    // axis 0: both flattened into one row; 1: rows of b under a; 2: rows of b beside a.
    static NdimArray append(const NdimArray& a, const NdimArray& b, int32_t axis);

  private:
    void release();
    void becomeEmpty();
    bool allocate(int32_t rows, int32_t cols);
    T& elementAt(int32_t i, int32_t j) const;
    static NdimArray stack(ArrayList list, bool sideBySide);
    static NdimArray appendFlat(const NdimArray& a, const NdimArray& b);
    static NdimArray appendRows(const NdimArray& a, const NdimArray& b);
    static NdimArray appendColumns(const NdimArray& a, const NdimArray& b);

    int32_t mRows = 0;
    int32_t mCols = 0;
    uint32_t mSize = 0;
    T* mData = nullptr;
    bool mOwned = false;
    T mErrorValue = static_cast<T>(-1);
};

extern template class NdimArray<double>;
extern template class NdimArray<int32_t>;

}  // namespace kolm
