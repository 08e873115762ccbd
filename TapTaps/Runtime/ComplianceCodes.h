#pragma once
// The answers of the compliance check, as the gate's controllers log them.

#include <string>

namespace Brenn::TapTaps {

struct ComplianceCodes {
    static constexpr int kPassed = 500;
    static constexpr int kExited = 1000;
    static constexpr int kSwitchAccount = 1001;
    static constexpr int kPeriodRestrict = 1030;
    static constexpr int kDurationLimit = 1050;
    static constexpr int kAgeLimit = 1100;
    static constexpr int kNetworkError = 1200;
    static constexpr int kRealNameStop = 9002;

    // The text logged for `code` ("未知的合规认证回调码: <code>" for a code not listed).
    static std::string Text(int code);
    // "合规认证回调: code=<code>, message=<message>", the first line of every answer.
    static std::string CallbackLine(int code, const std::string& message);
};

}  // namespace Brenn::TapTaps
