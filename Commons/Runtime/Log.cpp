#include "Commons/Runtime/Log.h"

#include "Host/Log/HostLog.h"

namespace Brenn::Commons {
namespace {

constexpr std::string_view kUnknown = "Unknown";

std::string& TagStorage() {
    static std::string tag = "Brenn";
    return tag;
}

}  // namespace

void Log::Caller::AppendType(std::string& out) const {
    if (!typeKnown_) {
        out += kUnknown;
        return;
    }
    for (int k = 0; k < scopeCount_; ++k) {
        if (k > 0) out += '.';
        out.append(text_ + scopes_[k].begin, scopes_[k].size);
    }
}

std::string Log::Caller::TypeName() const {
    std::string name;
    AppendType(name);
    return name;
}

std::string Log::Caller::MethodName() const {
    if (!methodKnown_) return std::string(kUnknown);
    return std::string(text_ + method_.begin, method_.size);
}

std::size_t Log::Caller::Size() const {
    std::size_t size = 1;  // the dot between type and method
    if (typeKnown_) {
        for (int k = 0; k < scopeCount_; ++k) size += scopes_[k].size + 1u;
        size -= 1;
    } else {
        size += kUnknown.size();
    }
    return size + (methodKnown_ ? method_.size : kUnknown.size());
}

void Log::Caller::AppendTo(std::string& out) const {
    AppendType(out);
    out += '.';
    if (methodKnown_) {
        out.append(text_ + method_.begin, method_.size);
    } else {
        out += kUnknown;
    }
}

const std::string& Log::Tag() { return TagStorage(); }
void Log::SetTag(std::string tag) { TagStorage() = std::move(tag); }

std::string Log::Line(const Caller& caller, std::string_view message) {
    const std::string& tag = Tag();
    std::string line;
    line.reserve(tag.size() + caller.Size() + message.size() + 4);
    line += '[';
    line += tag;
    line += '.';
    caller.AppendTo(line);
    line += "] ";
    line += message;
    return line;
}

std::string Log::Prefix(const Caller& caller) { return Line(caller, {}); }

void Log::N(std::string_view message, Caller caller) {
    Host::HostLog::Write({Line(caller, message), {}, Host::LogType::Log});
}

void Log::W(std::string_view message, Caller caller) {
    Host::HostLog::Write({Line(caller, message), {}, Host::LogType::Warning});
}

void Log::E(std::string_view message, const std::exception* exception, Caller caller) {
    Host::HostLog::Write({Line(caller, message), {}, Host::LogType::Error});
    if (exception) Host::HostLog::Exception(*exception);
}

}  // namespace Brenn::Commons
