#pragma once
// The reference that the game's drawing is measured against: a bare SDL program that draws the
// game screen's pictures the way the game drew them before its drawing was made fast. Block
// pictures are made at 64 pixels (Host::MakeBlockPicture) and stretched onto the cells; every
// picture is an RGBA32 texture drawn with blending, one copy per cell: the well's 200 cells,
// the frame's 304 small tiles (five a cell), 60 landed cells, the falling piece and its shadow,
// the two previews, the hint's translucent box and five text pictures. It draws onto whatever
// SDL renderer it is given (a software surface or a window's renderer).

#include <SDL.h>

#include <vector>

namespace bench {

class ReferenceGame {
public:
    // Uploads the pictures to `renderer`, for a drawable of `width` x `height` pixels.
    ReferenceGame(SDL_Renderer* renderer, int width, int height);
    ~ReferenceGame();
    ReferenceGame(const ReferenceGame&) = delete;
    ReferenceGame& operator=(const ReferenceGame&) = delete;

    // Draws and presents frame number `frame` (the piece falls a row a second).
    void DrawFrame(int frame);

private:
    void Copy(SDL_Texture* texture, int x, int y, int w, int h);

    SDL_Renderer* renderer_;
    int width_;
    int height_;
    SDL_Texture* well_ = nullptr;
    SDL_Texture* frame_ = nullptr;
    SDL_Texture* ghost_ = nullptr;
    std::vector<SDL_Texture*> blocks_;
    std::vector<SDL_Texture*> texts_;
};

}  // namespace bench
