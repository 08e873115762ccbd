/*
 * Registers the tile layer and then the sprite through each class's own RegisterType.
 */
#include "Host/Graphics/TileAndSpriteTypes.h"

#include "Host/Graphics/SpriteRenderer.h"
#include "Host/Graphics/Tilemap.h"

namespace Host {

void RegisterTileAndSpriteTypes() {
    Tilemap::RegisterType();
    SpriteRenderer::RegisterType();
}

}  // namespace Host
