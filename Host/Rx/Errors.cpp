/*
 * Keeps one handler for the whole process and passes each reported error to it, or to the host log
 * while that handler is empty.
 */
#include "Host/Rx/Errors.h"

#include <utility>

#include "Host/Log/HostLog.h"

namespace Host::Rx {
namespace {
ErrorHandler& Current() {
    static ErrorHandler handler;
    return handler;
}
}  // namespace

ErrorHandler SetUnhandledErrorHandler(ErrorHandler handler) {
    return std::exchange(Current(), std::move(handler));
}

void ReportUnhandledError(std::exception_ptr error) {
    if (auto& handler = Current()) {
        handler(error);
    } else {
        HostLog::Exception(error);
    }
}

}  // namespace Host::Rx
