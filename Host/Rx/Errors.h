#pragma once
// The handler of unhandled errors: where a failure thrown by a value handler goes. Delivery then
// goes on to the other subscribers. The default handler writes an exception entry to the host log.

#include <exception>
#include <functional>

namespace Host::Rx {

using ErrorHandler = std::function<void(std::exception_ptr)>;

// Replaces the handler; an empty function restores the default. Returns the previous handler.
ErrorHandler SetUnhandledErrorHandler(ErrorHandler handler);
void ReportUnhandledError(std::exception_ptr error);

}  // namespace Host::Rx
