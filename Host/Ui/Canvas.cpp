#include "Host/Ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "Host/Graphics/DrawSystem.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/SceneHost.h"
#include "Host/Ui/Graphic.h"

namespace Host::Ui {

namespace {

std::vector<Canvas*>& ActiveCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

void DrawTree(SceneObject& object, Renderer& renderer, const Canvas& canvas, bool root) {
    if (!object.ActiveInHierarchy()) return;
    // A nested canvas draws itself.
    if (!root && object.GetComponent<Canvas>()) return;
    for (const auto& graphic : object.GetComponents<Graphic>()) {
        if (graphic->IsActiveAndEnabled()) graphic->DrawGraphic(renderer, canvas);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        DrawTree(*object.GetChild(i), renderer, canvas, false);
    }
}

}  // namespace

float CanvasScaler::ScaleFor(Vector2Int screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 ||
        screen.y <= 0) {
        return 1;
    }
    const float logWidth = std::log2(static_cast<float>(screen.x) / referenceResolution.x);
    const float logHeight = std::log2(static_cast<float>(screen.y) / referenceResolution.y);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2((1 - m) * logWidth + m * logHeight);
}

Canvas::~Canvas() {
    auto& all = ActiveCanvases();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (pass_ != 0) {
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
    const Vector2 topLeft = ToScreen({rect.x, rect.y + rect.height});
    const float scale = ScaleFactor();
    return {topLeft.x, topLeft.y, rect.width * scale, rect.height * scale};
}

void Canvas::Draw(Renderer& renderer) {
    DrawTree(Object(), renderer, *this, true);
}

std::vector<Canvas*> Canvas::DrawOrder() {
    std::vector<Canvas*> order;
    for (Canvas* c : ActiveCanvases()) {
        if (c->IsActiveAndEnabled()) order.push_back(c);
    }
    std::stable_sort(order.begin(), order.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return order;
}

void Canvas::OnActivate() {
    auto& all = ActiveCanvases();
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
    if (auto* draw = DrawSystem::Current(); draw && pass_ == 0) {
        pass_ = draw->AddScreenPass(sortingOrder, [this](Renderer& r) { Draw(r); });
    }
}

void Canvas::OnDeactivate() {
    auto& all = ActiveCanvases();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (pass_ != 0) {
        if (auto* draw = DrawSystem::Current()) draw->RemoveScreenPass(pass_);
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
