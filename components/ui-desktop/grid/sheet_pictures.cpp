/*
 * Turns pictures found in workbook data into textures and paints them, either fitted into cells or
 * tiled behind the grid. Each lookup resolves its source to a small entry and passes it to one
 * shared loader, which tries the texture cache by the entry's key and decodes on a miss. Entries
 * hold keys and weak references, not pixels, so a texture may vanish between calls while its entry
 * stays. An entry being dropped goes through forget() first, otherwise its texture would linger
 * under a key that nothing uses again.
 */
#include "components/ui-desktop/grid/sheet_pictures.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "components/engine/io/xlsx/kept_parts.h"
#include "components/ui-desktop/icons/vector_icons.h"
#include "toolkit/image/image_files.h"

namespace kg::sheet::ui {
namespace {

// A view onto the vector's own storage, not a copy, so it holds only while the vector lives
// unchanged.
std::string_view as_text(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

std::shared_ptr<const toolkit::Image> SheetPictureCache::find_or_load(Known& known, std::string_view bytes, bool tile) {
    // The flag is never cleared: a picture that failed gets another try only through a new entry.
    if (known.failed) return nullptr;
    // Key 0 marks an entry not yet numbered; next_key_ starts at 1, so no texture is filed under
    // 0.
    if (known.key != 0)
        if (auto image = textures_.get(known.key)) return image;
    // First sight, or the cache dropped it: decode under the limits.
    if (known.key == 0) known.key = next_key_++;
    toolkit::ImageLimits limits;
    limits.max_width = static_cast<int>(kCellPictureMaxSide);
    limits.max_height = static_cast<int>(kCellPictureMaxSide);
    limits.max_pixels = kCellPictureMaxPixels;
    limits.max_file_bytes = kCellPictureMaxBytes;
    ++decodings_;
    auto decoded = toolkit::read_image(bytes, limits);
    // The size check also guards the divisions and remainders by w and h below.
    if (!decoded.ok() || decoded->width <= 0 || decoded->height <= 0) {
        known.failed = true;
        return nullptr;
    }
    // A background picture narrower or lower than a tile's least side is
    // repeated into one; a tile so made stays under twice that side.
    const int w = decoded->width, h = decoded->height;
    if (tile && (w < kBackgroundTileMin || h < kBackgroundTileMin)) {
        // Copies are rounded up per axis: a 100 x 300 picture gets (256 + 99) / 100 = 3 across and
        // (256 + 299) / 300 = 1 down, a 300 x 300 tile. Only whole copies are made, so
        // neighbouring tiles continue the pattern without a break.
        const int across = (kBackgroundTileMin + w - 1) / w, down = (kBackgroundTileMin + h - 1) / h;
        toolkit::Image repeated = toolkit::Image::filled(w * across, h * down);
        for (int y = 0; y < repeated.height; ++y)
            for (int x = 0; x < repeated.width; ++x) repeated.at(x, y) = decoded->at(x % w, y % h);
        *decoded = std::move(repeated);
    }
    return textures_.insert(known.key, std::move(*decoded)).image;
}

// Removes the texture but leaves the entry to the caller to erase. Images already handed out live
// on through their shared pointers.
void SheetPictureCache::forget(Known& known) {
    if (known.key != 0) (void)textures_.remove(known.key);
}

std::shared_ptr<const toolkit::Image> SheetPictureCache::cell_picture(const std::shared_ptr<const CellPicture>& picture) {
    if (!picture) return nullptr;
    // The map is keyed by bare address, which proves nothing once the picture is gone; the weak
    // reference in the entry tells whether it is still the same object.
    auto found = cells_.find(picture.get());
    // An address reused by a new picture is a new picture.
    if (found != cells_.end() && found->second.picture.lock() != picture) {
        forget(found->second);
        cells_.erase(found);
        found = cells_.end();
    }
    if (found == cells_.end()) {
        // Expired entries are swept only when a new one is about to be added, so a hit costs no
        // walk over the map.
        for (auto it = cells_.begin(); it != cells_.end();) {
            if (!it->second.picture.expired()) {
                ++it;
                continue;
            }
            forget(it->second);
            it = cells_.erase(it);
        }
        // The limit counts cells and objects together, but this clears the cell entries alone.
        // Pictures still in use are decoded again under new keys.
        if (cells_.size() + objects_.size() >= kPictureEntryLimit) {
            for (auto& entry : cells_) forget(entry.second);
            cells_.clear();
        }
        found = cells_.emplace(picture.get(), Known{picture, 0, false}).first;
    }
    return find_or_load(found->second, as_text(picture->data));
}

std::shared_ptr<const toolkit::Image> SheetPictureCache::object_picture(const Image& image) {
    // A change of address, length or id gives a new entry. These entries hold no weak reference,
    // so they stay until the limit empties the map.
    const auto key = std::make_tuple(static_cast<const void*>(image.data.data()), image.data.size(), image.id);
    auto found = objects_.find(key);
    if (found == objects_.end()) {
        if (cells_.size() + objects_.size() >= kPictureEntryLimit) {
            for (auto& entry : objects_) forget(entry.second);
            objects_.clear();
        }
        found = objects_.emplace(key, Known{}).first;
    }
    return find_or_load(found->second, as_text(image.data));
}

std::shared_ptr<const toolkit::Image> SheetPictureCache::background_tile(const Sheet& sheet) {
    if (!sheet.package_parts) return nullptr;
    // The backgrounds of parts no sheet holds any more go first.
    for (auto it = backgrounds_.begin(); it != backgrounds_.end();) {
        if (!it->parts.expired()) {
            ++it;
            continue;
        }
        forget(it->known);
        it = backgrounds_.erase(it);
    }
    // A sheet not among the last ones, or whose parts changed: its
    // background found again.
    auto found = std::find_if(backgrounds_.begin(), backgrounds_.end(),
                              [&](const KnownBackground& b) { return b.parts.lock() == sheet.package_parts; });
    if (found == backgrounds_.end()) {
        if (backgrounds_.size() >= kBackgroundsKept) {
            forget(backgrounds_.back().known);
            backgrounds_.pop_back();
        }
        KnownBackground added;
        added.parts = sheet.package_parts;
        // The entry is added even when the sheet has no background; its bytes then stay unset, and
        // later calls return null without searching the package again.
        if (auto kept = io::kept_sheet_background(sheet)) added.bytes = kept->bytes;
        backgrounds_.push_front(std::move(added));
    } else if (found != backgrounds_.begin()) {
        // Moved out before the erase, which invalidates the iterator.
        KnownBackground moved = std::move(*found);
        backgrounds_.erase(found);
        backgrounds_.push_front(std::move(moved));
    }
    KnownBackground& shown = backgrounds_.front();
    // Locking keeps the bytes alive while they are decoded.
    const std::shared_ptr<const std::string> bytes = shown.bytes.lock();
    if (!bytes) return nullptr;
    std::shared_ptr<const toolkit::Image> tile = find_or_load(shown.known, *bytes, true);
    shown.tile_bytes = tile ? toolkit::TextureCache::bytes_of(*tile) : 0;
    std::uint64_t held = 0;
    for (const KnownBackground& b : backgrounds_) held += textures_.contains(b.known.key) ? b.tile_bytes : 0;
    while (backgrounds_.size() > 1 && held > textures_.max_bytes() / 2) {
        held -= backgrounds_.back().tile_bytes;
        forget(backgrounds_.back().known);
        backgrounds_.pop_back();
    }
    return tile;
}

void paint_background_tiles(const toolkit::Painter& painter, toolkit::Point origin, double scale,
                            const std::shared_ptr<const toolkit::Image>& tile) {
    // Written as !(scale > 0) so that NaN is refused too; the checks below use the same form.
    if (!tile || !(scale > 0) || !std::isfinite(origin.x) || !std::isfinite(origin.y)) return;
    const double tw = tile->width * scale, th = tile->height * scale;
    // The grid's least zoom keeps a tile above 20 points; a smaller one
    // (no grid asks for it) would take too many shapes.
    if (!(tw >= 1) || !(th >= 1)) return;
    const toolkit::Rect clip = painter.clip_rect();
    if (!(clip.width > 0) || !(clip.height > 0)) return;
    // Steps to the last tile edge at or before the clip's edge. With origin.x = -1000, tw = 300
    // and clip.x = 50, floor(1050 / 300) = 3 gives x0 = -100. Rounding down also works when the
    // origin lies right of the clip.
    const double x0 = origin.x + std::floor((clip.x - origin.x) / tw) * tw;
    const double y0 = origin.y + std::floor((clip.y - origin.y) / th) * th;
    for (double y = y0; y < clip.bottom(); y += th)
        for (double x = x0; x < clip.right(); x += tw) painter.add(toolkit::TextureShape{tile, {x, y, tw, th}, 1});
}

void paint_cell_picture(const toolkit::Painter& painter, toolkit::Rect cell_rect,
                        const std::shared_ptr<const CellPicture>& picture, SheetPictureCache& cache) {
    if (!(cell_rect.width > 0) || !(cell_rect.height > 0)) return;
    const toolkit::Rect bounds = painter.clip_rect();
    // Tested before the cache is asked, so a cell out of view never causes a decode.
    if (cell_rect.x > bounds.right() || cell_rect.right() < bounds.x || cell_rect.y > bounds.bottom() ||
        cell_rect.bottom() < bounds.y)
        return;
    const toolkit::Rect clip = toolkit::intersect(bounds, cell_rect);
    const std::shared_ptr<const toolkit::Image> image = cache.cell_picture(picture);
    const toolkit::Painter in = painter.with_clip_rect(clip);
    if (!image) {
        paint_icon(in, cell_rect.inflated(-2), IconKind::Picture, toolkit::Color::rgb(0x828282));
        return;
    }
    const double w = image->width, h = image->height;
    // The smaller ratio fits both sides: a 200 x 100 picture in an 80 x 60 cell gets min(0.4, 0.6)
    // = 0.4, so it is drawn 80 x 40 with 10 points free above and below.
    const double scale = std::min(cell_rect.width / w, cell_rect.height / h);
    const double dw = w * scale, dh = h * scale;
    in.add(toolkit::TextureShape{image,
                                 {cell_rect.x + (cell_rect.width - dw) / 2, cell_rect.y + (cell_rect.height - dh) / 2, dw, dh},
                                 1});
}

}  // namespace kg::sheet::ui
