// The command line on arbitrary bytes: an input is the argument list, its arguments separated by
// NUL bytes. Whatever the arguments, the parser either stops the program (0 after the usage on
// the output, 2 with a line saying what is wrong and the usage on the error output) or yields
// options within their ranges.

#include "App/CommandLine.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/Support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = Fuzz::Text(data, size);
    std::vector<std::string> args{"blockfall"};
    for (std::size_t start = 0; start <= input.size();) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        args.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());

    AppMain::Options options;
    std::ostringstream out;
    std::ostringstream err;
    const auto stop =
        AppMain::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options, out, err);
    if (stop) {
        Fuzz::Require(*stop == 0 || *stop == 2, "the parser stops with 0 or 2");
        const std::string& usage = *stop == 0 ? out.str() : err.str();
        Fuzz::Require(usage.find("usage: blockfall") != std::string::npos,
                      "a stop shows the usage");
        Fuzz::Require(*stop == 0 || err.str().rfind("blockfall: ", 0) == 0,
                      "a refusal says what is wrong first");
    } else {
        Fuzz::Require(out.str().empty() && err.str().empty(), "options parse silently");
        Fuzz::Require(options.frames >= -1, "the frame count is -1 or a count");
        Fuzz::Require(options.size.x >= 1 && options.size.y >= 1 &&
                          options.size.x <= AppMain::kMaxSurfaceSide &&
                          options.size.y <= AppMain::kMaxSurfaceSide,
                      "the size is within range");
    }
    return 0;
}
