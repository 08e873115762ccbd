#pragma once
// PrivacyLinkHandler: fills the consent screen's rich-text label with the consent text and opens
// the page behind a link of it when the link is clicked.
//
// The label receives the clicks through the interface's event system: the handler sits on the
// label's object, and the label (a graphic with raycastTarget) is what the pointer hits. An object
// without such a graphic gets a transparent Host.Image as its hit area when the handler is
// created. Pages open through Host::OpenUrl: only http and https addresses; a refused or failed
// open is logged as an error and the scene stays. Main thread only.

#include <map>
#include <string>

#include "Host/Scene/Ref.h"
#include "Host/Ui/EventSystem.h"
#include "Host/Ui/RichText.h"

namespace Brenn::TapTaps::Scenes {

class PrivacyLinkHandler : public Host::Component, public Host::Ui::IPointerClickHandler {
public:
    // The consent text: 12 lines separated by CR LF, the two links "id_01" and "id_02".
    static const std::string& PrivacyText();
    // The privacy-policy page of both built-in links: a setting of the build
    // (BLOCKFALL_PRIVACY_POLICY_URL).
    static const std::string& PolicyUrl();

    // Scene field: the label that shows the consent text; unset: the one on the same object.
    Host::Ref<Host::Ui::RichText> textComponent;

    // The two built-in links, both to PolicyUrl().
    PrivacyLinkHandler();

    void OnCreate() override;
    // Opens the page of the link under the click; nothing between links.
    void OnPointerClick(Host::Ui::PointerEventData& event) override;

    // Opens `url` in the device's browser, logging the attempt and its outcome.
    void OpenURL(const std::string& url);
    // Adds or replaces the page of `linkId`.
    void AddLinkUrl(const std::string& linkId, const std::string& url);
    // Replaces every link with a copy of `urls`.
    void SetLinkUrls(const std::map<std::string, std::string>& urls);
    std::map<std::string, std::string> GetLinkUrls() const { return linkUrls_; }

    static void Register();

private:
    void SetupClickReceiver();
    void SetupPrivacyText();

    std::map<std::string, std::string> linkUrls_;
};

}  // namespace Brenn::TapTaps::Scenes
