/*
 * Reads a file whole through POSIX calls, with a guard object closing the descriptor on each way
 * out, exceptions included. The type and size are checked on the open descriptor rather than the
 * name, so the checks and the reads concern the same file.
 */
#include "platform/SmallFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/SystemError.h"

namespace quiremont {
namespace {

class OpenFile {
public:
    explicit OpenFile(const std::string& name)
        // Non-blocking, so that a FIFO in the file's place cannot hang the open.
        : fd_(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
        // Throwing here skips the destructor, which is right as there is no descriptor to close.
        if (fd_ < 0) throw FileOpenError(name, errno);
    }
    ~OpenFile() { ::close(fd_); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int Descriptor() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadSmallFile(const std::string& name,
                                                       std::uint64_t largest) {
    const OpenFile file(name);
    struct stat status {};
    if (::fstat(file.Descriptor(), &status) != 0) throw FileOpenError(name, errno);
    // Opening a folder read-only succeeds, so it has to be turned away here.
    if (S_ISDIR(status.st_mode)) throw FileOpenError(name, EISDIR);
    // Checked before the buffer is allocated, so `largest` also bounds the memory used.
    if (!S_ISREG(status.st_mode) || static_cast<std::uint64_t>(status.st_size) > largest) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(file.Descriptor(), bytes.data() + done, bytes.size() - done);
        // A signal interrupted the call before any byte arrived; try again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw FileOpenError(name, errno);
        if (got == 0) break;  // shrank while we read
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

}  // namespace quiremont
