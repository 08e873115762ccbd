// The name a download is saved under, and the checks that keep outside names inside their
// folder, on arbitrary bytes. A property target: an input is taken both as a download address
// (its file name extracted) and as a name given as it is, and whatever it holds:
//   - a name is accepted only when it names one entry directly inside the folder: joined to the
//     folder and normalised, its parent is the folder itself;
//   - writing under an accepted name creates exactly that file in the folder and nothing
//     elsewhere; writing under a refused one fails with IOError and writes nothing;
//   - a symbolic link planted at an accepted name is refused, and the file it points to is not
//     created;
//   - a relative path accepted as staying inside its folder does so once normalised.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "Host/Core/Errors.h"
#include "Host/Files/SafePath.h"
#include "Host/Net/Url.h"
#include "fuzz/Support/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;

Fuzz::ScratchFolder& Root() {
    static Fuzz::ScratchFolder root("blockfall-fuzz-download");
    return root;
}

// Whether `path`, normalised, is `folder` itself or lies under it.
bool Under(const fs::path& folder, const fs::path& path) {
    const fs::path normal = path.lexically_normal();
    auto f = folder.begin();
    auto p = normal.begin();
    for (; f != folder.end(); ++f, ++p) {
        if (p == normal.end() || *f != *p) return false;
    }
    return true;
}

void CheckName(const std::string& name, bool plantLink) {
    const auto& root = Root();
    root.Empty();
    const fs::path folder = fs::path(root.Path()) / "downloads";
    fs::create_directory(folder);
    const fs::path target = fs::path(root.Path()) / "target";
    const bool plain = Host::IsPlainFileName(name);

    if (plain) {
        const fs::path path = Host::PathInFolder(folder.string(), name);
        Fuzz::Require(
            path.lexically_normal().parent_path() == folder.lexically_normal() &&
                path.filename() == name,
            "an accepted name is one entry directly inside the folder: " + Host::Printable(name));
    } else {
        bool refused = false;
        try {
            Host::PathInFolder(folder.string(), name);
        } catch (const Host::IOError&) {
            refused = true;
        }
        Fuzz::Require(refused, "a refused name has no path in the folder");
    }

    bool planted = false;
    if (plain && plantLink) {
        std::error_code ec;
        fs::create_symlink(target, folder / name, ec);
        planted = !ec;
    }
    bool written = false;
    try {
        const std::string path = Host::WriteFileInFolder(folder.string(), name, "bytes");
        written = true;
        Fuzz::Require(fs::path(path) == folder / name, "the written file is the one named");
    } catch (const Host::IOError&) {
    }
    Fuzz::Require(
        !written || (plain && !planted),
        "only an accepted name without a link planted at it is written: " + Host::Printable(name));
    Fuzz::Require(!fs::exists(fs::symlink_status(target)), "nothing is written through a link");
    Fuzz::Require(root.Names() == std::vector<std::string>{"downloads"},
                  "nothing is written beside the folder: " + Host::Printable(name));
    std::size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        ++entries;
        Fuzz::Require(entry.path().filename() == name,
                      "nothing but the named file is in the folder: " + Host::Printable(name));
        if (written) {
            Fuzz::Require(entry.is_regular_file() && !entry.is_symlink(),
                          "the written file is a plain file");
        }
    }
    Fuzz::Require(entries == (written || planted ? 1u : 0u),
                  "a refused name writes nothing: " + Host::Printable(name));
}

void Run(const std::string& input) {
    // The first byte's low bit chooses whether a link is planted at the name first.
    const bool plantLink = !input.empty() && (static_cast<unsigned char>(input[0]) & 1) != 0;

    const std::string fromAddress = Host::DownloadFileName(input);
    CheckName(fromAddress, plantLink);
    CheckName(input, plantLink);

    if (Host::IsRelativeInside(input)) {
        const fs::path base = "/base/folder";
        Fuzz::Require(
            Under(base, base / input) && (base / input).lexically_normal() != base,
            "an accepted relative path stays inside its folder: " + Host::Printable(input));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Run(Fuzz::Text(data, size));
    Fuzz::StartOver();
    return 0;
}
