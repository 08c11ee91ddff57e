#include "common/file/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eis {

FileHandle OpenRegularFile(const char* path) {
    if (path == nullptr) {
        return nullptr;
    }
    // O_NONBLOCK keeps open() from waiting for the writer of a FIFO; it has no effect on the
    // reads of a regular file, which is all that is ever read through the handle.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return nullptr;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    FILE* file = ::fdopen(fd, "r");
    if (file == nullptr) {
        ::close(fd);
    }
    return FileHandle(file);
}

}  // namespace eis
