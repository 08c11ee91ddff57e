// The scratch file a fuzz target writes its input into, for code that reads files by path.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// One file per process, made on first use from `pattern` (ending in XXXXXX).
inline const std::string& InputFilePath(const char* pattern) {
    static const std::string path = [pattern] {
        std::string name = pattern;
        const int fd = mkstemp(name.data());
        if (fd >= 0) {
            close(fd);
        }
        return name;
    }();
    return path;
}

// Replaces the file's content with `size` bytes; false when it could not be written whole.
inline bool WriteInputFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}
