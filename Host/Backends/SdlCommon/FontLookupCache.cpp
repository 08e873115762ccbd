/*
 * Keeps a font lookup's answer in a small text file and gives it back only while what it depended
 * on is unchanged. StoreFontChoice writes a header, one font line, env and path lines with their
 * present state, and a closing end line. CachedFontChoice reads the same layout, works out each
 * state again through the same helpers and gives up at the first difference. The two must
 * therefore change together, and a new layout needs a new header so that older files are refused.
 */
#include "Host/Backends/SdlCommon/FontLookupCache.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "Host/Core/Errors.h"
#include "Host/Files/AtomicWrite.h"
#include "Host/Files/FileSystem.h"
#include "Host/Files/Folders.h"

namespace Host::Backends {

namespace {

constexpr std::string_view kHeader = "blockfall font lookup 1";
// 1 << 20 is 1,048,576 bytes, the limit passed to the read of the cache file.
constexpr std::size_t kMaxCacheBytes = 1 << 20;

// A path's state as the cache compares it: inode, modification time (ns) and size, or "-" when
// there is nothing (or nothing that can be looked at) there.
std::string StateOf(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return "-";
    // Seconds and nanoseconds joined in one number: 5 s and 7 ns give 5000000007.
    const long long mtime =
        static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000LL + st.st_mtim.tv_nsec;
    // Holds no space, so the reader can split a path line at the first space even when the path
    // itself has spaces.
    return std::to_string(st.st_ino) + ":" + std::to_string(mtime) + ":" +
           std::to_string(st.st_size);
}

// An unset variable gives the bare name and one set to nothing gives "NAME=", so the two count as
// different states.
std::string EnvironmentLine(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? name + "=" + value : name;
}

bool HasNewline(std::string_view text) {
    return text.find('\n') != std::string_view::npos;
}

}  // namespace

std::vector<std::string> FontLookupEnvironment() {
    // fontconfig's own variables, where it looks for the user's files, and the locale that
    // its default language comes from.
    return {"FONTCONFIG_FILE",
            "FONTCONFIG_PATH",
            "FONTCONFIG_SYSROOT",
            "FC_LANG",
            "HOME",
            "XDG_CONFIG_HOME",
            "XDG_DATA_HOME",
            "LANGUAGE",
            "LC_ALL",
            "LC_CTYPE",
            "LANG"};
}

std::string DefaultFontCacheFile() {
    const auto cache = UserBaseFolder("XDG_CACHE_HOME", "/.cache");
    return cache ? *cache + "/blockfall/font-lookup" : std::string();
}

// Gives up without writing when a name or path is empty or a text holds a newline, since the
// line-based layout could not carry it; a file kept earlier then stays as it is.
void StoreFontChoice(const std::string& cacheFile, const FontChoice& choice,
                     const FontLookupInputs& inputs) {
    if (cacheFile.empty() || choice.file.empty() || HasNewline(choice.file)) return;
    std::string text(kHeader);
    text += "\nfont " + std::to_string(choice.index) + " " + choice.file + "\n";
    for (const std::string& name : inputs.environment) {
        const std::string line = EnvironmentLine(name);
        if (name.empty() || HasNewline(line)) return;
        text += "env " + line + "\n";
    }
    std::vector<std::string> paths = inputs.paths;
    // The chosen font file is a dependency too, so replacing or removing it makes the answer
    // stale.
    paths.push_back(choice.file);
    for (const std::string& path : paths) {
        if (path.empty() || HasNewline(path)) return;
        text += "path " + StateOf(path) + " " + path + "\n";
    }
    text += "end\n";

    try {
        EnsureFolder(std::filesystem::path(cacheFile).parent_path().string());
        WriteFileAtomically(cacheFile, text);
    } catch (const IOError&) {
        // Without the file the next start asks fontconfig again.
    }
}

std::optional<FontChoice> CachedFontChoice(const std::string& cacheFile) {
    if (cacheFile.empty()) return std::nullopt;
    FileRead read;
    try {
        read = ReadRegularFile(cacheFile, kMaxCacheBytes);
    } catch (const IOError&) {
        return std::nullopt;
    }
    if (read.kind != FileKind::Regular) return std::nullopt;
    std::string_view rest = read.bytes;
    // Takes the next line off `rest`. Text without a closing newline is not a line, so a file cut
    // off in mid-line is noticed.
    const auto nextLine = [&rest]() -> std::optional<std::string_view> {
        const std::size_t end = rest.find('\n');
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        return line;
    };
    // An empty file gives no line, which also compares unequal to the header.
    if (nextLine() != kHeader) return std::nullopt;
    std::optional<FontChoice> choice;
    bool ended = false;
    while (const auto line = nextLine()) {
        if (*line == "end") {
            ended = true;
            break;
        }
        const std::size_t space = line->find(' ');
        if (space == std::string_view::npos) return std::nullopt;
        const std::string_view kind = line->substr(0, space);
        const std::string_view value = line->substr(space + 1);
        if (kind == "env") {
            // Without an equals sign the whole value is the name, which is how an unset variable
            // was kept.
            const std::size_t equals = value.find('=');
            const std::string name(value.substr(0, equals));
            if (EnvironmentLine(name) != value) return std::nullopt;
            continue;
        }
        const std::size_t split = value.find(' ');
        if (split == std::string_view::npos || split + 1 >= value.size()) return std::nullopt;
        const std::string_view first = value.substr(0, split);
        const std::string path(value.substr(split + 1));
        if (kind == "font") {
            // A second font line is refused. At most six digits are taken, so std::stoi cannot
            // overflow or throw.
            if (choice || first.empty() || first.size() > 6 ||
                first.find_first_not_of("0123456789") != std::string_view::npos)
                return std::nullopt;
            // For "font 0 /a b.ttf" the value is "0 /a b.ttf", giving index 0 and the path "/a
            // b.ttf".
            choice = FontChoice{path, std::stoi(std::string(first))};
        } else if (kind == "path") {
            if (StateOf(path) != first) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    // The end line must be there with nothing after it, and a font line must have been seen.
    if (!ended || !rest.empty() || !choice) return std::nullopt;
    return choice;
}

}  // namespace Host::Backends
