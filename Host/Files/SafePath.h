#pragma once
// Names and paths that come from outside (a server, a download address, scene data) and must
// stay inside the folder they are meant for.
//
// The checks are lexical: they look at the text only, so that a name is refused before anything
// touches the disk. What the disk holds at the name (a link put there earlier) is checked by
// WriteFileInFolder, which writes such a file. Main thread only, like the rest of the module.

#include <string>
#include <string_view>

namespace Host {

// Why `name` is not a plain file name, or "" when it is one. A plain file name names one entry
// directly inside a folder: it is not empty, not "." or "..", at most 255 bytes, and holds no
// '/' or '\\' and no control character (NUL included).
std::string WhyNotPlainFileName(std::string_view name);
inline bool IsPlainFileName(std::string_view name) {
    return WhyNotPlainFileName(name).empty();
}

// Why `path` is not a relative path that stays inside its base folder, or "" when it is one:
// not empty, not rooted ('/' first), no "." or ".." part, no empty part ("a//b"), no '\\' and no
// control character. Parts are separated by '/'.
std::string WhyNotRelativeInside(std::string_view path);
inline bool IsRelativeInside(std::string_view path) {
    return WhyNotRelativeInside(path).empty();
}

// `folder` + "/" + `name` when `name` is a plain file name; otherwise IOError naming the folder,
// the name (control characters shown as \xNN) and the reason. An empty `folder` is refused too
// (it would make the path absolute).
std::string PathInFolder(const std::string& folder, std::string_view name);

// Writes `bytes` as the file `name` directly inside `folder` (created with its parents when
// missing) through WriteFileAtomically, and returns the file's path. Refuses with IOError, and
// writes nothing, a name that is not a plain file name and a name at which a symbolic link or
// anything but a regular file already stands (a link is never followed out of the folder).
std::string WriteFileInFolder(const std::string& folder, std::string_view name,
                              std::string_view bytes);

// `name` with control characters and backslashes written as \xNN, for messages.
std::string Printable(std::string_view name);

}  // namespace Host
