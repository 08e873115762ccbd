/*
 * Keeps a copy of the log entries written while the object is installed as a sink, so that a test
 * can count, search or list them afterwards. Construction pushes the object onto the host log and
 * destruction pops it; in between, Write appends to one vector, which the queries read in the
 * order of arrival.
 */
#pragma once
// Captures host log entries while it lives (the default stderr sink is silent meanwhile).

#include <algorithm>
#include <string>
#include <vector>

#include "Host/Log/HostLog.h"

namespace Host::Testing {

class LogCapture final : public ILogSink {
public:
    LogCapture() { HostLog::PushSink(this); }
    ~LogCapture() override { HostLog::PopSink(this); }
    // The log is given this object's own address, so a copy would not be the installed sink.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(const LogEntry& entry) override { entries_.push_back(entry); }

    // The reference follows the live list: later writes show in it and Clear empties it. Texts
    // returns copies instead.
    const std::vector<LogEntry>& Entries() const { return entries_; }
    std::size_t Count(LogType type) const {
        return static_cast<std::size_t>(
            std::count_if(entries_.begin(), entries_.end(),
                          [type](const LogEntry& e) { return e.type == type; }));
    }
    // True when some entry's text contains `text`.
    bool Contains(const std::string& text) const {
        return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
            return e.text.find(text) != std::string::npos;
        });
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& e : entries_) texts.push_back(e.text);
        return texts;
    }
    void Clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
};

}  // namespace Host::Testing
