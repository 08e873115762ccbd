// The scene list (scenes.json) on arbitrary bytes. Whatever the bytes, reading it either fails
// with InvalidDataError naming the file, or yields at least one scene, every name made of
// letters, digits, '_' and '-' and none listed twice (the names become file names).

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "Host/Core/Errors.h"
#include "Host/Scene/SceneLoader.h"
#include "fuzz/Support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::QuietLog log;
    Fuzz::MemoryFileSystem files;
    files.Put("/fuzz/Scenes/scenes.json", Fuzz::Text(data, size));
    try {
        const auto names = Host::SceneLoader::ReadSceneList("/fuzz/Scenes");
        Fuzz::Note("read, " + std::to_string(names.size()) + " scenes");
        Fuzz::Require(!names.empty(), "a scene list names a scene");
        for (const auto& name : names) {
            Fuzz::Require(!name.empty() && std::all_of(name.begin(), name.end(),
                                                       [](unsigned char c) {
                                                           return std::isalnum(c) || c == '_' ||
                                                                  c == '-';
                                                       }),
                          "a scene name is plain: " + name);
        }
        Fuzz::Require(std::set<std::string>(names.begin(), names.end()).size() == names.size(),
                      "no scene is listed twice");
    } catch (const Host::InvalidDataError& e) {
        Fuzz::Note(e.what());
        Fuzz::Require(std::string(e.what()).find("/fuzz/Scenes/scenes.json") != std::string::npos,
                      std::string("a scene list error names the file: ") + e.what());
    }
    Fuzz::StartOver();
    return 0;
}
