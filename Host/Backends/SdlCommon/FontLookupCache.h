#pragma once
// The default font's lookup remembered between runs. Asking fontconfig means parsing its whole
// configuration (some sixty XML files here), which costs a start several milliseconds before the
// first text can be laid out; its answer changes only when the configuration, the font folders
// or the environment it reads do. So the answer is kept in a small file together with what it
// depends on: every file and folder whose change, appearance or removal may change it (by inode,
// modification time and size, or its absence), and the environment variables that fontconfig
// reads. A later start takes the kept answer only while all of them are as they were; anything
// else (a damaged, partial or foreign file, an unreadable one) counts as no answer kept, and the
// lookup asks fontconfig again. Failures to write are ignored: without the file each start asks
// fontconfig, as it would without this cache. Safe to call from any thread.

#include <optional>
#include <string>
#include <vector>

namespace Host::Backends {

struct FontChoice {
    std::string file;
    int index = 0;  // the face within a font collection
    friend bool operator==(const FontChoice&, const FontChoice&) = default;
};

// What a lookup's answer depends on: paths (files or folders, present or not) and the names of
// environment variables.
struct FontLookupInputs {
    std::vector<std::string> paths;
    std::vector<std::string> environment;
};

// The environment variables that fontconfig's answer depends on.
std::vector<std::string> FontLookupEnvironment();

// $XDG_CACHE_HOME/blockfall/font-lookup, else $HOME/.cache/blockfall/font-lookup; empty when
// neither variable is set.
std::string DefaultFontCacheFile();

// Keeps `choice` in `cacheFile` (its folder made when missing) with the present state of
// `inputs` and of the chosen file. Replaces the file whole (a temporary renamed over it), so a
// reader sees the old answer or the new one.
void StoreFontChoice(const std::string& cacheFile, const FontChoice& choice,
                     const FontLookupInputs& inputs);

// The answer kept in `cacheFile` while everything it depends on is as it was when kept.
std::optional<FontChoice> CachedFontChoice(const std::string& cacheFile);

}  // namespace Host::Backends
