#pragma once
// Host::DrawSystem: the draw phase of the frame loop.
//
// One frame's drawing:
//   1. for each camera by depth: its background (the first camera's fills the frame; black
//      without a camera), then the world's drawables in sorting order (Host/Graphics/Drawable.h);
//   2. screen passes (the interface canvases) by their order;
//   3. the immediate-mode interface pass: OnDrawGui of the active components, in creation order
//      (what they draw there, such as labels in the automatic layout, asks FrameRenderer() and
//      CurrentPass(); a new FrameNumber() starts a new layout);
//   4. with the guide overlay on: OnDrawGuides of the active components (and OnDrawGuidesSelected
//      of the selected object's, SetGuidesSelection), then the outlines of the
//      active 2D shapes (Host/Graphics/Guides.h; drawn with the main camera); off by default, as
//      in the game.
// One draw system at a time, on the main thread; it takes
// the renderer from its source each frame, so a backend may replace its renderer between frames.
//
// Frames in which nothing drawn changed are not drawn again. Every frame runs all four steps
// above, as a frame between the renderer's BeginFrame and EndFrame (Host/Graphics/Renderer.h);
// the renderer keeps what they ask of it and compares it with the frame its drawable shows.
// A change is any difference in what is asked of the renderer:
//   - a call more or less, or in another order (an object, component, canvas, graphic, label or
//     guide that appears, goes, is enabled, disabled or sorted elsewhere);
//   - a vertex that moves (a transform, a camera's position or size, a canvas's scale or layout,
//     a text laid out anew), or takes another colour or texture coordinate (a colour, a tint,
//     an alpha, a fade's step, an animation's frame, a tile set or cleared);
//   - another texture, or the same one with other pixels (a text or label with other words, a
//     tile picture made again, a picture replaced);
//   - another clear colour (a camera's background), fill, line or clip rectangle;
//   - another drawable size (a resize), another renderer, or a drawable that lost what it
//     showed (the backend says so: a window exposed or resized, a device reset).
// Colours are compared as the 8-bit channels they are drawn with, positions as their exact
// floats. So a running animation or fade changes the frame while it moves what is drawn, and a
// frame in which it moves nothing (or nothing moves) is kept: the headless surface keeps its
// pixels and a window presents them again. Where the renderer cannot tell (a renderer that draws
// at once, a window whose renderer does not keep its pixels), every frame is drawn.

#include <functional>
#include <vector>

#include "Host/Frame/Loop.h"
#include "Host/Graphics/Renderer.h"
#include "Host/Scene/SceneObject.h"

namespace Host {

class SceneHost;
class Camera;
class Drawable;

class DrawSystem {
public:
    using RendererSource = std::function<Renderer*()>;

    DrawSystem(Loop& loop, SceneHost& host, RendererSource renderer);
    ~DrawSystem();
    DrawSystem(const DrawSystem&) = delete;
    DrawSystem& operator=(const DrawSystem&) = delete;

    // The running draw system, or null.
    static DrawSystem* Current();

    // Draws one frame now (the draw phase calls this).
    void DrawFrame();

    bool GuidesVisible() const noexcept { return guidesVisible_; }
    void SetGuidesVisible(bool visible) noexcept { guidesVisible_ = visible; }
    // The object that counts as selected for the guides: after every OnDrawGuides, its active
    // components get OnDrawGuidesSelected (null: none, as in the game, which has no editor).
    void SetGuidesSelection(Ref<SceneObject> selected) { selected_ = std::move(selected); }

    // A pass drawn in screen pixels after the world, lowest order first (equal orders in the order
    // added); for the interface canvases.
    using PassId = std::uint64_t;
    PassId AddScreenPass(int order, std::function<void(Renderer&)> draw);
    void RemoveScreenPass(PassId id);

    enum class Pass { None, World, Screen, Gui, Guides };
    // The renderer of the frame being drawn (null outside DrawFrame).
    Renderer* FrameRenderer() const noexcept { return frameRenderer_; }
    // The step of DrawFrame running now (None outside it).
    Pass CurrentPass() const noexcept { return pass_; }
    // Counts the frames drawn, from 1 for the first.
    std::uint64_t FrameNumber() const noexcept { return frameNumber_; }
    // Whether the last frame was drawn (false: it was the same as the one shown, which stays).
    bool LastFrameDrawn() const noexcept { return lastFrameDrawn_; }

private:
    struct ScreenPass {
        PassId id;
        int order;
        std::function<void(Renderer&)> draw;
    };
    void DrawWorld(Renderer& renderer);
    void SetPass(Pass pass) noexcept { pass_ = pass; }

    Loop& loop_;
    SceneHost& host_;
    RendererSource source_;
    Loop::HandlerId handler_;
    std::vector<ScreenPass> passes_;
    PassId nextPass_ = 1;
    bool guidesVisible_ = false;
    Ref<SceneObject> selected_;
    Renderer* frameRenderer_ = nullptr;
    Pass pass_ = Pass::None;
    std::uint64_t frameNumber_ = 0;
    bool lastFrameDrawn_ = false;
    std::vector<Drawable*> scratch_;
    std::vector<Camera*> cameras_;
    DrawSystem* previous_;
};

}  // namespace Host
