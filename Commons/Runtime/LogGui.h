#pragma once
// LogGui: the on-screen log. A scene component that shows every entry of the host log (lines of
// Log, lines written to the host log directly, warnings, errors, exceptions) as one label over the
// scene, newest first, at most MaxChars UTF-16 units.
//
// Scene data places it (as "Brenn.Commons.LogGui"); nothing in the code creates it. The first
// instance created lives for the rest of the run (its object is kept across scene loads); a later
// one destroys its own object in OnCreate. It listens to the host log only while it is active and
// enabled, so entries written while it is inactive are not shown.
//
// Each entry is "\n [<type>] : <text>", the type being "Log", "Warning", "Error", "Assert" or
// "Exception"; an exception's stack trace follows its entry as "\n<trace>", so that, the newest
// standing first, the trace shows directly above its exception's line. Entries are queued as they
// arrive and put in front of the shown text once per frame (OnFrame), which is then cut to its
// first MaxChars UTF-16 units (never inside a code point). Main thread only.

#include <cstdint>
#include <deque>
#include <string>

#include "Host/Log/HostLog.h"
#include "Host/Scene/Component.h"
#include "Host/Scene/Ref.h"

namespace Brenn::Commons {

class LogGui final : public Host::Component {
public:
    static constexpr std::int32_t MaxChars = 10000;

    LogGui() = default;

    // The text shown: empty at start, the newest entries first.
    const std::string& Text() const noexcept { return log_; }
    // The first instance, while it lives.
    static Host::Ref<LogGui> Instance();

    // Host events (the scene host calls them; nothing else does).
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnSceneStart() override;
    void OnFrame() override;
    void OnDrawGui() override;

private:
    void HandleLog(const std::string& logString, const std::string& stackTrace, Host::LogType type);

    std::deque<std::string> logQueue_;
    std::string log_;
    std::string scratch_;
};

// The first `maxUnits` UTF-16 units of the UTF-8 `text`, ending before a code point that would not
// fit whole (a malformed byte counts as one unit).
std::size_t Utf16PrefixBytes(const std::string& text, std::size_t maxUnits);

// Registers Brenn.Commons.LogGui with the host's registry.
void RegisterLogGuiType();

}  // namespace Brenn::Commons
