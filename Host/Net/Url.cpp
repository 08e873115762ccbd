/*
 * Splits absolute addresses into parts and derives a download's file name from them. The parser
 * cuts the text from left to right (scheme, fragment, authority, path, query) and leaves the
 * percent-encoding in place, so that an encoded '&' or '=' cannot be taken for a separator. The
 * query reader splits first and decodes each piece afterwards. The file name function joins these
 * steps, and turns to the raw text of the address when the query gives no name.
 */
#include "Host/Net/Url.h"

#include <algorithm>

namespace Host {
namespace {

bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
// The value 0 to 15 of a hexadecimal digit of either case, or -1, which callers must test before
// they combine digits.
int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr std::string_view kDefaultName = "downloaded_file";
constexpr std::string_view kNameKey = "filename";

}  // namespace

std::optional<Url> ParseAbsoluteUrl(std::string_view text) {
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
    // be refused as a control character.
    if (std::any_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; }))
        return std::nullopt;
    const std::size_t colon = text.find(':');
    // The tests on the colon come first, so text[0] is not read from an empty text.
    if (colon == 0 || colon == std::string_view::npos || !IsAlpha(text[0])) return std::nullopt;
    Url url;
    for (char c : text.substr(0, colon)) {
        if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
        url.scheme += Lower(c);
    }
    std::string_view rest = text.substr(colon + 1);
    // The fragment goes before anything else is cut, so a '/' or '?' inside it cannot end the
    // authority or start a query.
    if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos)
        rest = rest.substr(0, hash);
    const bool web = url.scheme == "http" || url.scheme == "https";
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t end = rest.find_first_of("/?");
        url.authority = std::string(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
        // A view into url.authority, which must stay unchanged until the host is copied below.
        std::string_view host = url.authority;
        if (const std::size_t at = host.rfind('@'); at != std::string_view::npos)
            host.remove_prefix(at + 1);
        if (host.starts_with('[')) {
            const std::size_t close = host.find(']');
            if (close == std::string_view::npos) return std::nullopt;
            host = host.substr(0, close + 1);
        } else if (const std::size_t port = host.find(':'); port != std::string_view::npos) {
            const std::string_view digits = host.substr(port + 1);
            if (!std::all_of(digits.begin(), digits.end(), IsDigit)) return std::nullopt;
            host = host.substr(0, port);
        }
        if (host.empty() && web) return std::nullopt;
        url.host = std::string(host);
    } else if (web) {
        return std::nullopt;
    }
    const std::size_t question = rest.find('?');
    url.path = std::string(rest.substr(0, question));
    if (question != std::string_view::npos) url.query = std::string(rest.substr(question + 1));
    return url;
}

std::string PercentDecode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Both digits must lie inside the text before they are read.
        if (c == '%' && i + 2 < text.size()) {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                // "%2F" gives 2 * 16 + 15 = 47, which is '/'. The result is not scanned again, so
                // "%2541" becomes "%41" and not "A".
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += plusIsSpace && c == '+' ? ' ' : c;
    }
    return out;
}

std::vector<std::string> QueryValues(std::string_view query, std::string_view key) {
    std::vector<std::string> values;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        // Without a further '&' the rest becomes empty, which ends the loop.
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        const std::size_t equals = pair.find('=');
        // Without '=' the whole piece is the key, because substr takes npos as "to the end".
        if (PercentDecode(pair.substr(0, equals), true) != key) continue;
        values.push_back(equals == std::string_view::npos
                             ? std::string()
                             : PercentDecode(pair.substr(equals + 1), true));
    }
    return values;
}

std::string DownloadFileName(std::string_view url) {
    // A cheap search of the raw text picks the rule; only when it hits can a failed parse lead to
    // the default name.
    if (url.find("filename=") != std::string_view::npos) {
        const auto parsed = ParseAbsoluteUrl(url);
        if (!parsed) return std::string(kDefaultName);
        const auto values = QueryValues(parsed->query, kNameKey);
        std::string joined;
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i > 0) joined += ',';
            joined += values[i];
        }
        if (!joined.empty()) {
            // The values are already decoded here, so an encoded separator cuts too:
            // "a%2Fb%5Cc.txt" becomes "a/b\c.txt" and then "c.txt".
            const std::size_t separator = joined.find_last_of("/\\");
            std::string name =
                separator == std::string::npos ? joined : joined.substr(separator + 1);
            // The empty name is returned as it is; "filename=.." does not go on to the last-slash
            // rule.
            if (name == "." || name == "..") name.clear();
            return name;
        }
    }
    const std::size_t slash = url.rfind('/');
    std::string name(slash == std::string_view::npos ? url : url.substr(slash + 1));
    if (name == "." || name == "..") name.clear();
    return name;
}

}  // namespace Host
