#include "components/ui-desktop/theme/print_text_fonts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <new>
#include <optional>
#include <shared_mutex>
#include <stdexcept>

#include "base/ascii_text.h"
#include "base/utf8.h"
#include "components/ui-desktop/theme/ui_fonts.h"
#include "platform/text/font_catalog.h"
#include "platform/text/font_subset.h"
#include "platform/text/shaping.h"
#include "platform/thread/thread.h"
#include "toolkit/fonts/shaped_line.h"

namespace kg::sheet {
namespace {

namespace pdf = formats::pdf;

constexpr std::size_t kMaxKeptLines = 4096;
// The glyphs of the kept lines together (each some 60 bytes with its
// characters): thousands of distinct long texts must not keep gigabytes.
constexpr std::size_t kMaxKeptGlyphs = 1'000'000;
// The most text one call of the shaper takes: its work and memory per call.
// A longer text is shaped in pieces.
constexpr std::size_t kMaxShapedBytes = 64 * 1024;
// The rooms of fonts a shaper opens at most, shared by the page threads
// (render_print_pages draws on up to eight), each call holding one for a
// line: each room opens again the faces its texts need (a face of the CJK
// fonts some megabytes), and past four the page threads gained little more.
constexpr std::size_t kMaxFontRooms = 4;
// The texts (of the keys) the plans of long lines are kept by, and those
// the answers of shapes_pieces_alike are, each store so many bytes: some
// sixteen texts of a megabyte, hundreds of a cell's longest.
constexpr std::size_t kMaxKeptKeyBytes = 16u << 20;

// Standard font family (font / 4) to its metric twin on the machine.
constexpr std::string_view kFamilies[3] = {"Liberation Sans", "Liberation Serif", "Liberation Mono"};

// The byte ranges of the text shaped one call each: the whole text up to
// the bound, else pieces of at most the bound cut where the two sides shape
// as the whole text does (platform::text::shaping_cut: after a line feed,
// else a space, else between characters that do not join, else between
// grapheme clusters), else, where one grapheme cluster runs over the
// piece's second half, before that cluster (the next piece holds it whole
// where it fits in one), else at any character (a cluster past the bound).
// Every piece but the last and those before such a cluster is over half
// the bound long.
std::vector<std::pair<std::size_t, std::size_t>> shaping_pieces(std::string_view utf8) {
    std::vector<std::pair<std::size_t, std::size_t>> pieces;
    std::size_t begin = 0;
    while (utf8.size() - begin > kMaxShapedBytes) {
        std::size_t limit = begin + kMaxShapedBytes;
        while (limit > begin && (static_cast<std::uint8_t>(utf8[limit]) & 0xC0) == 0x80) --limit;
        // A bound's worth of stray continuation bytes (each a character of
        // its own): cut among them, so every piece holds some of the text.
        if (limit == begin) limit = begin + kMaxShapedBytes;
        // Cuts looked for in the piece's second half: no piece is short.
        const std::size_t floor = kMaxShapedBytes / 2;
        const std::string_view part = utf8.substr(begin);
        std::size_t cut = platform::text::shaping_cut(part, floor, limit - begin);
        if (cut == 0) cut = platform::text::cluster_start(part, limit - begin);
        const std::size_t end = cut == 0 ? limit : begin + cut;
        pieces.emplace_back(begin, end);
        begin = end;
    }
    pieces.emplace_back(begin, utf8.size());
    return pieces;
}

// shaping_pieces in the order they stand on the line: a right-to-left
// paragraph's last first.
std::vector<std::pair<std::size_t, std::size_t>> pieces_on_line(std::string_view utf8) {
    std::vector<std::pair<std::size_t, std::size_t>> pieces = shaping_pieces(utf8);
    if (pieces.size() > 1 && platform::text::paragraph_is_right_to_left(utf8)) std::reverse(pieces.begin(), pieces.end());
    return pieces;
}

class MachineFace final : public pdf::PdfFontFace {
public:
    MachineFace(pdf::PdfFaceInfo info, std::string path, int index)
        : info_(std::move(info)), path_(std::move(path)), index_(index) {}
    const pdf::PdfFaceInfo& info() const override { return info_; }
    std::optional<pdf::PdfFontProgram> subset(const std::vector<std::uint32_t>& glyphs) const override {
        auto cut = platform::text::subset_font_file(path_, index_, glyphs);
        if (!cut.ok()) return std::nullopt;
        return pdf::PdfFontProgram{std::move(cut->bytes), std::move(cut->glyph_map)};
    }

private:
    pdf::PdfFaceInfo info_;
    std::string path_;
    int index_;
};

// The machine's shaper while it is made on a thread of its own (a window:
// finding and opening its faces is no part of its start), or until a PDF
// first shapes a line (a tool: a run that writes no PDF opens no faces).
// The first line a PDF shapes waits for it.
class ShaperBeingMade final : public pdf::PdfTextShaper {
public:
    explicit ShaperBeingMade(std::shared_future<std::shared_ptr<MachinePdfTextShaper>> made) : made_(std::move(made)) {}
    std::optional<pdf::PdfShapedLine> shape(std::string_view utf8, const pdf::PdfTextFont& font) const override {
        const std::shared_ptr<MachinePdfTextShaper>& shaper = made_.get();
        return shaper ? shaper->shape(utf8, font) : std::nullopt;
    }
    std::optional<float> shaped_width(std::string_view utf8, const pdf::PdfTextFont& font) const override {
        const std::shared_ptr<MachinePdfTextShaper>& shaper = made_.get();
        return shaper ? shaper->shaped_width(utf8, font) : std::nullopt;
    }
    std::optional<std::vector<std::shared_ptr<const pdf::PdfFontFace>>> shaped_faces(
        std::string_view utf8, const pdf::PdfTextFont& font) const override {
        const std::shared_ptr<MachinePdfTextShaper>& shaper = made_.get();
        if (!shaper) return std::nullopt;
        return shaper->shaped_faces(utf8, font);
    }
    bool shapes_all_text(const pdf::PdfTextFont& font) const override {
        const std::shared_ptr<MachinePdfTextShaper>& shaper = made_.get();
        return shaper && shaper->shapes_all_text(font);
    }
    std::optional<pdf::PdfShapedLine> shape_start(std::string_view utf8, std::size_t bytes,
                                                  const pdf::PdfTextFont& font) const override {
        const std::shared_ptr<MachinePdfTextShaper>& shaper = made_.get();
        return shaper ? shaper->shape_start(utf8, bytes, font) : std::nullopt;
    }
    std::optional<pdf::PdfShapedLine> shape_end(std::string_view utf8, std::size_t from,
                                                const pdf::PdfTextFont& font) const override {
        const std::shared_ptr<MachinePdfTextShaper>& shaper = made_.get();
        return shaper ? shaper->shape_end(utf8, from, font) : std::nullopt;
    }
    std::optional<pdf::PdfLineWindow> shape_window(std::string_view utf8, double from, double to,
                                                   const pdf::PdfTextFont& font) const override {
        const std::shared_ptr<MachinePdfTextShaper>& shaper = made_.get();
        return shaper ? shaper->shape_window(utf8, from, to, font) : std::nullopt;
    }

private:
    std::shared_future<std::shared_ptr<MachinePdfTextShaper>> made_;
};

// What a shaped line is kept by: the font, the face and its length, the
// text.
std::string line_key(int font, std::string_view face, std::string_view utf8) {
    std::string key(1, static_cast<char>('A' + font));
    key += static_cast<char>(face.size());
    key += face;
    key += utf8;
    return key;
}

}  // namespace

// A room taken from the shaper's pool for one call; given back at its end
// (an exception too), or dropped.
class MachinePdfTextShaper::HeldRoom {
public:
    explicit HeldRoom(const MachinePdfTextShaper& shaper) : shaper_(shaper), room_(shaper.take_room()) {}
    ~HeldRoom() {
        if (room_) shaper_.give_back(std::move(room_));
    }
    HeldRoom(const HeldRoom&) = delete;
    HeldRoom& operator=(const HeldRoom&) = delete;
    FontRoom& operator*() const { return *room_; }
    void drop() {
        room_.reset();
        shaper_.drop_room();
    }

private:
    const MachinePdfTextShaper& shaper_;
    std::unique_ptr<FontRoom> room_;
};

template <typename Work>
auto MachinePdfTextShaper::in_room(Work&& work) const {
    for (;;) {
        HeldRoom room(*this);
        try {
            return work(*room);
        } catch (const toolkit::FaceOpenError&) {
            // The machine gives no more (a file gone, no file handles): the
            // room goes, with what it had opened, and the work is done again.
            room.drop();
        }
    }
}

MachinePdfTextShaper::MachinePdfTextShaper(std::vector<std::string> families, std::unique_ptr<FontRoom> first)
    : families_(std::move(families)), standard_pattern_(first->standard), max_rooms_(kMaxFontRooms),
      lines_(kMaxKeptLines, kMaxKeptGlyphs), plans_(kMaxKeptLines, kMaxKeptKeyBytes) {
    free_rooms_.push_back(std::move(first));
}

std::shared_ptr<MachinePdfTextShaper> MachinePdfTextShaper::create() {
    std::vector<std::string> families;
    for (const std::string_view family : kFamilies)
        if (platform::text::is_family_installed(platform::text::system_font_faces(), std::string(family)))
            families.emplace_back(family);
    if (families.empty()) families.emplace_back("DejaVu Sans");
    auto fonts = toolkit::FontSet::from_system(families);
    if (!fonts.ok()) return nullptr;
    auto first = std::make_unique<FontRoom>();
    first->standard = std::move(*fonts);
    return std::shared_ptr<MachinePdfTextShaper>(new MachinePdfTextShaper(std::move(families), std::move(first)));
}

std::unique_ptr<MachinePdfTextShaper::FontRoom> MachinePdfTextShaper::take_room() const {
    std::unique_lock<std::mutex> hold(rooms_lock_);
    for (;;) {
        if (!free_rooms_.empty()) {
            std::unique_ptr<FontRoom> room = std::move(free_rooms_.back());
            free_rooms_.pop_back();
            return room;
        }
        if (rooms_open_ < max_rooms_ || rooms_open_ == 0) {
            const bool whole = open_whole_;
            ++rooms_open_;
            hold.unlock();
            // Opened outside the lock: the other threads take and give back
            // rooms meanwhile. The same families of the same faces as the
            // first room's, so every room shapes a text alike.
            auto room = std::make_unique<FontRoom>();
            room->whole = whole;
            try {
                auto fonts = whole ? toolkit::FontSet::from_system(families_) : standard_pattern_->opened_again();
                if (fonts.ok()) room->standard = std::move(*fonts);
            } catch (const std::bad_alloc&) {  // the rooms open are all there will be
            }
            hold.lock();
            if (room->standard) return room;
            // The machine gives no more (files, memory): the callers share
            // the rooms open.
            --rooms_open_;
            if (rooms_open_ == 0) throw std::runtime_error("the machine's fonts cannot be opened");
            max_rooms_ = rooms_open_;
            continue;
        }
        room_given_.wait(hold);
    }
}

void MachinePdfTextShaper::give_back(std::unique_ptr<FontRoom> room) const {
    {
        const std::lock_guard<std::mutex> hold(rooms_lock_);
        free_rooms_.push_back(std::move(room));
    }
    room_given_.notify_one();
}

void MachinePdfTextShaper::drop_room() const {
    {
        const std::lock_guard<std::mutex> hold(rooms_lock_);
        --rooms_open_;
        max_rooms_ = rooms_open_;
        open_whole_ = true;
    }
    // A caller waiting for a room opens one now where none is left.
    room_given_.notify_all();
}

const std::shared_ptr<const pdf::PdfFontFace>& MachinePdfTextShaper::pdf_face(const Shaping& shaping,
                                                                             std::uint32_t face) const {
    std::shared_ptr<const pdf::PdfFontFace>& known = (*shaping.pdf_faces)[face];
    if (known) return known;
    platform::text::FontFace& f = shaping.fonts->face(face);
    std::string key = f.path() + '#' + std::to_string(f.index());
    const std::lock_guard<std::mutex> hold(faces_lock_);
    auto& kept = faces_[std::move(key)];
    if (!kept) {
        const platform::text::FaceDescription d = f.describe();
        pdf::PdfFaceInfo info;
        info.postscript_name = d.postscript_name;
        info.cff = d.cff;
        info.serif = d.serif;
        info.fixed_pitch = d.fixed_pitch;
        info.italic = d.italic;
        info.units_per_em = f.units_per_em();
        info.ascent = f.ascent();
        info.descent = f.descent();
        info.cap_height = d.cap_height;
        info.bbox = {d.bbox[0], d.bbox[1], d.bbox[2], d.bbox[3]};
        kept = std::make_shared<MachineFace>(std::move(info), f.path(), f.index());
    }
    known = kept;
    return known;
}

MachinePdfTextShaper::Shaping MachinePdfTextShaper::shaping_for(FontRoom& room, const pdf::PdfTextFont& font) const {
    std::optional<Shaping> named = named_shaping(room, font.face);
    Shaping shaping = named ? std::move(*named)
                            : Shaping{room.standard, room.standard->find_family(kFamilies[font.standard / 4]).value_or(0)};
    std::vector<std::shared_ptr<const pdf::PdfFontFace>>& faces = room.pdf_faces[shaping.fonts.get()];
    faces.resize(shaping.fonts->face_count());
    shaping.pdf_faces = &faces;
    return shaping;
}

std::optional<std::string> MachinePdfTextShaper::named_family(std::string_view face) const {
    if (face.empty()) return std::nullopt;
    // A workbook names any number of faces; only those drawn as themselves
    // (a short list) are worked out and kept, the rest are none at once.
    const auto listed = std::find_if(ui::kCellFaces.begin(), ui::kCellFaces.end(),
                                     [face](const std::string& f) { return ascii_iequals(f, face); });
    if (listed == ui::kCellFaces.end()) return std::nullopt;
    const std::lock_guard<std::mutex> hold(named_lock_);
    auto [named, added] = named_.try_emplace(ascii_lower(face));
    if (added) {
        // The family the machine shows the face in (its regular style; the
        // set picks the weight and style of each text).
        const auto match = platform::text::match_system_face(*listed, 400, false);
        if (match && !match->families.empty()) named->second = match->families.front();
    }
    return named->second;
}

std::shared_ptr<toolkit::FontSet> MachinePdfTextShaper::open_named(const std::string& family, bool whole) const {
    if (whole) {
        auto opened = toolkit::FontSet::from_system({family});
        return opened.ok() ? std::move(*opened) : nullptr;
    }
    std::shared_ptr<const toolkit::FontSet> pattern;
    {
        // The family's first set is opened once, under the lock: the page
        // threads asking for it at once wait for it rather than each open
        // every face.
        const std::lock_guard<std::mutex> hold(named_lock_);
        auto [first, added] = named_patterns_.try_emplace(family);
        if (added) {
            if (auto opened = toolkit::FontSet::from_system({family}); opened.ok()) first->second = std::move(*opened);
            return first->second;
        }
        pattern = first->second;
    }
    if (!pattern) return nullptr;
    auto again = pattern->opened_again();
    // Not a set of another's faces: this room goes (the work is done again).
    if (!again.ok()) throw toolkit::FaceOpenError(again.error().message);
    return std::move(*again);
}

std::optional<MachinePdfTextShaper::Shaping> MachinePdfTextShaper::named_shaping(FontRoom& room,
                                                                                 std::string_view face) const {
    if (face.empty()) return std::nullopt;
    // Asked for every line shaped: the room's own answers first.
    auto known = room.family_of_face.find(face);
    if (known == room.family_of_face.end()) {
        std::optional<std::string> found = named_family(face);
        // Only faces drawn as themselves are kept, and a few spellings of them.
        if (!found || room.family_of_face.size() >= 64) return found ? named_shaping_in(room, *found) : std::nullopt;
        known = room.family_of_face.emplace(std::string(face), std::move(found)).first;
    }
    if (!known->second) return std::nullopt;
    return named_shaping_in(room, *known->second);
}

std::optional<MachinePdfTextShaper::Shaping> MachinePdfTextShaper::named_shaping_in(FontRoom& room,
                                                                                    const std::string& family) const {
    if (const auto in_standard = room.standard->find_family(family)) return Shaping{room.standard, *in_standard};
    auto [own, added] = room.named.try_emplace(family);
    if (added) own->second = open_named(family, room.whole);
    if (!own->second) return std::nullopt;
    return Shaping{own->second, 0};
}

bool MachinePdfTextShaper::shapes_all_text(const pdf::PdfTextFont& text_font) const {
    if (text_font.face.empty() || text_font.face.size() > 255) return false;
    const int font = text_font.standard_index();
    std::string key(1, static_cast<char>('A' + font));
    key += ascii_lower(text_font.face);
    {
        // Asked before every text is measured or drawn, from the page's
        // threads at once: read under the kept answers' shared lock.
        const std::shared_lock<std::shared_mutex> read(kept_lock_);
        if (const auto kept = all_text_.find(key); kept != all_text_.end()) return kept->second;
    }
    // Only a face drawn as itself asks a room.
    const bool differs = named_family(text_font.face) && in_room([&](FontRoom& room) {
        const std::optional<Shaping> named = named_shaping(room, text_font.face);
        if (!named) return false;
        toolkit::FontSet& fonts = *named->fonts;
        const int weight = (font & 1) ? 700 : 400;
        const bool italic = (font & 2) != 0;
        for (char32_t c = 32; c <= 126; ++c) {
            const toolkit::GlyphRef glyph = fonts.glyph(c, named->family, weight, italic);
            platform::text::FontFace& face = fonts.face(glyph.face);
            const double width = face.advance(glyph.glyph) * 1000.0 / std::max(1, face.units_per_em());
            if (std::abs(width - pdf::standard_glyph_width(font, c)) > 1.0) return true;
        }
        return false;
    });
    const std::lock_guard<std::shared_mutex> write(kept_lock_);
    if (all_text_.size() >= kMaxKeptLines) all_text_.clear();
    all_text_.emplace(std::move(key), differs);
    return differs;
}

std::optional<pdf::PdfShapedLine> MachinePdfTextShaper::shape(std::string_view utf8,
                                                             const pdf::PdfTextFont& font) const {
    const std::shared_ptr<const pdf::PdfShapedLine> line = kept_line(utf8, font);
    if (!line) return std::nullopt;
    return *line;
}

std::optional<float> MachinePdfTextShaper::shaped_width(std::string_view utf8, const pdf::PdfTextFont& font) const {
    // A line past one call's bound is measured by its pieces, without its glyphs.
    if (utf8.size() > kMaxShapedBytes) {
        const std::shared_ptr<const LinePlan> plan = kept_plan(utf8, font);
        if (!plan) return std::nullopt;
        return static_cast<float>(plan->width);
    }
    const std::shared_ptr<const pdf::PdfShapedLine> line = kept_line(utf8, font);
    if (!line) return std::nullopt;
    return static_cast<float>(line->width);
}

std::optional<std::vector<std::shared_ptr<const pdf::PdfFontFace>>> MachinePdfTextShaper::shaped_faces(
    std::string_view utf8, const pdf::PdfTextFont& font) const {
    if (utf8.size() > kMaxShapedBytes) {
        const std::shared_ptr<const LinePlan> plan = kept_plan(utf8, font);
        if (!plan) return std::nullopt;
        return plan->faces;
    }
    const std::shared_ptr<const pdf::PdfShapedLine> line = kept_line(utf8, font);
    if (!line) return std::nullopt;
    std::vector<std::shared_ptr<const pdf::PdfFontFace>> faces;
    for (const pdf::PdfGlyphRun& run : line->runs)
        if (std::find(faces.begin(), faces.end(), run.face) == faces.end()) faces.push_back(run.face);
    return faces;
}

bool MachinePdfTextShaper::shapes_pieces_alike(std::string_view utf8, const pdf::PdfTextFont& text_font,
                                               bool exact_sums) const {
    if (text_font.face.size() > 255) return false;
    const int font = text_font.standard_index();
    // A line of printable ASCII alone asks only its face (kept by the key
    // of an empty text); another line is looked at once and kept, the
    // starts and ends tried of it asking again and again.
    const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= 32 && c < 127; });
    std::string key = line_key(font, text_font.face, ascii ? std::string_view() : utf8);
    const auto answer = [exact_sums](std::uint8_t kept) { return (kept & 1) != 0 && (!exact_sums || (kept & 2) != 0); };
    {
        const std::shared_lock<std::shared_mutex> read(kept_lock_);
        if (const auto kept = alike_.find(key); kept != alike_.end()) return answer(kept->second);
    }
    // A line with right-to-left characters is reordered as a whole.
    const bool first_alike = ascii || !platform::text::has_right_to_left(utf8);
    // The line's characters other than printable ASCII, each once,
    // gathered outside the room (the page's threads do this at once).
    std::vector<char32_t> others;
    for (std::size_t pos = 0; first_alike && !ascii && pos < utf8.size();) {
        const auto lead = static_cast<std::uint8_t>(utf8[pos]);
        if (lead >= 32 && lead < 127) {
            ++pos;
            continue;
        }
        others.push_back(lead < 128 ? char32_t{lead} : next_scalar(utf8, pos));
        if (lead < 128) ++pos;
    }
    std::sort(others.begin(), others.end());
    others.erase(std::unique(others.begin(), others.end()), others.end());
    const std::uint8_t kept = in_room([&](FontRoom& room) {
        bool alike = first_alike;
        const Shaping shaping = shaping_for(room, pdf::PdfTextFont(font, text_font.face));
        toolkit::FontSet& fonts = *shaping.fonts;
        // A character of the rest the face lacks could move a whole run of
        // the line, the piece's part of it too, to another face. A face
        // without every printable ASCII character is left whole lines.
        platform::text::FontFace& face =
            fonts.face(fonts.match_face(shaping.family, (font & 1) ? 700 : 400, (font & 2) != 0));
        for (char32_t c = 32; c < 127 && alike; ++c) alike = face.glyph_index(c) != 0;
        for (std::size_t i = 0; i < others.size() && alike; ++i) alike = face.glyph_index(others[i]) != 0;
        // Places measured back from the line's end are the same sums of
        // advances as the whole line's only where each advance in
        // thousandths of the em is exact in binary: 1000 / units a power of
        // two times a whole number (2048 units, 1000, 1024, 2000).
        int odd = std::max(face.units_per_em(), 1);
        while (odd % 2 == 0) odd /= 2;
        return static_cast<std::uint8_t>((alike ? 1 : 0) | (125 % odd == 0 ? 2 : 0));
    });
    const std::lock_guard<std::shared_mutex> write(kept_lock_);
    if (alike_.size() >= kMaxKeptLines || alike_key_bytes_ + key.size() > kMaxKeptKeyBytes) {
        alike_.clear();
        alike_key_bytes_ = 0;
    }
    const std::size_t bytes = key.size();
    if (alike_.emplace(std::move(key), kept).second) alike_key_bytes_ += bytes;
    return answer(kept);
}

std::optional<pdf::PdfShapedLine> MachinePdfTextShaper::shape_start(std::string_view utf8, std::size_t bytes,
                                                                   const pdf::PdfTextFont& text_font) const {
    if (bytes >= utf8.size()) return shape(utf8, text_font);
    if (bytes == 0 || !shapes_pieces_alike(utf8, text_font, false)) return std::nullopt;
    const std::shared_ptr<const pdf::PdfShapedLine> line = kept_line(utf8.substr(0, bytes), text_font);
    if (!line) return std::nullopt;
    return *line;
}

std::optional<pdf::PdfShapedLine> MachinePdfTextShaper::shape_end(std::string_view utf8, std::size_t from,
                                                                 const pdf::PdfTextFont& text_font) const {
    if (from == 0) return shape(utf8, text_font);
    if (from >= utf8.size() || !shapes_pieces_alike(utf8, text_font, true)) return std::nullopt;
    const std::shared_ptr<const pdf::PdfShapedLine> line = kept_line(utf8.substr(from), text_font);
    if (!line) return std::nullopt;
    return *line;
}

namespace {

// The characters each glyph of a piece's runs (the last ones of `runs`,
// from `first`; `clusters` holds where each glyph's cluster starts in the
// piece) shows: a cluster's go with its first glyph drawn, the others show
// none. A cluster is the shaper's (a ligature's letters, a conjunct) grown
// to whole grapheme clusters, so a letter and the marks on it, drawn from
// two faces where the letter's lacks them, are one: the PDF writer tells
// such a cluster's characters for all its glyphs at once. Characters
// without a glyph go with the cluster before them (the piece's first
// cluster, at its start).
void give_glyphs_their_characters(std::string_view piece, const std::vector<std::vector<std::uint32_t>>& clusters,
                                  std::vector<pdf::PdfGlyphRun>& runs, std::size_t first) {
    std::vector<std::size_t> starts;
    for (const auto& run : clusters) starts.insert(starts.end(), run.begin(), run.end());
    if (starts.empty()) return;
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    starts.front() = 0;
    const std::vector<std::size_t> graphemes = platform::text::cluster_starts(piece);
    std::erase_if(starts, [&](std::size_t at) {
        return at != 0 && !std::binary_search(graphemes.begin(), graphemes.end(), at);
    });
    std::vector<bool> given(starts.size(), false);
    for (std::size_t r = 0; r < clusters.size() && first + r < runs.size(); ++r) {
        std::vector<pdf::PdfGlyph>& glyphs = runs[first + r].glyphs;
        for (std::size_t i = 0; i < clusters[r].size() && i < glyphs.size(); ++i) {
            const auto after = std::upper_bound(starts.begin(), starts.end(), std::size_t{clusters[r][i]});
            const auto at = static_cast<std::size_t>(after - starts.begin()) - 1;
            if (given[at]) continue;
            given[at] = true;
            const std::size_t begin = std::min(starts[at], piece.size());
            const std::size_t end = std::min(after == starts.end() ? piece.size() : *after, piece.size());
            glyphs[i].text = std::string(piece.substr(begin, end - begin));
        }
    }
}

}  // namespace

void MachinePdfTextShaper::shape_piece(const Shaping& shaping, int font, std::string_view utf8, std::size_t begin,
                                       std::size_t end, double& pen, std::vector<pdf::PdfGlyphRun>* runs,
                                       std::vector<std::shared_ptr<const pdf::PdfFontFace>>* faces,
                                       std::pair<double, double>* reach) const {
    toolkit::FontSet& fonts = *shaping.fonts;
    const std::string_view piece = utf8.substr(begin, end - begin);
    const toolkit::ShapedLine shaped = toolkit::shape_line(fonts, shaping.family, (font & 1) ? 700 : 400,
                                                           (font & 2) != 0, piece, true, {utf8, begin});
    if (reach) *reach = {pen, pen};
    std::vector<std::vector<std::uint32_t>> clusters;  // of the glyphs drawn, run by run
    for (const toolkit::ShapedRun& run : shaped.runs) {
        platform::text::FontFace& face = fonts.face(run.face);
        const double scale = 1000.0 / face.units_per_em();
        if (!runs) {
            // Measured only: the same sum, in the same order, as the glyphs'.
            double run_pen = 0;
            if (reach) {
                // Each glyph's box: from its place, its advance as drawn (a
                // mark's whole advance, though the line moves on by none of
                // it) or the face's widest ink, whichever reaches farther.
                const std::array<int, 4>& box = pdf_face(shaping, run.face)->info().bbox;
                for (const auto& g : run.glyphs) {
                    const double left = pen + run_pen + g.x_offset * scale;
                    reach->first = std::min(reach->first, left + std::min(box[0], 0) * scale);
                    reach->second = std::max(reach->second, left + std::max(face.advance(g.glyph), box[2]) * scale);
                    run_pen += g.advance * scale;
                }
            } else {
                for (const auto& g : run.glyphs) run_pen += g.advance * scale;
            }
            pen += run_pen;
            if (faces) {
                const std::shared_ptr<const pdf::PdfFontFace>& used = pdf_face(shaping, run.face);
                if (std::find(faces->begin(), faces->end(), used) == faces->end()) faces->push_back(used);
            }
            continue;
        }
        pdf::PdfGlyphRun out;
        out.face = pdf_face(shaping, run.face);
        out.x = pen;
        double run_pen = 0;
        // The glyph the shaper draws characters that show nothing with (a
        // control character, a joiner): the space glyph without advance. It
        // is left out and its characters go with the glyph before it: drawn,
        // it boxed them a space wide, and a reader dropped a real space
        // drawn in that box after it.
        const std::uint32_t invisible = face.glyph_index(U' ');
        clusters.emplace_back();
        for (const auto& g : run.glyphs) {
            if (g.advance == 0 && g.glyph == invisible && invisible != 0) continue;
            clusters.back().push_back(g.cluster);
            pdf::PdfGlyph glyph;
            glyph.glyph = g.glyph;
            glyph.width = static_cast<float>(face.advance(g.glyph) * scale);
            glyph.x = run_pen + g.x_offset * scale;
            glyph.y = static_cast<float>(g.y_offset * scale);
            run_pen += g.advance * scale;
            out.glyphs.push_back(std::move(glyph));
        }
        pen += run_pen;
        runs->push_back(std::move(out));
    }
    if (runs) give_glyphs_their_characters(piece, clusters, *runs, runs->size() - clusters.size());
}

std::shared_ptr<const pdf::PdfShapedLine> MachinePdfTextShaper::kept_line(std::string_view utf8,
                                                                          const pdf::PdfTextFont& text_font) const {
    if (utf8.empty() || text_font.face.size() > 255) return nullptr;
    const int font = text_font.standard_index();
    const auto make = [&]() -> std::shared_ptr<const pdf::PdfShapedLine> {
        return in_room([&](FontRoom& room) -> std::shared_ptr<const pdf::PdfShapedLine> {
            const Shaping shaping = shaping_for(room, pdf::PdfTextFont(font, text_font.face));
            pdf::PdfShapedLine line;
            double pen = 0;  // thousandths of the em
            // A text past the shaper's bound is shaped in pieces under it,
            // placed one after another in the paragraph's direction.
            for (const auto& [piece_begin, piece_end] : pieces_on_line(utf8))
                shape_piece(shaping, font, utf8, piece_begin, piece_end, pen, &line.runs);
            line.width = pen;
            if (line.runs.empty()) return nullptr;
            return std::make_shared<const pdf::PdfShapedLine>(std::move(line));
        });
    };
    const auto glyphs = [](const pdf::PdfShapedLine& line, const std::string&) {
        std::size_t count = 0;
        for (const pdf::PdfGlyphRun& run : line.runs) count += run.glyphs.size();
        return count;
    };
    // The page's threads measure and draw at once: a kept line is found
    // under the shared lock (and copied by the caller outside it), a new one
    // shaped in the asking thread's room.
    return lines_.find_or_make(line_key(font, text_font.face, utf8), make, glyphs);
}

std::shared_ptr<const MachinePdfTextShaper::LinePlan> MachinePdfTextShaper::kept_plan(
    std::string_view utf8, const pdf::PdfTextFont& text_font) const {
    if (utf8.size() <= kMaxShapedBytes || text_font.face.size() > 255) return nullptr;
    const int font = text_font.standard_index();
    const auto make = [&]() -> std::shared_ptr<const LinePlan> {
        return in_room([&](FontRoom& room) {
            const Shaping shaping = shaping_for(room, pdf::PdfTextFont(font, text_font.face));
            LinePlan plan;
            plan.right_to_left = platform::text::paragraph_is_right_to_left(utf8);
            // The pieces and their order kept_line shapes the whole line in.
            double pen = 0;
            for (const auto& [piece_begin, piece_end] : pieces_on_line(utf8)) {
                const double x = pen;
                std::pair<double, double> reach;
                shape_piece(shaping, font, utf8, piece_begin, piece_end, pen, nullptr, &plan.faces, &reach);
                plan.pieces.push_back(
                    {piece_begin, piece_end, x, std::min(reach.first, x), std::max(reach.second, pen)});
            }
            plan.width = pen;
            // A line no piece of which has a run is not shown (as kept_line
            // has it): a text past the bound always has characters, each with
            // its glyph.
            return std::make_shared<const LinePlan>(std::move(plan));
        });
    };
    const auto key_bytes = [](const LinePlan&, const std::string& key) { return key.size(); };
    return plans_.find_or_make(line_key(font, text_font.face, utf8), make, key_bytes);
}

std::optional<pdf::PdfLineWindow> MachinePdfTextShaper::shape_window(std::string_view utf8, double from, double to,
                                                                    const pdf::PdfTextFont& text_font) const {
    const std::shared_ptr<const LinePlan> plan = kept_plan(utf8, text_font);
    if (!plan || !(from <= to)) return std::nullopt;
    const int font = text_font.standard_index();
    pdf::PdfLineWindow window;
    window.line.width = plan->width;
    window.first = utf8.size();
    // The first and last pieces whose glyphs reach into the stretch, and
    // every piece between them (one reaching over its neighbour leaves none
    // out).
    std::size_t first = plan->pieces.size(), last = 0;
    for (std::size_t i = 0; i < plan->pieces.size(); ++i) {
        if (plan->pieces[i].reach_to < from || plan->pieces[i].reach_from > to) continue;
        first = std::min(first, i);
        last = i;
    }
    std::size_t count = 0;
    for (std::size_t i = first; i <= last && i < plan->pieces.size(); ++i) {
        window.first = std::min(window.first, plan->pieces[i].begin);
        window.last = std::max(window.last, plan->pieces[i].end);
        ++count;
    }
    if (count > 0)
        window.line.runs = in_room([&](FontRoom& room) {
            const Shaping shaping = shaping_for(room, pdf::PdfTextFont(font, text_font.face));
            std::vector<pdf::PdfGlyphRun> runs;
            for (std::size_t i = first; i <= last; ++i) {
                double pen = plan->pieces[i].x;
                shape_piece(shaping, font, utf8, plan->pieces[i].begin, plan->pieces[i].end, pen, &runs);
            }
            return runs;
        });
    if (count == 0) {
        window.first = window.last = 0;
        return window;
    }
    // The pieces' bytes shaped as a line of their own are cut into the same
    // pieces (they start at a cut, and each piece but a line's last is past
    // half the bound; a shorter one, cut before a long cluster, is checked),
    // set in the same order where their paragraph reads the way the line's
    // does.
    const std::string_view shown = utf8.substr(window.first, window.last - window.first);
    window.drawn_alone = count == 1 || platform::text::paragraph_is_right_to_left(shown) == plan->right_to_left;
    bool short_piece = false;
    for (std::size_t i = first; i <= last; ++i) {
        const LinePlan::Piece& piece = plan->pieces[i];
        short_piece = short_piece || (piece.end < utf8.size() && piece.end - piece.begin <= kMaxShapedBytes / 2);
    }
    if (window.drawn_alone && count > 1 && short_piece) {
        std::vector<std::pair<std::size_t, std::size_t>> own;
        for (std::size_t i = first; i <= last; ++i) own.emplace_back(plan->pieces[i].begin - window.first,
                                                                   plan->pieces[i].end - window.first);
        std::sort(own.begin(), own.end());
        window.drawn_alone = shaping_pieces(shown) == own;
    }
    return window;
}

namespace {

// The shaper being made for the window, from its start until its end waits for it.
std::shared_future<std::shared_ptr<MachinePdfTextShaper>>& shaper_being_made() {
    static std::shared_future<std::shared_ptr<MachinePdfTextShaper>> made;
    return made;
}

}  // namespace

void hand_print_text_fonts_to_pdf() {
    static std::once_flag once;
    std::call_once(once, [] {
        std::shared_future<std::shared_ptr<MachinePdfTextShaper>> made =
            std::async(std::launch::deferred, [] { return MachinePdfTextShaper::create(); }).share();
        pdf::set_pdf_text_shaper(std::make_shared<ShaperBeingMade>(std::move(made)));
    });
}

void start_print_text_fonts() {
    static std::once_flag once;
    std::call_once(once, [] {
        shaper_being_made() = std::async(std::launch::async, [] {
                                  platform::lower_current_thread_priority();
                                  try {
                                      return MachinePdfTextShaper::create();
                                  } catch (...) {
                                      return std::shared_ptr<MachinePdfTextShaper>();  // the standard fonts' road
                                  }
                              }).share();
        pdf::set_pdf_text_shaper(std::make_shared<ShaperBeingMade>(shaper_being_made()));
    });
}

void finish_print_text_fonts() {
    if (shaper_being_made().valid()) shaper_being_made().wait();
}

}  // namespace kg::sheet
