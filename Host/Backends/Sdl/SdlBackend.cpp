/*
 * Ties one SDL window to the host: the constructor opens the window, its renderer and the input
 * devices, then installs the file system, image codec, text rasteriser, URL opener and audio
 * device, keeping what each replaced. A frame runs BeginFrame, the drawing, then Present, and the
 * first Present also opens the sound output. PumpEvents drains SDL's queue and sends each event to
 * the input system, the pointer event system or the scene host. The destructor puts the earlier
 * services back before it tears SDL down.
 */
#include "Host/Backends/Sdl/SdlBackend.h"

#include <SDL.h>

#include "Host/Backends/Sdl/SdlAudio.h"
#include "Host/Backends/Sdl/SdlFileSystem.h"
#include "Host/Backends/SdlCommon/SdlImageCodec.h"
#include "Host/Backends/SdlCommon/SdlInput.h"
#include "Host/Backends/SdlCommon/SdlPointer.h"
#include "Host/Backends/SdlCommon/SdlRenderer.h"
#include "Host/Backends/SdlCommon/SdlTextRasterizer.h"
#include "Host/Core/Errors.h"
#include "Host/Input/InputSystem.h"
#include "Host/Log/HostLog.h"
#include "Host/Scene/SceneHost.h"

namespace Host::Backends {

namespace {
// A function-local static, so the object is made at the first call and outlives the backend whose
// constructor installs its address.
const SdlFileSystem& Files() {
    static const SdlFileSystem files;
    return files;
}
}  // namespace

void SdlBackend::SdlUrlOpener::Open(const std::string& url) {
    // SDL_OpenURL returns 0 once the system has accepted the request; that does not tell whether a
    // page was loaded.
    if (SDL_OpenURL(url.c_str()) != 0)
        throw IOError("The system could not open " + url + ": " + SDL_GetError());
}

// The destructor does not run when a constructor throws, so each failure path up to the renderer
// undoes by hand what was set up before it.
SdlBackend::SdlBackend(Vector2Int size, const std::string& title) {
    SdlTextRasterizer::StartDefaultFontLookup();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw InvalidOperationError(std::string("No display for the game window: ") +
                                    SDL_GetError());
    }
    // Without a display SDL falls back to drivers that show nothing; only use them when asked to.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw InvalidOperationError("No display for the game window (SDL found only its '" +
                                    driver + "' driver)");
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               size.x, size.y, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        // The message is copied before the cleanup, because later SDL calls may replace the text
        // that SDL_GetError returns.
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw InvalidOperationError("The game window could not be opened: " + reason);
    }
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // A second attempt for machines without accelerated rendering; only when both fail is the
    // window given up.
    if (!renderer) renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        const std::string reason = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw InvalidOperationError("The game window has no renderer: " + reason);
    }
    // Only SDL's software renderer keeps the window's pixels from one present to the next, so
    // only there is an unchanged frame shown again without drawing it.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    renderer_ = std::make_unique<SdlRenderer>(renderer, SDL_GetWindowPixelFormat(window_),
                                              (info.flags & SDL_RENDERER_SOFTWARE) != 0);
    pointer_ = std::make_unique<SdlPointer>();
    // Controllers and joysticks are optional: without them the keyboard, mouse and touch remain.
    gamepads_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK) == 0;
    if (!gamepads_) HostLog::Warning(std::string("No game controllers: ") + SDL_GetError());
    input_ = std::make_unique<SdlInput>(true);
    // Each Install call returns what was installed before, which the destructor needs to put it
    // back.
    previousFileSystem_ = InstallFileSystem(&Files());
    previousCodec_ = InstallImageCodec(&SdlImageCodec::Instance());
    text_ = std::make_unique<SdlTextRasterizer>();
    previousText_ = InstallTextRasterizer(text_.get());
    previousUrls_ = InstallUrlOpener(&urls_);
    // The device is installed now, but its output stays closed until StartAudio runs from Present.
    audio_ = std::make_unique<SdlAudio>();
    previousAudio_ = InstallAudioDevice(audio_.get());
}

// Runs once, from the first Present. When no output opens, the earlier device is installed again
// and audio_ becomes null, which Audio() then returns.
void SdlBackend::StartAudio() {
    // Set before the attempt, so a failed opening is not repeated, with its warning, at every
    // frame.
    audioStarted_ = true;
    std::string noAudio;
    if (audio_->Open(noAudio)) return;
    HostLog::Warning("No audio device (" + noAudio + "): the game plays on without sound.");
    // Put back before audio_ is destroyed, so the installed pointer does not refer to a dead
    // device.
    InstallAudioDevice(previousAudio_);
    audio_.reset();
}

SdlBackend::~SdlBackend() {
    // audio_ is null when StartAudio gave up; the earlier device is already back by then.
    if (audio_) {
        InstallAudioDevice(previousAudio_);
        audio_.reset();
    }
    InstallUrlOpener(previousUrls_);
    // The rasteriser is uninstalled first and destroyed after, in the same order as the audio
    // device.
    InstallTextRasterizer(previousText_);
    text_.reset();
    InstallImageCodec(previousCodec_);
    InstallFileSystem(previousFileSystem_);
    input_.reset();  // closes the controllers it opened
    if (gamepads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
    // The renderer belongs to the window, so it goes first, and the video subsystem goes last.
    SDL_DestroyRenderer(renderer_->Native());
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Measured in drawable pixels, which on a high-DPI display can outnumber the window's own points.
Vector2Int SdlBackend::Size() const {
    return renderer_->OutputSize();
}

Host::Renderer& SdlBackend::Renderer() {
    return *renderer_;
}

SdlAudio* SdlBackend::Audio() const {
    return audio_.get();
}

Image SdlBackend::Screenshot() const {
    return renderer_->ReadPixels();
}

// Empties the queue in batches of up to 64. An event may feed both the input system and the
// pointer system; only one that pointer_ does not claim reaches the switch for quit, focus and
// redraw.
void SdlBackend::PumpEvents(SceneHost& host) {
    // SDL_PeepEvents does not gather events itself, so they must be pumped into the queue first.
    SDL_PumpEvents();
    SDL_Event events[64];
    for (;;) {
        const int n = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        // 0 means the queue is empty and a negative number an error. With 150 events waiting, the
        // batches are 64, 64 and 22, and the fourth call ends the loop.
        if (n <= 0) break;
        const Vector2Int drawable = Size();
        int windowW = 0;
        int windowH = 0;
        SDL_GetWindowSize(window_, &windowW, &windowH);
        // Mouse positions arrive in window points: a window 540 points wide with 1080 drawable
        // pixels gives 2. A zero size falls back to 1, which avoids a division by zero.
        const Vector2 pixelsPerPoint{
            windowW > 0 ? static_cast<float>(drawable.x) / static_cast<float>(windowW) : 1.0f,
            windowH > 0 ? static_cast<float>(drawable.y) / static_cast<float>(windowH) : 1.0f};
        for (int i = 0; i < n; ++i) {
            const SDL_Event& e = events[i];
            // One buffer serves all events to spare allocations, so it must be emptied before each
            // translation.
            deviceInput_.clear();
            if (input_->Translate(e, drawable, pixelsPerPoint, deviceInput_)) {
                // Without a current input system the device events are dropped, yet Translate has
                // still kept its record of connected devices up to date.
                if (auto* system = Input::InputSystem::Current()) {
                    for (auto& d : deviceInput_) system->QueueEvent(std::move(d));
                }
            }
            if (auto pointer = pointer_->Translate(e, drawable, pixelsPerPoint)) {
                if (auto* system = Ui::EventSystem::Current()) system->QueuePointer(*pointer);
                continue;
            }
            switch (e.type) {
                case SDL_QUIT:
                    host.Quit();
                    break;
                case SDL_APP_DIDENTERBACKGROUND:
                    host.SetFocus(false);
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    renderer_->Invalidate();
                    host.SetFocus(true);
                    break;
                case SDL_RENDER_TARGETS_RESET:
                case SDL_RENDER_DEVICE_RESET:
                    renderer_->Invalidate();
                    break;
                case SDL_WINDOWEVENT:
                    // Whatever may have replaced or uncovered the window's pixels draws anew.
                    if (e.window.event != SDL_WINDOWEVENT_FOCUS_GAINED &&
                        e.window.event != SDL_WINDOWEVENT_FOCUS_LOST &&
                        e.window.event != SDL_WINDOWEVENT_ENTER &&
                        e.window.event != SDL_WINDOWEVENT_LEAVE &&
                        e.window.event != SDL_WINDOWEVENT_MOVED)
                        renderer_->Invalidate();
                    // SDL sends SIZE_CHANGED for resizes by the user and by the program alike. The
                    // host is given pixels, not the window points that the event carries.
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) host.SetScreenSize(Size());
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) host.SetFocus(true);
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) host.SetFocus(false);
                    break;
                default:
                    break;
            }
        }
    }
}

void SdlBackend::BeginFrame() {
    renderer_->BeginFrame();
    // Every frame starts from opaque black.
    renderer_->Clear({0, 0, 0, 1});
}

void SdlBackend::Present() {
    // The frame must be finished before SDL presents what the renderer holds.
    renderer_->EndFrame();
    SDL_RenderPresent(renderer_->Native());
    if (!audioStarted_) StartAudio();
}

}  // namespace Host::Backends
