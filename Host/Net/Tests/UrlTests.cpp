// Web addresses: what counts as absolute, decoding, query values, and download file names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Host/Net/Url.h"

namespace {

TEST(UrlTest, AbsoluteAddressesAndTheirParts) {
    // This address takes every cut at once: the scheme is lowered, "#top" lands in no field, and
    // the host loses "user@" and ":8080" while the authority keeps both.
    const auto url = Host::ParseAbsoluteUrl("HTTP://user@example.com:8080/a/b.png?x=1&y=2#top");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme, "http");
    EXPECT_EQ(url->authority, "user@example.com:8080");
    EXPECT_EQ(url->host, "example.com");
    EXPECT_EQ(url->path, "/a/b.png");
    EXPECT_EQ(url->query, "x=1&y=2");

    // Colons inside the brackets belong to the host, so ":80" must not be looked for until after
    // the ']'.
    const auto ipv6 = Host::ParseAbsoluteUrl("http://[::1]:80/?filename=a");
    ASSERT_TRUE(ipv6);
    EXPECT_EQ(ipv6->host, "[::1]");
    EXPECT_EQ(ipv6->query, "filename=a");

    // The first four have no ':' at all. The others fail on an empty host, a missing "//", a
    // scheme starting with a digit, a port with a letter, a space, an unclosed bracket, an empty
    // scheme and a trailing newline.
    for (const char* notAbsolute :
         {"", "files/a.png?filename=a", "/a?filename=b", "?filename=a", "http://", "http:///a",
          "http:a/b", "1http://h/", "http://h:8x/", "http://h/a b", "http://[::1/", ":x",
          "http://h/\n"}) {
        EXPECT_FALSE(Host::ParseAbsoluteUrl(notAbsolute)) << notAbsolute;
    }
    EXPECT_TRUE(Host::ParseAbsoluteUrl("file:///tmp/a")) << "a scheme of its own may have no host";
    EXPECT_TRUE(Host::ParseAbsoluteUrl("mailto:a@b"));
}

TEST(UrlTest, DecodingAndQueryValues) {
    // "%zz" has no hexadecimal digits and "%4" ends too early, so both stay as text.
    EXPECT_EQ(Host::PercentDecode("a%20b%2Fc%zz%4"), "a b/c%zz%4");
    EXPECT_EQ(Host::PercentDecode("a+b"), "a+b");
    EXPECT_EQ(Host::PercentDecode("a+b", true), "a b");
    // The expected string is built by count, because a literal would end at its NUL.
    EXPECT_EQ(Host::PercentDecode("%00"), std::string(1, '\0'));
    // The bare "a" still counts as a parameter and adds the last, empty value.
    EXPECT_EQ(Host::QueryValues("a=1&b=2&a=3&a&file%6Eame=x", "a"),
              (std::vector<std::string>{"1", "3", ""}));
    EXPECT_EQ(Host::QueryValues("a=1&file%6Eame=x+y", "filename"),
              (std::vector<std::string>{"x y"}));
    EXPECT_TRUE(Host::QueryValues("", "a").empty());
}

TEST(UrlTest, DownloadFileNames) {
    struct Case {
        const char* url;
        std::string name;
    };
    // The rows cover names from the parameter, names from the last '/', and the fallback:
    // "files/get" mentions "filename=" but is not absolute, so it fails, while "myfilename" passes
    // the first text search and then matches no key.
    const Case cases[] = {
        {"http://h/get?filename=report.pdf", "report.pdf"},
        {"http://h/get?id=3&filename=r%C3%A9sum%C3%A9.txt", "résumé.txt"},
        {"http://h/dir/", ""},
        {"http://h/img/a.png?v=2", "a.png?v=2"},
        {"files/get?filename=report.pdf", "downloaded_file"},
        {"http://h/get?filename=../../etc/passwd", "passwd"},
        {"http://h/get?filename=a%2Fb%5Cc.txt", "c.txt"},
        {"http://h/get?filename=dir/", ""},
        {"http://h/get?filename=..", ""},
        {"http://h/get?filename=sub/.", ""},
        {"http://h/get?filename=a&filename=b", "a,b"},
        {"http://h/x.bin?filename=", "x.bin?filename="},
        {"http://h/x.bin?myfilename=y", "x.bin?myfilename=y"},
        {"http://h/get?FileName=y", "get?FileName=y"},
        {"http://h/..", ""},
        {"http://h/a/.", ""},
        {"..", ""},
        {"http://h/...", "..."},
        {"http://h/..?v=1", "..?v=1"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Host::DownloadFileName(c.url), c.name) << c.url;
    // The length 3 keeps the characters after the NUL in the expected value.
    EXPECT_EQ(Host::DownloadFileName("http://h/get?filename=a%00b"), std::string("a\0b", 3))
        << "a decoded NUL is kept for the writer to refuse";
}

}  // namespace
