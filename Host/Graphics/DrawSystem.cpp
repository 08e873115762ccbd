/*
 * Draws one frame whenever the loop reaches its Draw phase. The constructor hooks DrawFrame into
 * the loop; DrawFrame fetches a renderer, opens a frame on it and runs the world, screen,
 * interface and guide steps, recording the current step and renderer for the code it calls.
 * Drawables enlist themselves in a shared list when constructed and leave it when destroyed, and
 * DrawWorld filters and sorts that list anew each frame. Component callbacks go through the scene
 * host, while screen passes are called directly.
 */
#include "Host/Graphics/DrawSystem.h"

#include <algorithm>

#include "Host/Core/Errors.h"
#include "Host/Graphics/Camera.h"
#include "Host/Graphics/Drawable.h"
#include "Host/Graphics/Guides.h"
#include "Host/Scene/SceneHost.h"

namespace Host {

namespace {
// The system constructed last. Each one remembers its predecessor and puts it back when destroyed,
// so nested systems should end in reverse order.
DrawSystem* gCurrent = nullptr;

// Numbers start at 1 and are not reused. As the last sorting key they leave no ties, so std::sort
// gives the same order every frame without being stable.
std::uint64_t NextDrawableSequence() {
    static std::uint64_t next = 0;
    return ++next;
}

std::vector<Drawable*>& Drawables() {
    static std::vector<Drawable*> drawables;
    return drawables;
}
}  // namespace

namespace detail {
const std::vector<Drawable*>& AllDrawables() {
    return Drawables();
}
}  // namespace detail

Drawable::Drawable() : sequence_(NextDrawableSequence()) {
    Drawables().push_back(this);
}

Drawable::~Drawable() {
    auto& all = Drawables();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

DrawSystem::DrawSystem(Loop& loop, SceneHost& host, RendererSource renderer)
    : loop_(loop), host_(host), source_(std::move(renderer)), previous_(gCurrent) {
    // Checked before the handler is added: a constructor that throws gets no destructor call, so
    // the loop would keep a handler pointing at a dead object.
    if (!source_) throw ArgumentNullError("renderer");
    handler_ = loop_.AddHandler(LoopPhase::Draw, [this] { DrawFrame(); });
    gCurrent = this;
}

DrawSystem::~DrawSystem() {
    loop_.RemoveHandler(handler_);
    if (gCurrent == this) gCurrent = previous_;
}

DrawSystem* DrawSystem::Current() {
    return gCurrent;
}

DrawSystem::PassId DrawSystem::AddScreenPass(int order, std::function<void(Renderer&)> draw) {
    const PassId id = nextPass_++;
    // upper_bound lands behind equal orders: adding 5 to {0, 5, 10} puts it between the old 5 and
    // the 10.
    auto at = std::upper_bound(passes_.begin(), passes_.end(), order,
                               [](int o, const ScreenPass& p) { return o < p.order; });
    passes_.insert(at, ScreenPass{id, order, std::move(draw)});
    return id;
}

void DrawSystem::RemoveScreenPass(PassId id) {
    std::erase_if(passes_, [id](const ScreenPass& p) { return p.id == id; });
}

void DrawSystem::DrawWorld(Renderer& renderer) {
    Camera::DrawOrder(cameras_);
    if (cameras_.empty()) {
        renderer.Clear({0, 0, 0, 1});
        return;
    }
    // Emptied but not freed, so the storage is reused from frame to frame. The sorted list serves
    // all cameras.
    scratch_.clear();
    for (Drawable* d : detail::AllDrawables()) {
        if (d->IsActiveAndEnabled()) scratch_.push_back(d);
    }
    std::sort(scratch_.begin(), scratch_.end(), [](const Drawable* a, const Drawable* b) {
        if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->CreationSequence() < b->CreationSequence();
    });
    const Vector2Int output = renderer.OutputSize();
    bool first = true;
    for (Camera* camera : cameras_) {
        // Only the first camera clears; a later clear would wipe out what the earlier cameras
        // drew.
        if (first) renderer.Clear(camera->backgroundColor);
        first = false;
        const CameraView view = camera->View(output);
        DrawContext context{renderer, view};
        for (Drawable* d : scratch_) {
            // A drawable destroyed by an earlier one's failure is skipped.
            if (!d->IsActiveAndEnabled()) continue;
            host_.Invoke(*d, [&] { d->Draw(context); });
        }
    }
}

void DrawSystem::DrawFrame() {
    Renderer* renderer = source_();
    // Without a renderer the frame is not counted, and LastFrameDrawn keeps its previous answer.
    if (!renderer) return;
    ++frameNumber_;
    frameRenderer_ = renderer;
    renderer->BeginFrame();
    // A step that throws still ends the frame, drawing what it recorded.
    struct FrameEnd {
        DrawSystem& system;
        Renderer& renderer;
        ~FrameEnd() {
            system.lastFrameDrawn_ = renderer.EndFrame();
            system.frameRenderer_ = nullptr;
            system.SetPass(Pass::None);
        }
    } end{*this, *renderer};
    SetPass(Pass::World);
    DrawWorld(*renderer);
    SetPass(Pass::Screen);
    for (std::size_t i = 0; i < passes_.size(); ++i) passes_[i].draw(*renderer);
    // A clip rectangle left by a screen pass must not cut off the interface drawn next; the same
    // goes for the guides below.
    renderer->SetClip(std::nullopt);
    SetPass(Pass::Gui);
    host_.Broadcast(&Component::OnDrawGui);
    renderer->SetClip(std::nullopt);
    if (guidesVisible_) {
        SetPass(Pass::Guides);
        host_.Broadcast(&Component::OnDrawGuides);
        if (selected_ && selected_->ActiveInHierarchy()) {
            // The count is read again on every turn, since a callback may change the object's
            // components.
            for (std::size_t i = 0; i < selected_->ComponentCount(); ++i) {
                Component* c = selected_->GetComponentAt(i).Get();
                if (c && c->IsActiveAndEnabled()) {
                    host_.Invoke(*c, [c] { c->OnDrawGuidesSelected(); });
                }
            }
        }
        Guides::DrawShapeOutlines();
    }
}

}  // namespace Host
