#pragma once
// Tagged logging. Every line reads "[<Tag>.<Type>.<Method>] <message>", where Type is the dotted
// full name of the type whose method called N, W or E ("Entities.Blockfalls.Board") and Method
// that method's name; either is "Unknown" when it cannot be told. Call sites write plain
// Log::N("...").
//
// The caller is found when the call is compiled: the default argument of N, W and E is the call
// site's source location, and Log::Caller reads the declaring type and the method out of the
// compiler's name of the calling function in a constant evaluation. At run time a call only joins
// the tag, the names and the message into one line and hands it to the host log. A lambda logs
// under the function it is written in.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <source_location>
#include <string>
#include <string_view>

namespace Brenn::Commons {

class Log {
public:
    // The calling function's declaring type and method, as positions in the compiler's name of
    // that function ("void Entities::Blockfalls::Board::ClearFilledLines()").
    class Caller {
    public:
        // Scopes of the declaring type that are kept; a type nested deeper reads "Unknown".
        static constexpr int kMaxScopes = 10;

        // The function that holds `where`, read at compile time.
        consteval Caller(std::source_location where)  // NOLINT(google-explicit-constructor)
            : Caller(Parse(where.function_name())) {}

        // Reads the declaring type and the method out of a compiler's function name. Template
        // arguments, anonymous namespaces, return types and parameters are left out; an
        // operator keeps its symbol ("operator<", "operator()", "operator bool"); a lambda or a
        // local class counts as part of the function that encloses it.
        static constexpr Caller Parse(std::string_view signature);

        // "Entities.Blockfalls.Board", or "Unknown".
        std::string TypeName() const;
        // "ClearFilledLines", or "Unknown".
        std::string MethodName() const;

        // Appends "Type.Method" to `out`.
        void AppendTo(std::string& out) const;
        // Characters that AppendTo adds.
        std::size_t Size() const;

    private:
        struct Span {
            std::uint16_t begin = 0;
            std::uint16_t size = 0;
        };

        constexpr Caller() = default;
        void AppendType(std::string& out) const;

        const char* text_ = "";
        Span scopes_[kMaxScopes]{};
        Span method_{};
        std::uint8_t scopeCount_ = 0;
        bool typeKnown_ = false;
        bool methodKnown_ = false;
    };

    // The first part of every prefix; "Brenn" at start-up.
    static const std::string& Tag();
    static void SetTag(std::string tag);

    // Information level.
    static void N(std::string_view message, Caller caller = std::source_location::current());
    // Warning level.
    static void W(std::string_view message, Caller caller = std::source_location::current());
    // Error level; with an exception, an exception entry follows the line.
    static void E(std::string_view message, const std::exception* exception = nullptr,
                  Caller caller = std::source_location::current());

    // The prefix for a caller, "[Brenn.Type.Method] ".
    static std::string Prefix(const Caller& caller);

private:
    static std::string Line(const Caller& caller, std::string_view message);
};

// ---- reading a compiler's function name ----

namespace detail {

constexpr bool IsIdentifierStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
constexpr bool IsIdentifierChar(char c) { return IsIdentifierStart(c) || (c >= '0' && c <= '9'); }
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
        if (open == '<' && c == '(') ++parens;
        else if (open == '<' && c == ')') --parens;
        else if (parens > 0) continue;
        else if (c == open) ++depth;
        else if (c == close && --depth == 0) return i + 1;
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

constexpr Log::Caller Log::Caller::Parse(std::string_view s) {
    Caller result;
    result.text_ = s.data() ? s.data() : "";
    if (s.size() > 0xFFFF) return result;
    constexpr std::string_view kAnonymous = "{anonymous}";
    constexpr std::string_view kAnonymousNamespace = "(anonymous namespace)";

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
    auto finish = [&](bool withMethod) {
        if (count == 0) return;
        if (withMethod) {
            result.method_ = Span{static_cast<std::uint16_t>(parts[count - 1].begin),
                                  static_cast<std::uint16_t>(parts[count - 1].size)};
            result.methodKnown_ = true;
            --count;
        }
        result.typeKnown_ = count > 0 && !overflow;
        if (!result.typeKnown_) return;
        result.scopeCount_ = static_cast<std::uint8_t>(count);
        for (std::size_t k = 0; k < count; ++k) {
            result.scopes_[k] = Span{static_cast<std::uint16_t>(parts[k].begin),
                                     static_cast<std::uint16_t>(parts[k].size)};
        }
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
                finish(true);
                return result;
            }
            break;
        }
        if (count > 0 && at >= s.size() && nameBegin == 0) {
            // A bare qualified name with no parameter list ("Board::Rotate"), as some compilers
            // give it.
            finish(true);
            return result;
        }
        i = at > i ? at : i + 1;
    }
    return result;
}

}  // namespace Brenn::Commons
