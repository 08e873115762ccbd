#include "TapTaps/Runtime/TapLoginApi.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "Commons/Runtime/Log.h"
#include "Host/Core/Errors.h"
#include "Host/Frame/TaskScope.h"
#include "Host/Log/HostLog.h"
#include "TapTapSdk/TapTapLogin.h"

namespace Brenn::TapTaps {

using Commons::Log;

namespace {

// True inside a task that the host has cancelled because its owner went (its scope ended): the
// OperationCanceledError then is the host's, neither the player's choice nor a failure of the
// platform, and the task ends canceled without a line.
bool CanceledByHost() {
    const Host::TaskScope* scope = Host::TaskScope::Current();
    return scope && scope->HasEnded();
}

}  // namespace

Host::Task<std::shared_ptr<TapTapAccount>> TapLoginApi::GetAccount() {
    co_return co_await TapTapLogin::Instance().GetCurrentTapAccount();
}

Host::Task<bool> TapLoginApi::IsLogged() {
    try {
        auto account = co_await GetAccount();
        if (!account) {
            Log::E("用户未登录，请先登录 TapTap");
            co_return false;
        }
        Log::N("用户已登录: " + account->name);
        co_return true;
    } catch (const std::exception& e) {
        if (CanceledByHost()) throw;
        Log::N("获取用户信息失败 " + std::string(e.what()));
    } catch (...) {
        // A failure that is no std::exception has no message of its own.
        Log::N("获取用户信息失败 " + Host::DescribeException(std::current_exception()));
    }
    co_return false;
}

Host::Task<bool> TapLoginApi::Login() {
    std::vector<std::string> scopes{"basic_info"};
    try {
        auto account = co_await TapTapLogin::Instance().LoginWithScopes(std::move(scopes));
        // A login that ends without an account is a failure like any other.
        if (!account) throw Host::NullReferenceError();
        Host::HostLog::Info("登录成功，当前用户 ID：" + account->unionId);
        co_return true;
    } catch (const Host::OperationCanceledError&) {
        if (CanceledByHost()) throw;
        Host::HostLog::Info("用户取消登录");
    } catch (...) {
        Host::HostLog::Info(fmt::format("登录失败，出现异常：{0}",
                                        Host::DescribeException(std::current_exception())));
    }
    co_return false;
}

}  // namespace Brenn::TapTaps
