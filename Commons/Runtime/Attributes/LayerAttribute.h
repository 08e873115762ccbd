#pragma once
// Marks a component field as a layer choice for a scene editor. It takes no arguments and has no
// behaviour at run time.

namespace Brenn::Commons::Attributes {

struct LayerAttribute {};

}  // namespace Brenn::Commons::Attributes
