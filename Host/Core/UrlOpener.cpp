/*
 * Judges a web address by its text alone and hands an accepted one to the installed opener, which
 * is held in one plain pointer. Nothing is parsed beyond the scheme, the character after it and a
 * scan for blanks and control bytes.
 */
#include "Host/Core/UrlOpener.h"

#include "Host/Core/Errors.h"

namespace Host {

namespace {

UrlOpener* gOpener = nullptr;

// Only `text` is folded to lower case, so `prefix` must already be lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool IsOpenableUrl(std::string_view url) {
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    // A host must follow the scheme.
    if (rest == url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#')
        return false;
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, so UTF-8 text is accepted; the unsigned cast keeps them from
        // comparing as negative.
        if (byte <= 0x20 || byte == 0x7f) return false;
    }
    return true;
}

void OpenUrl(const std::string& url) {
    // Checked first, so a refused address is an ArgumentError even when no opener is installed.
    if (!IsOpenableUrl(url))
        throw ArgumentError("Only http and https addresses are opened, not \"" + url + "\".");
    if (!gOpener)
        throw InvalidOperationError(
            "No URL opener is installed: web pages are opened through a backend.");
    gOpener->Open(url);
}

UrlOpener* InstallUrlOpener(UrlOpener* opener) {
    UrlOpener* previous = gOpener;
    gOpener = opener;
    return previous;
}

}  // namespace Host
