#pragma once
// ScriptedTapTap: a TapTap backend for tests, installed while it lives.
//
//   TapTapSdk::Testing::ScriptedTapTap sdk;
//   sdk.account.Answer(std::make_shared<TapTapAccount>(TapTapAccount{"u-1", "Ann"}));
//   sdk.login.Cancel();
//   sdk.compliance.Answer({500, "ok"});
//
// Each kind of request has a ScriptedCall. An answer given while a request waits completes the
// oldest waiting one; an answer given before any request waits is kept, in order, for the next
// request, which then completes at once. Answers may be given from any thread: the awaiting side
// resumes on the main thread (in the completing call when that is the main thread inside the
// loop, else at the next frame update). The calls made are recorded for the test to inspect.

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Host/Frame/Awaitables.h"
#include "TapTapSdk/TapTapBackend.h"

namespace TapTapSdk::Testing {

template <class T>
class ScriptedCall {
public:
    void Answer(T value) { Complete(Outcome(std::in_place_index<0>, std::move(value))); }
    void Fail(std::exception_ptr error) {
        Complete(Outcome(std::in_place_index<1>, std::move(error)));
    }
    void Cancel() { Fail(std::make_exception_ptr(Host::OperationCanceledError())); }

    // Requests that wait for an answer.
    std::size_t Waiting() const {
        std::lock_guard lock(mutex_);
        return waiting_.size();
    }
    // Requests made so far.
    std::size_t Calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

    // The backend's side: a task that the next kept answer completes, or a later Answer.
    Host::Task<T> Request() {
        std::unique_lock lock(mutex_);
        ++calls_;
        Host::TaskCompletionSource<T> source;
        auto task = source.GetTask();
        if (kept_.empty()) {
            waiting_.push_back(std::move(source));
        } else {
            Outcome outcome = std::move(kept_.front());
            kept_.pop_front();
            lock.unlock();
            Settle(source, std::move(outcome));
        }
        return task;
    }

private:
    using Outcome = std::variant<T, std::exception_ptr>;

    void Complete(Outcome outcome) {
        std::unique_lock lock(mutex_);
        if (waiting_.empty()) {
            kept_.push_back(std::move(outcome));
            return;
        }
        auto source = std::move(waiting_.front());
        waiting_.pop_front();
        lock.unlock();
        Settle(source, std::move(outcome));
    }

    static void Settle(Host::TaskCompletionSource<T>& source, Outcome outcome) {
        if (outcome.index() == 0) {
            source.SetResult(std::move(std::get<0>(outcome)));
        } else {
            source.SetException(std::get<1>(outcome));
        }
    }

    mutable std::mutex mutex_;
    std::deque<Host::TaskCompletionSource<T>> waiting_;
    std::deque<Outcome> kept_;
    std::size_t calls_ = 0;
};

class ScriptedTapTap final : public TapTapBackend {
public:
    ScriptedTapTap() : previous_(UseBackend(this)) {}
    ~ScriptedTapTap() override { UseBackend(previous_); }
    ScriptedTapTap(const ScriptedTapTap&) = delete;
    ScriptedTapTap& operator=(const ScriptedTapTap&) = delete;

    struct InitCall {
        TapTapSdkOptions options;
        std::optional<TapTapComplianceOption> compliance;
    };

    ScriptedCall<std::shared_ptr<TapTapAccount>> account;
    ScriptedCall<std::shared_ptr<TapTapAccount>> login;
    ScriptedCall<ComplianceAnswer> compliance;

    // Every Init, in order.
    std::vector<InitCall> inits;
    // The scopes of every login, in order.
    std::vector<std::vector<std::string>> loginScopes;
    // The user id of every compliance check, in order.
    std::vector<std::string> complianceUserIds;

    void Init(const TapTapSdkOptions& options, const TapTapComplianceOption* option) override {
        inits.push_back({options, option ? std::optional(*option) : std::nullopt});
    }
    Host::Task<std::shared_ptr<TapTapAccount>> CurrentAccount() override {
        return account.Request();
    }
    Host::Task<std::shared_ptr<TapTapAccount>> Login(std::vector<std::string> scopes) override {
        loginScopes.push_back(std::move(scopes));
        return login.Request();
    }
    Host::Task<ComplianceAnswer> CheckCompliance(std::string userId) override {
        complianceUserIds.push_back(std::move(userId));
        return compliance.Request();
    }

private:
    TapTapBackend* previous_;
};

}  // namespace TapTapSdk::Testing
