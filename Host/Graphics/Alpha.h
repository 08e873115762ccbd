#pragma once
// Host::IHasAlpha: a component whose drawing has one opacity (a sprite's tint, a text's colour, an
// interface graphic). Animation clips and cross-fades that change "the object's alpha" set it on
// every component of the object that has one.

namespace Host {

class IHasAlpha {
public:
    virtual ~IHasAlpha() = default;
    // 0 (invisible) to 1 (opaque).
    virtual float Alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

}  // namespace Host
