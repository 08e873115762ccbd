#pragma once
// Host::Drawable: the base of the components that the draw pass draws into the world (tile
// layers, sprites, texts).
//
// Each frame, for each camera (Host/Graphics/Camera.h), the draw pass calls Draw of every active
// and enabled drawable in the order (sortingLayer, sortingOrder, creation), lowest first, so
// higher ones draw over lower ones. Both numbers are scene fields (RegisterDrawableFields).

#include <cstdint>

#include "Host/Graphics/Camera.h"
#include "Host/Graphics/Renderer.h"
#include "Host/Scene/Component.h"

namespace Host {

// Tells, draw after draw, whether a drawn size holds: a size that changed in the last draw too is
// on its way somewhere else (an animated scale, a zoom), so a drawer stretches its own picture
// meanwhile instead of making one at each passing size.
template <typename Size>
class SettledSize {
public:
    // Whether `size`, drawn now, is settled: unchanged, or changed after a draw that kept it.
    bool Settled(const Size& size) {
        const bool changed = !(size == last_);
        const bool settled = !(changed && changedLast_);
        changedLast_ = changed;
        last_ = size;
        return settled;
    }

private:
    Size last_{};
    bool changedLast_ = false;
};

// What a drawable draws with: the renderer of this frame and the camera it draws for.
struct DrawContext {
    Renderer& renderer;
    const CameraView& view;
};

class Drawable : public Component {
public:
    // Scene fields.
    int sortingLayer = 0;
    int sortingOrder = 0;

    ~Drawable() override;

    virtual void Draw(DrawContext& context) = 0;

    std::uint64_t CreationSequence() const noexcept { return sequence_; }

protected:
    Drawable();

private:
    std::uint64_t sequence_;
};

namespace detail {
// Every drawable that exists, in creation order.
const std::vector<Drawable*>& AllDrawables();
}  // namespace detail

// Adds the sorting fields to a drawable type's registration.
template <class Builder>
Builder& RegisterDrawableFields(Builder& builder) {
    return builder.Field("sortingLayer", &Drawable::sortingLayer)
        .Field("sortingOrder", &Drawable::sortingOrder);
}

}  // namespace Host
