#pragma once
// PrivacyUtil: the player's consent to the privacy policy, kept in the stored settings under
// "KeyPrivacyAccepted" (1 accepted, 0 withdrawn, absent never asked). Main thread only.

namespace Brenn::TapTaps::Utils {

class PrivacyUtil {
public:
    static constexpr const char* kKeyPrivacyAccepted = "KeyPrivacyAccepted";

    // True when the stored "KeyPrivacyAccepted" is 1 (absent reads 0).
    static bool IsAccepted();
    // Stores 1 (true) or 0 (false) under "KeyPrivacyAccepted" and saves the settings at once.
    static void SetAccepted(bool accepted);
};

}  // namespace Brenn::TapTaps::Utils
