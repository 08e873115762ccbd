#include "Commons/Runtime/Log.h"

#include <algorithm>
#include <cstring>

#include "Host/Log/HostLog.h"

namespace Brenn::Commons {
namespace {

std::string& TagStorage() {
    static std::string tag = "Brenn";
    return tag;
}

}  // namespace

const std::string& Log::Tag() {
    return TagStorage();
}
void Log::SetTag(std::string tag) {
    TagStorage() = std::move(tag);
}

std::size_t Log::LineSize(const Caller& caller, std::string_view message) {
    return Tag().size() + caller.Name().size() + message.size() + 4;
}

char* Log::WriteLine(char* out, const Caller& caller, std::string_view message) {
    const auto put = [&out](std::string_view text) {
        if (text.empty()) return;  // an empty view may hold no address at all
        std::memcpy(out, text.data(), text.size());
        out += text.size();
    };
    *out++ = '[';
    put(Tag());
    *out++ = '.';
    put(caller.Name());
    *out++ = ']';
    *out++ = ' ';
    put(message);
    return out;
}

std::string Log::Prefix(const Caller& caller) {
    std::string prefix(LineSize(caller, {}), '\0');
    WriteLine(prefix.data(), caller, {});
    return prefix;
}

void Log::Write(Host::LogType type, std::string_view message, const Caller& caller) {
    // Lines are built in storage kept per thread, which only grows; the host log copies the text
    // before it delivers it, so a line written from inside a delivery cannot overwrite one under
    // way.
    thread_local std::string buffer;
    const std::size_t size = LineSize(caller, message);
    if (buffer.size() < size) buffer.resize(std::max(size, 2 * buffer.size()));
    WriteLine(buffer.data(), caller, message);
    Host::HostLog::Write(type, std::string_view(buffer.data(), size));
}

void Log::N(std::string_view message, const Caller& caller) {
    Write(Host::LogType::Log, message, caller);
}

void Log::W(std::string_view message, const Caller& caller) {
    Write(Host::LogType::Warning, message, caller);
}

void Log::E(std::string_view message, const std::exception* exception, const Caller& caller) {
    Write(Host::LogType::Error, message, caller);
    if (exception) Host::HostLog::Exception(*exception);
}

}  // namespace Brenn::Commons
