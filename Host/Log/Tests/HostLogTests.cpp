/*
 * Checks delivery through a capturing sink: the text and type of entries, the trace of a thrown
 * exception, and the wait of another thread's entry for the end of the frame.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Host/Core/Errors.h"
#include "Host/Log/HostLog.h"
#include "Host/Testing/LogCapture.h"
#include "Host/Testing/VirtualLoop.h"

namespace Host {
namespace {

TEST(HostLogTest, EntriesReachSinksAndTheEventWithTheirType) {
    Testing::LogCapture capture;
    std::vector<std::tuple<std::string, std::string, LogType>> events;
    Event<const std::string&, const std::string&, LogType>::Handler handler(
        [&](const std::string& text, const std::string& trace, LogType type) {
            events.emplace_back(text, trace, type);
        });
    HostLog::OnLogMessage() += handler;
    HostLog::Info("info");
    HostLog::Warning("warn");
    HostLog::Error("err");
    HostLog::Assert("assert");
    // Never thrown, only constructed: the expected text below needs just the type name and the
    // default message.
    HostLog::Exception(KeyNotFoundError());
    // The event outlives this test and the handler refers to a local vector, so it is removed
    // before that vector goes.
    HostLog::OnLogMessage() -= handler;

    ASSERT_EQ(capture.Entries().size(), 5u);
    EXPECT_EQ(capture.Texts(),
              (std::vector<std::string>{
                  "info", "warn", "err", "assert",
                  "KeyNotFoundError: The given key was not present in the dictionary."}));
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(std::get<2>(events[0]), LogType::Log);
    EXPECT_EQ(std::get<2>(events[1]), LogType::Warning);
    EXPECT_EQ(std::get<2>(events[2]), LogType::Error);
    EXPECT_EQ(std::get<2>(events[3]), LogType::Assert);
    EXPECT_EQ(std::get<2>(events[4]), LogType::Exception);
}

TEST(HostLogTest, ExceptionEntriesCarryTheThrowSiteTrace) {
    Testing::LogCapture capture;
    try {
        // Really thrown and caught as the base class, so the log has to find the host exception
        // behind the reference to get its trace.
        throw InvalidOperationError("oops");
    } catch (const std::exception& e) {
        HostLog::Exception(e);
    }
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].text, "InvalidOperationError: oops");
    EXPECT_FALSE(capture.Entries()[0].stackTrace.empty());
}

TEST(HostLogTest, EntriesFromOtherThreadsArriveOnTheMainThreadAtTheFrameEnd) {
    Testing::LogCapture capture;
    Testing::VirtualLoop loop;
    // Joining first ensures that the entry is already queued, so the empty capture proves the wait
    // and not a slow thread.
    std::thread([] { HostLog::Warning("from a worker"); }).join();
    EXPECT_TRUE(capture.Entries().empty());
    loop.Step();
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].text, "from a worker");
}

}  // namespace
}  // namespace Host
