#pragma once
// Host::SharedLibrary: a shared library opened while the game runs (dlopen), for a service that
// is needed later or not at all, so that a start without it neither maps nor relocates the
// library and all it depends on.
//
// A library once opened stays for the rest of the process: the ones loaded this way keep global
// state (an initialisation done once, their own threads), and unloading them buys nothing. The
// symbols are bound when the library opens (RTLD_NOW), so a library that lacks one of its own
// dependencies fails here and not at a later call.

#include <string>

#include "Host/Core/Errors.h"

namespace Host {

class SharedLibrary {
public:
    // Opens `file`: a bare name that the dynamic linker looks up (as "libcurl.so.4") or a path.
    // IOError "The library 'FILE' could not be loaded: CAUSE" when it cannot.
    static SharedLibrary Open(const std::string& file);

    const std::string& File() const noexcept { return file_; }

    // The address of the function or object `name`; IOError "The library 'FILE' has no 'NAME'."
    // when it has none.
    void* Symbol(const char* name) const;

    // Symbol(name) as a pointer to a function of type F.
    template <class F>
    F* Function(const char* name) const {
        return reinterpret_cast<F*>(Symbol(name));
    }

    // Fills `pointer` with the function `name` (its type taken from the pointer).
    template <class F>
    void Bind(F*& pointer, const char* name) const {
        pointer = Function<F>(name);
    }

private:
    SharedLibrary(std::string file, void* handle) : file_(std::move(file)), handle_(handle) {}
    std::string file_;
    void* handle_;
};

}  // namespace Host
