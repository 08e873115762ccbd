#pragma once
// FlexTransformLegacy: an anchor that computes its size and local position from settings relative
// to its orientation, its parent anchor's size and weights, and passes each change down to the
// anchors of its direct children (parents before children).
//
// Fields whose names end in Ms are orientation-relative: their first component lies along x in
// landscape and along y in portrait. The orientation is the parent anchor's (inheritOrientation),
// or follows the parent's final size, or, without a parent anchor, its own size. It recomputes
// only when SetSize is called on it or on an ancestor anchor.

#include <optional>
#include <vector>

#include "Commons/Runtime/Directions.h"
#include "Host/Math/Math.h"
#include "Host/Scene/Component.h"
#include "Host/Scene/EventList.h"
#include "Host/Scene/Ref.h"

namespace Brenn::Commons::Anchors {

class FlexTransformLegacy : public Host::Component {
public:
    static constexpr int OrientationLandscape = 0;
    static constexpr int OrientationPortrait = 1;

    Host::Vector3 position{0, 0, 0};
    Host::Vector3 positionMs{0, 0, 0};
    Host::Vector3 anchor{0, 0, 0};
    Host::Vector3 anchorMs{0, 0, 0};
    Host::Vector2 size{0, 0};
    Host::Vector2 sizeMs{0, 0};
    Host::Vector2 weight{1, 1};
    Host::Vector2 weightMs{0, 0};
    Host::Vector2 landscapeUnit{1, 1};
    // The grid direction down-right.
    Host::Vector2 portraitUnit{static_cast<float>(Directions::dr.x),
                               static_cast<float>(Directions::dr.y)};
    bool inheritOrientation = true;
    Host::EventList<Host::Vector3, Host::Vector3> onFlexTransformChanged;

    // Stores `newSize` and recomputes this anchor and the ones below it.
    void SetSize(Host::Vector2 newSize);

    Host::Vector3 PositionFinal() const noexcept { return _positionFinal; }
    Host::Vector3 SizeFinal() const noexcept { return _sizeFinal; }
    int Orientation() const noexcept { return _orientation; }
    // The anchor on the parent object, found on first use (none without one).
    Host::Ref<FlexTransformLegacy> ParentFlexTransform();

    void OnActivate() override;
    void OnDeactivate() override;
    void OnDrawGuides() override;
    void OnDrawGuidesSelected() override;

    static void Register();

private:
    void SetDirty();
    void SetOrientation();
    void UpdateChildFlexTransforms();
    Host::Vector2 GetUnitVector() const;
    Host::Vector2 MsToXySize(Host::Vector2 v) const;
    Host::Vector3 MsToXyPosition(Host::Vector3 v) const;
    // The final size times the world scale, per axis.
    Host::Vector3 GuideSize() const;

    Host::Vector3 _positionFinal{0, 0, 0};
    Host::Vector3 _sizeFinal{0, 0, 0};
    Host::Ref<FlexTransformLegacy> _parentFlexTransform;
    std::optional<std::vector<Host::Ref<FlexTransformLegacy>>> _childFlexTransforms;
    int _orientation = OrientationLandscape;
};

}  // namespace Brenn::Commons::Anchors
