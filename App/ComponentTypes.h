#pragma once

namespace AppMain {

// Registers every component type that the scene files may name, once per process.
void RegisterComponentTypes();

}  // namespace AppMain
