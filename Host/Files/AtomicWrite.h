#pragma once
// The one way the game replaces a file it owns: settings, the local account, downloads, the font
// lookup it keeps.
//
// WriteFileAtomically writes the bytes to a temporary file of its own in the same folder (a
// fresh name per call, so two saves, even from two processes, never share one), flushes it to
// disk, renames it over the target and flushes the folder. A crash at any point leaves either
// the old file or the new one, whole; of two saves racing on one file, the last rename wins
// whole. It blocks on the disk: keep the files small. Any thread may call it.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace Host {

enum class AtomicWriteStep { WriteTemporary, FlushTemporary, Rename, FlushFolder };

// Replaces (or creates) the file at `path` with `bytes`; the folder must exist. A failure throws
// IOError naming the path, leaves the old file as it was and no temporary file behind.
// `beforeStep`, when given, is called before each step; whatever it throws leaves the files as a
// crash at that point would (less the temporary file), and is passed on.
void WriteFileAtomically(const std::string& path, std::string_view bytes,
                         const std::function<void(AtomicWriteStep)>& beforeStep = {});

// True when `name` (a file name without folder) is a temporary file of WriteFileAtomically for
// the file named `target`. A temporary's name is the target's name (cut short when needed, so
// that the temporary's stays within 255 bytes), ".tmp-", the process id, '-' and 8 characters.
bool IsTemporaryOf(std::string_view name, std::string_view target);

// Removes the temporary files that saves of `path` left behind when the process died in the
// middle, and that are older than `minimumAge` (younger ones may be another process's save in
// progress). Failures are ignored: a leftover costs only its space.
void RemoveLeftoverTemporaries(const std::string& path,
                               std::chrono::seconds minimumAge = std::chrono::minutes(10));

}  // namespace Host
