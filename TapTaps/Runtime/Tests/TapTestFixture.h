#pragma once
// The wrappers' tests run over the scripted TapTap backend on a virtual loop, with the host log
// captured and the SDK started.

#include <gtest/gtest.h>

#include "Host/Testing/LogCapture.h"
#include "Host/Testing/VirtualLoop.h"
#include "TapTapSdk/TapTapSDK.h"
#include "TapTapSdk/Testing/ScriptedTapTap.h"

namespace Brenn::TapTaps::Testing {

class TapTestFixture : public ::testing::Test {
protected:
    TapTestFixture() { TapTapSDK::Init({"abcdefghijklmnopqr", "token"}); }

    static std::shared_ptr<TapTapAccount> Account(std::string unionId, std::string name) {
        return std::make_shared<TapTapAccount>(TapTapAccount{std::move(unionId), std::move(name)});
    }
    // Steps frames until `task` has ended (a few at most).
    template <class T>
    const Host::Task<T>& Finish(const Host::Task<T>& task) {
        loop.StepUntil([&] { return task.IsCompleted(); }, 5);
        EXPECT_TRUE(task.IsCompleted());
        return task;
    }

    Host::Testing::VirtualLoop loop;
    Host::Testing::LogCapture log;
    TapTapSdk::Testing::ScriptedTapTap sdk;
};

}  // namespace Brenn::TapTaps::Testing
