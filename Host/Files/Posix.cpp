/*
 * Wraps raw descriptor calls so that interrupted calls are repeated, partial transfers are
 * continued and other failures become IOErrors. Descriptor marks "nothing held" with a negative
 * number.
 */
#include "Host/Files/Posix.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Host/Core/Errors.h"

namespace Host::FilesDetail {

void ThrowSystemError(std::string_view what, const std::string& path) {
    // errno is read before any formatting can change it.
    ThrowSystemError(what, path, errno);
}

void ThrowSystemError(std::string_view what, const std::string& path, int error) {
    throw IOError(fmt::format("{0} '{1}' failed: {2}", what, path, std::strerror(error)));
}

Descriptor::~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
}

void Descriptor::Reset(int fd) noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

bool Descriptor::Close() noexcept {
    const int fd = fd_;
    // Cleared before closing, so the destructor cannot close the same number again after it has
    // been reused. Closing when nothing is held counts as success.
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
}

void WriteAll(int fd, std::string_view bytes, const std::string& path) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowSystemError("Writing", path);
        }
        // A write may take fewer bytes than offered; the next round starts after them.
        done += static_cast<std::size_t>(n);
    }
}

std::string ReadAll(int fd, const std::string& path, std::size_t maxBytes) {
    std::string bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowSystemError("Reading", path);
        }
        if (n == 0) return bytes;
        // `bytes` never exceeds the limit, so the subtraction cannot wrap. With a limit of 10 and
        // 8 bytes held, a read of 3 exceeds the remaining 2 and throws.
        if (static_cast<std::size_t>(n) > maxBytes - bytes.size())
            throw IOError(fmt::format(
                "{0}: cannot be read (it is larger than the limit of {1} bytes)", path, maxBytes));
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace Host::FilesDetail
