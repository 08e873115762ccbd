/*
 * Registers the interface's component types in one call, which must come before loading a scene
 * that names them.
 */
#include "Host/Ui/UiTypes.h"

#include "Host/Ui/Canvas.h"
#include "Host/Ui/Graphic.h"
#include "Host/Ui/RectTransform.h"
#include "Host/Ui/RichText.h"
#include "Host/Ui/Selectable.h"
#include "Host/Ui/Text.h"

namespace Host::Ui {

void RegisterUiTypes() {
    RegisterRectTransformType();
    RegisterCanvasTypes();
    RegisterGraphicTypes();
    RegisterSelectableTypes();
    RegisterTextType();
    RegisterRichTextType();
}

}  // namespace Host::Ui
