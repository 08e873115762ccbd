// blockfall: the game's executable. Parses the command line and runs the frame loop.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Host/HostLog.h"
#include "Host/Loop.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

void PrintUsage() {
    std::puts(
        "usage: blockfall [options]\n"
        "  --frames N   run N frames on the virtual clock and exit\n"
        "  --help       show this text");
}

}  // namespace

int main(int argc, char** argv) {
    long frames = -1;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return 0;
        }
        if (arg == "--frames" && i + 1 < argc) {
            char* end = nullptr;
            frames = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || frames < 0) {
                std::fprintf(stderr, "blockfall: --frames needs a non-negative number\n");
                return 2;
            }
            continue;
        }
        std::fprintf(stderr, "blockfall: unknown option '%s'\n", argv[i]);
        PrintUsage();
        return 2;
    }
    if (frames < 0) {
        std::fprintf(stderr, "blockfall: the game window is not available yet; run with --frames N\n");
        return 2;
    }

    Host::Loop loop(Host::ClockKind::Virtual);
    for (long f = 0; f < frames && !loop.QuitRequested(); ++f) loop.Frame(kFrameSeconds);
    Host::HostLog::Info("blockfall: ran " + std::to_string(frames) + " frames");
    return 0;
}
