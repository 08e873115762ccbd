/*
 * Builds a fixed set of textures once, then redraws a whole falling-block screen from them with
 * plain SDL copies. The constructor makes the pictures on the CPU and uploads them; DrawFrame
 * derives its layout from the drawable's height and width and paints back to front, since later
 * copies blend over earlier ones. The frame number alone decides what changes between frames, so
 * equal numbers give equal pictures.
 */
#include "ReferenceGame.h"

#include "Host/Graphics/Renderer.h"
#include "Host/Graphics/Tile.h"

namespace bench {

namespace {

constexpr int kPicturePixels = 64;

// The caller owns the returned texture. Rows must be tightly packed at four bytes a pixel, because
// the pitch is taken as width times 4.
SDL_Texture* Upload(SDL_Renderer* renderer, const Host::Image& picture) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       picture.size.x, picture.size.y);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_UpdateTexture(t, nullptr, picture.pixels.data(), picture.size.x * 4);
    return t;
}

SDL_Texture* Block(SDL_Renderer* renderer, Host::Color color, Host::TileEdge edge, float alpha) {
    return Upload(renderer, Host::MakeBlockPicture(color, edge, alpha, kPicturePixels));
}

// A text picture: glyph-like strokes of white on a transparent ground.
SDL_Texture* Text(SDL_Renderer* renderer, int w, int h) {
    Host::Image picture({w, h});
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Strokes are 6 pixels wide and step sideways every 9 rows. Pixel (13, 9) gives (2 +
            // 1) % 3 = 0, opaque; (0, 9) gives 1, faint; a remainder of 2 leaves the ground.
            if ((x / 6 + y / 9) % 3 == 0)
                picture.At(x, y) = {255, 255, 255, 255};
            else if ((x / 6 + y / 9) % 3 == 1)
                picture.At(x, y) = {255, 255, 255, 90};
        }
    }
    return Upload(renderer, picture);
}

}  // namespace

ReferenceGame::ReferenceGame(SDL_Renderer* renderer, int width, int height)
    : renderer_(renderer), width_(width), height_(height) {
    well_ = Block(renderer, {0.07f, 0.078f, 0.13f, 1}, Host::TileEdge::Bevel, 1);
    frame_ = Block(renderer, {0.45f, 0.52f, 0.72f, 1}, Host::TileEdge::Flat, 1);
    ghost_ = Block(renderer, {0.85f, 0.9f, 1, 1}, Host::TileEdge::Bevel, 0.26f);
    const Host::Color colours[] = {{0.2f, 0.8f, 0.9f, 1},    {0.95f, 0.8f, 0.2f, 1},
                                   {0.7f, 0.4f, 0.95f, 1},   {0.3f, 0.8f, 0.4f, 1},
                                   {0.94f, 0.31f, 0.34f, 1}, {0.3f, 0.5f, 0.95f, 1},
                                   {0.96f, 0.55f, 0.2f, 1}};
    for (const auto& c : colours) blocks_.push_back(Block(renderer, c, Host::TileEdge::Bevel, 1));
    // These sizes equal the destination sizes in DrawFrame, so text is copied unscaled, unlike the
    // blocks. The order matters too: DrawFrame picks texts by index.
    const int cell = height / 24;
    // The score's label and number, the previews' label, the hint's two lines.
    for (const auto& size :
         {SDL_Point{2 * cell, cell / 2}, SDL_Point{cell, cell}, SDL_Point{2 * cell, cell / 2},
          SDL_Point{8 * cell, cell / 2}, SDL_Point{8 * cell, cell / 2}}) {
        texts_.push_back(Text(renderer, size.x, size.y));
    }
}

// The renderer must outlive this object, as SDL frees a renderer's textures along with it.
ReferenceGame::~ReferenceGame() {
    for (SDL_Texture* t : blocks_) SDL_DestroyTexture(t);
    for (SDL_Texture* t : texts_) SDL_DestroyTexture(t);
    for (SDL_Texture* t : {well_, frame_, ghost_}) SDL_DestroyTexture(t);
}

void ReferenceGame::Copy(SDL_Texture* texture, int x, int y, int w, int h) {
    const SDL_Rect r{x, y, w, h};
    SDL_RenderCopy(renderer_, texture, nullptr, &r);
}

void ReferenceGame::DrawFrame(int frame) {
    const int cell = height_ / 24;
    const int small = cell / 5;
    const int left = width_ / 2 - 5 * cell;
    // At 1080 x 1920 a cell is 80, small 16, left 140 and top 960 + 128 - 800 = 288. Multiplying
    // by 16 before dividing by 10 keeps the integer precision.
    const int top = height_ / 2 + cell * 16 / 10 - 10 * cell;
    SDL_SetRenderDrawColor(renderer_, 11, 13, 23, 255);
    SDL_RenderClear(renderer_);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 20; ++y) Copy(well_, left + x * cell, top + y * cell, cell, cell);
    // Running from -1 to 50 covers the corners, so the side columns below need only the well's own
    // height.
    for (int i = -1; i <= 50; ++i) {
        Copy(frame_, left + i * small, top - small, small, small);
        Copy(frame_, left + i * small, top + 20 * cell, small, small);
    }
    for (int j = 0; j < 100; ++j) {
        Copy(frame_, left - small, top + j * small, small, small);
        Copy(frame_, left + 10 * cell, top + j * small, small, small);
    }
    for (int i = 0; i < 60; ++i) {
        Copy(blocks_[static_cast<std::size_t>(i % 7)], left + (i % 10) * cell,
             top + (19 - i / 10) * cell, cell, cell);
    }
    // Row stays within 0 to 9 and wraps: frame 660 gives 11 % 10 = 1. The piece thus reaches row
    // 10 at most, just above its shadow at 11 and 12.
    const int row = frame / 60 % 10;
    for (int i = 0; i < 4; ++i) {
        Copy(blocks_[2], left + (4 + i % 2) * cell, top + (row + i / 2) * cell, cell, cell);
        Copy(ghost_, left + (4 + i % 2) * cell, top + (11 + i / 2) * cell, cell, cell);
        Copy(blocks_[4], width_ / 2 + cell + (i % 2) * cell * 3 / 4, cell + (i / 2) * cell * 3 / 4,
             cell * 3 / 4, cell * 3 / 4);
        Copy(blocks_[5], width_ - 2 * cell + (i % 2) * cell / 2, cell + (i / 2) * cell / 2,
             cell / 2, cell / 2);
    }
    // Fills use the renderer's blend mode, not a texture's; without this the box would be opaque
    // and hide the shadow beneath it.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 140);
    const SDL_Rect hint{left, top + 11 * cell, 10 * cell, 2 * cell};
    SDL_RenderFillRect(renderer_, &hint);
    Copy(texts_[0], cell, cell / 2, 2 * cell, cell / 2);
    Copy(texts_[1], cell * 3 / 2, cell, cell, cell);
    Copy(texts_[2], width_ - 3 * cell, cell / 2, 2 * cell, cell / 2);
    Copy(texts_[3], left + cell, top + 11 * cell + cell / 4, 8 * cell, cell / 2);
    Copy(texts_[4], left + cell, top + 12 * cell, 8 * cell, cell / 2);
    SDL_RenderPresent(renderer_);
}

}  // namespace bench
