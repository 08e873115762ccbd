/*
 * Turns the compliance check's answer code into log text: CallbackLine keeps the raw code and
 * message, Text gives a fixed sentence for the code. Both only build strings, so logging and
 * acting on the code stay with the caller.
 */
#include "TapTaps/Runtime/ComplianceCodes.h"

#include <fmt/format.h>

namespace Brenn::TapTaps {

std::string ComplianceCodes::Text(int code) {
    switch (code) {
        case kPassed:
            return "合规认证成功，可以正常游戏";
        case kExited:
            return "用户退出防沉迷认证，返回登录页";
        case kSwitchAccount:
            return "用户切换账号，返回登录页";
        case kPeriodRestrict:
            return "当前时间无法进行游戏";
        case kDurationLimit:
            return "用户无可玩时长";
        case kAgeLimit:
            return "用户年龄限制，无法进入游戏";
        case kNetworkError:
            return "合规认证数据请求失败，请检查网络连接";
        case kRealNameStop:
            return "用户关闭实名窗，可重新开始防沉迷认证";
        default:
            // The number stays in the text, so code 7 gives "未知的合规认证回调码: 7".
            return fmt::format("未知的合规认证回调码: {0}", code);
    }
}

std::string ComplianceCodes::CallbackLine(int code, const std::string& message) {
    return fmt::format("合规认证回调: code={0}, message={1}", code, message);
}

}  // namespace Brenn::TapTaps
