/*
 * Resets process-wide state in three steps: queued log entries, process-local objects, then the
 * reactive error handler, where an empty one means the default.
 */
#include "Host/Testing/GlobalState.h"

#include "Host/Core/ProcessLocal.h"
#include "Host/Log/HostLog.h"
#include "Host/Rx/Errors.h"

namespace Host::Testing {

void GlobalState::StartOver() {
    HostLog::DeliverQueued();
    ProcessLocalBase::EndAll();
    Rx::SetUnhandledErrorHandler({});
}

}  // namespace Host::Testing
