/*
 * Wraps dlopen and dlsym, turning a null result into an IOError.
 */
#include "Host/Core/SharedLibrary.h"

#include <dlfcn.h>

namespace Host {
namespace {

// Reading dlerror also clears it, so call this once per failure.
std::string LastError() {
    const char* error = dlerror();
    return error && *error ? error : "unknown failure";
}

}  // namespace

SharedLibrary SharedLibrary::Open(const std::string& file) {
    // Drops any message left by an earlier call, so LastError reports this one.
    dlerror();
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw IOError("The library '" + file + "' could not be loaded: " + LastError());
    return SharedLibrary(file, handle);
}

void* SharedLibrary::Symbol(const char* name) const {
    dlerror();
    void* address = dlsym(handle_, name);
    if (!address) throw IOError("The library '" + file_ + "' has no '" + name + "'.");
    return address;
}

}  // namespace Host
