// bench_bare_start: the peer of the game's cold start. A bare SDL program that opens SDL, loads
// the game's font and draws one frame with one text on a 1080 x 1920 software surface.

#include <SDL.h>
#include <SDL_ttf.h>

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 1;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    TTF_Font* font = TTF_OpenFont(BLOCKFALL_FONT_FILE, 88);
    if (!font) return 1;
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "SCORE 0", SDL_Color{255, 255, 255, 255});
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, text);
    SDL_SetRenderDrawColor(renderer, 11, 13, 23, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect place{100, 100, text->w, text->h};
    SDL_RenderCopy(renderer, texture, nullptr, &place);
    SDL_RenderPresent(renderer);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(text);
    TTF_CloseFont(font);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
