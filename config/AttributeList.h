// The keys of one lookup or insert, in tree-level order. Fixed capacity so that a lookup on an
// existing path allocates nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Config {

struct Attribute {
    const char* name;
    int32_t value;
};

class AttributeList {
  public:
    // The deepest keyed section has six keys.
    static constexpr size_t kMaxLevels = 6;

    // False (and nothing added) when the list is full.
    bool Append(const char* name, int32_t value) {
        if (m_size == kMaxLevels) {
            return false;
        }
        m_items[m_size++] = Attribute{name, value};
        return true;
    }
    size_t Size() const { return m_size; }
    const Attribute* begin() const { return m_items.data(); }
    const Attribute* end() const { return m_items.data() + m_size; }

  private:
    std::array<Attribute, kMaxLevels> m_items{};
    size_t m_size = 0;
};

}  // namespace Config
