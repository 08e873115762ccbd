// The SDK stand-in's files on arbitrary bytes, through the real files of a scratch folder. An
// input is the settings file (taptap-sdk.json); a line "#account" after it starts the account
// file (taptap-account.json), which is absent without one.
//
// Whatever the bytes, every request answers on a later frame, and
//   - the current account is read, or a damaged account file is set aside (its bytes unchanged,
//     under a name of its own) and nobody is logged in;
//   - a compliance check answers or fails with InvalidDataError naming the settings file;
//   - a login succeeds, is cancelled or refused as the settings say, or fails with
//     InvalidDataError naming the settings file; after a success the account reads back as the
//     login gave it, after anything else the account file is as it was (or set aside);
//   - nothing but the two files and a set-aside account file is left in the folder.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "Host/Core/Errors.h"
#include "Host/Testing/VirtualLoop.h"
#include "TapTapSdk/Local/LocalTapTap.h"
#include "fuzz/Support/FuzzSupport.h"

namespace {

using TapTapSdk::LocalTapTap;

constexpr std::string_view kAccountMark = "\n#account\n";

Fuzz::ScratchFolder& Folder() {
    static Fuzz::ScratchFolder folder("blockfall-fuzz-taptap");
    return folder;
}

// Runs frames until `task` ends; it must not have ended in the frame that started it.
template <class T>
void Finish(Host::Testing::VirtualLoop& loop, const Host::Task<T>& task) {
    Fuzz::Require(!task.IsCompleted(), "a request answers on a later frame");
    Fuzz::Require(loop.StepUntil([&] { return task.IsCompleted(); }, 3),
                  "a request answers within a few frames");
}

// The failure of `task` if it failed with an InvalidDataError naming `file`; any other failure
// breaks the property.
template <class T>
bool FailedOnFile(const Host::Task<T>& task, const char* file) {
    if (task.IsCompletedSuccessfully()) return false;
    try {
        std::rethrow_exception(task.Exception());
    } catch (const Host::InvalidDataError& e) {
        Fuzz::Note(e.what());
        Fuzz::Require(std::string(e.what()).find(file) != std::string::npos,
                      std::string("a bad file's error names it: ") + e.what());
    } catch (const std::exception& e) {
        Fuzz::Violated(std::string("a request failed with another error: ") + e.what());
    }
    return true;
}

void Run(const std::string& input) {
    const auto& folder = Folder();
    folder.Empty();
    const auto mark = input.find(kAccountMark);
    folder.Write(LocalTapTap::kSettingsFile, input.substr(0, mark));
    if (mark != std::string::npos)
        folder.Write(LocalTapTap::kAccountFile, input.substr(mark + kAccountMark.size()));
    const auto accountBefore = folder.Read(LocalTapTap::kAccountFile);

    Fuzz::QuietLog log;
    Host::Testing::VirtualLoop loop;
    LocalTapTap backend(folder.Path());

    auto current = backend.CurrentAccount();
    Finish(loop, current);
    if (!FailedOnFile(current, LocalTapTap::kAccountFile))
        Fuzz::Require(accountBefore || current.Result() == nullptr,
                      "without an account file nobody is logged in");

    auto compliance = backend.CheckCompliance("local-player");
    Finish(loop, compliance);
    FailedOnFile(compliance, LocalTapTap::kSettingsFile);

    auto login = backend.Login({"public_profile"});
    Finish(loop, login);
    bool loggedIn = false;
    if (login.IsCompletedSuccessfully()) {
        loggedIn = true;
        Fuzz::Note("logged in as " + login.Result()->unionId);
        Fuzz::Require(login.Result() != nullptr, "a login yields an account");
        auto after = backend.CurrentAccount();
        Finish(loop, after);
        Fuzz::Require(
            after.IsCompletedSuccessfully() && after.Result() && *after.Result() == *login.Result(),
            "the account of a login reads back as it was given");
    } else {
        try {
            std::rethrow_exception(login.Exception());
        } catch (const Host::OperationCanceledError& e) {
            Fuzz::Require(std::string(e.what()) == "The user canceled the login.",
                          std::string("a cancelled login says so: ") + e.what());
        } catch (const Host::InvalidDataError& e) {
            Fuzz::Require(
                std::string(e.what()).find(LocalTapTap::kSettingsFile) != std::string::npos,
                std::string("a bad settings file's error names it: ") + e.what());
        } catch (const Host::InvalidOperationError&) {
            // The settings refuse the login.
        } catch (const std::exception& e) {
            Fuzz::Violated(std::string("a login failed with another error: ") + e.what());
        }
    }

    // A damaged account file is set aside under a name of its own, its bytes unchanged, and
    // nobody is logged in from it.
    const std::string asidePrefix = std::string(LocalTapTap::kAccountFile) + ".corrupt-";
    std::optional<std::string> setAside;
    for (const auto& name : folder.Names()) {
        if (name.rfind(asidePrefix, 0) != 0) continue;
        Fuzz::Require(!setAside, "a damaged account file is set aside once");
        setAside = name;
        Fuzz::Require(folder.Read(name) == accountBefore,
                      "a damaged account file is set aside with its bytes unchanged");
    }
    if (!loggedIn) {
        Fuzz::Require(setAside ? !folder.Read(LocalTapTap::kAccountFile)
                               : folder.Read(LocalTapTap::kAccountFile) == accountBefore,
                      "a login that did not succeed leaves the account file as it was, or set "
                      "aside when it was damaged");
    }

    for (const auto& name : folder.Names()) {
        Fuzz::Require(name == LocalTapTap::kSettingsFile || name == setAside ||
                          (name == LocalTapTap::kAccountFile && (loggedIn || accountBefore)),
                      "nothing but the stand-in's files is left in its folder: " + name);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Run(Fuzz::Text(data, size));
    Fuzz::StartOver();
    return 0;
}
