#pragma once
// Host::Guides: the guide overlay's drawing (lines, wire boxes, circles) in world units.
//
// Guides are drawn with the main camera (Camera::Main) onto the frame, and only inside the guides
// step of the draw pass (DrawSystem::CurrentPass() == Pass::Guides), which runs only while the
// overlay is on (DrawSystem::SetGuidesVisible; off in the game). Outside that step, or without a
// main camera, a call draws nothing. Components draw theirs from OnDrawGuides; after those, the
// step draws the outline of every active 2D shape (Host/Physics2D/Collider2D.h) in
// kShapeGuideColor. Lines are one pixel wide. Main thread only.

#include <span>

#include "Host/Math/Math.h"

namespace Host::Guides {

// The outline colour of 2D shapes.
inline constexpr Color kShapeGuideColor{0.55f, 0.95f, 0.55f, 1};

// Whether a call draws now (the guides step with a main camera).
bool Drawing();

void Line(Vector3 from, Vector3 to, Color color);
// The open polyline through `points`; `closed` joins the last to the first.
void Polyline(std::span<const Vector2> points, bool closed, Color color);
// A wire box or cube centred at `center`, drawn as its x-y rectangle (z is ignored).
void WireCube(Vector3 center, Vector3 size, Color color);
// A circle of `radius` around `center` (in the x-y plane).
void WireCircle(Vector3 center, float radius, Color color);

// The guides step's last part: outlines of the active 2D shapes (the draw pass calls it).
void DrawShapeOutlines();

}  // namespace Host::Guides
