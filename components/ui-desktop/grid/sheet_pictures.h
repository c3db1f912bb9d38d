// The decoded pictures of a sheet's cells and picture objects, kept between
// frames in one texture cache with a memory bound (64 MiB of pixels by
// default): a picture is decoded on its first frame and again only after
// the cache dropped it. A picture that cannot be shown (not PNG or JPEG,
// damaged, larger than the limits) is remembered as such, so it is probed
// once, not every frame.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "components/model/workbook/cell_picture_limits.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/workbook.h"
#include "toolkit/core/ui.h"
#include "toolkit/paint/texture_cache.h"

namespace kg::sheet::ui {

// Cells and objects remembered at most (the pictures themselves are bounded
// by the cache's bytes).
inline constexpr std::size_t kPictureEntryLimit = 4096;
// The smallest side of a sheet background's tile, in picture pixels.
inline constexpr int kBackgroundTileMin = 256;
// The sheets whose backgrounds stay decoded, the last shown first: going
// back and forth between a few sheets decodes none again. Together they
// take at most half the cache's bytes (the oldest go first; the one shown
// stays).
inline constexpr std::size_t kBackgroundsKept = 4;

class SheetPictureCache {
public:
    explicit SheetPictureCache(std::uint64_t max_bytes = 64ull << 20) : textures_(max_bytes) {}

    // The picture of a cell (cells sharing one picture object share one
    // entry); null when it cannot be shown. A miss first forgets the
    // pictures that no longer exist.
    std::shared_ptr<const toolkit::Image> cell_picture(const std::shared_ptr<const CellPicture>& picture);
    // The picture of a picture object, by its id and bytes; null when it
    // cannot be shown.
    std::shared_ptr<const toolkit::Image> object_picture(const Image& image);

    // The tile of the background picture a package gave the sheet as its
    // own (kept with the sheet's package parts): the picture repeated into
    // a tile of at least kBackgroundTileMin pixels a side, so that a tiny
    // picture takes few shapes a frame; null when the sheet has no such
    // background or its picture cannot be shown. The backgrounds of the
    // last kBackgroundsKept sheets asked for are kept.
    std::shared_ptr<const toolkit::Image> background_tile(const Sheet& sheet);

    toolkit::TextureCacheStats stats() const { return textures_.stats(); }
    std::size_t remembered() const { return cells_.size() + objects_.size(); }
    std::uint64_t decodings() const { return decodings_; }  // pictures decoded or probed

private:
    struct Known {
        std::weak_ptr<const CellPicture> picture;  // cells only
        std::uint64_t key = 0;
        bool failed = false;
    };
    // `tile`: a background's tile, repeated to kBackgroundTileMin a side.
    std::shared_ptr<const toolkit::Image> find_or_load(Known& known, std::string_view bytes, bool tile = false);
    void forget(Known& known);

    toolkit::TextureCache textures_;
    std::unordered_map<const CellPicture*, Known> cells_;
    std::map<std::tuple<const void*, std::size_t, std::uint32_t>, Known> objects_;
    // The backgrounds of the last sheets asked for, the last first (the
    // grid shows one sheet at a time), each with the bytes its tile takes.
    struct KnownBackground {
        std::weak_ptr<const KeptPackageParts> parts;
        std::weak_ptr<const std::string> bytes;  // the parts hold them
        Known known;
        std::uint64_t tile_bytes = 0;
    };
    std::deque<KnownBackground> backgrounds_;
    std::uint64_t next_key_ = 1;
    std::uint64_t decodings_ = 0;
};

// A cell's picture fitted whole into the cell's rectangle and centred in
// it (scaled up as well as down), or a grey picture icon when it cannot be
// shown; nothing for an empty rectangle or one outside the clip.
void paint_cell_picture(const toolkit::Painter& painter, toolkit::Rect cell_rect,
                        const std::shared_ptr<const CellPicture>& picture, SheetPictureCache& cache);

// A sheet's background picture repeated over the painter's clip, as Excel
// shows one behind the cells: copies edge to edge from `origin`, where the
// top-left corner of A1 lies on screen (often far outside the clip), each
// picture pixel `scale` screen points.
void paint_background_tiles(const toolkit::Painter& painter, toolkit::Point origin, double scale,
                            const std::shared_ptr<const toolkit::Image>& tile);

}  // namespace kg::sheet::ui
