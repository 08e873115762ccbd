#pragma once
// Registers the root component App ("App") with the host's component registry. Declared apart
// from the component, so that the executable's type list needs nothing else of it.

void RegisterAppComponentType();
