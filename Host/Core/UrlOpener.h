#pragma once
// Host::UrlOpener: opening a web page in the device's browser, a service that backends install.
//
// OpenUrl accepts only absolute http and https addresses without spaces or control characters;
// anything else (file:, javascript:, a relative path, a bare word) is refused with an
// ArgumentError before any opener sees it, so outside text can never make the platform run a
// program or open a local file. The window backend installs an opener over SDL_OpenURL (no
// shell); the headless backend and tests install a RecordingUrlOpener. Main thread only.

#include <string>
#include <string_view>
#include <vector>

namespace Host {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Opens `url` (already checked); IOError when the platform refuses.
    virtual void Open(const std::string& url) = 0;
};

// True for an absolute http:// or https:// address with a host and no spaces or control
// characters.
bool IsOpenableUrl(std::string_view url);

// Opens `url` through the installed opener. ArgumentError for an address that IsOpenableUrl
// refuses; InvalidOperationError when no opener is installed; the opener's IOError when the
// platform refuses.
void OpenUrl(const std::string& url);

// Installs `opener` (not owned; it must outlive its installation; null: none) and returns the one
// it replaces.
UrlOpener* InstallUrlOpener(UrlOpener* opener);

// An opener that only records the addresses it is given, installed while it lives.
class RecordingUrlOpener final : public UrlOpener {
public:
    RecordingUrlOpener() : previous_(InstallUrlOpener(this)) {}
    ~RecordingUrlOpener() override { InstallUrlOpener(previous_); }
    RecordingUrlOpener(const RecordingUrlOpener&) = delete;
    RecordingUrlOpener& operator=(const RecordingUrlOpener&) = delete;

    void Open(const std::string& url) override { opened.push_back(url); }

    // Every address opened, in order.
    std::vector<std::string> opened;

private:
    UrlOpener* previous_;
};

}  // namespace Host
