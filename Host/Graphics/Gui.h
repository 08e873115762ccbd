#pragma once
// Host::Gui: the immediate-mode interface, drawn by components in OnDrawGui (Host/Graphics/
// DrawSystem.h, step 3 of a frame's drawing).
//
// Automatic layout: the labels of one frame stack from the top left of the screen, each below the
// one before, inside a margin of LabelMargin pixels; a label wraps to the screen's width less the
// margins and is cut at the screen's bottom (the lines below it are not even rasterised). A new
// frame (DrawSystem::FrameNumber) starts the layout again at the top.
//
// The host's defaults (nothing changes them): the default font (Host/Graphics/TextRasterizer.h),
// DefaultLabelPixelSize pixels, near-white text (kLabelColor) with a one-pixel dark ring, so that
// labels read on the black background and over the game's colours alike.
//
// Cost: each label is one slot of the layout (the first label of a frame is slot 0, the next
// slot 1, ...); a slot keeps its text's picture and texture, and a label whose text, place and
// size equal its slot's last ones draws that texture again without rasterising or allocating.
// Of each line's band of the picture only its inked part is drawn, all in one batched call. Slots
// a frame does not reach are released at the next frame. Main thread only.

#include <cstdint>
#include <string_view>

#include "Host/Math/Math.h"

namespace Host::Gui {

inline constexpr Color kLabelColor{0.94f, 0.94f, 0.94f, 1.0f};
inline constexpr Color kLabelRingColor{0.0f, 0.0f, 0.0f, 0.85f};
inline constexpr int kLabelRingPixels = 1;

// Em size of label text in pixels: a fortieth of the screen's shorter side, at least 12.
int DefaultLabelPixelSize(Vector2Int screen);
// Distance of the labels from the screen's edges, in pixels: half the label size.
int LabelMargin(Vector2Int screen);

// Draws `text` as the next label of this frame's layout. InvalidOperationError outside the
// interface step of a frame's drawing (that is, outside OnDrawGui).
void Label(std::string_view text);

// How many times labels were rasterised since the process started (tests and benchmarks watch
// the slot cache with it).
std::uint64_t LabelRenderCount();

}  // namespace Host::Gui
