/*
 * Setting a size starts a recomputation that walks down the tree of anchors. Each anchor settles
 * its orientation first, then its final size, then its position, tells its listeners, and only
 * then has its children do the same from the values it has just stored. The walk follows child
 * lists that are built on activation, so an anchor that has not been activated passes nothing
 * down. Activation and deactivation refresh those lists but do not recompute sizes or positions.
 */
#include "Commons/Runtime/Anchors/FlexTransformLegacy.h"

#include <cmath>

#include "Host/Graphics/Guides.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/SceneObject.h"

namespace Brenn::Commons::Anchors {

void FlexTransformLegacy::SetSize(Host::Vector2 newSize) {
    size = newSize;
    SetDirty();
}

Host::Ref<FlexTransformLegacy> FlexTransformLegacy::ParentFlexTransform() {
    // A parent once found is kept while its reference tests true, so the search is not repeated; a
    // search that finds none runs again at the next call.
    if (_parentFlexTransform) return _parentFlexTransform;
    auto parent = Object().Parent();
    _parentFlexTransform = parent ? parent->GetComponent<FlexTransformLegacy>() : nullptr;
    return _parentFlexTransform;
}

Host::Vector2 FlexTransformLegacy::GetUnitVector() const {
    return _orientation == OrientationLandscape ? landscapeUnit : portraitUnit;
}

Host::Vector2 FlexTransformLegacy::MsToXySize(Host::Vector2 v) const {
    return _orientation == OrientationLandscape ? v : Host::Vector2{v.y, v.x};
}

Host::Vector3 FlexTransformLegacy::MsToXyPosition(Host::Vector3 v) const {
    const Host::Vector2 u = GetUnitVector();
    if (_orientation == OrientationLandscape) return {u.x * v.x, u.y * v.y, v.z};
    // In portrait the components swap before the unit is applied: with a unit of (1, -1), (2, 3,
    // 0) becomes (3, -2, 0).
    return {u.x * v.y, u.y * v.x, v.z};
}

void FlexTransformLegacy::SetOrientation() {
    auto parent = ParentFlexTransform();
    // Without a parent only size decides, because sizeMs can be turned into x and y only once the
    // orientation is known.
    if (!parent) {
        // A comparison with a value that is not a number is false: portrait.
        _orientation = size.x >= size.y ? OrientationLandscape : OrientationPortrait;
    } else if (inheritOrientation) {
        _orientation = parent->_orientation;
    } else {
        _orientation = parent->_sizeFinal.x >= parent->_sizeFinal.y ? OrientationLandscape
                                                                    : OrientationPortrait;
    }
}

void FlexTransformLegacy::SetDirty() {
    // A component that is negative or not a number becomes 0, and the clamped value replaces the
    // stored setting.
    size.x = size.x > 0 ? size.x : 0;
    size.y = size.y > 0 ? size.y : 0;
    // Must come before the MsToXy calls below, which read the orientation it sets.
    SetOrientation();
    const Host::Vector2 own = size + MsToXySize(sizeMs);
    float sx = own.x;
    float sy = own.y;
    if (auto parent = ParentFlexTransform()) {
        const float px = parent->_sizeFinal.x;
        const float py = parent->_sizeFinal.y;
        // Weights add shares of the parent's final size to the anchor's own. In portrait under a 4
        // x 8 parent, with zero sizes, weight (1, 1) and weightMs (0.125, 0), m is (0, 0.125), so
        // the result is 4 wide and 8 + 1 = 9 high.
        const Host::Vector2 m = MsToXySize(weightMs);
        sx += weight.x * px;
        sx += m.x * px;
        sy += weight.y * py;
        sy += m.y * py;
    }
    // The depth is the geometric mean of width and height: 4 x 9 gives 6.
    const float depth = std::sqrt(sx * sy);
    _sizeFinal = {sx, sy, depth};
    _positionFinal = position + MsToXyPosition(positionMs) +
                     Host::Vector3{anchor.x * sx, anchor.y * sy, anchor.z * depth};
    Object().SetLocalPosition(_positionFinal);
    // Runs after both results are stored, so handlers that query this anchor get the new values.
    onFlexTransformChanged.Invoke(_positionFinal, _sizeFinal);
    if (_childFlexTransforms) {
        // A copy: a child's handlers may change the list.
        const auto children = *_childFlexTransforms;
        for (const auto& child : children) {
            if (child) child->SetDirty();
        }
    }
}

void FlexTransformLegacy::UpdateChildFlexTransforms() {
    // From here on the list exists, even if empty. It is rebuilt from scratch, so repeated calls
    // add no duplicates, and children without this component are left out.
    if (!_childFlexTransforms) _childFlexTransforms.emplace();
    _childFlexTransforms->clear();
    for (const auto& child : Object().Children()) {
        if (auto anchor = child->GetComponent<FlexTransformLegacy>()) {
            _childFlexTransforms->push_back(anchor);
        }
    }
}

void FlexTransformLegacy::OnActivate() {
    UpdateChildFlexTransforms();
    if (auto parent = ParentFlexTransform()) parent->UpdateChildFlexTransforms();
}

void FlexTransformLegacy::OnDeactivate() {
    if (auto parent = ParentFlexTransform()) parent->UpdateChildFlexTransforms();
}

Host::Vector3 FlexTransformLegacy::GuideSize() const {
    const Host::Vector3 scale = Object().LossyScale();
    return {_sizeFinal.x * scale.x, _sizeFinal.y * scale.y, _sizeFinal.z * scale.z};
}

void FlexTransformLegacy::OnDrawGuides() {
    Host::Guides::WireCube(Object().Position(), GuideSize(), {1, 0, 1, 1});
}

void FlexTransformLegacy::OnDrawGuidesSelected() {
    Host::Guides::WireCube(Object().Position(), GuideSize(), {0, 1, 1, 1});
}

void FlexTransformLegacy::Register() {
    Host::ComponentRegistry::Instance()
        .Register<FlexTransformLegacy>("Brenn.Commons.Anchors.FlexTransformLegacy")
        .Field("position", &FlexTransformLegacy::position)
        .Field("positionMs", &FlexTransformLegacy::positionMs)
        .Field("anchor", &FlexTransformLegacy::anchor)
        .Field("anchorMs", &FlexTransformLegacy::anchorMs)
        .Field("size", &FlexTransformLegacy::size)
        .Field("sizeMs", &FlexTransformLegacy::sizeMs)
        .Field("weight", &FlexTransformLegacy::weight)
        .Field("weightMs", &FlexTransformLegacy::weightMs)
        .Field("landscapeUnit", &FlexTransformLegacy::landscapeUnit)
        .Field("portraitUnit", &FlexTransformLegacy::portraitUnit)
        .Field("inheritOrientation", &FlexTransformLegacy::inheritOrientation)
        .Field("onFlexTransformChanged", &FlexTransformLegacy::onFlexTransformChanged)
        .Method("SetSize", &FlexTransformLegacy::SetSize);
}

}  // namespace Brenn::Commons::Anchors
