/*
 * Carries log entries from their writers to the sinks and then to the message event. An entry
 * written on the main thread is delivered before the call returns; one from another thread waits
 * in a queue until DeliverQueued runs. Everything shares one state object, in which the mutex
 * guards only the queue: the sinks, the event and the reused entry belong to the main thread.
 */
#include "Host/Log/HostLog.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "Host/Core/Errors.h"

namespace Host {
namespace {

struct LogState {
    std::vector<ILogSink*> sinks;
    std::mutex queueMutex;
    std::vector<LogEntry> queued;
    // Taken from the thread whose call first reaches State(); pushing a sink is enough for that,
    // without any entry written.
    std::thread::id mainThread = std::this_thread::get_id();
    Event<const std::string&, const std::string&, LogType> onLogMessage;
    LogEntry reusedEntry;  // main thread only
    bool reusedEntryBusy = false;
};

LogState& State() {
    static LogState state;
    return state;
}

void WriteToStderr(const LogEntry& entry) {
    std::string line;
    // The 16 extra bytes cover the longest prefix, "Exception: " with 11 characters, and the line
    // end.
    line.reserve(entry.text.size() + 16);
    if (entry.type != LogType::Log) {
        line += ToString(entry.type);
        line += ": ";
    }
    line += entry.text;
    // Runs before the final line end is added, so an entry with several lines still comes out as
    // one.
    std::replace(line.begin(), line.end(), '\n', ' ');
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// Sinks copied on the stack for one delivery; more than this take a heap copy.
constexpr std::size_t kInlineSinks = 8;

void Deliver(const LogEntry& entry) {
    auto& state = State();
    if (state.sinks.empty()) {
        WriteToStderr(entry);
    } else if (state.sinks.size() <= kInlineSinks) {
        // A sink may push or pop sinks while it writes: deliver to the sinks of the moment.
        std::array<ILogSink*, kInlineSinks> sinks;
        const auto count = state.sinks.size();
        std::copy(state.sinks.begin(), state.sinks.end(), sinks.begin());
        for (std::size_t i = 0; i < count; ++i) sinks[i]->Write(entry);
    } else {
        for (auto* sink : std::vector<ILogSink*>(state.sinks)) sink->Write(entry);
    }
    // Raised after the sinks, and also when none is pushed and the entry went to stderr.
    state.onLogMessage.Raise(entry.text, entry.stackTrace, entry.type);
}

}  // namespace

const char* ToString(LogType type) noexcept {
    switch (type) {
        case LogType::Log:
            return "Log";
        case LogType::Warning:
            return "Warning";
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Exception:
            return "Exception";
    }
    return "Log";
}

std::string DescribeException(const std::exception& error) {
    if (auto* e = dynamic_cast<const Host::Exception*>(&error)) {
        return std::string(e->TypeName()) + ": " + e->what();
    }
    return std::string("std::exception: ") + error.what();
}

std::string DescribeException(std::exception_ptr error) {
    try {
        // Rethrowing is the way to reach the object behind the pointer. It requires a non-null
        // pointer, so null skips it and ends at the last return.
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return DescribeException(e);
    } catch (...) {
        return "unknown exception";
    }
    return "no exception";
}

void HostLog::Info(std::string_view text) {
    Write(LogType::Log, text);
}
void HostLog::Warning(std::string_view text) {
    Write(LogType::Warning, text);
}
void HostLog::Error(std::string_view text) {
    Write(LogType::Error, text);
}
void HostLog::Assert(std::string_view text) {
    Write(LogType::Assert, text);
}

void HostLog::Exception(const std::exception& error) {
    // Only the host's own exceptions carry a trace; for others it stays empty.
    auto* own = dynamic_cast<const Host::Exception*>(&error);
    Write({DescribeException(error), own ? own->StackTrace() : std::string(), LogType::Exception});
}

void HostLog::Exception(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Exception(e);
        return;
    } catch (...) {
    }
    // Reached for a null pointer or for a thrown object that is not a std::exception; the text is
    // then "no exception" or "unknown exception".
    Write({DescribeException(error), {}, LogType::Exception});
}

void HostLog::Write(LogEntry entry) {
    auto& state = State();
    if (std::this_thread::get_id() != state.mainThread) {
        std::lock_guard lock(state.queueMutex);
        state.queued.push_back(std::move(entry));
        return;
    }
    Deliver(entry);
}

void HostLog::Write(LogType type, std::string_view text) {
    auto& state = State();
    // The thread test comes first, so other threads never read the busy flag, which has no lock.
    if (std::this_thread::get_id() != state.mainThread || state.reusedEntryBusy) {
        Write({std::string(text), {}, type});
        return;
    }
    // The entry's storage is kept from one line to the next; a line written while it is being
    // delivered gets an entry of its own.
    state.reusedEntryBusy = true;
    // Clears the flag on every way out, also when a sink or an event handler throws; otherwise
    // later lines would no longer use the kept storage.
    struct Release {
        LogState& state;
        ~Release() { state.reusedEntryBusy = false; }
    } release{state};
    LogEntry& entry = state.reusedEntry;
    // Only text and type are set: the stack trace of the reused entry is never written and stays
    // empty.
    entry.text.assign(text);
    entry.type = type;
    Deliver(entry);
}

Event<const std::string&, const std::string&, LogType>& HostLog::OnLogMessage() {
    return State().onLogMessage;
}

void HostLog::PushSink(ILogSink* sink) {
    State().sinks.push_back(sink);
}

void HostLog::PopSink(ILogSink* sink) {
    auto& sinks = State().sinks;
    // Searches from the back, so a sink pushed twice loses its latest push. The base() of the next
    // reverse iterator points at the found element itself. An unknown sink changes nothing.
    auto it = std::find(sinks.rbegin(), sinks.rend(), sink);
    if (it != sinks.rend()) sinks.erase(std::next(it).base());
}

void HostLog::DeliverQueued() {
    auto& state = State();
    std::vector<LogEntry> entries;
    {
        std::lock_guard lock(state.queueMutex);
        // Taking the whole queue at once keeps the lock short and leaves it free during delivery.
        // Entries that other threads add meanwhile wait for the next call.
        entries.swap(state.queued);
    }
    for (const auto& entry : entries) Deliver(entry);
}

void HostLog::SetMainThread() {
    State().mainThread = std::this_thread::get_id();
}

}  // namespace Host
