#include "Commons/Runtime/Log.h"

#include <vector>

#include "Host/Log/HostLog.h"

namespace Brenn::Commons {
namespace {

constexpr std::string_view kUnknown = "Unknown";

std::string& TagStorage() {
    static std::string tag = "Brenn";
    return tag;
}

// Index of the '(' that opens the parameter list of the outermost function, skipping template
// argument lists and the parentheses of "operator()". npos when there is none.
std::size_t FindParameterList(std::string_view s) {
    int angle = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '<') {
            if (s.substr(0, i).ends_with("operator")) continue;
            ++angle;
        } else if (c == '>') {
            if (angle > 0) --angle;
        } else if (c == '(' && angle == 0) {
            if (s.substr(0, i).ends_with("operator") && s.substr(i).starts_with("()")) {
                ++i;
                continue;
            }
            return i;
        }
    }
    return std::string_view::npos;
}

// Splits "A::B<int>::C" into {"A", "B", "C"}, dropping template arguments and anonymous
// namespaces.
std::vector<std::string> SplitQualifiedName(std::string_view name) {
    std::vector<std::string> parts;
    std::string current;
    int angle = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<') {
            ++angle;
        } else if (c == '>') {
            if (angle > 0) --angle;
        } else if (angle == 0) {
            if (c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
                parts.push_back(std::move(current));
                current.clear();
                ++i;
            } else {
                current += c;
            }
        }
    }
    parts.push_back(std::move(current));
    std::erase_if(parts, [](const std::string& p) { return p.empty() || p == "{anonymous}" || p == "(anonymous namespace)"; });
    return parts;
}

}  // namespace

Log::CallerName Log::ParseFunctionName(std::string_view signature) {
    CallerName result{std::string(kUnknown), std::string(kUnknown)};
    const auto open = FindParameterList(signature);
    if (open == std::string_view::npos || open == 0) return result;
    std::string_view head = signature.substr(0, open);
    // The return type ends at the last blank outside template arguments.
    int angle = 0;
    std::size_t nameStart = 0;
    for (std::size_t i = 0; i < head.size(); ++i) {
        if (head[i] == '<') ++angle;
        else if (head[i] == '>' && angle > 0) --angle;
        else if (head[i] == ' ' && angle == 0 && !head.substr(0, i).ends_with("operator")) nameStart = i + 1;
    }
    auto parts = SplitQualifiedName(head.substr(nameStart));
    if (parts.empty()) return result;
    result.method = parts.back();
    parts.pop_back();
    if (!parts.empty()) {
        std::string type;
        for (const auto& p : parts) {
            if (!type.empty()) type += '.';
            type += p;
        }
        result.type = std::move(type);
    }
    return result;
}

const std::string& Log::Tag() { return TagStorage(); }
void Log::SetTag(std::string tag) { TagStorage() = std::move(tag); }

std::string Log::Prefix(const std::source_location& caller) {
    const auto name = ParseFunctionName(caller.function_name() ? caller.function_name() : "");
    std::string prefix;
    prefix.reserve(Tag().size() + name.type.size() + name.method.size() + 5);
    prefix += '[';
    prefix += Tag();
    prefix += '.';
    prefix += name.type;
    prefix += '.';
    prefix += name.method;
    prefix += "] ";
    return prefix;
}

void Log::N(std::string_view message, std::source_location caller) {
    Host::HostLog::Info(Prefix(caller).append(message));
}

void Log::W(std::string_view message, std::source_location caller) {
    Host::HostLog::Warning(Prefix(caller).append(message));
}

void Log::E(std::string_view message, const std::exception* exception, std::source_location caller) {
    Host::HostLog::Error(Prefix(caller).append(message));
    if (exception) Host::HostLog::Exception(*exception);
}

}  // namespace Brenn::Commons
