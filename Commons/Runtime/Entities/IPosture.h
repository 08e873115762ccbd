#pragma once
// A posture: one asynchronous step of a presentation (an animation, a move of a view) that
// completes later.

#include "Host/Frame/Task.h"

namespace Brenn::Commons::Entities {

class IPosture {
public:
    virtual ~IPosture() = default;
    virtual Host::Task<> Execute() = 0;
};

class Posture : public IPosture {
public:
    Host::Task<> Execute() override = 0;

protected:
    Posture() = default;
};

}  // namespace Brenn::Commons::Entities
