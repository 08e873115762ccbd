// Opening web pages: only http and https addresses reach the opener.

#include <gtest/gtest.h>

#include <string>

#include "Host/Core/Errors.h"
#include "Host/Core/UrlOpener.h"

namespace {

TEST(UrlOpenerTest, OnlyAbsoluteWebAddressesAreOpenable) {
    struct Case {
        const char* url;
        bool openable;
    };
    const Case cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/a?b=c#d", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"example.com", false},
        {"", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n", false},
        {" https://example.com", false},
    };
    // Streaming the address makes a failing row name itself.
    for (const auto& c : cases) EXPECT_EQ(Host::IsOpenableUrl(c.url), c.openable) << c.url;
}

TEST(UrlOpenerTest, TheInstalledOpenerGetsCheckedAddressesAndIsPutBackAfter) {
    EXPECT_THROW(Host::OpenUrl("https://example.com"), Host::InvalidOperationError)
        << "nothing installed outside a backend";
    {
        Host::RecordingUrlOpener outer;
        {
            // Installing inner displaces outer, and inner's destructor reinstalls outer, so the
            // second address lands in outer.
            Host::RecordingUrlOpener inner;
            Host::OpenUrl("https://example.com/one");
            // The refusal comes before the recorder is called, so the list checked next still
            // holds one address.
            EXPECT_THROW(Host::OpenUrl("file:///tmp/x"), Host::ArgumentError);
            EXPECT_EQ(inner.opened, std::vector<std::string>{"https://example.com/one"});
        }
        Host::OpenUrl("http://example.com/two");
        EXPECT_EQ(outer.opened, std::vector<std::string>{"http://example.com/two"});
    }
    // Outer had replaced null, so its destructor puts null back.
    EXPECT_THROW(Host::OpenUrl("https://example.com"), Host::InvalidOperationError);
}

}  // namespace
