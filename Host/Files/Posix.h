#pragma once
// Internal to the files module: the few POSIX helpers its sources share.

#include <cstddef>
#include <string>
#include <string_view>

namespace Host::FilesDetail {

// IOError "<what> '<path>' failed: <errno text>", from the errno of the failed call.
[[noreturn]] void ThrowSystemError(std::string_view what, const std::string& path);
[[noreturn]] void ThrowSystemError(std::string_view what, const std::string& path, int error);

// Owns a file descriptor; closes it on every path that does not Release it.
class Descriptor {
public:
    explicit Descriptor(int fd) noexcept : fd_(fd) {}
    ~Descriptor();
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const noexcept { return fd_; }
    bool IsOpen() const noexcept { return fd_ >= 0; }
    // Closes the descriptor held (if any) and holds `fd`.
    void Reset(int fd) noexcept;
    // Closes now and reports the result of close(2): true when it succeeded.
    bool Close() noexcept;

private:
    int fd_;
};

// Writes all of `bytes` to `fd`, retrying short writes; IOError naming `path` on failure.
void WriteAll(int fd, std::string_view bytes, const std::string& path);
// Reads `fd` to its end; IOError naming `path` on failure, or when it holds more than
// `maxBytes`.
std::string ReadAll(int fd, const std::string& path, std::size_t maxBytes);

}  // namespace Host::FilesDetail
