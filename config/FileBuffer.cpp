/*
 * Reads a file through one stream, measured at its end and then read from its start, into memory
 * from the caller's callbacks.
 */
#include "config/FileBuffer.h"

#include <cstdint>

namespace Config {

// Keeps a reference, so the allocator must outlive the buffer.
AllocatorBuffer::AllocatorBuffer(const qta_algo_mem_allocator_t& allocator, uint32_t size)
    : m_allocator(allocator) {
    // Without memFree the memory could not be given back, so none is taken.
    if (m_allocator.memAlloc == nullptr || m_allocator.memFree == nullptr) {
        return;
    }
    m_data = static_cast<char*>(m_allocator.memAlloc(size, kAllocatorTag, 0));
    m_size = m_data != nullptr ? size : 0;
}

AllocatorBuffer::~AllocatorBuffer() {
    if (m_data != nullptr) {
        m_allocator.memFree(m_data, kAllocatorTag, 0);
    }
}

int32_t InputFile::Size() {
    if (std::fseek(m_file.get(), 0, SEEK_END) != 0) {
        return -1;
    }
    const long position = std::ftell(m_file.get());
    if (position < 0 || position > INT32_MAX) {
        return -1;
    }
    return static_cast<int32_t>(position);
}

size_t InputFile::ReadAll(AllocatorBuffer& buffer) {
    // Size() leaves the position at the end, where a read would yield nothing.
    if (std::fseek(m_file.get(), 0, SEEK_SET) != 0) {
        return 0;
    }
    return std::fread(buffer.Data(), 1, buffer.Size(), m_file.get());
}

}  // namespace Config
