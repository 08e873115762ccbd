#pragma once
// Registers the root component App ("App") with the host's component registry. Declared apart
// from App itself, for callers inside a namespace named App (App/ComponentTypes.cpp).

void RegisterAppComponentType();
