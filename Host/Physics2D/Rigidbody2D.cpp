#include "Host/Physics2D/Rigidbody2D.h"

#include <algorithm>
#include <cassert>
#include <utility>
#include <vector>

#include "Host/Frame/Loop.h"
#include "Host/Scene/SceneObject.h"

namespace Host {

// The active bodies and the fixed-step handler that moves them. The handler is on the loop only
// while there is a body to step; every body leaves before its scene host, and so before the loop,
// goes away.
struct BodyWorld {
    static BodyWorld& Instance() {
        static BodyWorld world;
        return world;
    }

    void Add(Rigidbody2D& body) {
        if (bodies.empty()) {
            loop = Loop::Current();
            assert(loop && "A Rigidbody2D is stepped by the running Host::Loop: create one first");
            handler = loop->AddHandler(LoopPhase::FixedStep, [this] { StepAll(); });
        }
        bodies.push_back(&body);
    }

    void Remove(Rigidbody2D& body) {
        std::erase(bodies, &body);
        if (bodies.empty() && loop) {
            if (Loop::Current() == loop) loop->RemoveHandler(handler);
            loop = nullptr;
        }
    }

    void StepAll() {
        for (Rigidbody2D* body : bodies) body->Step();
    }

    std::vector<Rigidbody2D*> bodies;  // in the order they became active
    Loop* loop = nullptr;
    Loop::HandlerId handler = 0;
};

Rigidbody2D::~Rigidbody2D() {
    if (stepped_) BodyWorld::Instance().Remove(*this);
}

Vector2 Rigidbody2D::Position() const {
    const Vector3 position = Object().Position();
    return {position.x, position.y};
}

void Rigidbody2D::OnActivate() {
    if (stepped_) return;
    stepped_ = true;
    BodyWorld::Instance().Add(*this);
}

void Rigidbody2D::OnDeactivate() {
    if (!stepped_) return;
    stepped_ = false;
    BodyWorld::Instance().Remove(*this);
}

void Rigidbody2D::Step() {
    if (!pendingMove_) return;
    const Vector2 target = *std::exchange(pendingMove_, std::nullopt);
    Object().SetPosition({target.x, target.y, Object().Position().z});
}

}  // namespace Host
