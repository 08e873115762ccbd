#include "TapTapSdk/Local/LoginOverlay.h"

#include <string>

#include "Host/Core/Errors.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/SceneHost.h"
#include "Host/Ui/Canvas.h"
#include "Host/Ui/Graphic.h"
#include "Host/Ui/RectTransform.h"
#include "Host/Ui/Selectable.h"
#include "Host/Ui/Text.h"

namespace TapTapSdk {

namespace {

using Host::Ref;
using Host::SceneObject;
using Host::Vector2;

// The platform's colours: a dark panel with TapTap's cyan on the confirming button.
constexpr Host::Color kDim{0, 0, 0, 0.6f};
constexpr Host::Color kPanel{0.13f, 0.14f, 0.17f, 1};
constexpr Host::Color kCyan{0.0f, 0.82f, 0.78f, 1};
constexpr Host::Color kGrey{0.32f, 0.34f, 0.39f, 1};
constexpr Host::Color kWhite{1, 1, 1, 1};
constexpr Host::Color kSoft{0.75f, 0.78f, 0.84f, 1};

Ref<SceneObject> Child(Host::SceneHost& host, const Ref<SceneObject>& parent, std::string name,
                       Vector2 anchorMin, Vector2 anchorMax, Vector2 position, Vector2 size) {
    auto object = host.CreateObject(std::move(name));
    object->SetParent(parent);
    auto rect = object->AddComponent<Host::Ui::RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return object;
}

void Label(Host::SceneHost& host, const Ref<SceneObject>& parent, std::string text, float size,
           Host::Color color, Vector2 position, Vector2 box) {
    auto object = Child(host, parent, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, position, box);
    auto label = object->AddComponent<Host::Ui::Text>();
    label->text = std::move(text);
    label->fontSize = size;
    label->color = color;
    label->alignment = Host::TextAlignment::Center;
    label->verticalAlignment = Host::TextVerticalAlignment::Middle;
    label->raycastTarget = false;
}

// A button of the window. The keyboard and the gamepad move only between the window's own buttons
// (left and right), never to the scene behind it.
class WindowButton : public Host::Ui::Button {
public:
    Ref<Host::Ui::Selectable> left;
    Ref<Host::Ui::Selectable> right;

    void OnMove(Host::Ui::MoveDirection direction) override {
        const Ref<Host::Ui::Selectable>& next = direction == Host::Ui::MoveDirection::Left ? left
                                                : direction == Host::Ui::MoveDirection::Right
                                                    ? right
                                                    : Ref<Host::Ui::Selectable>();
        if (next && next->IsActive() && next->IsInteractable()) next->Select();
    }
};

template <class Action>
Ref<WindowButton> AddButton(Host::SceneHost& host, const Ref<SceneObject>& parent, std::string name,
                            std::string text, Host::Color color, Vector2 position, Action action) {
    constexpr Vector2 kSize{300, 120};
    // The ring that shows the selected button, behind it.
    auto ring = Child(host, parent, name + "Ring", {0.5f, 0.5f}, {0.5f, 0.5f}, position,
                      {kSize.x + 20, kSize.y + 20});
    auto mark = ring->AddComponent<Host::Ui::Image>();
    mark->color = kWhite;
    mark->raycastTarget = false;
    mark->SetCanvasAlpha(0);

    auto object = Child(host, parent, std::move(name), {0.5f, 0.5f}, {0.5f, 0.5f}, position, kSize);
    auto image = object->AddComponent<Host::Ui::Image>();
    image->color = color;
    auto button = object->AddComponent<WindowButton>();
    button->targetGraphic = image;
    button->selectionMark = mark;
    button->AddListener(Host::Delegate<void()>(std::move(action)));
    Label(host, object, std::move(text), 44, kWhite, {0, 0}, kSize);
    return button;
}

// Whether `object` is `root` or lies under it.
bool IsUnder(const Ref<SceneObject>& object, const Ref<SceneObject>& root) {
    for (Ref<SceneObject> o = object; o; o = o->Parent()) {
        if (o == root) return true;
    }
    return false;
}

}  // namespace

Host::Task<bool> LoginOverlay::Show(const TapTapAccount& account) {
    auto& host = Host::SceneHost::Require();
    Host::ComponentRegistry::Instance().Register<LoginOverlay>("TapTapSdk.LoginOverlay");
    Host::ComponentRegistry::Instance().Register<WindowButton>("TapTapSdk.LoginWindowButton");

    auto root = host.CreateObject(kObjectName);
    auto canvas = root->AddComponent<Host::Ui::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    auto scaler = root->AddComponent<Host::Ui::CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 0.5f;
    auto overlay = root->AddComponent<LoginOverlay>();

    // The dimmed screen takes every click outside the panel, so the scene below stays untouched.
    auto dim = Child(host, root, "Dim", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    dim->AddComponent<Host::Ui::Image>()->color = kDim;

    auto panel = Child(host, root, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {880, 640});
    panel->AddComponent<Host::Ui::Image>()->color = kPanel;
    auto stripe = Child(host, panel, "Stripe", {0, 1}, {1, 1}, {0, -6}, {0, 12});
    stripe->AddComponent<Host::Ui::Image>()->color = kCyan;

    Label(host, panel, "TapTap 登录", 64, kWhite, {0, 200}, {800, 100});
    Label(host, panel, "授权游戏获取你的公开信息（昵称、头像）", 36, kSoft, {0, 80}, {800, 80});
    Label(host, panel, "以 " + account.name + " 的身份登录", 40, kWhite, {0, -10}, {800, 80});

    const Ref<LoginOverlay> self = overlay;
    auto cancel = AddButton(host, panel, kCancelName, "取消", kGrey, {-180, -190}, [self] {
        if (self) self->Cancel();
    });
    auto confirm = AddButton(host, panel, kConfirmName, "确认登录", kCyan, {180, -190}, [self] {
        if (self) self->Confirm();
    });
    cancel->right = confirm;
    confirm->left = cancel;

    // Submit confirms at once; the selection of the scene comes back when the window goes.
    if (auto* events = Host::Ui::EventSystem::Current())
        overlay->before_ = events->CurrentSelected();
    confirm->Select();
    return overlay->answer_.GetTask();
}

void LoginOverlay::Answer(bool confirmed) {
    if (!answer_.TrySetResult(confirmed)) return;
    Object().Host().Destroy(GameObject());
}

void LoginOverlay::OnDestroyed() {
    // Not the player's cancel: the scene under the window went (another flow changed it).
    answer_.TrySetException(std::make_exception_ptr(Host::InvalidOperationError(
        "The login window closed with its scene before the player answered.")));
    RestoreSelection();
}

void LoginOverlay::RestoreSelection() {
    auto* events = Host::Ui::EventSystem::Current();
    if (!events) return;
    // Only while the selection is the window's, or went with it.
    const Ref<SceneObject> current = events->CurrentSelected();
    if (current && !IsUnder(current, GameObject())) return;
    auto before = before_ ? before_->GetComponent<Host::Ui::Selectable>() : nullptr;
    if (before && before->IsActive() && before->IsInteractable()) {
        before->Select();
    } else {
        events->SetSelected(nullptr);
    }
}

}  // namespace TapTapSdk
