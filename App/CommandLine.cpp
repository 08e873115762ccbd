/*
 * Turns the program's arguments into an Options value, or into an exit status with a message.
 * ParseCommandLine walks the arguments once, left to right, and stores each value as it goes, so a
 * repeated option keeps its last value and a refusal leaves the earlier ones stored. Numeric text
 * passes through ParseNumber, directly for the frame count and by way of ParseSize for the two
 * sides. The first refusal ends the walk.
 */
#include "App/CommandLine.h"

#include <charconv>
#include <limits>
#include <ostream>
#include <string_view>

namespace AppMain {
namespace {

// A decimal number of digits only (no sign, no spaces) from `min` to `max`.
std::optional<long> ParseNumber(std::string_view text, long min, long max) {
    // from_chars would accept a leading minus, so the first character must be a digit; this
    // refuses "-0" too.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too big for long sets `error`; trailing text leaves `end` short of the text's end,
    // as "5x" does at the x.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < min || value > max) return std::nullopt;
    return value;
}

// Splits at the first x: "540x960x2" gives "540" and "960x2", and the second fails as a number.
// "540x" leaves an empty height, refused as well.
std::optional<Host::Vector2Int> ParseSize(std::string_view text) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const auto w = ParseNumber(text.substr(0, x), 1, kMaxSurfaceSide);
    const auto h = ParseNumber(text.substr(x + 1), 1, kMaxSurfaceSide);
    if (!w || !h) return std::nullopt;
    return Host::Vector2Int{static_cast<int>(*w), static_cast<int>(*h)};
}

}  // namespace

// The default size is spelled out in this text while Options takes it from
// SdlBackend::kDefaultSize, so the two must be changed together.
void PrintUsage(std::ostream& to) {
    to << "usage: blockfall [options]\n"
          "  --scene NAME     start with scene NAME instead of the first one of the scene list\n"
          "  --scenes DIR     take the scene list and scenes from DIR (default: the game's)\n"
          "  --headless       no window: software rendering into memory, virtual clock\n"
          "  --frames N       run N frames and exit\n"
          "  --size WxH       window or surface size in pixels (default 540x960)\n"
          "  --data-dir DIR   folder for the stored settings (default: $BLOCKFALL_DATA_DIR,\n"
          "                   else $XDG_DATA_HOME/blockfall or ~/.local/share/blockfall)\n"
          "  --screenshot F   write the last frame drawn to the PNG file F at the end of the run\n"
          "  --check-scenes   load every scene headless, run its checks and exit (1 on any error)\n"
          "  --help           show this text\n";
}

std::optional<int> ParseCommandLine(int argc, const char* const* argv, Options& options,
                                    std::ostream& out, std::ostream& err) {
    auto refuse = [&err](const std::string& problem) {
        err << "blockfall: " << problem << '\n';
        PrintUsage(err);
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument whatever it looks like: "--scene --headless" names a scene
        // "--headless". Advancing `i` keeps the loop from reading the value as an option; `arg`
        // still names the option for `missing`.
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string_view(argv[++i]);
        };
        auto missing = [&] { return refuse(std::string(arg) + " needs a value"); };
        // Ends the walk at once, so arguments after it go unchecked, while a bad one before it has
        // already returned 2.
        if (arg == "--help" || arg == "-h") {
            PrintUsage(out);
            return 0;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--check-scenes") {
            options.checkScenes = true;
        } else if (arg == "--scene") {
            auto v = value();
            if (!v) return missing();
            options.scene = *v;
        } else if (arg == "--scenes") {
            auto v = value();
            if (!v) return missing();
            options.scenesDir = *v;
        } else if (arg == "--screenshot") {
            auto v = value();
            if (!v) return missing();
            options.screenshot = *v;
        } else if (arg == "--data-dir") {
            auto v = value();
            if (!v) return missing();
            options.dataDir = *v;
        } else if (arg == "--size") {
            auto v = value();
            if (!v) return missing();
            auto size = ParseSize(*v);
            if (!size)
                return refuse("--size needs WIDTHxHEIGHT in pixels, each from 1 to " +
                              std::to_string(kMaxSurfaceSide) + ", like 540x960; got '" +
                              std::string(*v) + "'");
            options.size = *size;
        } else if (arg == "--frames") {
            auto v = value();
            if (!v) return missing();
            // The upper limit is that of long itself, so overflow is what refuses a large count.
            // Negative counts are refused, so the default -1 cannot be typed.
            constexpr long kMax = std::numeric_limits<long>::max();
            auto frames = ParseNumber(*v, 0, kMax);
            if (!frames)
                return refuse("--frames needs a whole number from 0 to " + std::to_string(kMax) +
                              "; got '" + std::string(*v) + "'");
            options.frames = *frames;
        } else {
            return refuse("unknown option '" + std::string(arg) + "'");
        }
    }
    // No status means carry on; main tests whether a status is present, not its number, so the 0
    // of --help also ends the program.
    return std::nullopt;
}

}  // namespace AppMain
