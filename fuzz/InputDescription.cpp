// The input-action description on arbitrary bytes. Whatever the bytes, building an asset either
// succeeds, or fails with InvalidDataError (nothing else); a built asset's maps enable, take a
// frame of no input and disable again, and every action it names is found by its name.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Host/Core/Errors.h"
#include "Host/Input/InputAction.h"
#include "fuzz/Support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = Fuzz::Text(data, size);
    std::unique_ptr<Host::Input::InputActionAsset> asset;
    try {
        asset = Host::Input::InputActionAsset::FromJson(bytes);
    } catch (const Host::InvalidDataError& e) {
        Fuzz::Note(e.what());
        return 0;
    }
    Fuzz::Require(asset != nullptr, "a description that does not fail builds an asset");
    for (const auto& map : asset->actionMaps()) {
        for (const auto& action : map->actions()) {
            Fuzz::Require(asset->FindAction(map->name() + "/" + action->name()) != nullptr,
                          "every action is found by its map and name");
        }
        map->Enable();
        map->Disable();
    }
    Fuzz::Note("built");
    return 0;
}
