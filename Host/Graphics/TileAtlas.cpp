/*
 * Packs many small pictures into one image and keeps a texture of it up to date. Add shares an
 * equal picture or places a new one on a shelf, repacking and growing the image when no shelf has
 * room; Release only frees the bookkeeping, and the space returns at the next repack. Two counters
 * link this to drawing: `layout_` tells holders of coordinates to fetch them again, and `pixels_`
 * tells Get to upload. Coordinates should thus be read after the adding is done.
 */
#include "Host/Graphics/TileAtlas.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "Host/Core/Errors.h"

namespace Host {

namespace {

// Only narrows the search: Add still compares size and pixels, so two pictures with the same hash
// keep separate entries.
std::uint64_t HashOf(const Image& picture) {
    // FNV-1a over the size and the pixels.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint8_t byte) {
        h ^= byte;
        h *= 1099511628211ull;
    };
    for (int v : {picture.size.x, picture.size.y}) {
        for (int i = 0; i < 4; ++i) mix(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    for (const Image::Pixel& p : picture.pixels) {
        mix(p.r);
        mix(p.g);
        mix(p.b);
        mix(p.a);
    }
    return h;
}

}  // namespace

TileAtlas& TileAtlas::Shared() {
    // Never destroyed: tiles in static data release their entries during the process's exit.
    static TileAtlas* atlas = new TileAtlas();
    return *atlas;
}

// The entry is registered before it is placed, because Repack packs whatever has uses above 0 and
// must include the new one.
int TileAtlas::Add(const Image& picture) {
    if (picture.Empty()) throw ArgumentOutOfRangeError("picture");
    if (picture.size.x > kMaxPictureSize || picture.size.y > kMaxPictureSize) {
        throw ArgumentOutOfRangeError("picture");
    }
    const std::uint64_t hash = HashOf(picture);
    const auto [first, last] = byHash_.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        Entry& e = entries_[it->second];
        if (e.picture.size == picture.size && e.picture.pixels == picture.pixels) {
            ++e.uses;
            return it->second;
        }
    }

    int id;
    // Released ids are taken again first, so an id is a valid handle only while its user holds a
    // use.
    if (!freeIds_.empty()) {
        id = freeIds_.back();
        freeIds_.pop_back();
    } else {
        id = static_cast<int>(entries_.size());
        entries_.emplace_back();
    }
    // Taken after `entries_` may have grown; nothing below adds to the vector, so the reference
    // survives the repacking.
    Entry& entry = entries_[id];
    entry.picture = picture;
    entry.hash = hash;
    entry.uses = 1;
    ++live_;
    byHash_.emplace(hash, id);

    if (image_.Empty()) {
        image_ = Image({kInitialSize, kInitialSize});
        ++layout_;
    }
    if (!Place(entry)) {
        // Pack the live entries afresh (reclaiming released places), larger until all fit.
        int size = image_.size.x;
        // Tries the current size first, since released places may suffice, then doubles. A picture
        // 300 pixels wide needs 302 with its border, so a 256 atlas fails and 512 is tried. A
        // width above 0 signals success, because Repack empties every live rectangle when it
        // fails.
        for (;;) {
            Repack(size);
            if (entry.rect.width > 0) break;
            if (size >= kMaxSize) {
                // The others fitted before, so they fit again at the largest size.
                Release(id);
                Repack(kMaxSize);
                // Repack has redrawn the image although no picture was added, so the texture must
                // still be refreshed.
                ++pixels_;
                throw InvalidOperationError("The tile atlas is full.");
            }
            size = std::min(size * 2, kMaxSize);
        }
    } else {
        Blit(entry);
    }
    ++pixels_;
    return id;
}

// Leaves the old pixels and the shelf space as they are, so neither counter changes. A release
// beyond the last use throws.
void TileAtlas::Release(int entry) {
    if (entry < 0 || entry >= static_cast<int>(entries_.size()) || entries_[entry].uses <= 0) {
        throw ArgumentOutOfRangeError("entry");
    }
    Entry& e = entries_[entry];
    if (--e.uses > 0) return;
    const auto [first, last] = byHash_.equal_range(e.hash);
    // Different pictures may share a hash, so the record to erase is picked by its id.
    for (auto it = first; it != last; ++it) {
        if (it->second == entry) {
            byHash_.erase(it);
            break;
        }
    }
    e.picture = Image();
    e.rect = {};
    freeIds_.push_back(entry);
    --live_;
}

// Reserves space without drawing. A 64 x 64 picture takes 66 x 66: in an empty 256 atlas it gets
// the rectangle (1, 1, 64, 64) and the shelf moves on to x = 66. Three fit on that shelf (198),
// and the fourth opens a new one at y = 66.
bool TileAtlas::Place(Entry& entry) {
    const int w = entry.picture.size.x + 2 * kBorder;
    const int h = entry.picture.size.y + 2 * kBorder;
    // The lowest shelf that is tall enough (but not more than twice the height) with room.
    Shelf* best = nullptr;
    for (Shelf& s : shelves_) {
        if (s.height >= h && s.height <= 2 * h && s.x + w <= image_.size.x &&
            (!best || s.height < best->height)) {
            best = &s;
        }
    }
    if (!best) {
        const int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
        if (top + h > image_.size.y || w > image_.size.x) {
            entry.rect = {};
            return false;
        }
        shelves_.push_back({top, h, 0});
        best = &shelves_.back();
    }
    entry.rect = {best->x + kBorder, best->y + kBorder, entry.picture.size.x, entry.picture.size.y};
    best->x += w;
    return true;
}

void TileAtlas::Blit(const Entry& entry) {
    const RectInt r = entry.rect;
    const Image& p = entry.picture;
    // The picture and its border, which repeats the nearest edge pixel.
    for (int y = -kBorder; y < r.height + kBorder; ++y) {
        const int sy = std::clamp(y, 0, r.height - 1);
        for (int x = -kBorder; x < r.width + kBorder; ++x) {
            const int sx = std::clamp(x, 0, r.width - 1);
            image_.At(r.x + x, r.y + y) = p.At(sx, sy);
        }
    }
}

// Starts from a blank image, so every earlier rectangle is stale. Drawing waits until all entries
// have a place; on failure the image stays blank and the caller must repack again before it is
// used.
void TileAtlas::Repack(int size) {
    image_ = Image({size, size});
    shelves_.clear();
    ++layout_;
    // Tallest first packs shelves tightly.
    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
        if (entries_[i].uses > 0) order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return entries_[a].picture.size.y > entries_[b].picture.size.y;
    });
    for (int i : order) {
        entries_[i].rect = {};
    }
    for (int i : order) {
        if (!Place(entries_[i])) {
            // Not every entry fits at this size: the caller tries a larger one.
            for (int j : order) entries_[j].rect = {};
            return;
        }
    }
    for (int i : order) Blit(entries_[i]);
}

RectInt TileAtlas::PixelRect(int entry) const {
    return entries_.at(entry).rect;
}

// The result depends on the atlas size: a 64 pixel width is 0.25 of a 256 atlas but 0.125 after
// growth to 512.
RectF TileAtlas::Uv(int entry) const {
    const RectInt r = entries_.at(entry).rect;
    const float w = static_cast<float>(image_.size.x);
    const float h = static_cast<float>(image_.size.y);
    return {r.x / w, r.y / h, r.width / w, r.height / h};
}

// Keeps one texture, so a change of renderer replaces it. The returned pointer is good only until
// a later call does so.
const Texture* TileAtlas::Get(Renderer& renderer) {
    if (image_.Empty() || live_ == 0) return nullptr;
    if (!texture_ || texture_->RendererId() != renderer.Id() || texture_->Size() != image_.size) {
        texture_.reset();
        texture_ = renderer.CreateTexture(image_, false);
        uploaded_ = pixels_;
    } else if (uploaded_ != pixels_) {
        renderer.UpdateTexture(*texture_, image_);
        uploaded_ = pixels_;
    }
    return texture_.get();
}

}  // namespace Host
