#pragma once
// Tagged logging. Every line reads "[<Tag>.<Type>.<Method>] <message>", where Type is the dotted
// full name of the type whose method called N, W or E ("Entities.Blockfalls.Board") and Method
// that method's name; either is "Unknown" when it cannot be told. Call sites write plain
// Log::N("...").
//
// The caller is found when the call is compiled: the default argument of N, W and E is the call
// site's source location, and Log::Caller reads the declaring type and the method out of the
// compiler's name of the calling function in a constant evaluation, so each call site carries its
// "Type.Method" as a constant. At run time a call only copies the tag, that name and the message
// into storage kept per thread and hands the line to the host log. A lambda logs under the
// function it is written in.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <source_location>
#include <string>
#include <string_view>

namespace Host {
enum class LogType;
}

namespace Brenn::Commons {

class Log {
public:
    // The calling function's declaring type and method, read out of the compiler's name of that
    // function ("void Entities::Blockfalls::Board::ClearFilledLines()") and kept as the text
    // "Entities.Blockfalls.Board.ClearFilledLines".
    class Caller {
    public:
        // Scopes of the declaring type that are kept; a type nested deeper reads "Unknown".
        static constexpr int kMaxScopes = 10;
        // Characters of "Type.Method" that are kept; a longer type reads "Unknown" (and a longer
        // method too).
        static constexpr std::size_t kCapacity = 118;

        // The function that holds `where`, read at compile time.
        consteval Caller(std::source_location where)  // NOLINT(google-explicit-constructor)
            : Caller(Parse(where.function_name())) {}

        // Reads the declaring type and the method out of a compiler's function name. Template
        // arguments, anonymous namespaces, return types and parameters are left out; an
        // operator keeps its symbol ("operator<", "operator()", "operator bool"); a lambda or a
        // local class counts as part of the function that encloses it.
        static constexpr Caller Parse(std::string_view signature);

        // "Entities.Blockfalls.Board.ClearFilledLines"; "Unknown" stands for what cannot be told.
        constexpr std::string_view Name() const { return {name_, size_}; }
        // "Entities.Blockfalls.Board", or "Unknown".
        constexpr std::string_view TypeName() const { return {name_, typeSize_}; }
        // "ClearFilledLines", or "Unknown".
        constexpr std::string_view MethodName() const {
            return {name_ + typeSize_ + 1, static_cast<std::size_t>(size_ - typeSize_ - 1)};
        }

    private:
        constexpr Caller() = default;
        constexpr void Set(std::string_view type, std::string_view method);

        char name_[kCapacity]{};
        std::uint8_t typeSize_ = 0;
        std::uint8_t size_ = 0;
    };

    // The first part of every prefix; "Brenn" at start-up.
    static const std::string& Tag();
    static void SetTag(std::string tag);

    // Information level.
    static void N(std::string_view message, const Caller& caller = std::source_location::current());
    // Warning level.
    static void W(std::string_view message, const Caller& caller = std::source_location::current());
    // Error level; with an exception, an exception entry follows the line.
    static void E(std::string_view message, const std::exception* exception = nullptr,
                  const Caller& caller = std::source_location::current());

    // The prefix for a caller, "[Brenn.Type.Method] ".
    static std::string Prefix(const Caller& caller);

private:
    static std::size_t LineSize(const Caller& caller, std::string_view message);
    // Writes the line at `out`, which has LineSize characters of room; returns the end.
    static char* WriteLine(char* out, const Caller& caller, std::string_view message);
    static void Write(Host::LogType type, std::string_view message, const Caller& caller);
};

// ---- reading a compiler's function name ----

namespace detail {

constexpr bool IsIdentifierStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
constexpr bool IsIdentifierChar(char c) {
    return IsIdentifierStart(c) || (c >= '0' && c <= '9');
}
constexpr bool IsOperatorSymbol(char c) {
    return std::string_view("+-*/%^&|~!=<>,").find(c) != std::string_view::npos;
}

// Index just past the bracket that closes the one at `at` ('<' or '('); inside template
// arguments, angle brackets within parentheses ("decltype(a->b)") do not count.
constexpr std::size_t SkipBalanced(std::string_view s, std::size_t at) {
    const char open = s[at];
    const char close = open == '<' ? '>' : ')';
    int depth = 0;
    int parens = 0;
    for (std::size_t i = at; i < s.size(); ++i) {
        const char c = s[i];
        if (open == '<' && (c == '(' || c == ')')) {
            parens += c == '(' ? 1 : -1;
        } else if (parens == 0 && c == open) {
            ++depth;
        } else if (parens == 0 && c == close && --depth == 0) {
            return i + 1;
        }
    }
    return s.size();
}

// Names that take a parenthesised argument in a return type or after the parameters.
constexpr bool IsKeywordWithParentheses(std::string_view word) {
    return word == "decltype" || word == "noexcept" || word == "__attribute__" ||
           word == "alignas" || word == "__typeof__" || word == "typeof" || word == "throw" ||
           word == "requires";
}

}  // namespace detail

constexpr void Log::Caller::Set(std::string_view type, std::string_view method) {
    constexpr std::string_view kUnknown = "Unknown";
    if (method.size() > kCapacity - 1 - kUnknown.size()) method = kUnknown;
    if (type.size() > kCapacity - 1 - method.size()) type = kUnknown;
    std::size_t at = 0;
    for (char c : type) name_[at++] = c;
    typeSize_ = static_cast<std::uint8_t>(at);
    name_[at++] = '.';
    for (char c : method) name_[at++] = c;
    size_ = static_cast<std::uint8_t>(at);
}

constexpr Log::Caller Log::Caller::Parse(std::string_view s) {
    constexpr std::string_view kUnknown = "Unknown";
    constexpr std::string_view kAnonymous = "{anonymous}";
    constexpr std::string_view kAnonymousNamespace = "(anonymous namespace)";
    Caller result;
    result.Set(kUnknown, kUnknown);

    struct Component {
        std::size_t begin = 0;
        std::size_t size = 0;
    };
    Component parts[kMaxScopes + 1]{};
    std::size_t count = 0;
    bool overflow = false;

    auto push = [&](std::size_t begin, std::size_t size) {
        if (count == kMaxScopes + 1) {
            overflow = true;
            for (std::size_t k = 1; k < count; ++k) parts[k - 1] = parts[k];
            --count;
        }
        parts[count++] = Component{begin, size};
    };
    // The last part is the method, the others the scopes of its type.
    auto finish = [&] {
        if (count == 0) return;
        const std::string_view method = s.substr(parts[count - 1].begin, parts[count - 1].size);
        --count;
        if (count == 0 || overflow) {
            result.Set(kUnknown, method);
            return;
        }
        // The scopes lie in `s` with "::" and template arguments between them: join them with dots
        // in a buffer of the same room.
        char type[kCapacity]{};
        std::size_t size = 0;
        for (std::size_t k = 0; k < count; ++k) {
            if (size + parts[k].size + 1 > kCapacity) {
                result.Set(kUnknown, method);
                return;
            }
            if (k > 0) type[size++] = '.';
            for (std::size_t c = 0; c < parts[k].size; ++c) type[size++] = s[parts[k].begin + c];
        }
        result.Set(std::string_view(type, size), method);
    };

    // Reads one component of a qualified name at `i` into `parts`; returns where it ends, or
    // `i` when no name starts there.
    auto readComponent = [&](std::size_t i) -> std::size_t {
        if (s.substr(i).starts_with(kAnonymous)) return i + kAnonymous.size();
        if (s.substr(i).starts_with(kAnonymousNamespace)) return i + kAnonymousNamespace.size();
        const std::size_t begin = i;
        if (s[i] == '~') ++i;
        if (i >= s.size() || !detail::IsIdentifierStart(s[i])) return begin;
        while (i < s.size() && detail::IsIdentifierChar(s[i])) ++i;
        if (s.substr(begin, i - begin) == "operator") {
            if (s.substr(i).starts_with("()") || s.substr(i).starts_with("[]")) {
                i += 2;
            } else if (i < s.size() && (s[i] == ' ' || s[i] == '"')) {
                // A conversion, new, delete or literal operator: its name runs to the parameters.
                int angle = 0;
                while (i < s.size() && !(s[i] == '(' && angle == 0)) {
                    if (s[i] == '<') ++angle;
                    if (s[i] == '>' && angle > 0) --angle;
                    ++i;
                }
                while (i > begin && s[i - 1] == ' ') --i;
            } else {
                while (i < s.size() && detail::IsOperatorSymbol(s[i])) ++i;
            }
            push(begin, i - begin);
            return i;
        }
        push(begin, i - begin);
        if (i < s.size() && s[i] == '<') i = detail::SkipBalanced(s, i);
        return i;
    };

    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '<') {  // a lambda outside any function ("<lambda()>")
            i = detail::SkipBalanced(s, i);
            continue;
        }
        count = 0;
        overflow = false;
        const std::size_t nameBegin = i;
        std::size_t at = readComponent(i);
        if (at == i) {
            ++i;
            continue;
        }
        for (;;) {
            if (s.substr(at).starts_with("::")) {
                const std::size_t next = readComponent(at + 2);
                if (next == at + 2) break;
                at = next;
                continue;
            }
            if (at < s.size() && s[at] == '(') {
                const std::string_view last =
                    count > 0 ? s.substr(parts[count - 1].begin, parts[count - 1].size) : "";
                if (count == 1 && detail::IsKeywordWithParentheses(last) &&
                    parts[0].begin == nameBegin) {
                    at = detail::SkipBalanced(s, at);
                    count = 0;
                    break;
                }
                // The parameter list. A local class goes on after the enclosing function's
                // parameters ("f()::Local::Run()"); a lambda ("f()::<lambda()>") does not.
                const std::size_t after = detail::SkipBalanced(s, at);
                if (s.substr(after).starts_with("::") && after + 2 < s.size() &&
                    (detail::IsIdentifierStart(s[after + 2]) || s[after + 2] == '~')) {
                    const std::size_t next = readComponent(after + 2);
                    if (next != after + 2) {
                        at = next;
                        continue;
                    }
                }
                finish();
                return result;
            }
            break;
        }
        if (count > 0 && at >= s.size() && nameBegin == 0) {
            // A bare qualified name with no parameter list ("Board::Rotate"), as some compilers
            // give it.
            finish();
            return result;
        }
        i = at > i ? at : i + 1;
    }
    return result;
}

}  // namespace Brenn::Commons
