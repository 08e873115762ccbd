#pragma once
// A new, empty folder of its own for one test or benchmark, removed with everything in it when
// the TempFolder goes.

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "Host/Files/Folders.h"

namespace Host::Testing {

class TempFolder {
public:
    // Creates <system temporary folder>/<prefix>-XXXXXX, unique on this machine.
    explicit TempFolder(const std::string& prefix = "blockfall-test")
        : path_(CreateUniqueFolder(std::filesystem::temp_directory_path().string(), prefix)) {}
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const noexcept { return path_; }
    // The path of `name` inside the folder.
    std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

private:
    std::string path_;
};

}  // namespace Host::Testing
