#pragma once
// Registers the interface's component types with the component registry: Host.RectTransform,
// Host.Canvas, Host.CanvasScaler, Host.Image, Host.UiText, Host.RichText, Host.Selectable,
// Host.Button.

namespace Host::Ui {

void RegisterUiTypes();

}  // namespace Host::Ui
