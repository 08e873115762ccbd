#pragma once
// TapApi: starts the TapTap platform for the game.

#include <string>

namespace Brenn::TapTaps {

class TapApi {
public:
    // Starts the TapTap SDK under the game's client id and client token: region China,
    // simplified Chinese, the SDK's own logging on, and the compliance module with the
    // switch-account button and without age ranges. Reports nothing; what the SDK makes of wrong
    // values is the SDK's.
    static void Init(const std::string& clientId, const std::string& clientToken);
};

}  // namespace Brenn::TapTaps
