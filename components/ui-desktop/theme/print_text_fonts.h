// The machine's fonts for the text a PDF's standard fonts cannot carry, or
// would print in other widths than its face: the shaper the window (and
// `kg-sheet pdf`) hands the PDF writer, so such text prints in embedded
// faces, shaped and in reading order as the grid shows it.
#pragma once

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "formats/pdf/pdf_writer.h"
#include "toolkit/fonts/font_set.h"

namespace kg::sheet {

// What a shaper works out of a text (a shaped line, a long line's plan),
// kept by a key of the text and its font: found by the page's threads at
// once, made by the thread that asks, outside any lock (each in its own
// fonts: two threads asking for one value at once may both make it, the
// same value, and both get the one kept first). The values are kept in
// shards by their key's hash, each under a lock of its own held only to find
// or keep one, so the threads keeping new lines seldom wait on those finding
// others. At most `max_count` values and `max_weight` of their weights
// (glyphs, key bytes) are kept, each shard its share of them; one that would
// pass either drops all its shard's kept ones first.
template <typename Value>
class KeptByText {
public:
    KeptByText(std::size_t max_count, std::size_t max_weight)
        : max_count_(std::max<std::size_t>(1, max_count / kShards)),
          max_weight_(std::max<std::size_t>(1, max_weight / kShards)) {}
    // The value kept by `key`, else the one `make()` gives (a shared pointer
    // to const, null: nothing, not kept), kept with the weight
    // `weigh(value, key)`.
    template <typename Make, typename Weigh>
    std::shared_ptr<const Value> find_or_make(std::string key, Make&& make, Weigh&& weigh) const {
        Shard& shard = shards_[std::hash<std::string>{}(key) % kShards];
        {
            const std::lock_guard<std::mutex> hold(shard.lock);
            if (const auto found = shard.kept.find(key); found != shard.kept.end()) return found->second;
        }
        std::shared_ptr<const Value> made = make();
        if (!made) return made;
        const std::size_t weight = weigh(*made, key);
        // The ones dropped go once the lock is let go (freeing them is the
        // longest part).
        std::unordered_map<std::string, std::shared_ptr<const Value>> dropped;
        const std::lock_guard<std::mutex> hold(shard.lock);
        // Made by another thread meanwhile: that one stays.
        if (const auto kept = shard.kept.find(key); kept != shard.kept.end()) return kept->second;
        if (shard.kept.size() >= max_count_ || shard.weight + weight > max_weight_) {
            dropped.swap(shard.kept);
            shard.weight = 0;
        }
        shard.kept.emplace(std::move(key), made);
        shard.weight += weight;
        return made;
    }

private:
    static constexpr std::size_t kShards = 32;
    struct Shard {
        std::mutex lock;
        std::unordered_map<std::string, std::shared_ptr<const Value>> kept;
        std::size_t weight = 0;
    };
    std::size_t max_count_;
    std::size_t max_weight_;
    mutable std::array<Shard, kShards> shards_;
};

// Lines shaped in the text's own face where it is one of the workbook faces
// the grid draws as themselves (`ui::kCellFaces`: the face the machine's font
// configuration shows for it, as on screen), else in the metric twins of the
// standard fonts (Liberation Sans, Serif and Mono for Helvetica, Times and
// Courier), in the font's weight and style, with the script fallbacks of the
// machine's font list. A font set (its FreeType faces and HarfBuzz fonts)
// belongs to one thread, so the shaper keeps a few rooms of fonts, each the
// same sets opened on its own: a thread that shapes takes a free room for
// the call (one more is opened while there are fewer than four), so the
// page threads shape side by side. Whichever room shapes a line, its glyph
// runs name the one PDF face of each font file's face, so the file embeds
// each once and its bytes do not depend on the threads. Shaped lines are kept (a line is measured before it is
// drawn), read by the page's threads at once; so many lines and glyphs at
// most, past which the kept ones are dropped.
class MachinePdfTextShaper final : public formats::pdf::PdfTextShaper {
public:
    // Nothing when the machine has none of the families.
    static std::shared_ptr<MachinePdfTextShaper> create();
    std::optional<formats::pdf::PdfShapedLine> shape(std::string_view utf8,
                                                     const formats::pdf::PdfTextFont& font) const override;
    std::optional<float> shaped_width(std::string_view utf8, const formats::pdf::PdfTextFont& font) const override;
    // A line past one call's bound answers from its pieces, measured.
    std::optional<std::vector<std::shared_ptr<const formats::pdf::PdfFontFace>>> shaped_faces(
        std::string_view utf8, const formats::pdf::PdfTextFont& font) const override;
    // A start of a line without right-to-left characters whose every
    // character the font's own face has: each run of the whole line then
    // keeps that face, as the start's do, and the start is shaped (and kept)
    // as a line of its own.
    std::optional<formats::pdf::PdfShapedLine> shape_start(std::string_view utf8, std::size_t bytes,
                                                           const formats::pdf::PdfTextFont& font) const override;
    // An end of such a line, in a face whose advances add up exactly in
    // thousandths of the em, shaped as a line of its own.
    std::optional<formats::pdf::PdfShapedLine> shape_end(std::string_view utf8, std::size_t from,
                                                         const formats::pdf::PdfTextFont& font) const override;
    // The pieces of a line past one call's bound (see shaping_pieces in the
    // source) that reach into [from, to]: its width is the sum of its
    // pieces' (each shaped and measured once, kept without its glyphs; a
    // piece reaches as far as its glyphs' boxes do: LinePlan), and
    // only these pieces are shaped into glyphs, at the places the whole
    // line's shaping gives them, in either direction.
    std::optional<formats::pdf::PdfLineWindow> shape_window(std::string_view utf8, double from, double to,
                                                            const formats::pdf::PdfTextFont& font) const override;
    // True for a named face drawn as itself whose advances of the printable
    // ASCII characters, in the font's weight and style, are not the standard
    // font's (each within a thousandth of the em): Calibri (Carlito) and
    // Cambria (Caladea) are shaped, Arial, Times New Roman and Courier New
    // (the Liberation faces, metric twins) stay in the standard fonts.
    bool shapes_all_text(const formats::pdf::PdfTextFont& font) const override;

private:
    // Hashes a std::string and a std::string_view alike, to find either.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    // A font set and the family in it that a text asks for, and the PDF
    // faces of the set's faces its room has looked up (by face; null: not
    // yet).
    struct Shaping {
        std::shared_ptr<toolkit::FontSet> fonts;
        std::size_t family = 0;
        std::vector<std::shared_ptr<const formats::pdf::PdfFontFace>>* pdf_faces = nullptr;
    };
    // One thread's fonts: the standard fonts' twins and the sets of named
    // faces drawn as themselves that are not among them, by family (null:
    // the family could not be opened), opened when first asked for here.
    // Each set is opened again (`toolkit::FontSet::opened_again`, each face
    // when first used) from the first set of its family, which opens every
    // face at once: the first room's standard set, a named family's first
    // set (opened by the room that first asks for it). A room opened whole,
    // once a face could not be opened again, opens every set so itself.
    struct FontRoom {
        std::shared_ptr<toolkit::FontSet> standard;
        std::unordered_map<std::string, std::shared_ptr<toolkit::FontSet>> named;
        // named_family's answers for the faces drawn as themselves, by the
        // name as a text gives it.
        std::unordered_map<std::string, std::optional<std::string>, KeyHash, std::equal_to<>> family_of_face;
        bool whole = false;
        // The PDF faces of each set's faces, looked up once a room (`pdf_face`).
        std::unordered_map<const toolkit::FontSet*, std::vector<std::shared_ptr<const formats::pdf::PdfFontFace>>>
            pdf_faces;
    };
    class HeldRoom;  // a room taken for one call, given back at its end
    MachinePdfTextShaper(std::vector<std::string> families, std::unique_ptr<FontRoom> first);
    // `work(room)` in a room taken for it. A room one of whose faces can no
    // longer be opened (`toolkit::FaceOpenError`) is dropped and the work done
    // again in another: the rooms opened after it are opened whole, and one
    // of those never fails so.
    template <typename Work>
    auto in_room(Work&& work) const;
    // A free room, else a new one while fewer than kMaxFontRooms are open
    // (or one could not be opened), else the next one given back; throws
    // where no room is open and none can be.
    std::unique_ptr<FontRoom> take_room() const;
    void give_back(std::unique_ptr<FontRoom> room) const;
    void drop_room() const;
    // A named family's set for a room: the family's first set (opened whole)
    // where none was opened before, else opened again from it; opened whole
    // in a room opened whole. Nothing where the machine does not open it.
    std::shared_ptr<toolkit::FontSet> open_named(const std::string& family, bool whole) const;
    Shaping shaping_for(FontRoom& room, const formats::pdf::PdfTextFont& font) const;
    // Whether a piece of the line shaped alone keeps the whole line's glyphs
    // (away from its cut): what shape_start and shape_end promise. Worked
    // out once per text and font (the starts and ends tried of one line ask
    // again and again) and kept; once per font for printable ASCII.
    bool shapes_pieces_alike(std::string_view utf8, const formats::pdf::PdfTextFont& font, bool exact_sums) const;
    // A long line's pieces in the order they stand on it (a right-to-left
    // paragraph's last first), each with where it starts, thousandths of
    // the em, and the line's width: the same sums of the same advances as
    // its whole shaping (kept_line) makes.
    struct LinePlan {
        struct Piece {
            std::size_t begin = 0;
            std::size_t end = 0;
            double x = 0;
            // How far its glyphs reach on the line, each by its box (see
            // shape_piece): a glyph wider than its step, a mark moved off
            // its letter, ink past the advance reach past the piece's step.
            double reach_from = 0;
            double reach_to = 0;
        };
        std::vector<Piece> pieces;
        std::vector<std::shared_ptr<const formats::pdf::PdfFontFace>> faces;  // of its runs, each once
        double width = 0;
        bool right_to_left = false;  // the paragraph's direction
    };
    // The plan of a line past one call's bound, made and kept (nothing: a
    // shorter line, no face shows it, or past the bounds of a face's name).
    std::shared_ptr<const LinePlan> kept_plan(std::string_view utf8, const formats::pdf::PdfTextFont& font) const;
    // The piece [begin, end) of the line `utf8` shaped (the characters next
    // to it on the line its context: its letters join across its ends as in
    // the whole line), its runs placed from `pen` on (thousandths
    // of the em) and the pen moved past them; their glyphs appended to `runs`,
    // else (measured only) their faces not yet in `faces` to it, and in
    // `reach` the least and most any glyph's box reaches: from its place
    // (the pen and its offset) the face's box's left, to the farther of its
    // advance and the box's right. In a room the calling thread holds.
    void shape_piece(const Shaping& shaping, int font, std::string_view utf8, std::size_t begin, std::size_t end,
                     double& pen,
                     std::vector<formats::pdf::PdfGlyphRun>* runs,
                     std::vector<std::shared_ptr<const formats::pdf::PdfFontFace>>* faces = nullptr,
                     std::pair<double, double>* reach = nullptr) const;
    // The line shaped and kept (nothing: no face shows it, or past the bounds
    // of a face's name).
    std::shared_ptr<const formats::pdf::PdfShapedLine> kept_line(std::string_view utf8,
                                                                 const formats::pdf::PdfTextFont& font) const;
    // The family the machine shows a named face drawn as itself in
    // (nothing: not one of them, or the machine lacks it): the same answer
    // for every room and in any order of asking.
    std::optional<std::string> named_family(std::string_view face) const;
    // The room's set of a named face drawn as itself (nothing: not one, or
    // missing).
    std::optional<Shaping> named_shaping(FontRoom& room, std::string_view face) const;
    std::optional<Shaping> named_shaping_in(FontRoom& room, const std::string& family) const;
    // The one PDF face of the file face a set's face is, whichever room's set
    // opened it (looked up in the room's own first).
    const std::shared_ptr<const formats::pdf::PdfFontFace>& pdf_face(const Shaping& shaping, std::uint32_t face) const;

    std::vector<std::string> families_;  // the standard fonts' twins a room opened whole opens
    // The sets the rooms are opened again from (each in use by a room of
    // its own meanwhile: opened_again reads only what never changes of it):
    // the first room's standard set, and each named family's first set
    // (null: not opened; under named_lock_).
    std::shared_ptr<const toolkit::FontSet> standard_pattern_;
    mutable std::unordered_map<std::string, std::shared_ptr<toolkit::FontSet>> named_patterns_;
    // A face could not be opened again: the rooms opened from now on are
    // opened whole (under rooms_lock_).
    mutable bool open_whole_ = false;
    mutable std::mutex rooms_lock_;
    mutable std::condition_variable room_given_;
    mutable std::vector<std::unique_ptr<FontRoom>> free_rooms_;
    mutable std::size_t rooms_open_ = 1;
    mutable std::size_t max_rooms_;
    // named_family's answers by the lower-case name, each worked out once
    // (only the faces drawn as themselves are kept: a handful).
    mutable std::mutex named_lock_;
    mutable std::unordered_map<std::string, std::optional<std::string>> named_;
    // One PDF face per font file face, whichever room's set opened it, so a
    // page embeds each file's face once, and the file names it the same
    // whichever thread drew the page.
    mutable std::mutex faces_lock_;
    mutable std::unordered_map<std::string, std::shared_ptr<const formats::pdf::PdfFontFace>> faces_;
    // What shapes_all_text and shapes_pieces_alike answered, under a lock of
    // their own.
    mutable std::shared_mutex kept_lock_;
    mutable std::unordered_map<std::string, bool> all_text_;  // shapes_all_text by font and face
    // shapes_pieces_alike's answers by the key of lines_ (of an empty text
    // for printable ASCII; bit 0: pieces alike, bit 1: exact sums), and the
    // bytes of their keys.
    mutable std::unordered_map<std::string, std::uint8_t> alike_;
    mutable std::size_t alike_key_bytes_ = 0;
    // Shaped lines by font, face and text, weighed by their glyphs; long
    // lines' plans by the same key, weighed by its bytes.
    KeptByText<formats::pdf::PdfShapedLine> lines_;
    KeptByText<LinePlan> plans_;
};

// What `kg-sheet pdf` and `kg-sheet exec` do before they run a command:
// PDFs carry every character from now on (set_pdf_text_shaper), the faces
// found and opened when a PDF first shapes a line. Once per process; later
// calls change nothing.
void hand_print_text_fonts_to_pdf();
// The same for the window, off its first frame's path: the shaper is made on
// a thread of its own, which the first line a PDF shapes waits for;
// finish_print_text_fonts waits for it before the program ends (the thread
// reads the font list the process's end takes away).
void start_print_text_fonts();
void finish_print_text_fonts();

}  // namespace kg::sheet
