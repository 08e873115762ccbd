#include "Host/Core/Errors.h"

#include <cstdlib>

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define BLOCKFALL_HAS_BACKTRACE 1
#endif

namespace Host {

Exception::Exception(const std::string& message) : std::runtime_error(message) {
#ifdef BLOCKFALL_HAS_BACKTRACE
    frameCount_ = backtrace(frames_.data(), kMaxFrames);
#endif
}

std::string Exception::StackTrace() const {
    std::string trace;
#ifdef BLOCKFALL_HAS_BACKTRACE
    // Frame 0 is this constructor; start at the code that made the exception.
    char** symbols = backtrace_symbols(frames_.data(), frameCount_);
    if (!symbols) return trace;
    for (int i = 1; i < frameCount_; ++i) {
        trace += symbols[i];
        trace += '\n';
    }
    std::free(symbols);
#endif
    return trace;
}

}  // namespace Host
