/*
 * Packs the core options and a separate compliance option into one TapTapSDK::Init call. The
 * caller supplies just the client id and token; region, language, logging and the compliance
 * switches are fixed here.
 */
#include "TapTaps/Runtime/TapApi.h"

#include <memory>

#include "TapTapSdk/TapTapSDK.h"

namespace Brenn::TapTaps {

void TapApi::Init(const std::string& clientId, const std::string& clientToken) {
    TapTapSdkOptions options;
    options.clientId = clientId;
    options.clientToken = clientToken;
    options.enableLog = true;
    options.region = TapTapRegionType::CN;
    options.preferredLanguage = TapTapLanguageType::zh_Hans;

    auto compliance = std::make_shared<TapTapComplianceOption>();
    compliance->showSwitchAccount = true;
    compliance->useAgeRange = false;

    TapTapSDK::Init(options, {compliance});
}

}  // namespace Brenn::TapTaps
