#pragma once
// Text helpers: integer parsing with a fallback, joining characters or texts with a separator,
// and dropping empty texts. A text that may be none is a std::optional<std::string_view>
// (std::nullopt is none); texts are UTF-8.

#include <concepts>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>

namespace Brenn::Commons::StringEx {

// The value of `str` when it is a decimal int as the standard integer parse accepts it: blanks
// (space, tab, line feed, vertical tab, form feed, carriage return) before and after, an optional
// '+' or '-', one or more digits '0' to '9', a value within the 32-bit range. Empty otherwise,
// also for none and the empty text.
std::optional<int> TryIntOrNull(std::optional<std::string_view> str);

// The parsed value under the same rule as TryIntOrNull, else `defaultValue`.
int TryInt(std::optional<std::string_view> str, int defaultValue = 0);

// None when `str` is none or empty, else a copy of `str`.
std::optional<std::string> TakeIfNotEmpty(std::optional<std::string_view> str);

namespace detail {

template <class E>
concept TextElement = std::convertible_to<const E&, std::string_view> || requires(const E& e) {
    { e.has_value() } -> std::same_as<bool>;
    { *e } -> std::convertible_to<std::string_view>;
};

// Appends one element; a null pointer or an empty optional counts as empty text.
template <TextElement E>
void AppendText(std::string& out, const E& element) {
    if constexpr (std::is_pointer_v<E>) {
        if (element != nullptr) out.append(element);
    } else if constexpr (std::convertible_to<const E&, std::string_view>) {
        out.append(std::string_view(element));
    } else {
        if (element.has_value()) out.append(std::string_view(*element));
    }
}

// A sequence of characters. A character array (a literal) goes to the string_view overload
// instead, so that its closing zero is not taken for a character.
// clang-format off
template <class R>
concept CharSequence = std::ranges::input_range<R> &&
                       std::same_as<std::ranges::range_value_t<R>, char> &&
                       !std::is_array_v<std::remove_cvref_t<R>>;
// clang-format on

template <class R>
concept TextSequence = std::ranges::input_range<R> && TextElement<std::ranges::range_value_t<R>>;

}  // namespace detail

// The characters of `enumerable`, each as a text of its own, joined with `separator` between
// neighbours ("abc" with "-" gives "a-b-c"). A UTF-8 sequence counts as one character: the
// separator never lands inside a code point.
template <detail::CharSequence R>
std::string JoinBy(const R& enumerable, std::string_view separator = {}) {
    std::string out;
    bool first = true;
    for (const char c : enumerable) {
        const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
        if (!first && !continuation) out.append(separator);
        out.push_back(c);
        first = false;
    }
    return out;
}

// The same for the characters of a text given as a literal or view.
inline std::string JoinBy(std::string_view enumerable, std::string_view separator = {}) {
    return JoinBy<std::string_view>(enumerable, separator);
}

// The texts of `enumerable` joined with `separator` between neighbours; a none element (null
// pointer, empty optional) counts as empty text.
template <detail::TextSequence R>
std::string JoinBy(const R& enumerable, std::string_view separator = {}) {
    std::string out;
    bool first = true;
    for (const auto& element : enumerable) {
        if (!first) out.append(separator);
        detail::AppendText(out, element);
        first = false;
    }
    return out;
}

}  // namespace Brenn::Commons::StringEx
