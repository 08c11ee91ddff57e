// Memory for the buffers of one workspace: a few large heap blocks handed out in order and freed
// together, instead of a heap block per buffer. While a Scope is open on a thread, Buffer::Allocate
// on that thread draws from its arena; that is how the back ends' buffers join without knowing.
#pragma once

#include <cstddef>

namespace eis::qp {

class Arena {
  public:
    // expectedBytes sizes the first block; more blocks follow when it runs out.
    explicit Arena(size_t expectedBytes) : m_nextBlock(expectedBytes) {}
    ~Arena();
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    // bytes of memory aligned for any scalar type, valid until the arena is destroyed; nullptr when
    // out of memory.
    void* Take(size_t bytes);

    // Makes an arena the one Buffer::Allocate draws from on this thread, until the scope closes.
    class Scope {
      public:
        explicit Scope(Arena& arena);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        Arena* m_previous;
    };
    // The arena of the innermost open scope on this thread, or nullptr.
    static Arena* Current();

  private:
    struct Block {
        Block* next;
    };

    Block* m_blocks = nullptr;
    char* m_free = nullptr;
    size_t m_left = 0;
    size_t m_nextBlock;
};

}  // namespace eis::qp
