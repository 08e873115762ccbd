/*
 * Decodes and writes pictures through SDL2_image functions that are looked up at run time.
 * DecodeChecked and EncodePng both go through Load, which opens the library under a mutex at the
 * first need and keeps the function table for the codec's lifetime. Decoding runs from memory to
 * an SDL surface to an Image; encoding wraps the Image's pixels in a surface and collects the PNG
 * in a string.
 */
#include "Host/Backends/SdlCommon/SdlImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>
#include <mutex>

#include "Host/Backends/SdlCommon/SdlRenderer.h"
#include "Host/Core/Errors.h"
#include "Host/Core/SharedLibrary.h"

namespace Host::Backends {

namespace {

// A write-only SDL_RWops that appends to a string.
SDL_RWops* StringWriter(std::string& out) {
    // The stream keeps only a pointer to `out`, so the string must outlive it. The callbacks are
    // lambdas without captures, because SDL stores plain function pointers, and they find the
    // string through data1.
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) throw InvalidOperationError(std::string("No stream for a PNG: ") + SDL_GetError());
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64, int whence) -> Sint64 {
        // libpng only asks where it is; the stream always writes at its end.
        if (whence != RW_SEEK_CUR) return SDL_SetError("a PNG stream cannot seek");
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto* s = static_cast<std::string*>(self->hidden.unknown.data1);
        s->append(static_cast<const char*>(data), size * count);
        // SDL counts whole objects here, not bytes; returning `count` reports that all were
        // written.
        return count;
    };
    // Frees the stream alone; the string stays with the caller.
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

}  // namespace

// SDL2_image's functions, taken from the library at the first picture.
struct SdlImageCodec::Api {
    decltype(&IMG_Init) init = nullptr;
    decltype(&IMG_LoadPNG_RW) loadPng = nullptr;
    decltype(&IMG_LoadJPG_RW) loadJpg = nullptr;
    decltype(&IMG_SavePNG_RW) savePng = nullptr;

    explicit Api(const SharedLibrary& library) {
        library.Bind(init, "IMG_Init");
        library.Bind(loadPng, "IMG_LoadPNG_RW");
        library.Bind(loadJpg, "IMG_LoadJPG_RW");
        library.Bind(savePng, "IMG_SavePNG_RW");
        init(IMG_INIT_PNG | IMG_INIT_JPG);
    }
};

SdlImageCodec::SdlImageCodec(std::string library) : library_(std::move(library)) {}

SdlImageCodec::~SdlImageCodec() = default;

const SdlImageCodec& SdlImageCodec::Instance() {
    static const SdlImageCodec codec;
    return codec;
}

// The lock covers the opening, so threads that arrive together load the library once. If opening
// throws, api_ stays null and a later call starts over. The reference stays valid after the lock
// is released, since a filled api_ is not replaced.
const SdlImageCodec::Api& SdlImageCodec::Load() const {
    const std::lock_guard lock(loading_);
    if (!api_) api_ = std::make_unique<const Api>(SharedLibrary::Open(library_));
    return *api_;
}

Image SdlImageCodec::DecodeChecked(std::string_view bytes, const PictureHeader& header,
                                   const std::string& name) const {
    const Api& api = Load();
    // SDL_RWFromConstMem takes its size as an int, so a larger count must be refused before the
    // cast.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
        throw InvalidDataError("'" + name + "' is not a picture (too large a file)");
    // The stream reads `bytes` in place without a copy.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) throw InvalidOperationError(std::string("No stream for a picture: ") + SDL_GetError());
    // The format's own reader only: IMG_Load_RW would take any format it knows by its content.
    SDL_Surface* surface = header.format == PictureFormat::Png ? api.loadPng(rw) : api.loadJpg(rw);
    // The format readers leave the stream open, so it is closed here whether or not decoding
    // worked.
    SDL_RWclose(rw);
    if (!surface) {
        throw InvalidDataError("'" + name + "' is not a picture: " + IMG_GetError());
    }
    Image image;
    // The surface is a raw pointer, so a conversion that throws must free it on the way out.
    try {
        image = ImageOf(surface);
    } catch (...) {
        SDL_FreeSurface(surface);
        throw;
    }
    SDL_FreeSurface(surface);
    return image;
}

std::string SdlImageCodec::EncodePng(const Image& image) const {
    if (image.Empty()) throw ArgumentOutOfRangeError("image");
    const Api& api = Load();
    // The row length and the 32 bits per pixel given to SDL below rely on this size.
    static_assert(sizeof(Image::Pixel) == 4);
    // The surface borrows the image's pixels: a width of 100 gives rows of 400 bytes. The
    // const_cast is there because SDL takes a mutable pointer, although saving only reads. RGBA32
    // means the byte order R, G, B, A on any machine.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Image::Pixel*>(image.pixels.data()), image.size.x, image.size.y, 32,
        image.size.x * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        throw InvalidOperationError(std::string("No surface for a PNG: ") + SDL_GetError());
    }
    std::string out;
    SDL_RWops* rw = nullptr;
    try {
        rw = StringWriter(out);
    } catch (...) {
        SDL_FreeSurface(surface);
        throw;
    }
    // The final 1 has SDL2_image close the stream, so it must not be closed again here.
    const int result = api.savePng(surface, rw, 1);
    // Frees only the surface, not the borrowed pixels.
    SDL_FreeSurface(surface);
    if (result != 0) throw InvalidOperationError(std::string("PNG not written: ") + IMG_GetError());
    return out;
}

}  // namespace Host::Backends
