#include "Commons/Runtime/LogGui.h"

#include "Host/Core/ProcessLocal.h"
#include "Host/Graphics/Gui.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/SceneHost.h"

namespace Brenn::Commons {

namespace {

using LogEvent = std::remove_reference_t<decltype(Host::HostLog::OnLogMessage())>;

Host::Ref<LogGui>& sInstance() {
    static Host::ProcessLocal<Host::Ref<LogGui>> instance;
    return instance.Get();
}

// Length in bytes of the UTF-8 sequence that `lead` starts and the UTF-16 units it stands for;
// a byte that starts none counts as one byte and one unit.
std::pair<std::size_t, std::size_t> SequenceAt(const std::string& text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    if ((lead & 0xE0) == 0xC0)
        length = 2;
    else if ((lead & 0xF0) == 0xE0)
        length = 3;
    else if ((lead & 0xF8) == 0xF0)
        length = 4;
    if (length == 1 || i + length > text.size()) return {1, 1};
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return {1, 1};
    }
    return {length, length == 4 ? 2 : 1};
}

}  // namespace

std::size_t Utf16PrefixBytes(const std::string& text, std::size_t maxUnits) {
    std::size_t bytes = 0;
    std::size_t units = 0;
    while (bytes < text.size()) {
        const auto [length, width] = SequenceAt(text, bytes);
        if (units + width > maxUnits) break;
        units += width;
        bytes += length;
    }
    return bytes;
}

Host::Ref<LogGui> LogGui::Instance() {
    return sInstance();
}

void LogGui::OnCreate() {
    auto& instance = sInstance();
    if (instance && instance.Get() != this) {
        Host::Destroy(GameObject());
        return;
    }
    instance = Host::Ref<LogGui>(this);
    Host::KeepAcrossLoads(GameObject());
}

void LogGui::OnActivate() {
    Host::HostLog::OnLogMessage() += LogEvent::Handler::Bind<&LogGui::HandleLog>(this);
}

void LogGui::OnDeactivate() {
    Host::HostLog::OnLogMessage() -= LogEvent::Handler::Bind<&LogGui::HandleLog>(this);
}

void LogGui::OnSceneStart() {
    Host::HostLog::Info("LogGui start.");
}

void LogGui::HandleLog(const std::string& logString, const std::string& stackTrace,
                       Host::LogType type) {
    std::string entry = "\n [";
    entry += Host::ToString(type);
    entry += "] : ";
    entry += logString;
    logQueue_.push_back(std::move(entry));
    if (type == Host::LogType::Exception) logQueue_.push_back("\n" + stackTrace);
}

void LogGui::OnFrame() {
    if (logQueue_.empty()) return;
    // Each entry goes in front of everything before it: the queue, newest first, then the old text.
    scratch_.clear();
    for (auto it = logQueue_.rbegin(); it != logQueue_.rend(); ++it) scratch_ += *it;
    logQueue_.clear();
    const std::size_t budget = Utf16PrefixBytes(scratch_, MaxChars);
    if (budget < scratch_.size()) {
        scratch_.resize(budget);
    } else {
        scratch_ += log_;
        scratch_.resize(Utf16PrefixBytes(scratch_, MaxChars));
    }
    log_.swap(scratch_);
}

void LogGui::OnDrawGui() {
    Host::Gui::Label(log_);
}

void RegisterLogGuiType() {
    Host::ComponentRegistry::Instance().Register<LogGui>("Brenn.Commons.LogGui");
}

}  // namespace Brenn::Commons
