#pragma once
// TapTapCompliance: the age and play-time compliance check of the TapTap SDK stand-in.
//
// Startup sends the check; its answer comes later, always on a later frame and on the main
// thread, to the callback registered at that time, as (code, message). The check belongs to the
// application, not to the caller: it runs to its answer also when the caller's scene has gone.
// The codes: 500 passed, 1000 the user left the check, 1001 the user switched accounts, 1030 no
// play at this time, 1050 no play time left, 1100 age limit, 1200 the check's request failed,
// 9002 the user closed the real-name window.

#include <functional>
#include <string>

using TapTapComplianceCallback = std::function<void(int code, const std::string& message)>;

class TapTapCompliance {
public:
    // Registers the callback of the check's answers, replacing an earlier one; an empty callback
    // drops later answers.
    static void RegisterComplianceCallback(TapTapComplianceCallback callback);
    // Starts the check for the user `userId` (the account's unionId). InvalidOperationError before
    // TapTapSDK::Init.
    static void Startup(std::string userId);
};
