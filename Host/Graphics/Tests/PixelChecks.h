#pragma once
// Helpers of the screenshot tests: writing a test's files, comparing pixels, and keeping the
// picture of a failed check for the reader.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Host/Graphics/ImageCodec.h"
#include "Host/Graphics/Renderer.h"

namespace Host::Testing {

inline void WriteFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Writes `shot` as <name>.png into the working folder when the running test has failed (for the
// reader), and into $BLOCKFALL_SHOTS_DIR when that is set. Without an installed image codec it
// writes <name>.ppm (binary PPM, without the alpha channel).
inline void KeepScreenshot(const Image& shot, const std::string& name) {
    const char* dir = std::getenv("BLOCKFALL_SHOTS_DIR");
    if (!::testing::Test::HasFailure() && !dir) return;
    const std::string base = (dir ? std::string(dir) : std::string(".")) + "/" + name;
    if (HasImageCodec()) {
        WriteFile(base + ".png", CurrentImageCodec().EncodePng(shot));
        return;
    }
    std::string ppm =
        "P6\n" + std::to_string(shot.size.x) + " " + std::to_string(shot.size.y) + "\n255\n";
    for (const auto& p : shot.pixels)
        ppm += {static_cast<char>(p.r), static_cast<char>(p.g), static_cast<char>(p.b)};
    WriteFile(base + ".ppm", ppm);
}

// Whether a pixel is close to `expected` (each channel within `tolerance` of 255).
inline bool Near(Image::Pixel p, Image::Pixel expected, int tolerance = 3) {
    auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    return close(p.r, expected.r) && close(p.g, expected.g) && close(p.b, expected.b);
}

}  // namespace Host::Testing
