// Owning array allocated without exceptions; the solver's only allocation primitive.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

#include "qpsolver/src/Arena.h"

namespace eis::qp {

template <typename T>
class Buffer {
    // Arena memory is released with the arena, never element by element.
    static_assert(std::is_trivially_destructible<T>::value, "buffers hold plain values");

  public:
    // Value-initialises n elements. At least one element is allocated so data() is never null
    // for an allocated buffer, which keeps empty dimensions (m = 0) free of special cases. Inside
    // an Arena::Scope the memory comes from that arena.
    bool Allocate(size_t n) {
        const size_t count = n > 0 ? n : 1;
        if (Arena* arena = Arena::Current()) {
            void* raw = count <= static_cast<size_t>(-1) / sizeof(T)
                            ? arena->Take(count * sizeof(T))
                            : nullptr;
            T* p = static_cast<T*>(raw);
            if (p != nullptr) {
                std::uninitialized_value_construct_n(p, count);
            }
            m_data = Pointer(p, Release{false});
        } else {
            m_data = Pointer(new (std::nothrow) T[count](), Release{true});
        }
        m_size = m_data ? n : 0;
        return m_data != nullptr;
    }
    T* data() { return m_data.get(); }
    const T* data() const { return m_data.get(); }
    size_t size() const { return m_size; }
    T& operator[](size_t k) { return m_data[k]; }
    const T& operator[](size_t k) const { return m_data[k]; }

  private:
    struct Release {
        bool owned = true;
        void operator()(T* p) const {
            if (owned) {
                delete[] p;
            }
        }
    };
    using Pointer = std::unique_ptr<T[], Release>;

    Pointer m_data;
    size_t m_size = 0;
};

}  // namespace eis::qp
