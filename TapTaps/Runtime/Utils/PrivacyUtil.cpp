/*
 * Turns a yes/no consent into one stored integer and back, keeping no copy here.
 */
#include "TapTaps/Runtime/Utils/PrivacyUtil.h"

#include "Host/Files/Settings.h"

namespace Brenn::TapTaps::Utils {

bool PrivacyUtil::IsAccepted() {
    // Never asked and withdrawn both give false.
    return Host::Settings::GetInt(kKeyPrivacyAccepted, 0) == 1;
}

void PrivacyUtil::SetAccepted(bool accepted) {
    Host::Settings::SetInt(kKeyPrivacyAccepted, accepted ? 1 : 0);
    Host::Settings::Save();
}

}  // namespace Brenn::TapTaps::Utils
