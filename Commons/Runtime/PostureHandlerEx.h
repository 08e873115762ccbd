#pragma once
// Feeds asynchronous functions to a queue handler of postures.

#include <functional>
#include <memory>

#include "Commons/Runtime/Entities/IPosture.h"
#include "Commons/Runtime/QueueHandler.h"

namespace Brenn::Commons::PostureHandlerEx {

// A posture around an asynchronous function: Execute calls the function and awaits its task.
class ActionPosture : public Entities::Posture {
public:
    explicit ActionPosture(std::function<Host::Task<>()> block) : _block(std::move(block)) {
        if (!_block) throw Host::ArgumentNullError("block");
    }
    Host::Task<> Execute() override { co_await _block(); }

private:
    std::function<Host::Task<>()> _block;
};

// Wraps `block` in a posture and hands it to `postureHandler`; returns when Handle returns.
inline void Handle(QueueHandler<std::shared_ptr<Entities::IPosture>>& postureHandler,
                   std::function<Host::Task<>()> block) {
    postureHandler.Handle(std::make_shared<ActionPosture>(std::move(block)));
}

}  // namespace Brenn::Commons::PostureHandlerEx
