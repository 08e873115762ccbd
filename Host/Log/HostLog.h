#pragma once
// The host log: the one place every log entry of the process goes through.
//
// Entries have a type (information, warning, error, assert, exception). Each entry is handed to
// the active sinks and then raised as OnLogMessage(text, stackTrace, type). Both happen on the main
// thread: an entry written on another thread is queued and delivered by the next frame's end
// (Loop calls DeliverQueued). By default one sink writes every entry as one line to stderr; a
// LogCapture (Host/Testing) replaces it while it lives.

#include <exception>
#include <string>
#include <string_view>

#include "Host/Core/Event.h"

namespace Host {

enum class LogType { Log, Warning, Error, Assert, Exception };

// "Log", "Warning", "Error", "Assert", "Exception".
const char* ToString(LogType type) noexcept;

struct LogEntry {
    std::string text;
    std::string stackTrace;
    LogType type = LogType::Log;
};

// Receives every entry on the main thread.
class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

class HostLog {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Assert(std::string_view text);
    // An exception entry: its text is "<TypeName>: <message>", its stack trace the trace text
    // captured for the exception where one is known, else empty.
    static void Exception(const std::exception& error);
    static void Exception(std::exception_ptr error);
    static void Write(LogEntry entry);
    // An entry of `type` with `text` and no stack trace. On the main thread the text is copied
    // into storage kept from one entry to the next, so a steady stream of lines allocates nothing.
    static void Write(LogType type, std::string_view text);

    // (text, stack trace, type) of every entry, on the main thread.
    static Event<const std::string&, const std::string&, LogType>& OnLogMessage();

    // Adds a sink in front of the default stderr sink; while any sink is pushed the default sink
    // is silent. Pop removes the given sink.
    static void PushSink(ILogSink* sink);
    static void PopSink(ILogSink* sink);

    // Delivers entries written on other threads. Called by the loop once per frame.
    static void DeliverQueued();

    // Marks the calling thread as the main thread (the thread that first wrote, by default).
    static void SetMainThread();
};

// Type name and message of an exception, as exception entries print them.
std::string DescribeException(const std::exception& error);
std::string DescribeException(std::exception_ptr error);

}  // namespace Host
