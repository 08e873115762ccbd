#pragma once
// Host::Renderer over an SDL_Renderer, shared by the window and the headless backend. Private to
// the backends: the one place besides them that sees SDL. Does not own the SDL renderer; the
// backend destroys this before it destroys the SDL renderer, and the textures made here that are
// still held then are not destroyed twice (SDL frees them with their renderer).
//
// Speed on SDL's software renderer, which draws every pixel on the processor:
// - Blending follows each draw: an untextured rectangle of an opaque colour is filled without
//   blending, and a textured quad is copied without blending when its colour is opaque and the
//   part of the texture it shows has no pixel below full alpha; everything else blends. (SDL's
//   software renderer would blend every rectangle of a geometry call.)
// - Textures are kept in the formats that SDL copies fastest onto the target: an opaque picture
//   in the target's own format (a plain copy, unscaled or stretched), one with alpha in
//   ARGB8888 (SDL's fast blend onto the XRGB8888 that X11 and Wayland windows have).
// - A textured quad that blends, shows its texture untinted and unscaled on whole pixels (text
//   pictures, as Gui labels draw them), and lands on a software target whose pixels it can reach
//   (SetTargetSurface, or the window's surface) in XRGB8888 or ARGB8888 is blended here, not by
//   SDL: only the runs of the texture's pixels that are not fully transparent are touched, wholly
//   opaque runs copied, the rest mixed four pixels at a time by integer vectors as SDL mixes them
//   (within one level). Other target formats are left to SDL.
// - Frames (Renderer::BeginFrame): the calls of a frame are kept and carried out at EndFrame,
//   unless they equal those of the frame the target shows (see Renderer.h); only a target that
//   keeps its pixels between presents (`keepsFrames`: a software surface, or a window on the
//   software renderer) skips a frame, and Invalidate tells it that its pixels are gone.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Host/Graphics/Renderer.h"

namespace Host::Backends {

class SdlRenderer final : public Renderer {
public:
    // `targetFormat`: the SDL pixel format of what `renderer` draws onto.
    SdlRenderer(SDL_Renderer* renderer, Uint32 targetFormat, bool keepsFrames);
    ~SdlRenderer() override;

    Vector2Int OutputSize() const override;
    void Clear(Color color) override;
    void FillRect(RectInt rect, Color color) override;
    std::shared_ptr<Texture> CreateTexture(const Image& image, bool smooth) override;
    void UpdateTexture(Texture& texture, const Image& image) override;
    void DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                      std::span<const int> indices) override;
    void DrawLines(std::span<const Vector2> points, Color color) override;
    void SetClip(std::optional<RectInt> clip) override;
    void BeginFrame() override;
    bool EndFrame() override;

    // The target no longer shows the last frame (resized, exposed, its device reset): the next
    // frame is drawn whatever it holds.
    void Invalidate() noexcept { shownValid_ = false; }
    bool InFrame() const noexcept { return recording_; }
    // The surface that `renderer` (a software renderer) draws onto, for the own compositor; a
    // window's renderer finds its window's surface itself.
    void SetTargetSurface(SDL_Surface* surface) noexcept { targetSurface_ = surface; }
    // How many quads the own compositor drew (tests watch which path a draw took).
    std::uint64_t CompositedQuads() const noexcept { return composited_; }
    // Carries out what the open frame recorded so far (the rest of it is carried out as it
    // comes), so that the target shows it now; nothing outside a frame.
    void Flush();

    SDL_Renderer* Native() const { return renderer_; }
    // What the renderer's target shows now (read back from the GPU where there is one); an open
    // frame is flushed first.
    Image ReadPixels();

    struct TextureData;

private:
    struct Command {
        enum class Kind : std::uint8_t { Clear, Fill, Geometry, Lines, Clip, NoClip };
        Kind kind = Kind::Clear;
        Image::Pixel color;
        RectInt rect;
        std::uint64_t texture = 0;  // the texture's serial number, 0 without one
        std::uint64_t version = 0;  // its pixels' version
        std::uint32_t first = 0;    // vertices or points
        std::uint32_t count = 0;
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
        friend bool operator==(const Command&, const Command&) = default;
    };
    struct Frame {
        std::vector<Command> commands;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        std::vector<Vector2> points;
        Vector2Int size;
        void Reset();
        bool operator==(const Frame& other) const;
    };

    void Record(const Command& command, const std::shared_ptr<TextureData>& texture = nullptr);
    void Execute(std::size_t command);
    void DoClear(Image::Pixel color);
    void DoFill(RectInt rect, Image::Pixel color);
    void DoGeometry(TextureData* texture, std::span<const Vertex> vertices,
                    std::span<const int> indices);
    void DoLines(std::span<const Vector2> points, Image::Pixel color);
    void DoClip(const RectInt* clip);
    void Upload(TextureData& data, const Image& image);
    void PrepareComposite(TextureData& data, const Image& image);
    // The surface the own compositor may draw on now, or null (see the header's top).
    SDL_Surface* CompositeTarget() const;
    // Blends the texels `source` of `texture` onto the target with their top left at `at`,
    // within the clip; false (nothing drawn) where the target is not one it can draw on.
    bool Composite(TextureData& texture, RectInt source, Vector2Int at);

    SDL_Renderer* renderer_;
    Uint32 targetFormat_;
    bool software_ = false;
    SDL_Surface* targetSurface_ = nullptr;
    std::optional<RectInt> clip_;  // the clip of the drawing carried out, if any
    std::uint64_t composited_ = 0;
    bool keepsFrames_;
    // Shared with the textures made here: false once this renderer is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    bool recording_ = false;
    bool flushed_ = false;           // the open frame is carried out as it comes
    std::size_t executed_ = 0;       // commands of the open frame carried out
    std::uint64_t frameSerial_ = 0;  // counts the frames begun
    Frame frame_;                    // the open frame
    Frame shown_;                    // the frame the target shows, when shownValid_
    bool shownValid_ = false;
    // The textures of the open frame's commands (null where none), kept alive until it ends.
    std::vector<std::shared_ptr<TextureData>> frameTextures_;
    std::vector<int> run_;  // scratch indices of DoGeometry
    std::vector<std::uint8_t> converted_;
};

// The SDL texture behind a Host texture of an SdlRenderer.
SDL_Texture* NativeTexture(const Texture& texture);

// The whole surface as an Image, converted from its pixel format in one pass.
Image ImageOf(SDL_Surface* surface);

}  // namespace Host::Backends
