// A file's bytes in a buffer taken from the caller's allocator and given back on destruction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "common/file/RegularFile.h"
#include "eis_novar.h"

namespace Config {

inline constexpr const char* kAllocatorTag = "VideoStabGPU";

class AllocatorBuffer {
  public:
    // Asks the allocator for `size` bytes; Data() is null when it has no entries or refuses.
    AllocatorBuffer(const qta_algo_mem_allocator_t& allocator, uint32_t size);
    ~AllocatorBuffer();
    AllocatorBuffer(const AllocatorBuffer&) = delete;
    AllocatorBuffer& operator=(const AllocatorBuffer&) = delete;

    char* Data() const { return m_data; }
    uint32_t Size() const { return m_size; }

  private:
    const qta_algo_mem_allocator_t& m_allocator;
    char* m_data = nullptr;
    uint32_t m_size = 0;
};

// A regular file open for reading, closed on destruction; anything else is not open.
class InputFile {
  public:
    explicit InputFile(const char* path) : m_file(eis::OpenRegularFile(path)) {}
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool IsOpen() const { return m_file != nullptr; }
    // Size in bytes by seeking to the end; -1 when the stream fails or the size does not fit
    // a 32-bit signed count.
    int32_t Size();
    // Reads from the start into `buffer`; the number of bytes actually read.
    size_t ReadAll(AllocatorBuffer& buffer);

  private:
    eis::FileHandle m_file;
};

}  // namespace Config
