#pragma once
// Text files as the game reads them: UTF-8 unless a byte-order mark names another Unicode
// encoding. Pure functions, safe from any thread.

#include <string>
#include <string_view>

namespace Host {

// True when `bytes` are well-formed UTF-8 (no overlong forms, no surrogates, nothing past
// U+10FFFF).
bool IsUtf8(std::string_view bytes);

// The text of a file's `bytes` as UTF-8: a UTF-8, UTF-16 (LE or BE) or UTF-32 (LE or BE)
// byte-order mark selects that encoding and is dropped; without one the bytes are UTF-8. A
// malformed sequence becomes U+FFFD, as does a final unit cut short.
std::string DecodeText(std::string_view bytes);

}  // namespace Host
