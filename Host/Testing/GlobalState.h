#pragma once
// GlobalState: puts the process-wide state back as a fresh process has it, so that each test
// starts alike whatever ran before it (a test executable passes with --gtest_repeat and
// --gtest_shuffle).
//
// Every test executable of the project runs its tests through Host/Testing/TestMain.cpp, which
// installs GlobalState::Listener: after each test (its fixture already destroyed) it
//   - ends every ProcessLocal object, newest first (singletons, back stacks, intent values),
//   - restores the default handler of unhandled reactive errors,
//   - delivers log entries that the test's other threads queued, so none reaches the next test.
// A fixture whose process-wide state holds tasks of its own loop calls StartOver() itself before
// the loop goes.

#include <gtest/gtest.h>

namespace Host::Testing {

class GlobalState {
public:
    static void StartOver();

    class Listener final : public ::testing::EmptyTestEventListener {
        void OnTestEnd(const ::testing::TestInfo&) override { StartOver(); }
    };
};

}  // namespace Host::Testing
