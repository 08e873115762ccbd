#pragma once
// Screenshots in tests: PNG files of what was drawn, and pixel checks that leave the picture for
// the reader when they fail.
//
// A failing check writes its screenshot once, as <folder>/<Suite>.<Test>-<name>.png, and every
// failure message names that file. The folder is $BLOCKFALL_SCREENSHOT_DIR when set, else
// Testing/Screenshots in the build folder (beside CTest's own Testing/ output). With
// $BLOCKFALL_KEEP_SCREENSHOTS set (to anything), every checked screenshot is written, passing or
// not, to look at them. PNGs go through the installed image codec, so a backend (a HeadlessScene)
// must be alive when one is written.

#include <gtest/gtest.h>

#include <string>

#include "Host/Graphics/Renderer.h"

namespace Host::Testing {

// Writes `image` as a PNG file at `path`, making its folder first. InvalidOperationError without
// an installed image codec; IOError when the file cannot be written.
void WritePng(const Image& image, const std::string& path);

// Where failing screenshot tests write their pictures.
std::string ScreenshotFolder();

class ScreenshotCheck {
public:
    // `name` tells the screenshots of one test apart.
    ScreenshotCheck(Image shot, std::string name);
    // Writes the screenshot when BLOCKFALL_KEEP_SCREENSHOTS asks for every one.
    ~ScreenshotCheck();
    ScreenshotCheck(const ScreenshotCheck&) = delete;
    ScreenshotCheck& operator=(const ScreenshotCheck&) = delete;

    const Image& Shot() const noexcept { return shot_; }
    // The pixel at (x, y) is `expected`, each channel within `tolerance`.
    ::testing::AssertionResult Pixel(int x, int y, Image::Pixel expected, int tolerance = 0) const;
    // Every pixel of `rect` is `expected`, each channel within `tolerance`.
    ::testing::AssertionResult Fill(RectInt rect, Image::Pixel expected, int tolerance = 0) const;
    // A failure that names the saved screenshot, for checks of the caller's own.
    ::testing::AssertionResult Failure(const std::string& message) const;

    // Where the screenshot is (or would be) written.
    std::string Path() const;
    // Writes the screenshot now (once) and returns its path, or why it could not be written.
    std::string Save() const;

private:
    Image shot_;
    std::string name_;
    std::string path_;
    mutable std::string saved_;
};

}  // namespace Host::Testing
