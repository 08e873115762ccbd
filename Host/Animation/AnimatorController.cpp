/*
 * Hashes state names, finds a curve's target by walking child names, and searches a controller's
 * layers for a state by hash. The searches report a miss as -1 or null and leave the reaction to
 * the caller.
 */
#include "Host/Animation/AnimatorController.h"

#include <array>

namespace Host {

namespace {
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        // One step per bit of the index, lowest first: a set bit shifts out and mixes in the
        // polynomial.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr auto kCrcTable = MakeCrcTable();
}  // namespace

std::uint32_t StateNameHash(std::string_view name) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : name) {
        crc = kCrcTable[(crc ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (crc >> 8);
    }
    // The final inversion undoes the initial value when no byte was read, so an empty name hashes
    // to 0.
    return crc ^ 0xFFFFFFFFu;
}

SceneObject* FindByPath(SceneObject& root, std::string_view path) {
    SceneObject* at = &root;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        // Without a slash this was the last part, and the emptied path ends the loop.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        SceneObject* next = nullptr;
        for (std::size_t i = 0; i < at->ChildCount() && !next; ++i) {
            SceneObject* child = at->GetChild(i).Get();
            if (child && child->Name() == part) next = child;
        }
        if (!next) return nullptr;
        at = next;
    }
    return at;
}

int AnimatorController::FindState(int layer, std::uint32_t nameHash) const {
    // Refusing hash 0 here also covers FindLayerWith, which searches through this method.
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers.size() || nameHash == 0) return -1;
    const auto& states = layers[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].nameHash == nameHash) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindLayerWith(std::uint32_t nameHash) const {
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (FindState(static_cast<int>(i), nameHash) >= 0) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace Host
