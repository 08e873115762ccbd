/*
 * Builds a renderer over a block of mapped memory and turns injected calls into the events a
 * window would deliver. An Inject method fills an SDL_Event and passes it to Feed, which
 * translates it at once and queues the result; size, focus and quit requests are kept as flags.
 * PumpEvents then empties all of these into the scene host and the current event and input
 * systems. Pixels, surface and renderer depend on each other in that order, so Create builds them
 * in it and Release undoes it.
 */
#include "Host/Backends/Headless/HeadlessBackend.h"

#include <SDL.h>
#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "Host/Backends/SdlCommon/SdlImageCodec.h"
#include "Host/Backends/SdlCommon/SdlInput.h"
#include "Host/Backends/SdlCommon/SdlPointer.h"
#include "Host/Backends/SdlCommon/SdlRenderer.h"
#include "Host/Backends/SdlCommon/SdlTextRasterizer.h"
#include "Host/Core/Errors.h"
#include "Host/Input/InputSystem.h"
#include "Host/Scene/SceneHost.h"

namespace Host::Backends {

namespace {
// The format of an X11 or Wayland window's pixels, which the window backend gets from the
// platform, so that both backends take SDL's same paths.
constexpr Uint32 kSurfaceFormat = SDL_PIXELFORMAT_XRGB8888;
}  // namespace

HeadlessBackend::HeadlessBackend(Vector2Int size)
    : pointer_(std::make_unique<SdlPointer>()), input_(std::make_unique<SdlInput>(false)) {
    SdlTextRasterizer::StartDefaultFontLookup();
    // Runs before the installs, so a refused size or a failed surface throws while the previous
    // audio device, codec and rasteriser are still in place.
    Create(size);
    previousAudio_ = InstallAudioDevice(&audio_);
    previousCodec_ = InstallImageCodec(&SdlImageCodec::Instance());
    text_ = std::make_unique<SdlTextRasterizer>();
    previousText_ = InstallTextRasterizer(text_.get());
}

HeadlessBackend::~HeadlessBackend() {
    // The previous rasteriser goes back before text_ is freed, so the installed pointer never
    // refers to a destroyed object.
    InstallTextRasterizer(previousText_);
    text_.reset();
    InstallImageCodec(previousCodec_);
    InstallAudioDevice(previousAudio_);
    Release();
}

void HeadlessBackend::Create(Vector2Int size) {
    if (size.x <= 0 || size.y <= 0) throw ArgumentOutOfRangeError("size");
    // The limit below is checked by dividing, as multiplying first could overflow. A width of 540
    // gives a pitch of 2160 and allows 994205 rows; a pitch above the int maximum gives 0 and so
    // refuses every height.
    const std::size_t pitch = static_cast<std::size_t>(size.x) * 4;
    // Beyond what an SDL surface can address (its pitch and rows are ints).
    if (static_cast<std::size_t>(size.y) >
        static_cast<std::size_t>(std::numeric_limits<int>::max()) / pitch)
        throw ArgumentOutOfRangeError("size");
    // The frame's pixels come zeroed from the system with all their pages put in by one call
    // (MAP_POPULATE): a phone-sized frame is 8 MB, which faulted in a page at a time, and then
    // cleared once more by SDL, cost a cold start several milliseconds.
    pixelBytes_ = pitch * static_cast<std::size_t>(size.y);
    void* pixels = mmap(nullptr, pixelBytes_, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (pixels == MAP_FAILED)
        throw InvalidOperationError(std::string("No memory for the headless backend's frame: ") +
                                    std::strerror(errno));
    // Stored before the surface is made, so that Release can unmap the pixels if a later step
    // fails.
    pixels_ = pixels;
    surface_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels_, size.x, size.y, 32,
                                                  static_cast<int>(pitch), kSurfaceFormat);
    if (!surface_) {
        // Copied before Release, whose SDL calls could replace the error text.
        const std::string reason = SDL_GetError();
        Release();
        throw InvalidOperationError("No surface for the headless backend: " + reason);
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer) {
        const std::string reason = SDL_GetError();
        Release();
        throw InvalidOperationError("No software renderer for the headless backend: " + reason);
    }
    renderer_ = std::make_unique<SdlRenderer>(renderer, kSurfaceFormat, true);
    renderer_->SetTargetSurface(surface_);
    size_ = size;
}

// Also cleans up after a Create that stopped halfway: each part is tested before it is freed, and
// the fields are cleared so that a second call does nothing. SDL doesn't own pixels handed to it
// for a surface, hence the separate munmap, which must come after the surface is gone.
void HeadlessBackend::Release() {
    if (renderer_) SDL_DestroyRenderer(renderer_->Native());
    if (surface_) SDL_FreeSurface(surface_);
    if (pixels_) munmap(pixels_, pixelBytes_);
    renderer_.reset();
    surface_ = nullptr;
    pixels_ = nullptr;
    pixelBytes_ = 0;
}

// Size() and drawing change at once, the host's view only at the next pump. Several resizes
// between two pumps reach the host as one SetScreenSize with the last size.
void HeadlessBackend::Resize(Vector2Int size) {
    if (size == size_) return;
    Release();
    Create(size);
    sizeChanged_ = true;
}

void HeadlessBackend::PumpEvents(SceneHost& host) {
    // The size goes first, so the host knows it before any queued input is handed over. The flag
    // is cleared before the call, so a Resize made during it is reported at the next pump.
    if (sizeChanged_) {
        sizeChanged_ = false;
        host.SetScreenSize(size_);
    }
    if (focus_) {
        host.SetFocus(*focus_);
        focus_.reset();
    }
    if (quit_) {
        quit_ = false;
        host.Quit();
    }
    std::vector<Ui::PointerInput> input;
    // Swapping the queue out lets input injected during delivery wait for the next pump without
    // disturbing this loop. With no current event system the taken input is dropped.
    input.swap(pointerInput_);
    if (auto* events = Ui::EventSystem::Current()) {
        for (const auto& p : input) events->QueuePointer(p);
    }
    std::vector<Input::DeviceEvent> devices;
    devices.swap(deviceInput_);
    if (auto* system = Input::InputSystem::Current()) {
        for (auto& d : devices) system->QueueEvent(std::move(d));
    }
    devices.clear();
    // Skipped when events arrived during delivery, since the swap would throw them away.
    if (deviceInput_.empty()) deviceInput_.swap(devices);  // keeps the storage
}

// `sdlEvent` must point to an SDL_Event. Both translators see every event, so one mouse press can
// yield pointer input and device input. Translation uses the size at injection, not the one at the
// pump.
void HeadlessBackend::Feed(const void* sdlEvent) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    if (auto p = pointer_->Translate(e, size_, {1, 1})) pointerInput_.push_back(*p);
    input_->Translate(e, size_, {1, 1}, deviceInput_);
}

void HeadlessBackend::InjectKey(Input::Key key, bool down) {
    InjectScancode(ScancodeOfKey(key), down);
}

void HeadlessBackend::InjectScancode(int scancode, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    Feed(&e);
}

void HeadlessBackend::InjectControllerAdded(int id) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEADDED;
    // SDL itself puts a device index here and an instance id in the other controller events; this
    // backend uses one `id` for both.
    e.cdevice.which = id;
    Feed(&e);
}

void HeadlessBackend::InjectControllerRemoved(int id) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = id;
    Feed(&e);
}

void HeadlessBackend::InjectControllerButton(int id, ControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = id;
    // A plain cast, so the order of ControllerButton must stay that of SDL's enum.
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    Feed(&e);
}

namespace {
// Clamping first keeps the cast within Sint16. 1 becomes 32767, -1 becomes -32767, and 0.5 becomes
// 16383 as the fraction is cut off.
Sint16 RawAxis(float value) {
    return static_cast<Sint16>(std::clamp(value, -1.0f, 1.0f) * 32767.0f);
}
}  // namespace

void HeadlessBackend::InjectControllerAxis(int id, ControllerAxis axis, float value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = id;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = RawAxis(value);
    Feed(&e);
}

void HeadlessBackend::InjectJoystickAdded(int id) {
    SDL_Event e{};
    e.type = SDL_JOYDEVICEADDED;
    e.jdevice.which = id;
    Feed(&e);
}

void HeadlessBackend::InjectJoystickRemoved(int id) {
    SDL_Event e{};
    e.type = SDL_JOYDEVICEREMOVED;
    e.jdevice.which = id;
    Feed(&e);
}

void HeadlessBackend::InjectJoystickAxis(int id, int axis, float value) {
    SDL_Event e{};
    e.type = SDL_JOYAXISMOTION;
    e.jaxis.which = id;
    // The joystick's own axis number, carried in eight bits: 0 to 255.
    e.jaxis.axis = static_cast<Uint8>(axis);
    e.jaxis.value = RawAxis(value);
    Feed(&e);
}

void HeadlessBackend::InjectJoystickButton(int id, int button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    e.jbutton.which = id;
    e.jbutton.button = static_cast<Uint8>(button);
    e.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    Feed(&e);
}

void HeadlessBackend::InjectMouseButton(Ui::PointerButton button, bool down, Vector2 position) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    // Marks a real mouse; SDL gives mouse events it makes from touches a special id instead.
    e.button.which = 0;
    e.button.button = button == Ui::PointerButton::Left    ? SDL_BUTTON_LEFT
                      : button == Ui::PointerButton::Right ? SDL_BUTTON_RIGHT
                                                           : SDL_BUTTON_MIDDLE;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Mouse positions are whole pixels in SDL, so 10.9 is sent as 10.
    e.button.x = static_cast<Sint32>(position.x);
    e.button.y = static_cast<Sint32>(position.y);
    Feed(&e);
}

void HeadlessBackend::InjectMouseMotion(Vector2 position) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = 0;
    e.motion.x = static_cast<Sint32>(position.x);
    e.motion.y = static_cast<Sint32>(position.y);
    Feed(&e);
}

void HeadlessBackend::InjectTouch(Ui::PointerInput::Kind kind, std::int64_t finger,
                                  Vector2 position) {
    SDL_Event e{};
    e.type = kind == Ui::PointerInput::Kind::Down ? SDL_FINGERDOWN
             : kind == Ui::PointerInput::Kind::Up ? SDL_FINGERUP
                                                  : SDL_FINGERMOTION;
    e.tfinger.fingerId = finger;
    // SDL reports fingers as fractions of the window: x 270 on a 540 wide surface is sent as 0.5.
    e.tfinger.x = position.x / static_cast<float>(size_.x);
    e.tfinger.y = position.y / static_cast<float>(size_.y);
    Feed(&e);
}

Host::Renderer& HeadlessBackend::Renderer() {
    return *renderer_;
}

void HeadlessBackend::BeginFrame() {
    renderer_->BeginFrame();
    renderer_->Clear({0, 0, 0, 1});
}

// There is no window to show, but SDL may still hold queued draw commands, and presenting runs
// them onto the surface.
void HeadlessBackend::Present() {
    renderer_->EndFrame();
    SDL_RenderPresent(renderer_->Native());
}

Image HeadlessBackend::Screenshot() const {
    // Draws what the open frame has recorded so far; without it the surface would lack that
    // drawing.
    renderer_->Flush();
    return ImageOf(surface_);
}

}  // namespace Host::Backends
