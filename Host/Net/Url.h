#pragma once
// Web addresses: the parts of an absolute address, percent-decoding, query parameters, and the
// file name a download is saved under.
//
// Pure functions of their text, safe from any thread.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Host {

struct Url {
    std::string scheme;     // lower case, without the ':'
    std::string authority;  // between "//" and the path ("" when the address has none)
    std::string host;       // the authority without user information and port
    std::string path;       // up to '?' or '#', still percent-encoded
    std::string query;      // after '?' up to '#', without the '?', still percent-encoded
};

// The parts of `text` when it is an absolute address: a scheme (a letter, then letters, digits,
// '+', '-' or '.'), ':' and the rest; http and https addresses need "//" and a host. No space or
// control character anywhere. nullopt otherwise (a relative address, a bare name, "http://").
std::optional<Url> ParseAbsoluteUrl(std::string_view text);

// `text` with each "%XX" replaced by its byte; with `plusIsSpace`, '+' becomes ' ' (the form
// encoding of query parts). A '%' not followed by two hexadecimal digits stays as it is.
std::string PercentDecode(std::string_view text, bool plusIsSpace = false);

// The values of the parameter `key` in `query` (the part after '?'), in order, decoded as form
// data; keys are compared after decoding. A parameter without '=' has the value "".
std::vector<std::string> QueryValues(std::string_view query, std::string_view key);

// The file name that a download of `url` is saved under, as the file utilities define it:
// - when `url` contains "filename=", the values of its query parameter "filename" joined by ','
//   (an address that is not absolute counts as a failure), reduced to the part after its last
//   '/' or '\\'; "." and ".." count as empty; an empty value falls through to the next rule;
// - otherwise everything after the last '/' of `url` (a query part included), as it is;
// - "downloaded_file" on a failure.
// By either rule, a name that is "." or ".." (the current or the parent folder) counts as empty.
// The result may be empty (an address ending in '/', "." or ".."), which the download saves as
// "downloaded_file" inside its folder; it is not checked to be a plain file name otherwise: other
// names from the second rule ("a\\b") are refused where the file is written.
std::string DownloadFileName(std::string_view url);

}  // namespace Host
