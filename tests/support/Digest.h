// A 64-bit FNV-1a digest of bytes, to pin results bit for bit in a test (the same bytes give the
// same digest on every architecture: values are hashed in the byte order of a little-endian
// target, which both supported ones are).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

namespace eis::test {

class Digest {
  public:
    void AddBytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t k = 0; k < size; ++k) {
            m_state = (m_state ^ bytes[k]) * kPrime;
        }
    }

    // A value of a type without padding (integers, floating point, packed records).
    template <typename T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>, "hash the bytes of plain values only");
        AddBytes(&value, sizeof value);
    }

    // The length first, so that the split between consecutive vectors counts.
    template <typename T>
    void Add(const std::vector<T>& values) {
        Add(static_cast<uint64_t>(values.size()));
        for (const T& v : values) {
            Add(v);
        }
    }

    // Sixteen lowercase hex digits.
    std::string Hex() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(m_state));
        return text;
    }

  private:
    static constexpr uint64_t kPrime = 0x100000001b3ull;
    uint64_t m_state = 0xcbf29ce484222325ull;
};

}  // namespace eis::test
