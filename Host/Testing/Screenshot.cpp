/*
 * Turns a drawn image into test results and PNG files. A ScreenshotCheck fixes its file path when
 * it is made; Pixel and Fill compare channels and send a mismatch through Failure, which calls
 * Save and adds the outcome to the message. Save goes through WritePng and remembers its result,
 * so later failures of the same check reuse it.
 */
#include "Host/Testing/Screenshot.h"

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "Host/Core/Errors.h"
#include "Host/Files/AtomicWrite.h"
#include "Host/Graphics/ImageCodec.h"

#ifndef HOST_SCREENSHOT_DIR
#define HOST_SCREENSHOT_DIR "Testing/Screenshots"
#endif

namespace Host::Testing {

namespace {

std::string FormatPixel(Image::Pixel p) {
    return fmt::format("({0}, {1}, {2}, {3})", p.r, p.g, p.b, p.a);
}

// The limit is inclusive and applies to each channel alone, alpha too: with tolerance 2, 250
// matches 252 but not 253.
bool Near(Image::Pixel a, Image::Pixel b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

// Slashes are replaced too, so a parameterized test's name stays one file name and makes no
// subfolders: "Sizes/Menu.Draws/0-full.png" becomes "Sizes_Menu.Draws_0-full.png".
std::string SafeName(std::string text) {
    for (char& c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!plain) c = '_';
    }
    return text;
}

}  // namespace

void WritePng(const Image& image, const std::string& path) {
    // Encoding comes first, so a codec that throws leaves no new folder behind.
    const std::string bytes = CurrentImageCodec().EncodePng(image);
    const std::filesystem::path target(path);
    // A bare file name has no parent, and there is then no folder to make. A folder that already
    // exists is not an error.
    if (target.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(target.parent_path(), error);
        if (error)
            throw IOError(
                fmt::format("'{0}': {1}", target.parent_path().string(), error.message()));
    }
    WriteFileAtomically(path, bytes);
}

std::string ScreenshotFolder() {
    // A variable set to the empty string counts as not set.
    if (const char* folder = std::getenv("BLOCKFALL_SCREENSHOT_DIR"); folder && *folder) {
        return folder;
    }
    return HOST_SCREENSHOT_DIR;
}

ScreenshotCheck::ScreenshotCheck(Image shot, std::string name)
    : shot_(std::move(shot)), name_(std::move(name)) {
    std::string test = "NoTest";
    // GoogleTest gives null here when no test is running, and the file name then starts with
    // "NoTest".
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
        test = std::string(info->test_suite_name()) + "." + info->name();
    }
    path_ = (std::filesystem::path(ScreenshotFolder()) / SafeName(test + "-" + name_ + ".png"))
                .string();
}

ScreenshotCheck::~ScreenshotCheck() {
    // Only the variable's presence counts, so even an empty value keeps the screenshots.
    if (std::getenv("BLOCKFALL_KEEP_SCREENSHOTS")) Save();
}

std::string ScreenshotCheck::Path() const {
    return path_;
}

std::string ScreenshotCheck::Save() const {
    // saved_ holds either the path or the error text. Both are non-empty, so the first attempt
    // settles the result and a failed write is not tried again.
    if (saved_.empty()) {
        try {
            WritePng(shot_, path_);
            saved_ = path_;
        } catch (const std::exception& e) {
            saved_ = std::string("(the screenshot could not be written: ") + e.what() + ")";
        }
    }
    return saved_;
}

::testing::AssertionResult ScreenshotCheck::Failure(const std::string& message) const {
    return ::testing::AssertionFailure() << message << "; screenshot: " << Save();
}

::testing::AssertionResult ScreenshotCheck::Pixel(int x, int y, Image::Pixel expected,
                                                  int tolerance) const {
    if (x < 0 || y < 0 || x >= shot_.size.x || y >= shot_.size.y) {
        return Failure(fmt::format("pixel ({0}, {1}) is outside the {2} x {3} screenshot", x, y,
                                   shot_.size.x, shot_.size.y));
    }
    const Image::Pixel actual = shot_.At(x, y);
    if (Near(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    return Failure(fmt::format("pixel ({0}, {1}) is {2}, expected {3} (within {4})", x, y,
                               FormatPixel(actual), FormatPixel(expected), tolerance));
}

::testing::AssertionResult ScreenshotCheck::Fill(RectInt rect, Image::Pixel expected,
                                                 int tolerance) const {
    // xMax and yMax are exclusive, as the loops below show, so they may equal the image size: in a
    // 540-pixel-wide shot, columns 500 to 539 have an xMax of 540.
    if (rect.xMin() < 0 || rect.yMin() < 0 || rect.xMax() > shot_.size.x ||
        rect.yMax() > shot_.size.y) {
        return Failure(fmt::format("rectangle ({0}, {1}, {2}, {3}) leaves the {4} x {5} screenshot",
                                   rect.x, rect.y, rect.width, rect.height, shot_.size.x,
                                   shot_.size.y));
    }
    // Goes row by row and stops at the first mismatch, so the message names one pixel. An empty
    // rectangle inside the image compares nothing and passes.
    for (int y = rect.yMin(); y < rect.yMax(); ++y) {
        for (int x = rect.xMin(); x < rect.xMax(); ++x) {
            const Image::Pixel actual = shot_.At(x, y);
            if (!Near(actual, expected, tolerance)) {
                return Failure(fmt::format(
                    "in rectangle ({0}, {1}, {2}, {3}) pixel ({4}, {5}) is {6}, expected {7} "
                    "(within {8})",
                    rect.x, rect.y, rect.width, rect.height, x, y, FormatPixel(actual),
                    FormatPixel(expected), tolerance));
            }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace Host::Testing
