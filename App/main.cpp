// blockfall: the game's executable. Parses the command line, picks the backend, loads the first
// scene and runs the frame loop.

#include <fmt/format.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "App/CommandLine.h"
#include "App/ComponentTypes.h"
#include "Host/Backends/Headless/HeadlessBackend.h"
#include "Host/Backends/Sdl/SdlBackend.h"
#include "Host/Files/Assets.h"
#include "Host/Files/AtomicWrite.h"
#include "Host/Files/Folders.h"
#include "Host/Files/Settings.h"
#include "Host/Frame/Loop.h"
#include "Host/Graphics/DrawSystem.h"
#include "Host/Graphics/ImageCodec.h"
#include "Host/Input/InputSystem.h"
#include "Host/Input/TouchGestures.h"
#include "Host/Input/UiNavigation.h"
#include "Host/Log/HostLog.h"
#include "Host/Net/Http.h"
#include "Host/Scene/SceneHost.h"
#include "Host/Ui/EventSystem.h"
#include "Scripts/Inputs/GameInputActions.h"

namespace {

constexpr double kVirtualFrameSeconds = 1.0 / 60.0;

using AppMain::Options;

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

std::string ScenesDir(const Options& options) {
    return options.scenesDir.empty() ? std::string(BLOCKFALL_SCENES_DIR) : options.scenesDir;
}

int CheckScenes(const Options& options) {
    ErrorCounter log;
    // The scenes load as in a run: pictures and fonts that they name are read by the backend's
    // codecs, so a headless backend stands by.
    Host::Backends::HeadlessBackend backend(options.size);
    Host::Loop loop(Host::ClockKind::Virtual);
    Host::SceneHost host(loop, {ScenesDir(options), options.size});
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

// Opens the stored settings in the data folder, once it is known that the folder can be written:
// a folder that cannot be is reported now, not at the first save.
void OpenSettings(const Options& options) {
    try {
        const std::string folder = Host::Settings::DataFolder(options.dataDir);
        Host::EnsureWritableFolder(folder);
        Host::Settings::Open(folder);
    } catch (const Host::IOError& e) {
        Host::HostLog::Warning(std::string(e.what()) +
                               "; settings are kept in memory for this run");
    }
}

int Run(const Options& options) {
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
    // After the backend, whose file system (if it has one) tells where the data folder is.
    OpenSettings(options);

    Host::Loop loop(backend->Clock());
    Host::SceneHost host(loop, {ScenesDir(options), backend->Size()});
    Host::SetAssetFolder(host.AssetsDir());
    Host::HttpClient http(loop);
    loop.AddHandler(Host::LoopPhase::Input, [&] { backend->PumpEvents(host); });
    // After the pump: the devices' events of a frame reach the action maps in that frame.
    Host::Input::InputSystem input(loop);
    // After the pump, so that the pointer input of a frame is dispatched in that frame.
    Host::Ui::EventSystem events(loop, host);
    // The keyboard's and the gamepad's way into the interface: the game's submit and navigate.
    GameInputActions uiActions;
    Host::Input::UiNavigation navigation(uiActions.UI().Submit(), uiActions.UI().Navigate(),
                                         events);
    uiActions.UI().Enable();
    Host::Input::TouchGestureSystem gestures(loop);
    loop.AddHandler(Host::LoopPhase::Draw, [&] { backend->BeginFrame(); });
    Host::DrawSystem draw(loop, host, [&] { return &backend->Renderer(); });
    long frame = 0;
    std::optional<Host::Image> lastShot;
    if (!options.screenshot.empty()) {
        // Taken before Present, from the frame that ends the run.
        loop.AddHandler(Host::LoopPhase::EndOfFrame, [&] {
            if (frame + 1 == options.frames || host.IsQuitting() || loop.QuitRequested())
                lastShot = backend->Screenshot();
        });
    }
    loop.AddHandler(Host::LoopPhase::EndOfFrame, [&] { backend->Present(); });

    // The scene host refuses an empty scene list, so there is always a first scene.
    const std::string first = options.scene.empty() ? host.SceneNames().front() : options.scene;
    try {
        host.LoadSceneNow(first);
    } catch (const Host::Exception& e) {
        std::fprintf(stderr, "blockfall: %s\n", e.what());
        return 1;
    }

    while (!loop.QuitRequested() && (options.frames < 0 || frame < options.frames)) {
        if (loop.Kind() == Host::ClockKind::Virtual) {
            loop.Frame(kVirtualFrameSeconds);
        } else {
            loop.FrameNow();
        }
        ++frame;
    }
    host.NotifyQuit();
    // Whatever the run changed is kept, also when it ended by a quit from the game.
    try {
        Host::Settings::Save();
    } catch (const Host::IOError& e) {
        Host::HostLog::Warning(std::string(e.what()) + "; the settings of this run are lost");
    }
    Host::HostLog::Info(fmt::format("blockfall: ran {0} frames", frame));
    if (!options.screenshot.empty()) {
        if (!lastShot) lastShot = backend->Screenshot();
        Host::WriteFileAtomically(options.screenshot,
                                  Host::CurrentImageCodec().EncodePng(*lastShot));
        Host::HostLog::Info("blockfall: screenshot written to " + options.screenshot);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (auto exit = AppMain::ParseCommandLine(argc, argv, options, std::cout, std::cerr))
        return *exit;
    AppMain::RegisterComponentTypes();
    try {
        return options.checkScenes ? CheckScenes(options) : Run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "blockfall: %s\n", Host::DescribeException(e).c_str());
        return 1;
    }
}
