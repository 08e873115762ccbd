// The command line: options read, and every malformed or out-of-range value refused with exit
// status 2 and the usage.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "App/CommandLine.h"

namespace {

using ::testing::HasSubstr;

// Everything one parse yields. Both streams are kept apart so that a test can also check that the
// other one stayed empty.
struct Parsed {
    std::optional<int> exit;
    AppMain::Options options;
    std::string out;
    std::string err;
};

// Runs the parser on fresh default options, so nothing carries over between calls. The list ends
// without the null pointer of a real argv, which works because the parser stops at argc.
Parsed Parse(std::vector<const char*> args) {
    // Fills the program name's place, which the parser skips; without it the first option would go
    // unread.
    args.insert(args.begin(), "blockfall");
    Parsed parsed;
    std::ostringstream out;
    std::ostringstream err;
    parsed.exit = AppMain::ParseCommandLine(static_cast<int>(args.size()), args.data(),
                                            parsed.options, out, err);
    parsed.out = out.str();
    parsed.err = err.str();
    return parsed;
}

TEST(CommandLineTest, ReadsEveryOption) {
    const auto parsed = Parse({"--scene", "Game", "--headless", "--frames", "600", "--size",
                               "320x480", "--data-dir", "/tmp/d", "--check-scenes", "--scenes",
                               "/tmp/s", "--screenshot", "/tmp/shot.png"});
    EXPECT_EQ(parsed.exit, std::nullopt);
    EXPECT_EQ(parsed.options.scene, "Game");
    EXPECT_TRUE(parsed.options.headless);
    EXPECT_EQ(parsed.options.frames, 600);
    EXPECT_EQ(parsed.options.size, (Host::Vector2Int{320, 480}));
    EXPECT_EQ(parsed.options.dataDir, "/tmp/d");
    EXPECT_TRUE(parsed.options.checkScenes);
    EXPECT_EQ(parsed.options.scenesDir, "/tmp/s");
    EXPECT_EQ(parsed.options.screenshot, "/tmp/shot.png");
    EXPECT_EQ(parsed.err, "");

    // Both ends of the ranges are allowed: 0 frames, and sides of 16384 and 1.
    const auto limits = Parse({"--frames", "0", "--size", "16384x1"});
    EXPECT_EQ(limits.exit, std::nullopt);
    EXPECT_EQ(limits.options.frames, 0);
    EXPECT_EQ(limits.options.size, (Host::Vector2Int{16384, 1}));
    // The largest 64-bit long still parses; one more, ending in 808, is among the refused values
    // below.
    EXPECT_EQ(Parse({"--frames", "9223372036854775807"}).options.frames, 9223372036854775807L);

    const auto help = Parse({"--help"});
    // A status of 0 differs from no status: the first stops the program, the second lets it run.
    EXPECT_EQ(help.exit, 0);
    EXPECT_THAT(help.out, ::testing::StartsWith("usage: blockfall [options]\n"));
}

// Each case pairs arguments with the start of the expected message, without the "blockfall: " that
// the parser puts before it. "0x960" is no hexadecimal number here: it splits into width 0, below
// the minimum of 1, and height 960. "--frames" with an empty value differs from "--frames" alone,
// which lacks a value.
TEST(CommandLineTest, RefusesBadValuesWithStatus2AndTheUsage) {
    const struct {
        std::vector<const char*> args;
        const char* says;
    } cases[] = {
        {{"--frames", "99999999999999999999"}, "--frames needs a whole number"},
        {{"--frames", "9223372036854775808"}, "--frames needs a whole number"},
        {{"--frames", "-1"}, "--frames needs a whole number"},
        {{"--frames", "+5"}, "--frames needs a whole number"},
        {{"--frames", " 5"}, "--frames needs a whole number"},
        {{"--frames", "5x"}, "--frames needs a whole number"},
        {{"--frames", "1e3"}, "--frames needs a whole number"},
        {{"--frames", ""}, "--frames needs a whole number"},
        {{"--frames"}, "--frames needs a value"},
        {{"--size", "540x99999999999999999999"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "16385x960"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "0x960"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "-540x960"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "540x"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "540x960x2"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "540"}, "--size needs WIDTHxHEIGHT"},
        {{"--size"}, "--size needs a value"},
        {{"--scene"}, "--scene needs a value"},
        {{"--scenes"}, "--scenes needs a value"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--fast"}, "unknown option '--fast'"},
    };
    for (const auto& c : cases) {
        // Names the failing case by its last argument: the bad value, or the option itself where
        // the value is missing.
        SCOPED_TRACE(c.args.back());
        const auto parsed = Parse(c.args);
        EXPECT_EQ(parsed.exit, 2);
        EXPECT_THAT(parsed.err, ::testing::StartsWith(std::string("blockfall: ") + c.says));
        // The leading line break requires the usage to start on its own line, after the problem.
        EXPECT_THAT(parsed.err, HasSubstr("\nusage: blockfall [options]\n"));
        // Refusals write to the error stream alone; usage on `out` belongs to --help.
        EXPECT_EQ(parsed.out, "");
    }
}

}  // namespace
