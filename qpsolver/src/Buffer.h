// Owning array allocated without exceptions; the solver's only allocation primitive.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace eis::qp {

template <typename T>
class Buffer {
  public:
    // Value-initialises n elements. At least one element is allocated so data() is never null
    // for an allocated buffer, which keeps empty dimensions (m = 0) free of special cases.
    bool Allocate(size_t n) {
        m_data.reset(new (std::nothrow) T[n > 0 ? n : 1]());
        m_size = m_data ? n : 0;
        return m_data != nullptr;
    }
    T* data() { return m_data.get(); }
    const T* data() const { return m_data.get(); }
    size_t size() const { return m_size; }
    T& operator[](size_t k) { return m_data[k]; }
    const T& operator[](size_t k) const { return m_data[k]; }

  private:
    std::unique_ptr<T[]> m_data;
    size_t m_size = 0;
};

}  // namespace eis::qp
