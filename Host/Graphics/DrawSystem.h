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
    std::vector<Drawable*> scratch_;
    std::vector<Camera*> cameras_;
    DrawSystem* previous_;
};

}  // namespace Host
