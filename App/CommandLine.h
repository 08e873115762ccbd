#pragma once
// The command line of blockfall: its options, their parser and the usage text.

#include <iosfwd>
#include <optional>
#include <string>

#include "Host/Backends/Sdl/SdlBackend.h"
#include "Host/Math/Math.h"

namespace AppMain {

struct Options {
    std::string scene;
    std::string scenesDir;   // empty: the shipped scenes
    std::string screenshot;  // a PNG of the last frame, written when the run ends
    bool headless = false;
    long frames = -1;  // -1: until the application quits
    Host::Vector2Int size = Host::Backends::SdlBackend::kDefaultSize;
    std::string dataDir;
    bool checkScenes = false;
};

// Largest width or height of the window or surface, in pixels.
constexpr int kMaxSurfaceSide = 16384;

void PrintUsage(std::ostream& to);

// Reads argv[1..argc) into `options`. Returns the exit status when the program should stop at
// once: 0 after --help (usage on `out`), 2 for an unknown option, a missing value or a value out
// of range or malformed (a line saying which on `err`, then the usage).
std::optional<int> ParseCommandLine(int argc, const char* const* argv, Options& options,
                                    std::ostream& out, std::ostream& err);

}  // namespace AppMain
