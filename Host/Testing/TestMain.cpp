// The main of every test executable: GoogleTest with the process-wide state started over after
// each test.

#include <gtest/gtest.h>

#include "Host/Testing/GlobalState.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(
        new Host::Testing::GlobalState::Listener);
    return RUN_ALL_TESTS();
}
