// Opening a tuning or calibration file for reading without ever blocking on it.
#pragma once

#include <cstdio>
#include <memory>

namespace eis {

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<FILE, FileCloser>;

// Opens `path` for reading when it names a regular file (symbolic links followed); null for a
// missing file and equally for a FIFO, a directory, a device or a socket. The open itself never
// waits for a writer, so a FIFO cannot hold the caller.
FileHandle OpenRegularFile(const char* path);

}  // namespace eis
