#pragma once
// Registration of the tile layer and the sprite with the component registry.

namespace Host {

// Registers Host.Tilemap and Host.SpriteRenderer (idempotent).
void RegisterTileAndSpriteTypes();

}  // namespace Host
