/*
 * Lays out a canvas's object tree into a flat list of graphics with rectangles and draws that list
 * as a screen pass. Activation puts the canvas in a process-wide list and registers the pass with
 * the draw system; deactivation or destruction undoes both. Layout works in canvas units with y
 * upwards, and ToScreen, FromScreen and ToPixels convert to and from screen pixels with y
 * downwards, all using ScaleFactor. Draw lays out afresh, while Layout may return the last result.
 */
#include "Host/Ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "Host/Frame/Clock.h"
#include "Host/Graphics/DrawSystem.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/SceneHost.h"
#include "Host/Ui/Graphic.h"

namespace Host::Ui {

namespace {

// Holds plain pointers, so a canvas must leave the list before it dies. The order is that of
// activation, which DrawOrder uses to settle ties.
std::vector<Canvas*>& ActiveCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// Lays out `object` (whose parent's rectangle is `parent`) and its subtree into `out`.
void LayOutTree(SceneObject& object, const UiRect& parent, bool root,
                std::vector<Canvas::LaidOut>& out) {
    if (!object.ActiveSelf()) return;
    RectTransform* rectTransform = nullptr;
    std::size_t firstGraphic = out.size();
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* c = object.GetComponentAt(i).Get();
        if (!c) continue;
        // The object's graphics may come before its Canvas among the components, so those already
        // added are dropped. No child has been visited yet, so everything from firstGraphic on
        // belongs to this object.
        if (!root && dynamic_cast<Canvas*>(c)) {
            // A nested canvas draws itself.
            out.resize(firstGraphic);
            return;
        }
        if (!rectTransform) rectTransform = dynamic_cast<RectTransform*>(c);
        if (auto* graphic = dynamic_cast<Graphic*>(c); graphic && graphic->Enabled()) {
            // The rectangle stays empty for now because the RectTransform may be a later
            // component; it is filled in after the loop.
            out.push_back({Ref<Graphic>(graphic), {}});
        }
    }
    // The root takes the whole canvas area, whatever its own RectTransform says. An object without
    // one passes its parent's rectangle on to its children.
    const UiRect rect = root || !rectTransform ? parent : rectTransform->LayoutIn(parent);
    for (std::size_t i = firstGraphic; i < out.size(); ++i) out[i].rect = rect;
    // Children are added after their parent and in sibling order, so they are drawn over it.
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        LayOutTree(*object.GetChild(i), rect, false, out);
    }
}

}  // namespace

float CanvasScaler::ScaleFor(Vector2Int screen) const {
    // Without positive sizes the ratios below have no usable logarithm, so the canvas stays
    // unscaled.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 ||
        screen.y <= 0) {
        return 1;
    }
    // Blending logarithms gives a geometric mean of the two ratios. For a 540 x 960 reference on a
    // 1080 x 960 screen the logs are 1 and 0: match 0 gives scale 2, match 1 gives 1, and 0.5
    // gives about 1.41.
    const float logWidth = std::log2(static_cast<float>(screen.x) / referenceResolution.x);
    const float logHeight = std::log2(static_cast<float>(screen.y) / referenceResolution.y);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2((1 - m) * logWidth + m * logHeight);
}

Canvas::~Canvas() {
    auto& all = ActiveCanvases();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (pass_ != 0) {
        // The draw system may already be gone, and then there is no pass to remove.
        if (auto* draw = DrawSystem::Current()) draw->RemoveScreenPass(pass_);
    }
}

float Canvas::ScaleFactor() const {
    if (auto scaler = GetComponent<CanvasScaler>(); scaler && scaler->IsActiveAndEnabled()) {
        return scaler->ScaleFor(Object().Host().ScreenSize());
    }
    return 1;
}

UiRect Canvas::Area() const {
    const Vector2Int screen = Object().Host().ScreenSize();
    const float scale = ScaleFactor();
    return {0, 0, static_cast<float>(screen.x) / scale, static_cast<float>(screen.y) / scale};
}

// Flips y as well as scaling: at scale 2 on a screen 1920 high, (10, 20) becomes (20, 1880).
// FromScreen is the exact reverse, so the two must change together.
Vector2 Canvas::ToScreen(Vector2 point) const {
    const float scale = ScaleFactor();
    return {point.x * scale, static_cast<float>(Object().Host().ScreenSize().y) - point.y * scale};
}

Vector2 Canvas::FromScreen(Vector2 screen) const {
    const float scale = ScaleFactor();
    return {screen.x / scale,
            (static_cast<float>(Object().Host().ScreenSize().y) - screen.y) / scale};
}

RectF Canvas::ToPixels(const UiRect& rect) const {
    // With y upwards the top edge is y + height, which becomes the smaller pixel y. At scale 2 on
    // a screen 1920 high, y = 20 with height 30 covers pixel rows from 1820 to 1880.
    const Vector2 topLeft = ToScreen({rect.x, rect.y + rect.height});
    const float scale = ScaleFactor();
    return {topLeft.x, topLeft.y, rect.width * scale, rect.height * scale};
}

void Canvas::LayOut() {
    layout_.clear();
    if (Object().ActiveInHierarchy()) LayOutTree(Object(), Area(), true, layout_);
    layoutFrame_ = Time::frameCount();
    layoutScreen_ = Object().Host().ScreenSize();
    // Cleared here and set again only by Draw, so that Layout can tell a drawn layout from one
    // made on request.
    layoutDrawn_ = false;
}

const std::vector<Canvas::LaidOut>& Canvas::Layout() {
    const std::int64_t age = Time::frameCount() - layoutFrame_;
    // A drawn layout stays valid through the next frame, so input handled before that frame's draw
    // meets the rectangles last shown on screen. One made on request lasts only for its own frame,
    // and a changed screen size ends either.
    const bool fresh = age == 0 || (layoutDrawn_ && age == 1);
    if (!fresh || layoutScreen_ != Object().Host().ScreenSize()) LayOut();
    return layout_;
}

void Canvas::Draw(Renderer& renderer) {
    LayOut();
    layoutDrawn_ = true;
    for (const auto& entry : layout_) {
        // The list holds Refs, so a graphic that no longer exists gives null and is skipped.
        if (Graphic* g = entry.graphic.Get()) g->DrawGraphic(renderer, *this, entry.rect);
    }
}

void Canvas::DrawOrder(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : ActiveCanvases()) {
        if (c->IsActiveAndEnabled()) out.push_back(c);
    }
    // Lower orders come first and are drawn underneath. The stable sort keeps canvases of equal
    // order in the order they were activated.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
}

std::vector<Canvas*> Canvas::DrawOrder() {
    std::vector<Canvas*> order;
    DrawOrder(order);
    return order;
}

void Canvas::OnActivate() {
    auto& all = ActiveCanvases();
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
    // Without a draw system the canvas is still listed but pass_ stays 0. The callback captures
    // this, so the pass must be removed before the canvas goes.
    if (auto* draw = DrawSystem::Current(); draw && pass_ == 0) {
        pass_ = draw->AddScreenPass(sortingOrder, [this](Renderer& r) { Draw(r); });
    }
}

void Canvas::OnDeactivate() {
    auto& all = ActiveCanvases();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (pass_ != 0) {
        if (auto* draw = DrawSystem::Current()) draw->RemoveScreenPass(pass_);
        // Back to 0 so that the next activation registers a new pass and the destructor does not
        // remove this one again.
        pass_ = 0;
    }
}

void RegisterCanvasTypes() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<Canvas>("Host.Canvas").Field("sortingOrder", &Canvas::sortingOrder);
    registry.Register<CanvasScaler>("Host.CanvasScaler")
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

}  // namespace Host::Ui
