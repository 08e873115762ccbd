#pragma once
// Tagged logging. Every line reads "[<Tag>.<Type>.<Method>] <message>", where Type is the dotted
// full name of the type whose method called N, W or E ("Entities.Blockfalls.Board") and Method
// that method's name. The caller is found from the call site's source location, so call sites
// write plain Log::N("...").

#include <exception>
#include <source_location>
#include <string>
#include <string_view>

namespace Brenn::Commons {

class Log {
public:
    // The first part of every prefix; "Brenn" at start-up.
    static const std::string& Tag();
    static void SetTag(std::string tag);

    // Information level.
    static void N(std::string_view message,
                  std::source_location caller = std::source_location::current());
    // Warning level.
    static void W(std::string_view message,
                  std::source_location caller = std::source_location::current());
    // Error level; with an exception, an exception entry follows the line.
    static void E(std::string_view message, const std::exception* exception = nullptr,
                  std::source_location caller = std::source_location::current());

    // The prefix for a caller, "[Brenn.Type.Method] ".
    static std::string Prefix(const std::source_location& caller);

    struct CallerName {
        std::string type;    // dotted full name, "Unknown" when it cannot be told
        std::string method;  // plain name, "Unknown" when it cannot be told
    };
    // Splits a compiler's function signature ("void A::B::C::Run(int) const") into the dotted
    // declaring type and the method name.
    static CallerName ParseFunctionName(std::string_view signature);
};

}  // namespace Brenn::Commons
