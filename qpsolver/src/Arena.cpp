#include "qpsolver/src/Arena.h"

#include <new>

namespace eis::qp {
namespace {

constexpr size_t kAlignment = alignof(std::max_align_t);
constexpr size_t kHeader = (sizeof(void*) + kAlignment - 1) / kAlignment * kAlignment;

// Under AddressSanitizer every buffer keeps a heap block of its own, so that an overrun from one
// buffer into the next is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kArenaEnabled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kArenaEnabled = false;
#else
constexpr bool kArenaEnabled = true;
#endif
#else
constexpr bool kArenaEnabled = true;
#endif

thread_local Arena* t_current = nullptr;

}  // namespace

Arena::~Arena() {
    while (m_blocks != nullptr) {
        Block* next = m_blocks->next;
        ::operator delete(m_blocks);
        m_blocks = next;
    }
}

void* Arena::Take(size_t bytes) {
    if (bytes > static_cast<size_t>(-1) / 2) {
        return nullptr;
    }
    const size_t rounded = (bytes + kAlignment - 1) / kAlignment * kAlignment;
    if (rounded > m_left) {
        // What is left of the current block is abandoned; blocks double so that they stay few.
        const size_t size = rounded > m_nextBlock ? rounded : m_nextBlock;
        void* raw = ::operator new(kHeader + size, std::nothrow);
        if (raw == nullptr) {
            return nullptr;
        }
        auto* block = static_cast<Block*>(raw);
        block->next = m_blocks;
        m_blocks = block;
        m_free = static_cast<char*>(raw) + kHeader;
        m_left = size;
        m_nextBlock = 2 * size;
    }
    void* out = m_free;
    m_free += rounded;
    m_left -= rounded;
    return out;
}

Arena::Scope::Scope(Arena& arena) : m_previous(t_current) {
    if (kArenaEnabled) {
        t_current = &arena;
    }
}

Arena::Scope::~Scope() {
    t_current = m_previous;
}

Arena* Arena::Current() {
    return t_current;
}

}  // namespace eis::qp
