/*
 * Looks up the canvas scaler at scene start and, on each layout resize, compares the screen's
 * aspect with the reference resolution's to choose which side the scaler matches.
 */
#include "Commons/Runtime/Components/SizePerfectCanvas.h"

#include "Host/Core/Errors.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/SceneHost.h"

namespace Brenn::Commons::Components {

void SizePerfectCanvas::OnSceneStart() {
    _canvasScaler = GetComponent<Host::Ui::CanvasScaler>();
}

void SizePerfectCanvas::OnLayoutResized() {
    // Repeats the lookup so that a resize arriving before OnSceneStart still finds the scaler.
    if (!_canvasScaler) _canvasScaler = GetComponent<Host::Ui::CanvasScaler>();
    if (!_canvasScaler) {
        throw Host::NullReferenceError("SizePerfectCanvas has no canvas scaler on its object.");
    }
    const Host::Vector2 reference = _canvasScaler->ReferenceResolution();
    const Host::Vector2Int screen = Object().Host().ScreenSize();
    const auto w = static_cast<float>(screen.x);
    const auto h = static_cast<float>(screen.y);
    // Aspects are compared by cross-multiplying: reference 1080 x 1920 on 1080 x 2340 gives
    // 2073600 < 2527200, so 0. Equal aspects give 1.
    _canvasScaler->SetMatchWidthOrHeight(reference.y * w < reference.x * h ? 0.0f : 1.0f);
}

void SizePerfectCanvas::Register() {
    Host::ComponentRegistry::Instance()
        .Register<SizePerfectCanvas>("Brenn.Commons.Components.SizePerfectCanvas")
        .Field("_canvasScaler", &SizePerfectCanvas::_canvasScaler);
}

}  // namespace Brenn::Commons::Components
