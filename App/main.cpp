// blockfall: the game's executable. Parses the command line, picks the backend, loads the first
// scene and runs the frame loop.

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "App/ComponentTypes.h"
#include "Host/Backends/Headless/HeadlessBackend.h"
#include "Host/Backends/Sdl/SdlBackend.h"
#include "Host/Log/HostLog.h"
#include "Host/Frame/Loop.h"
#include "Host/Scene/SceneHost.h"
#include "Host/Files/Settings.h"

namespace {

constexpr double kVirtualFrameSeconds = 1.0 / 60.0;

struct Options {
    std::string scene;
    bool headless = false;
    long frames = -1;  // -1: until the application quits
    Host::Vector2Int size = Host::Backends::SdlBackend::kDefaultSize;
    std::string dataDir;
    bool checkScenes = false;
};

void PrintUsage(std::FILE* to) {
    std::fputs(
        "usage: blockfall [options]\n"
        "  --scene NAME     start with scene NAME instead of the first one of the scene list\n"
        "  --headless       no window: software rendering into memory, virtual clock\n"
        "  --frames N       run N frames and exit\n"
        "  --size WxH       window or surface size in pixels (default 540x960)\n"
        "  --data-dir DIR   folder for the stored settings (default: $BLOCKFALL_DATA_DIR,\n"
        "                   else $XDG_DATA_HOME/blockfall or ~/.local/share/blockfall)\n"
        "  --check-scenes   load every scene headless, run its checks and exit (1 on any error)\n"
        "  --help           show this text\n",
        to);
}

std::optional<Host::Vector2Int> ParseSize(std::string_view text) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    auto number = [](std::string_view part) -> long {
        if (part.empty() || part.size() > 5) return -1;
        long v = 0;
        for (char c : part) {
            if (c < '0' || c > '9') return -1;
            v = v * 10 + (c - '0');
        }
        return v;
    };
    const long w = number(text.substr(0, x));
    const long h = number(text.substr(x + 1));
    if (w <= 0 || h <= 0) return std::nullopt;
    return Host::Vector2Int{static_cast<int>(w), static_cast<int>(h)};
}

// Returns an exit code when the program should stop at once.
std::optional<int> Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string_view(argv[++i]);
        };
        auto missing = [&]() {
            std::fprintf(stderr, "blockfall: %s needs a value\n", argv[i]);
            return 2;
        };
        if (arg == "--help" || arg == "-h") {
            PrintUsage(stdout);
            return 0;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--check-scenes") {
            options.checkScenes = true;
        } else if (arg == "--scene") {
            auto v = value();
            if (!v) return missing();
            options.scene = *v;
        } else if (arg == "--data-dir") {
            auto v = value();
            if (!v) return missing();
            options.dataDir = *v;
        } else if (arg == "--size") {
            auto v = value();
            if (!v) return missing();
            auto size = ParseSize(*v);
            if (!size) {
                std::fprintf(stderr,
                             "blockfall: --size needs WIDTHxHEIGHT in pixels, like 540x960\n");
                return 2;
            }
            options.size = *size;
        } else if (arg == "--frames") {
            auto v = value();
            if (!v) return missing();
            char* end = nullptr;
            const std::string text(*v);
            options.frames = std::strtol(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0' || options.frames < 0) {
                std::fprintf(stderr, "blockfall: --frames needs a non-negative number\n");
                return 2;
            }
        } else {
            std::fprintf(stderr, "blockfall: unknown option '%s'\n", argv[i]);
            PrintUsage(stderr);
            return 2;
        }
    }
    return std::nullopt;
}

// Counts the error entries of the host log while it writes them to stderr.
class ErrorCounter final : public Host::ILogSink {
public:
    ErrorCounter() { Host::HostLog::PushSink(this); }
    ~ErrorCounter() override { Host::HostLog::PopSink(this); }
    void Write(const Host::LogEntry& entry) override {
        if (entry.type != Host::LogType::Log && entry.type != Host::LogType::Warning) ++errors;
        std::string line = entry.type == Host::LogType::Log
                               ? entry.text
                               : fmt::format("{0}: {1}", Host::ToString(entry.type), entry.text);
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    int errors = 0;
};

int CheckScenes(const Options& options) {
    ErrorCounter log;
    Host::Loop loop(Host::ClockKind::Virtual);
    Host::SceneHost host(loop, {BLOCKFALL_SCENES_DIR, options.size});
    int failed = 0;
    for (const auto& name : host.SceneNames()) {
        const int errorsBefore = log.errors;
        try {
            host.LoadSceneNow(name);
            host.RunEditorValidate();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", Host::DescribeException(e).c_str());
            ++log.errors;
        }
        const bool ok = log.errors == errorsBefore;
        failed += ok ? 0 : 1;
        std::printf("check-scenes: %s %s\n", name.c_str(), ok ? "ok" : "FAILED");
    }
    std::printf("check-scenes: %zu scenes, %d failed\n", host.SceneNames().size(), failed);
    return failed == 0 ? 0 : 1;
}

std::unique_ptr<Host::Backends::Backend> OpenBackend(const Options& options) {
    if (options.headless) return std::make_unique<Host::Backends::HeadlessBackend>(options.size);
    try {
        return std::make_unique<Host::Backends::SdlBackend>(options.size);
    } catch (const Host::InvalidOperationError& e) {
        if (options.frames < 0) throw;
        Host::HostLog::Warning(std::string(e.what()) + "; running the frames headless");
        return std::make_unique<Host::Backends::HeadlessBackend>(options.size);
    }
}

int Run(const Options& options) {
    try {
        Host::Settings::Open(Host::Settings::DataFolder(options.dataDir));
    } catch (const Host::IOError& e) {
        Host::HostLog::Warning(std::string(e.what()) +
                               "; settings are kept in memory for this run");
    }

    std::unique_ptr<Host::Backends::Backend> backend;
    try {
        backend = OpenBackend(options);
    } catch (const Host::Exception& e) {
        std::fprintf(
            stderr,
            "blockfall: %s\nblockfall: without a display, run: blockfall --headless --frames 600\n",
            e.what());
        return 1;
    }

    Host::Loop loop(backend->Clock());
    Host::SceneHost host(loop, {BLOCKFALL_SCENES_DIR, backend->Size()});
    loop.AddHandler(Host::LoopPhase::Input, [&] { backend->PumpEvents(host); });
    loop.AddHandler(Host::LoopPhase::Draw, [&] { backend->BeginFrame(); });
    loop.AddHandler(Host::LoopPhase::EndOfFrame, [&] { backend->Present(); });

    const std::string first = options.scene.empty()
                                  ? (host.SceneNames().empty() ? "" : host.SceneNames().front())
                                  : options.scene;
    try {
        if (first.empty())
            throw Host::InvalidDataError(std::string(BLOCKFALL_SCENES_DIR) +
                                         "/scenes.json lists no scene");
        host.LoadSceneNow(first);
    } catch (const Host::Exception& e) {
        std::fprintf(stderr, "blockfall: %s\n", e.what());
        return 1;
    }

    long frame = 0;
    while (!loop.QuitRequested() && (options.frames < 0 || frame < options.frames)) {
        if (loop.Kind() == Host::ClockKind::Virtual) {
            loop.Frame(kVirtualFrameSeconds);
        } else {
            loop.FrameNow();
        }
        ++frame;
    }
    host.NotifyQuit();
    Host::HostLog::Info(fmt::format("blockfall: ran {0} frames", frame));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (auto exit = Parse(argc, argv, options)) return *exit;
    AppMain::RegisterComponentTypes();
    try {
        return options.checkScenes ? CheckScenes(options) : Run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "blockfall: %s\n", Host::DescribeException(e).c_str());
        return 1;
    }
}
