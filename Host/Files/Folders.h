#pragma once
// Folders of the game's data: creating them, checking that they can be written, flushing them.

#include <optional>
#include <string>
#include <string_view>

namespace Host {

// Creates `folder` and its parents when missing. IOError naming it when that fails or when
// something other than a folder is in the way.
void EnsureFolder(const std::string& folder);

// Creates `folder` when missing and checks that a file can be created in it (by creating and
// removing one), so that a folder the game cannot write is found at start, not at the first save.
// IOError naming the folder and the reason.
void EnsureWritableFolder(const std::string& folder);

// Creates a new, empty folder in `parent` whose name starts with `prefix` and is unique, and
// returns its path. IOError naming `parent` when it cannot.
std::string CreateUniqueFolder(const std::string& parent, const std::string& prefix);

// The user's base folder of one kind, by the XDG base directory rules: $`variable` when it is an
// absolute path (a relative one is ignored), else $HOME followed by `underHome` (as
// "/.local/share", "/.cache", "/.config"). Without a trailing '/', so that the root folder is "";
// append "/name". None when neither variable names a folder.
std::optional<std::string> UserBaseFolder(const char* variable, std::string_view underHome);

// Flushes the entries of `folder` (a rename or a new file in it) to disk. IOError naming it.
void FlushFolder(const std::string& folder);

}  // namespace Host
