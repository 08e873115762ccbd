/*
 * Turns a file name or relative path from outside into a reason for refusal, a full path or a
 * written file. The two Why functions work on the text alone and answer with the first rule
 * broken, an empty string meaning that none was. PathInFolder throws that reason as an IOError,
 * and WriteFileInFolder builds on it: the name is checked first, then the folder is made, then
 * what already stands at the path is looked at, and only then are the bytes written.
 */
#include "Host/Files/SafePath.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "Host/Core/Errors.h"
#include "Host/Files/AtomicWrite.h"
#include "Host/Files/Folders.h"

namespace Host {
namespace {

constexpr std::size_t kMaxNameBytes = 255;  // NAME_MAX of the common file systems

bool IsControl(char c) {
    // Where char is signed, a byte of a UTF-8 name such as 0xE6 is negative and would pass as
    // below 0x20; the cast keeps such names allowed.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

// The reason shared by names and path parts, or "".
std::string WhyBadCharacters(std::string_view text) {
    for (char c : text) {
        // Tested ahead of IsControl, which is true for NUL as well and would give the vaguer
        // reason.
        if (c == '\0') return "it holds a NUL character";
        if (IsControl(c)) return "it holds a control character";
        if (c == '\\') return "it holds a backslash";
    }
    return {};
}

}  // namespace

std::string WhyNotPlainFileName(std::string_view name) {
    if (name.empty()) return "it is empty";
    if (name == "." || name == "..") return "it names a folder, not a file";
    if (name.find('/') != std::string_view::npos) return "it holds a path separator";
    if (std::string why = WhyBadCharacters(name); !why.empty()) return why;
    if (name.size() > kMaxNameBytes)
        return fmt::format("it is longer than {0} bytes", kMaxNameBytes);
    return {};
}

std::string WhyNotRelativeInside(std::string_view path) {
    if (path.empty()) return "it is empty";
    if (path.front() == '/') return "it is an absolute path";
    if (std::string why = WhyBadCharacters(path); !why.empty()) return why;
    std::size_t start = 0;
    for (;;) {
        // For "a/b" the parts are [0,1) and then everything from 2. For "a/" the second search
        // starts at the end of the text, which substr allows, and yields an empty part, so a
        // trailing slash is refused.
        const std::size_t end = path.find('/', start);
        const std::string_view part = path.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part.empty()) return "it has an empty part";
        if (part == "." || part == "..") return "it has a '.' or '..' part";
        if (part.size() > kMaxNameBytes)
            return fmt::format("a part is longer than {0} bytes", kMaxNameBytes);
        if (end == std::string_view::npos) return {};
        start = end + 1;
    }
}

std::string Printable(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        // The backslash is escaped too, as \x5c, so that a name holding the four characters \x0a
        // cannot be mistaken in a message for one holding a line feed.
        if (IsControl(c) || c == '\\') {
            out += fmt::format("\\x{0:02x}", static_cast<unsigned char>(c));
        } else {
            out += c;
        }
    }
    return out;
}

std::string PathInFolder(const std::string& folder, std::string_view name) {
    if (folder.empty())
        throw IOError(
            fmt::format("Refusing the file name '{0}': no folder given", Printable(name)));
    if (std::string why = WhyNotPlainFileName(name); !why.empty())
        throw IOError(fmt::format("Refusing the file name '{0}' in '{1}': {2}", Printable(name),
                                  folder, why));
    std::string path = folder;
    // Both "/data" and "/data/" give "/data/a.txt".
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

std::string WriteFileInFolder(const std::string& folder, std::string_view name,
                              std::string_view bytes) {
    // This throws on a bad name before EnsureFolder has created anything.
    const std::string path = PathInFolder(folder, name);
    EnsureFolder(folder);
    // The rename of the atomic writer replaces a link rather than follow it, so even a link made
    // after this check sends nothing outside; the check makes a planted link an error instead.
    struct stat status {};
    // lstat describes the link itself, where stat would follow it and report a dangling link as a
    // missing file.
    if (::lstat(path.c_str(), &status) == 0) {
        if (S_ISLNK(status.st_mode))
            throw IOError(
                fmt::format("Refusing to write '{0}': a symbolic link stands there", path));
        if (!S_ISREG(status.st_mode))
            throw IOError(fmt::format(
                "Refusing to write '{0}': something other than a file stands there", path));
    } else if (errno != ENOENT) {
        throw IOError(fmt::format("Writing '{0}' failed: {1}", path, std::strerror(errno)));
    }
    WriteFileAtomically(path, bytes);
    return path;
}

}  // namespace Host
