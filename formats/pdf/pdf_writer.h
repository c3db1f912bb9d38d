// PDF 1.7 files from drawing calls: a document of pages, the drawing
// operations on a page (top-left origin, points, y growing downwards), the
// writer that makes the whole file, and text measuring in the twelve
// standard Type1 fonts.
//
// Colours are 24-bit values with red in the low byte, green in the middle
// byte and blue in the high byte (see `pdf_rgb`).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kg::formats::pdf {

using PdfColor = std::uint32_t;

constexpr PdfColor pdf_rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<PdfColor>(r) | (static_cast<PdfColor>(g) << 8) | (static_cast<PdfColor>(b) << 16);
}

// Font number = 4 x family + 2 x italic + bold; family 0 Helvetica, 1 Times,
// 2 Courier. The resource name is "/F" and the number + 1.
constexpr int kStandardFontCount = 12;

struct PdfImage {
    std::vector<std::uint8_t> rgb;                   // 3 bytes a pixel, rows top to bottom
    std::optional<std::vector<std::uint8_t>> alpha;  // absent when every pixel is opaque
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct PdfStroke {
    bool present = false;
    PdfColor color = 0;
    float width = 0;
    friend bool operator==(const PdfStroke&, const PdfStroke&) = default;
};

struct PdfPoint {
    float x = 0;
    float y = 0;
    friend bool operator==(const PdfPoint&, const PdfPoint&) = default;
};

// Text WinAnsi cannot carry is written with embedded faces: a face the
// program found on the machine, which the writer embeds cut down to the
// glyphs its pages show (a CID-keyed font with a ToUnicode map, so readers
// find, copy and extract the text).
struct PdfFaceInfo {
    std::string postscript_name;  // letters, digits and '-' only are kept
    bool cff = false;             // CFF outlines (else TrueType)
    bool serif = false;
    bool fixed_pitch = false;
    bool italic = false;
    int units_per_em = 1000;
    int ascent = 0;  // design units
    int descent = 0; // positive, below the baseline
    int cap_height = 0;
    std::array<int, 4> bbox{};  // x min, y min, x max, y max
};

// A face's program cut to some glyphs (a TrueType file, or the bare CFF
// table of CFF outlines), and by what number
// the program names each: (glyph of the whole face, its glyph id in the
// program, or its CID for CID-keyed CFF outlines), by the first.
struct PdfFontProgram {
    std::string bytes;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> glyph_map;
};

class PdfFontFace {
public:
    virtual ~PdfFontFace() = default;
    virtual const PdfFaceInfo& info() const = 0;
    // The program holding these glyphs; nothing when it cannot be cut, which
    // leaves the face unembedded.
    virtual std::optional<PdfFontProgram> subset(const std::vector<std::uint32_t>& glyphs) const = 0;
};

struct PdfGlyph {
    std::uint32_t glyph = 0;
    float width = 0;     // the glyph's own advance, thousandths of the em
    // Where it is drawn from the run's start, thousandths of the em: a double,
    // so that far along a long line (millions of thousandths) the place is
    // the exact sum of the advances before it, as its end measures it too.
    double x = 0;
    float y = 0;         // upwards, thousandths of the em
    std::string text;    // the characters it shows (UTF-8; empty for a cluster's later glyphs)
};

// Glyphs of one face, in drawing order, left to right.
struct PdfGlyphRun {
    std::shared_ptr<const PdfFontFace> face;
    double x = 0;  // the run's start from the line's start, thousandths of the em
    std::vector<PdfGlyph> glyphs;
};

struct PdfShapedLine {
    std::vector<PdfGlyphRun> runs;  // left to right on the line
    double width = 0;               // thousandths of the em
};

// What a shaper gives of a long line for the stretch of it a page can show:
// the pieces it shapes the line in (each apart: no glyph joins across their
// cuts) that reach into the stretch, whole, as the whole line places them.
struct PdfLineWindow {
    PdfShapedLine line;  // those pieces' runs, placed from the whole line's start; its width the whole line's
    std::size_t first = 0;  // the text's bytes [first, last) those pieces show
    std::size_t last = 0;
    // Whether the bytes [first, last) shaped as a line of their own give
    // these glyphs (from the first piece's place on): a part of the line
    // that can be drawn alone even where its glyphs are not in the text's
    // order (a right-to-left text's).
    bool drawn_alone = false;
};

// The font a text is drawn in: the standard font, which writes what WinAnsi
// carries, and the text's own face ("Georgia"; empty: none named), in which
// the shaper shows the rest where the machine has it.
struct PdfTextFont {
    int standard = 0;
    std::string_view face;
    PdfTextFont(int standard_font, std::string_view face_name = {}) : standard(standard_font), face(face_name) {}
    // `standard` where it names one of the standard fonts, else 0 (Helvetica).
    int standard_index() const { return standard >= 0 && standard < kStandardFontCount ? standard : 0; }
};

// Shapes a line of text for a font (the named face, else the standard
// font's family, weight and style) with faces of the machine; nothing when no
// face shows it. May be called from any thread.
class PdfTextShaper {
public:
    virtual ~PdfTextShaper() = default;
    virtual std::optional<PdfShapedLine> shape(std::string_view utf8, const PdfTextFont& font) const = 0;
    // The width of that line, thousandths of the em: what measuring asks,
    // for every text before it is drawn (a shaper that keeps its lines
    // answers without copying one).
    virtual std::optional<float> shaped_width(std::string_view utf8, const PdfTextFont& font) const {
        const std::optional<PdfShapedLine> line = shape(utf8, font);
        if (!line) return std::nullopt;
        return line->width;
    }
    // The faces the line's runs are drawn in, each once: what a line's
    // reach above and below its baseline asks (a shaper that measures long
    // lines without their glyphs answers without shaping them into glyphs).
    // Nothing when no face shows it.
    virtual std::optional<std::vector<std::shared_ptr<const PdfFontFace>>> shaped_faces(
        std::string_view utf8, const PdfTextFont& font) const {
        const std::optional<PdfShapedLine> line = shape(utf8, font);
        if (!line) return std::nullopt;
        std::vector<std::shared_ptr<const PdfFontFace>> faces;
        for (const PdfGlyphRun& run : line->runs)
            if (std::find(faces.begin(), faces.end(), run.face) == faces.end()) faces.push_back(run.face);
        return faces;
    }
    // Whether every text in this font is shaped, also what WinAnsi carries:
    // the named face is one the shaper shows as itself and its widths are
    // not the standard font's (Carlito for Calibri), so the standard font
    // would print the text wider or narrower than the cell was laid out
    // for. False (the default): such text takes the standard font.
    virtual bool shapes_all_text(const PdfTextFont& font) const {
        (void)font;
        return false;
    }
    // The line's first `bytes` (a character boundary) shaped as the whole
    // line places them, save the glyphs of its last few characters (kerning,
    // ligatures and marks across the cut): what placing and drawing the
    // start of a long line needs, without shaping the rest. Nothing where
    // the shaper cannot promise that short of shaping the whole line (a
    // text it may reorder, characters that would change the faces of the
    // line's runs); the default, which leaves every line shaped whole.
    virtual std::optional<PdfShapedLine> shape_start(std::string_view utf8, std::size_t bytes,
                                                     const PdfTextFont& font) const {
        (void)utf8, (void)bytes, (void)font;
        return std::nullopt;
    }
    // The line's bytes from `from` (a character boundary) to its end shaped
    // as the whole line places them measured back from its end, exactly (the
    // same sums of advances), save the glyphs of its first few characters:
    // what placing and drawing the end of a long right-aligned line needs.
    // Nothing where the shaper cannot promise that (as for shape_start, and
    // a face whose advances do not add up exactly); the default.
    virtual std::optional<PdfShapedLine> shape_end(std::string_view utf8, std::size_t from,
                                                   const PdfTextFont& font) const {
        (void)utf8, (void)from, (void)font;
        return std::nullopt;
    }
    // The pieces of a line shaped in pieces (longer than one call of the
    // shaper takes) that reach into [from, to] thousandths of the em from the
    // line's start, in any direction (a piece reaches as far as any of its
    // glyphs does, however wide, not only as far as its advances): what placing (by its whole width) and
    // drawing a long centred or right-to-left line needs, its width summed
    // from its pieces' and only the pieces under its clip shaped into
    // glyphs. Nothing for a line shaped in one call; the default.
    virtual std::optional<PdfLineWindow> shape_window(std::string_view utf8, double from, double to,
                                                      const PdfTextFont& font) const {
        (void)utf8, (void)from, (void)to, (void)font;
        return std::nullopt;
    }
};

// The program's shaper (none at first: text WinAnsi cannot carry then
// prints as "?", the standard fonts' road).
void set_pdf_text_shaper(std::shared_ptr<const PdfTextShaper> shaper);
std::shared_ptr<const PdfTextShaper> pdf_text_shaper();

// True when every character of the text has a WinAnsi byte (tabs count as
// spaces): such text is written in the standard fonts, unless the shaper
// shapes all text of its face (`PdfTextShaper::shapes_all_text`).
bool winansi_carries(std::string_view utf8);

// Past this many bytes a page's content takes no further operations.
constexpr std::size_t kMaxContentBytes = 64u << 20;

class PdfPageObserver;  // page_observer.h

struct PdfPage {
    std::string content;
    std::vector<PdfImage> images;
    std::array<bool, kStandardFontCount> fonts_used{};
    struct FaceUse {
        std::shared_ptr<const PdfFontFace> face;
        std::map<std::uint32_t, PdfGlyph> glyphs;  // its first width and the first text it showed
    };
    std::vector<FaceUse> faces_used;  // resource /E1 is the first
    // Where the content names a glyph (four hex digits of its id in the whole
    // face): a TrueType face's CID, as it stands; a CFF face's renamed by the
    // writer to its number in the embedded subset.
    struct GlyphSpot {
        std::size_t offset = 0;
        std::uint32_t slot = 0;  // into faces_used
    };
    std::vector<GlyphSpot> glyph_spots;
    float width = 612;
    float height = 792;
    std::uint32_t save_depth = 0;
    // Told every drawing call as well (not owned; none by default).
    PdfPageObserver* observer = nullptr;
    // The content packed as the file holds it, once the page is drawn
    // (pack_drawn_page); `content` is then empty.
    std::optional<std::string> packed;

    void fill_rect(float x, float y, float w, float h, PdfColor color);
    void stroke_rect(float x, float y, float w, float h, float line_width, PdfColor color);
    // `dash_phase`: how far into the dash pattern the line starts (a line
    // drawn in pieces keeps one pattern).
    void draw_line(float x1, float y1, float x2, float y2, float line_width, PdfColor color,
                   const std::vector<float>& dash, float dash_phase = 0);
    void draw_polyline(const std::vector<PdfPoint>& points, float line_width, PdfColor color,
                       const std::vector<float>& dash);
    void draw_polygon(const std::vector<PdfPoint>& points, std::optional<PdfColor> fill, const PdfStroke& stroke);
    void draw_circle(float cx, float cy, float radius, std::optional<PdfColor> fill, const PdfStroke& stroke);
    // `text` is UTF-8. Text WinAnsi carries is written in the standard font
    // unless the program's shaper shapes all text of the named face; other
    // text, and that, goes through the shaper (its glyphs in embedded
    // faces, marked with the text itself for extraction), or without one
    // prints its other characters as "?". The angle is in radians; a
    // positive angle turns the text clockwise on the page.
    void draw_text(float x, float baseline, float size, const PdfTextFont& font, PdfColor color,
                   std::string_view text, float angle = 0);
    // A shaped line at a baseline, as draw_text writes one.
    void draw_shaped_line(float x, float baseline, float size, PdfColor color, const PdfShapedLine& line,
                          float angle = 0);
    // RGBA, 8 bits a channel, rows top to bottom.
    void draw_image(float x, float y, float w, float h, const std::vector<std::uint8_t>& rgba,
                    std::uint32_t pixel_width, std::uint32_t pixel_height);
    void clip_rect(float x, float y, float w, float h);
    void save_state();
    void restore_state();

private:
    bool content_full() const;
};

struct PdfDocument {
    std::vector<PdfPage> pages;
    std::string title;
    std::string author;
    std::string creator;  // "Spreadsheet editor" when empty
};

// Packs a page whose drawing is over, when its content names no glyph of an
// embedded CFF face (those are renamed into the faces' subsets only once
// every page is known; a TrueType face's glyphs are named by their ids in
// the face, which its CIDToGIDMap maps into the subset): it is then kept
// packed, as pdf_writer would write it, not whole until the file is
// written. A page with such glyphs, or one that cannot be packed, is left
// as it stands. Nothing may be drawn on it after.
void pack_drawn_page(PdfPage& page);

// Appends a page (a non-finite width or height falls back to Letter, a
// finite one is clamped to 3..14400) and returns it.
PdfPage& add_page(PdfDocument& document, float width, float height);

// The bytes of the whole file; a document without pages gets one Letter page.
std::string pdf_writer(PdfDocument document);

// Measuring: advance width in thousandths of the font size.
int standard_glyph_width(int font, char32_t c);
// Width in points of a UTF-8 text.
float standard_text_width(int font, std::string_view text, float size);
// Width in points of a text as draw_text draws it: the shaped line's where
// draw_text shapes it, the standard font's otherwise (text WinAnsi carries
// in a face the shaper leaves to the standard font, or without a shaper).
float drawn_text_width(const PdfTextFont& font, std::string_view text, float size);
// drawn_text_width where that is at most `limit` points; past it some width
// beyond `limit` (where the part of a start of the text that the whole line
// draws alike ends), found without shaping the rest of a long text: a line
// whose end runs past its clip is placed by its start alone (a left-aligned
// one, or one whose overflow is capped). `from_end`: the part of an end of
// the text instead, for a line placed by its end (a right-aligned one whose
// start runs past its clip; see drawn_text_end_part).
float drawn_text_width_within(const PdfTextFont& font, std::string_view text, float size, float limit,
                              bool from_end = false);
// The part of a text that can show between `from` and `to` points along its
// line when draw_text draws it from the line's start at `size`: its bytes
// [begin, end), whole clusters, which draw_text draws `offset` points along
// the line where the whole text draws them, an em kept on either side for
// ink that strays past a glyph's advance. A text far longer than what its
// cell shows (tens of thousands of characters running off the page) is
// drawn and kept as the little that shows. The whole text where no part
// alone draws the same: glyphs the shaper put out of the text's order
// (right-to-left runs) in a line it shapes in one call, or a part that
// would take the other road; of a line it shapes in pieces, such glyphs
// come as the pieces under the stretch, whole (PdfLineWindow).
struct PdfTextPart {
    std::size_t begin = 0;
    std::size_t end = 0;
    float offset = 0;
};
PdfTextPart drawn_text_part(const PdfTextFont& font, std::string_view text, float size, float from, float to);
// drawn_text_part for a line placed by its end: `from`, `to` and the part's
// offset are points from the line's end (draw_text draws the part at the
// end's place plus `offset`), the places measured back from the end, so a
// long line's end alone is shaped where the shaper can (shape_end) and the
// line prints the same as when it is shaped whole. Nothing where the text
// takes the standard fonts' road or its glyphs are not in the text's order
// (save the pieces of a line shaped in pieces, as for drawn_text_part):
// such a line is placed by its whole width (drawn_text_width).
std::optional<PdfTextPart> drawn_text_end_part(const PdfTextFont& font, std::string_view text, float size, float from,
                                               float to);
// How far above and below its baseline a text reaches where draw_text draws
// it in embedded faces: the faces' own ascent and descent, in ems (the
// largest of the line's runs). Nothing where the standard font writes it.
struct PdfFaceReach {
    float ascent = 0;
    float descent = 0;
};
std::optional<PdfFaceReach> drawn_face_reach(const PdfTextFont& font, std::string_view text);
std::optional<char32_t> width_substitute(char32_t c);
// 0 sans, 1 serif, 2 monospace.
int classify_font_family(std::string_view family);

// The pieces of the file's text, shared with tests.
std::string pdf_number(double value);
std::string pdf_color_op(PdfColor color, bool stroke);
std::string pdf_dash_array(const std::vector<float>& dash);
std::uint8_t winansi_byte(char32_t c);
std::string pdf_literal_string(std::string_view utf8);
void append_literal_string(std::string& out, std::string_view utf8);
std::string pdf_text_string(std::string_view utf8);
std::string run_length_encode(const std::vector<std::uint8_t>& bytes);

}  // namespace kg::formats::pdf
