/*
 * Fills the consent label, makes sure the object can be hit by a pointer, and turns clicks into
 * opened pages. Setup runs once in OnCreate; after that a click is resolved to a link id by the
 * label, looked up in linkUrls_ and passed to OpenURL. The ids inside the consent text and the
 * keys of linkUrls_ have to agree, as nothing else joins them.
 */
#include "TapTaps/Runtime/Scenes/Privacies/PrivacyLinkHandler.h"

#include <fmt/format.h>

#include "Commons/Runtime/Log.h"
#include "Host/Core/TypeName.h"
#include "Host/Core/UrlOpener.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Host/Ui/Graphic.h"

namespace Brenn::TapTaps::Scenes {

using Commons::Log;

const std::string& PrivacyLinkHandler::PrivacyText() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const std::string text =
        "欢迎使用本游戏，在使用本游戏前，请您充分阅读并理解\r\n"
        "<a href=\"id_01\">《用户协议》</a>和<a href=\"id_02\">《隐私政策》</a>各条;\r\n"
        "\r\n"
        "1.保护用户隐私是本游戏的一项基本政策，本游戏不会泄露您的个人信息；\r\n"
        "\r\n"
        "2."
        "我们会根据您使用的具体功能需要，收集必要的用户信息（如申请设备信息，存储等相关权限）；\r\n"
        "\r\n"
        "3.在您同意App隐私政策后，我们将进行集成SDK的初始化工作，会收集您的android_id、Mac地址、"
        "IMEI和应用安装列表，以保障App正常数据统计和安全风控；\r\n"
        "\r\n"
        "4.为了方便您的查阅，您可以通过\"设置\"重新查看该协议；\r\n"
        "\r\n"
        "5."
        "您可以阅读完整版的隐私保护政策了解我们申请使用相关权限的情况，以及对您个人隐私的保护措施"
        "。";
    return text;
}

PrivacyLinkHandler::PrivacyLinkHandler()
    : linkUrls_{{"id_01", PolicyUrl()}, {"id_02", PolicyUrl()}} {}

void PrivacyLinkHandler::OnCreate() {
    // A label set in the scene data wins over the one on this object.
    if (!textComponent) textComponent = GetComponent<Host::Ui::RichText>();
    SetupClickReceiver();
    SetupPrivacyText();
    Log::N("PrivacyLinkHandler 初始化完成 - " + Object().Name());
}

void PrivacyLinkHandler::SetupClickReceiver() {
    // The event system hands a click to the object of the graphic it hit: without a graphic that
    // takes pointer events, nothing on this object would ever be clicked.
    const auto& object = Object();
    // One graphic with raycastTarget set is enough, so a label that takes pointer events gets no
    // extra image. A graphic with it off does not count.
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        auto* graphic = dynamic_cast<Host::Ui::Graphic*>(object.GetComponentAt(i).Get());
        if (graphic && graphic->raycastTarget) return;
    }
    auto area = Object().AddComponent<Host::Ui::Image>();
    // Alpha 0 keeps the hit area invisible.
    area->color = {1, 1, 1, 0};
    area->raycastTarget = true;
    Log::N("已添加 " + Host::TypeName::Full<Host::Ui::Image>() + " 组件");
}

void PrivacyLinkHandler::SetupPrivacyText() {
    if (!textComponent) return;
    textComponent->SetText(PrivacyText());
    Log::N("已设置隐私协议文本");
}

void PrivacyLinkHandler::OnPointerClick(Host::Ui::PointerEventData& event) {
    if (!textComponent) return;
    const auto link = textComponent->LinkAt(event.position);
    if (!link) return;
    Log::N("点击了链接: " + link->id + ", 文本: " + link->text);
    // find() leaves the map unchanged for an unknown id, where operator[] would insert an empty
    // address.
    if (auto it = linkUrls_.find(link->id); it != linkUrls_.end()) {
        OpenURL(it->second);
    } else {
        Log::W("未知的链接ID: " + link->id);
    }
}

void PrivacyLinkHandler::OpenURL(const std::string& url) {
    // A std::exception from the open ends here as an error line and does not reach the event
    // system; the success line is then skipped.
    try {
        Log::N("打开URL: " + url);
        Host::OpenUrl(url);
        Log::N("URL已成功打开");
    } catch (const std::exception& e) {
        Log::E(std::string("打开URL失败: ") + e.what());
    }
}

void PrivacyLinkHandler::AddLinkUrl(const std::string& linkId, const std::string& url) {
    linkUrls_[linkId] = url;
    Log::N("已添加链接映射: " + linkId + " -> " + url);
}

void PrivacyLinkHandler::SetLinkUrls(const std::map<std::string, std::string>& urls) {
    // The built-in links go too: after a map holding just "id_01", a click on "id_02" ends in the
    // unknown-link warning.
    linkUrls_ = urls;
    Log::N(fmt::format("已设置链接URL映射，共 {0} 个链接", linkUrls_.size()));
}

void PrivacyLinkHandler::Register() {
    Host::ComponentRegistry::Instance()
        .Register<PrivacyLinkHandler>("Brenn.TapTaps.Scenes.PrivacyLinkHandler")
        .Field("textComponent", &PrivacyLinkHandler::textComponent);
}

}  // namespace Brenn::TapTaps::Scenes
