#include "formats/pdf/pdf_writer.h"

#include "formats/pdf/page_observer.h"

#include <algorithm>
#include <utility>
#include <cmath>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <map>
#include <mutex>
#include <unordered_map>

#include <zlib.h>

#include "base/ascii_text.h"
#include "base/hex_digit.h"
#include "base/parallel_jobs.h"
#include "base/utf8.h"

namespace kg::formats::pdf {
namespace {

// Advance widths (1/1000 em) of the characters 32..126 from the published
// Adobe font metrics.
constexpr std::uint16_t kHelvetica[95] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584,
};
constexpr std::uint16_t kHelveticaBold[95] = {
    278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278,
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611,
    975, 722, 722, 722, 722, 667, 611, 778, 722, 278, 556, 722, 611, 833, 722, 778,
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 333, 278, 333, 584, 556,
    333, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889, 611, 611,
    611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584,
};
constexpr std::uint16_t kTimesRoman[95] = {
    250, 333, 408, 500, 500, 833, 778, 180, 333, 333, 500, 564, 250, 333, 250, 278,
    500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 278, 278, 564, 564, 564, 444,
    921, 722, 667, 667, 722, 611, 556, 722, 722, 333, 389, 722, 611, 889, 722, 722,
    556, 722, 667, 556, 611, 722, 722, 944, 722, 722, 611, 333, 278, 333, 469, 500,
    333, 444, 500, 444, 500, 444, 333, 500, 500, 278, 278, 500, 278, 778, 500, 500,
    500, 500, 333, 389, 278, 500, 500, 722, 500, 500, 444, 480, 200, 480, 541,
};
constexpr std::uint16_t kTimesBold[95] = {
    250, 333, 555, 500, 500, 1000, 833, 278, 333, 333, 500, 570, 250, 333, 250, 278,
    500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 333, 333, 570, 570, 570, 500,
    930, 722, 667, 722, 722, 667, 611, 778, 778, 389, 500, 778, 667, 944, 722, 778,
    611, 778, 722, 556, 667, 722, 722, 1000, 722, 722, 667, 333, 278, 333, 581, 500,
    333, 500, 556, 444, 556, 444, 333, 500, 556, 278, 333, 556, 278, 833, 556, 500,
    556, 556, 444, 389, 333, 556, 500, 722, 500, 500, 444, 394, 220, 394, 520,
};

constexpr std::string_view kFontNames[kStandardFontCount] = {
    "Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic",
    "Courier",     "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
};

constexpr std::uint64_t kMaxImagePixels = 40'000'000;

bool finite(float v) { return std::isfinite(v); }

// Appends a number the way PDF content wants it: at most three decimals, no
// trailing zeros, no exponent. The value goes through float first, and the
// thousandths are rounded half to even on the float's exact value, so the
// text is what "%.3f" of that float trimmed would give, without formatting
// calls or a string per number.
void put_num(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += '0';
        return;
    }
    const double clamped = std::clamp(value, -10'000'000.0, 10'000'000.0);
    const float rounded = static_cast<float>(std::round(clamped * 1000.0) / 1000.0);
    // Exact: a float's 24 significant bits times 1000 fit a double.
    auto thousandths = static_cast<long long>(std::nearbyint(static_cast<double>(rounded) * 1000.0));
    if (thousandths == 0) {
        out += '0';
        return;
    }
    if (thousandths < 0) {
        out += '-';
        thousandths = -thousandths;
    }
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, thousandths / 1000).ptr;
    out.append(buf, end);
    const auto frac = static_cast<int>(thousandths % 1000);
    if (frac == 0) return;
    out += '.';
    out += static_cast<char>('0' + frac / 100);
    if (frac % 100 == 0) return;
    out += static_cast<char>('0' + frac / 10 % 10);
    if (frac % 10 != 0) out += static_cast<char>('0' + frac % 10);
}

// "x y ", y already flipped to the page's bottom-left origin.
void put_point(std::string& out, double x, double y) {
    put_num(out, x);
    out += ' ';
    put_num(out, y);
    out += ' ';
}

void put_width(std::string& out, float w) { put_num(out, finite(w) && w > 0 ? w : 0.0); }

// The text of each channel value 0..255 as a fraction of 255.
const std::array<std::string, 256>& channel_texts() {
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> t;
        for (int i = 0; i < 256; ++i) put_num(t[static_cast<std::size_t>(i)], i / 255.0);
        return t;
    }();
    return table;
}

// "r g b RG\nw w [dash] 0 d": the colour, width and dash of a line.
void put_line_style(std::string& out, PdfColor color, float width, const std::vector<float>& dash,
                    float dash_phase = 0) {
    out += pdf_color_op(color, true);
    out += '\n';
    put_width(out, width);
    out += " w [";
    const std::string array = pdf_dash_array(dash);
    out += array;
    out += "] ";
    // A phase means something only with a pattern; a solid line keeps 0.
    put_num(out, !array.empty() && finite(dash_phase) && dash_phase > 0 ? dash_phase : 0.0f);
    out += " d";
}

// Each point as "x y m" or "x y l", every item followed by a space.
void put_path(std::string& out, const std::vector<PdfPoint>& points, float page_height) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        put_point(out, points[i].x, static_cast<double>(page_height) - points[i].y);
        out += i == 0 ? "m " : "l ";
    }
}

bool points_finite(const std::vector<PdfPoint>& points) {
    return std::all_of(points.begin(), points.end(), [](const PdfPoint& p) { return finite(p.x) && finite(p.y); });
}

void put_stroke(std::string& out, const PdfStroke& stroke, bool round_joins) {
    out += pdf_color_op(stroke.color, true);
    out += '\n';
    put_width(out, stroke.width);
    out += round_joins ? " w [] 0 d 1 j\n" : " w [] 0 d\n";
}

// "x y w h re" of a rectangle given by its top-left corner.
void put_rect(std::string& out, float x, float y, float w, float h, float page_height) {
    put_point(out, x, page_height - (y + h));
    put_num(out, w);
    out += ' ';
    put_num(out, h);
    out += " re";
}

std::string num(double v) { return pdf_number(v); }

// A content stream in zlib's format (the Flate filter), at zlib's default
// level; nothing for an empty stream or when zlib fails, which leaves the
// stream plain.
std::optional<std::string> flate_encode(std::string_view bytes) {
    if (bytes.empty()) return std::nullopt;
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                  static_cast<uLong>(bytes.size()), Z_DEFAULT_COMPRESSION) != Z_OK) {
        return std::nullopt;
    }
    out.resize(size);
    return out;
}

// The pages' content streams deflated on a few threads (deflate is most of
// the writer's time); a page whose stream zlib cannot pack, or a thread
// that cannot start, leaves streams plain.
// Pages packed when drawn give their packed content as it is.
std::vector<std::optional<std::string>> flate_encode_pages(std::vector<PdfPage>& pages) {
    std::vector<std::optional<std::string>> out(pages.size());
    std::size_t bytes = 0;
    for (const PdfPage& page : pages) bytes += page.content.size();
    // Out of memory in a job leaves its page plain.
    (void)run_parallel_jobs(pages.size(), std::min<std::size_t>(4, 1 + bytes / (1u << 20)), [&](std::size_t i) {
        if (pages[i].packed) out[i] = std::move(pages[i].packed);
        else out[i] = flate_encode(pages[i].content);
    });
    return out;
}

// What a page's content ends with in the file: its saved states restored.
void close_saved_states(PdfPage& page) {
    while (page.save_depth > 0) {
        page.content += "Q\n";
        --page.save_depth;
    }
}

std::string_view paint_operator(bool fill, bool stroke) { return fill && stroke ? " B" : fill ? " f" : " S"; }

void append_octal(std::string& out, std::uint8_t byte) {
    out += '\\';
    out += static_cast<char>('0' + ((byte >> 6) & 7));
    out += static_cast<char>('0' + ((byte >> 3) & 7));
    out += static_cast<char>('0' + (byte & 7));
}

std::mutex& shaper_lock() {
    static std::mutex lock;
    return lock;
}

std::shared_ptr<const PdfTextShaper>& shaper_slot() {
    static std::shared_ptr<const PdfTextShaper> shaper;
    return shaper;
}

void put_hex4(std::string& out, unsigned value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

// A text as UTF-16BE hex digits (no brackets, no byte-order mark).
void put_utf16_hex(std::string& out, std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = next_scalar(utf8, pos);
        if (c > 0xFFFF) {
            const unsigned v = static_cast<unsigned>(c) - 0x10000;
            put_hex4(out, 0xD800 + (v >> 10));
            put_hex4(out, 0xDC00 + (v & 0x3FF));
        } else {
            put_hex4(out, static_cast<unsigned>(c));
        }
    }
}

// Whether a character shows nothing of its own: a control (a tab included)
// or a default-ignorable one (joiners, direction marks, variation
// selectors, the byte-order mark, tags). A shaper draws it as a face's
// space glyph without advance, as its missing glyph, which other
// characters show too, or by no glyph, its characters going with the
// glyph before it.
bool shows_nothing(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || c == 0x34F || c == 0x61C ||
           (c >= 0x115F && c <= 0x1160) || (c >= 0x17B4 && c <= 0x17B5) || (c >= 0x180B && c <= 0x180F) ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
           c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFF8) ||
           (c >= 0x1BCA0 && c <= 0x1BCA3) || (c >= 0x1D173 && c <= 0x1D17A) || (c >= 0xE0000 && c <= 0xE0FFF);
}

bool holds_invisible_characters(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();)
        if (shows_nothing(next_scalar(utf8, pos))) return true;
    return false;
}

// Whether a drawn glyph's characters are told by a span of its own rather
// than the face's ToUnicode map, which names one text a glyph: the missing
// glyph (standing for whatever characters the face lacks), a glyph drawn
// for invisible characters (the space glyph, whose entry stays a space)
// and one whose characters take in invisible ones drawn by no glyph.
bool carries_own_text(const PdfGlyph& g) {
    return !g.text.empty() && (g.glyph == 0 || holds_invisible_characters(g.text));
}

// The six capital letters before a subset's name, from its glyphs.
std::string subset_tag(const std::vector<std::uint32_t>& glyphs) {
    std::uint64_t h = 1469598103934665603ull;
    for (const std::uint32_t g : glyphs) h = (h ^ g) * 1099511628211ull;
    std::string tag;
    for (int i = 0; i < 6; ++i, h /= 26) tag += static_cast<char>('A' + h % 26);
    return tag;
}

std::string clean_postscript_name(std::string_view name) {
    std::string out;
    for (const char c : name)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') out += c;
    if (out.empty()) out = "Font";
    if (out.size() > 100) out.resize(100);
    return out;
}

// A glyph of an embedded face and the characters it shows, for the
// ToUnicode map; the face's glyphs across every page.
struct EmbeddedFace {
    std::shared_ptr<const PdfFontFace> face;
    std::map<std::uint32_t, PdfGlyph> glyphs;  // by glyph of the whole face
    std::uint64_t object = 0;                  // the Type0 font's object number
    std::optional<PdfFontProgram> program;
    std::unordered_map<std::uint32_t, std::uint32_t> codes;  // glyph of the whole face to its number in the program
};

// Whether the content names a face's glyphs by their ids in the whole face
// (the CIDs of a TrueType face, which its CIDToGIDMap maps to the glyphs of
// the cut program): fixed as the page is drawn, so a drawn page is packed
// at once. A CFF face's CIDs are its cut program's own, known only once
// every page's glyphs are: its glyphs are renamed when the file is written.
bool named_by_face_ids(const PdfFontFace& face) { return !face.info().cff; }

// The bodies of an embedded face's six objects, numbered from `first`: the
// Type0 font, its CID font, the descriptor, the font program, the
// ToUnicode map and the CIDToGIDMap (null for CFF outlines).
void add_embedded_face(std::vector<std::pair<std::uint64_t, std::string>>& objects, std::uint64_t first,
                       const EmbeddedFace& used) {
    const PdfFaceInfo& info = used.face->info();
    std::vector<std::uint32_t> gids;
    for (const auto& entry : used.glyphs) gids.push_back(entry.first);
    const std::optional<PdfFontProgram>& program = used.program;
    const bool face_ids = named_by_face_ids(*used.face);
    // The glyphs by the numbers the content names them with: their ids in
    // the whole face, or a CFF face's numbers in its program (without a
    // program, their ids in the whole face); a glyph the program lacks is
    // left out.
    std::map<std::uint32_t, const PdfGlyph*> by_code;
    for (const auto& [gid, glyph] : used.glyphs) {
        const auto code = used.codes.find(gid);
        if (program && code == used.codes.end()) continue;
        by_code.emplace(program && !face_ids ? code->second : gid, &glyph);
    }
    const std::string name = subset_tag(gids) + '+' + clean_postscript_name(info.postscript_name);
    const double scale = info.units_per_em > 0 ? 1000.0 / info.units_per_em : 1.0;
    const auto units = [&](int v) { return std::to_string(static_cast<long long>(std::lround(v * scale))); };

    std::string widths;
    std::uint32_t last = 0;
    bool open = false;
    for (const auto& [gid, glyph] : by_code) {
        if (!open || gid != last + 1) {
            if (open) widths += "] ";
            widths += std::to_string(gid) + " [";
            open = true;
        } else {
            widths += ' ';
        }
        put_num(widths, glyph->width);
        last = gid;
    }
    if (open) widths += ']';

    objects.emplace_back(first, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                                    " /Encoding /Identity-H /DescendantFonts [" + std::to_string(first + 1) +
                                    " 0 R] /ToUnicode " + std::to_string(first + 4) + " 0 R >>");
    objects.emplace_back(first + 1, std::string("<< /Type /Font /Subtype /") +
                                        (info.cff ? "CIDFontType0" : "CIDFontType2") + " /BaseFont /" + name +
                                        " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                                        " /FontDescriptor " +
                                        std::to_string(first + 2) + " 0 R /DW 1000 /W [" + widths + "]" +
                                        (info.cff ? ""
                                         : program ? " /CIDToGIDMap " + std::to_string(first + 5) + " 0 R"
                                                   : std::string(" /CIDToGIDMap /Identity")) +
                                        " >>");
    const int flags = 4 | (info.fixed_pitch ? 1 : 0) | (info.serif ? 2 : 0) | (info.italic ? 64 : 0);
    std::string descriptor = "<< /Type /FontDescriptor /FontName /" + name + " /Flags " + std::to_string(flags) +
                             " /FontBBox [" + units(info.bbox[0]) + ' ' + units(info.bbox[1]) + ' ' +
                             units(info.bbox[2]) + ' ' + units(info.bbox[3]) + "] /ItalicAngle " +
                             (info.italic ? "-12" : "0") + " /Ascent " + units(info.ascent) + " /Descent -" +
                             units(info.descent) + " /CapHeight " + units(info.cap_height) + " /StemV 80";
    if (program) descriptor += (info.cff ? " /FontFile3 " : " /FontFile2 ") + std::to_string(first + 3) + " 0 R";
    objects.emplace_back(first + 2, descriptor + " >>");
    const auto stream = [](std::string_view data, std::string extra) {
        const std::optional<std::string> flate = flate_encode(data);
        const std::string_view bytes = flate ? std::string_view(*flate) : data;
        std::string out = "<< /Length " + std::to_string(bytes.size()) + extra;
        if (flate) out += " /Filter /FlateDecode";
        out += " >>\nstream\n";
        out += bytes;
        out += "\nendstream";
        return out;
    };
    if (program) {
        objects.emplace_back(first + 3, stream(program->bytes, info.cff ? " /Subtype /CIDFontType0C"
                                                                        : " /Length1 " + std::to_string(program->bytes.size())));
    } else {
        objects.emplace_back(first + 3, "null");
    }


    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo << /Registry (Adobe) "
        "/Ordering (UCS) /Supplement 0 >> def\n/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<std::pair<std::uint32_t, const std::string*>> mapped;
    for (const auto& [code, glyph] : by_code)
        if (!glyph->text.empty() && code <= 0xFFFF) mapped.emplace_back(code, &glyph->text);
    for (std::size_t i = 0; i < mapped.size(); i += 100) {
        const std::size_t n = std::min<std::size_t>(100, mapped.size() - i);
        cmap += std::to_string(n) + " beginbfchar\n";
        for (std::size_t k = i; k < i + n; ++k) {
            cmap += '<';
            put_hex4(cmap, mapped[k].first);
            cmap += "> <";
            put_utf16_hex(cmap, *mapped[k].second);
            cmap += ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    const std::optional<std::string> packed = flate_encode(cmap);
    objects.emplace_back(first + 4, packed ? "<< /Length " + std::to_string(packed->size()) +
                                                 " /Filter /FlateDecode >>\nstream\n" + *packed + "\nendstream"
                                           : "<< /Length " + std::to_string(cmap.size()) + " >>\nstream\n" +
                                                 cmap + "endstream");
    // Each CID (a glyph's id in the whole face) to its glyph in the cut
    // program, two bytes big-endian each, up to the last glyph shown.
    if (program && face_ids) {
        std::string map(2 * (by_code.empty() ? 1 : static_cast<std::size_t>(by_code.rbegin()->first) + 1), '\0');
        for (const auto& [cid, glyph] : by_code) {
            (void)glyph;
            const std::uint32_t to = used.codes.at(cid);
            map[2 * cid] = static_cast<char>((to >> 8) & 0xFF);
            map[2 * cid + 1] = static_cast<char>(to & 0xFF);
        }
        objects.emplace_back(first + 5, stream(map, ""));
    } else {
        objects.emplace_back(first + 5, "null");
    }
}

}  // namespace

void set_pdf_text_shaper(std::shared_ptr<const PdfTextShaper> shaper) {
    const std::lock_guard<std::mutex> hold(shaper_lock());
    shaper_slot() = std::move(shaper);
}

std::shared_ptr<const PdfTextShaper> pdf_text_shaper() {
    const std::lock_guard<std::mutex> hold(shaper_lock());
    return shaper_slot();
}

bool winansi_carries(std::string_view utf8) {
    // Asked of every text measured and drawn, tens of thousands of
    // characters long in some cells: printable ASCII is passed over eight
    // bytes at a time (none below a space, none past '~').
    constexpr std::uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
    for (std::size_t pos = 0; pos < utf8.size();) {
        if (utf8.size() - pos >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, utf8.data() + pos, 8);
            const std::uint64_t below_space = (word - 0x20 * kOnes) & ~word & kHighs;
            const std::uint64_t past_tilde = ((word + kOnes) | word) & kHighs;
            if ((below_space | past_tilde) == 0) {
                pos += 8;
                continue;
            }
        }
        const auto lead = static_cast<std::uint8_t>(utf8[pos]);
        if (lead >= 32 && lead <= 126) {
            ++pos;
            continue;
        }
        const char32_t c = next_scalar(utf8, pos);
        if (winansi_byte(c) == '?') return false;
    }
    return true;
}

namespace {

// What `ask` gets of the shaper for a text (the line to draw, or its width
// to measure) when the text takes the shaper's road: text WinAnsi cannot
// carry, or any text of a face the shaper shapes all text of. Nothing: the
// standard font writes it. Measuring and drawing both ask here, so a text
// is measured in what it is drawn in. A tab is a space, as in the standard
// fonts (faces have no glyph for it).
template <typename Ask>
auto through_shaper(std::string_view text, const PdfTextFont& font, const Ask& ask)
    -> decltype(ask(std::declval<const PdfTextShaper&>(), text)) {
    const std::shared_ptr<const PdfTextShaper> shaper = pdf_text_shaper();
    // A face shaped in all its text needs no look at the characters.
    if (!shaper || (!shaper->shapes_all_text(font) && winansi_carries(text))) return std::nullopt;
    if (text.find('\t') == std::string_view::npos) return ask(*shaper, text);
    std::string spaced(text);
    std::replace(spaced.begin(), spaced.end(), '\t', ' ');
    return ask(*shaper, std::string_view(spaced));
}

std::optional<PdfShapedLine> shaped_for_drawing(std::string_view text, const PdfTextFont& font) {
    return through_shaper(text, font,
                          [&](const PdfTextShaper& shaper, std::string_view t) { return shaper.shape(t, font); });
}

}  // namespace

float drawn_text_width(const PdfTextFont& font, std::string_view text, float size) {
    const std::optional<float> shaped = through_shaper(
        text, font, [&](const PdfTextShaper& shaper, std::string_view t) { return shaper.shaped_width(t, font); });
    if (shaped) return static_cast<float>(*shaped * static_cast<double>(size) / 1000.0);
    return standard_text_width(font.standard, text, size);
}

namespace {

// Lines up to this long are always shaped whole.
constexpr std::size_t kShapedWholeBytes = 1024;
// The bytes of a start (an end) shaped alone next to its cut, whose glyphs
// may stand otherwise in the whole line (a kerning pair, a ligature or
// marks across the cut).
constexpr std::size_t kStartTailBytes = 64;

// A long line's start (or end) shaped alone: its bytes [first, last), whose
// glyphs up to `sure` thousandths of the em from the line's start (back
// from its end) stand where the whole line has them.
struct ShapedPiece {
    PdfShapedLine line;
    std::size_t first = 0;
    std::size_t last = 0;
    double sure = 0;
};

bool utf8_continuation(char c) { return (static_cast<std::uint8_t>(c) & 0xC0) == 0x80; }

// The shortest start (with `from_end`, end) tried of a text on the
// shaper's road whose sure part reaches `reach` thousandths of the em.
// Nothing, and the caller shapes the whole line: a short text, a shaper
// that cannot shape a piece alone, or a piece that would take half the
// text or more (a centred text's part far along it, whose whole line is
// shaped to place it anyway).
std::optional<ShapedPiece> shaped_piece(const PdfTextShaper& shaper, std::string_view text, const PdfTextFont& font,
                                        double reach, bool from_end) {
    if (text.size() <= kShapedWholeBytes || !(reach >= 0) || !(reach < 1e12)) return std::nullopt;
    // 0.4 em a byte at first (a little less than Latin words take), then
    // on at the width a byte the piece before showed.
    double guess = reach / 400.0 + 2.0 * kStartTailBytes;
    while (guess < static_cast<double>(text.size() / 2)) {
        const auto length = static_cast<std::size_t>(guess);
        // The cut, on a character's boundary, and the piece's bytes.
        std::size_t cut = from_end ? text.size() - length : length;
        if (from_end)
            while (cut < text.size() && utf8_continuation(text[cut])) ++cut;
        else
            while (cut > 0 && utf8_continuation(text[cut])) --cut;
        const std::size_t first = from_end ? cut : 0, last = from_end ? text.size() : cut;
        if (last - first <= kStartTailBytes) return std::nullopt;
        std::optional<PdfShapedLine> line = from_end ? shaper.shape_end(text, cut, font)
                                                     : shaper.shape_start(text, cut, font);
        if (!line) return std::nullopt;
        // The glyphs' characters in the text's order, each cluster whole;
        // the sure part ends (starts) at the first cluster of the last
        // (after the first) bytes.
        const std::size_t sure_bytes = from_end ? first + kStartTailBytes : last - kStartTailBytes;
        std::size_t bytes = first;
        std::optional<double> sure;
        for (const PdfGlyphRun& run : line->runs) {
            for (const PdfGlyph& g : run.glyphs) {
                if (g.text.empty()) continue;
                if (!sure && bytes >= sure_bytes)
                    sure = from_end ? line->width - (run.x + g.x) : run.x + g.x;
                if (g.text.size() > last - bytes || text.substr(bytes, g.text.size()) != g.text) return std::nullopt;
                bytes += g.text.size();
            }
        }
        if (bytes != last || !sure) return std::nullopt;
        // A thousandth of the em on: rounded to points it still reaches.
        if (*sure >= reach + 1.0) return ShapedPiece{std::move(*line), first, last, *sure};
        guess = std::max(2.0 * guess, guess * reach / std::max(*sure, 1.0) * 1.25);
    }
    return std::nullopt;
}

}  // namespace

float drawn_text_width_within(const PdfTextFont& font, std::string_view text, float size, float limit,
                              bool from_end) {
    if (text.size() <= kShapedWholeBytes || !finite(size) || size <= 0 || !finite(limit))
        return drawn_text_width(font, text, size);
    const double reach = static_cast<double>(limit) * 1000.0 / size;
    const std::optional<double> shaped =
        through_shaper(text, font, [&](const PdfTextShaper& shaper, std::string_view t) -> std::optional<double> {
            if (const std::optional<ShapedPiece> piece = shaped_piece(shaper, t, font, reach, from_end))
                return piece->sure;
            if (const std::optional<float> width = shaper.shaped_width(t, font)) return *width;
            return std::nullopt;
        });
    if (shaped) return static_cast<float>(static_cast<float>(*shaped) * static_cast<double>(size) / 1000.0);
    return standard_text_width(font.standard, text, size);
}

namespace {

// The whole text as a part: drawn as it stands.
PdfTextPart whole_text(std::string_view text) { return PdfTextPart{0, text.size(), 0}; }

// Where the standard font writes the text: the characters with an advance
// reaching into [from, to], each advance its width.
PdfTextPart standard_text_part(int font, std::string_view text, float size, double from, double to) {
    const double scale = static_cast<double>(size) / 1000.0;
    PdfTextPart part{text.size(), text.size(), 0};
    double pen = 0;
    bool started = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t at = pos;
        const double right = pen + standard_glyph_width(font, next_scalar(text, pos)) * scale;
        if (!started && right > from) {
            started = true;
            part.begin = at;
            part.offset = static_cast<float>(pen);
        }
        if (pen >= to) {
            part.end = at;
            break;
        }
        pen = right;
    }
    if (!started) return PdfTextPart{text.size(), text.size(), 0};
    return part;
}

// Whether a glyph's characters, as the shaper was given them (every tab a
// space: through_shaper), are the text's own at byte `at`: a tab counts as
// the space it was shaped as wherever it stands in the cluster (alone, in
// a run of white space, before the marks a space carries).
bool cluster_stands_at(std::string_view text, std::size_t at, std::string_view cluster) {
    if (cluster.size() > text.size() - at) return false;
    const std::string_view own = text.substr(at, cluster.size());
    if (own == cluster) return true;
    for (std::size_t i = 0; i < cluster.size(); ++i)
        if (own[i] != cluster[i] && !(own[i] == '\t' && cluster[i] == ' ')) return false;
    return true;
}

// What of a shaped line (the whole text's, or a piece's: the text's bytes
// [piece.first, piece.last)) shows between `lo` and `hi` points, its glyphs'
// places measured from `origin` thousandths of the em along the line (its
// start, or its end): the part, whole clusters, and where draw_text draws
// it shaped alone. `sure_from`: the part must begin at or after this byte
// (an end piece's sure part), `sure_ended`: it must end inside the piece (a
// start piece's). Nothing where the clusters are not the text's in order.
std::optional<PdfTextPart> part_of_line(const PdfTextFont& face_font, std::string_view text, float size,
                                        const PdfShapedLine& line, std::size_t first, std::size_t last,
                                        double origin, double lo, double hi, std::size_t sure_from,
                                        bool sure_ended) {
    // The clusters in drawing order must be the text's own: each glyph's
    // characters follow the last one's.
    const double scale = static_cast<double>(size) / 1000.0;
    std::size_t bytes = first;  // the characters of the glyphs up to here
    std::optional<std::size_t> begin;
    // A piece whose glyphs all stand before `hi` ends the part with its own
    // end (the line's after it start at or past `hi`).
    std::size_t end = last;
    double first_left = 0;
    bool ended = false;
    std::vector<std::uint32_t> part_glyphs;  // the line's glyphs of the part, in drawing order
    for (const PdfGlyphRun& run : line.runs) {
        for (const PdfGlyph& g : run.glyphs) {
            const std::size_t cluster = bytes;
            if (!g.text.empty()) {
                if (!cluster_stands_at(text, bytes, g.text)) return std::nullopt;
                bytes += g.text.size();
            }
            if (ended) continue;
            const double left = (run.x + g.x - origin) * scale;
            const double right = left + static_cast<double>(g.width) * scale;
            if (!begin && right > lo && !g.text.empty()) {
                begin = cluster;
                first_left = left;
            }
            if (left >= hi && !g.text.empty()) {
                end = cluster;
                ended = true;
                continue;
            }
            if (begin) part_glyphs.push_back(g.glyph);
        }
    }
    if (bytes != last || (sure_ended && !ended) || (begin && *begin < sure_from)) return std::nullopt;
    if (!begin) return PdfTextPart{text.size(), text.size(), 0};
    // The whole text: drawn from the line's start.
    if (*begin == 0 && end == text.size()) return PdfTextPart{0, text.size(), static_cast<float>(-origin * scale)};
    const std::string_view kept = text.substr(*begin, end - std::min(end, *begin));
    if (kept.empty()) return PdfTextPart{*begin, *begin, 0};
    // The part is shaped alone where draw_text draws it: its first glyph
    // goes where the whole line has it.
    const std::optional<PdfShapedLine> alone = shaped_for_drawing(kept, face_font);
    if (!alone) return std::nullopt;
    // Shaped alone, the part must give the line's glyphs in the line's
    // order. The order check above reads the glyphs' characters, which a
    // right-to-left run that reads the same both ways passes (שלש): cut
    // inside it, the part alone puts its letters in another order.
    std::size_t at = 0;
    for (const PdfGlyphRun& run : alone->runs)
        for (const PdfGlyph& g : run.glyphs)
            if (at >= part_glyphs.size() || part_glyphs[at++] != g.glyph) return std::nullopt;
    if (at != part_glyphs.size()) return std::nullopt;
    double alone_left = 0;
    for (const PdfGlyphRun& run : alone->runs) {
        if (!run.glyphs.empty()) {
            alone_left = (run.x + run.glyphs.front().x) * scale;
            break;
        }
    }
    return PdfTextPart{*begin, *begin + kept.size(), static_cast<float>(first_left - alone_left)};
}

bool takes_standard_road(const PdfTextShaper* shaper, std::string_view text, const PdfTextFont& face_font) {
    return !shaper || (!shaper->shapes_all_text(face_font) && winansi_carries(text));
}

// How far past a stretch the pieces of a long line under it are asked
// for, thousandths of the em: the shaper counts a piece by how far its
// glyphs reach (a glyph wider than this, ink past its advance), and this
// margin is for a shaper that counts advances alone (a wide ligature's
// ink, a mark moved off its letter) and the error of a width measured to a
// float.
constexpr double kWindowMargin = 4000.0;

// What of a long line shaped in pieces shows between `lo` and `hi` points,
// measured from its start (`from_end`: back from its end), from the pieces
// under them alone: the part part_of_line finds in the whole line (the
// same glyphs at the same places), or where the glyphs are not in the
// text's order, those pieces whole where they draw alone as the line has
// them. Nothing where neither holds, or for a line not shaped in pieces.
std::optional<PdfTextPart> window_part(const PdfTextFont& face_font, std::string_view text, float size, double lo,
                                       double hi, bool from_end) {
    // A line placed by its end asks for its stretch from its start: its
    // width, measured (to a float: the margin is far wider than its error).
    std::optional<double> width = 0.0;
    if (from_end) {
        width = through_shaper(text, face_font, [&](const PdfTextShaper& s, std::string_view t) -> std::optional<double> {
            if (const std::optional<float> w = s.shaped_width(t, face_font)) return *w;
            return std::nullopt;
        });
        if (!width) return std::nullopt;
    }
    const double ems = 1000.0 / size;
    const std::optional<PdfLineWindow> window =
        through_shaper(text, face_font, [&](const PdfTextShaper& s, std::string_view t) {
            return s.shape_window(t, *width + lo * ems - kWindowMargin, *width + hi * ems + kWindowMargin, face_font);
        });
    if (!window) return std::nullopt;
    // Places back from the end are measured from the line's exact width.
    const double origin = from_end ? window->line.width : 0.0;
    if (window->first >= window->last) return PdfTextPart{text.size(), text.size(), 0};
    if (std::optional<PdfTextPart> part = part_of_line(face_font, text, size, window->line, window->first,
                                                       window->last, origin, lo, hi, 0, false))
        return part;
    if (!window->drawn_alone) return std::nullopt;
    const std::string_view kept = text.substr(window->first, window->last - window->first);
    const std::optional<PdfShapedLine> alone = shaped_for_drawing(kept, face_font);
    if (!alone || alone->runs.empty() || window->line.runs.empty()) return std::nullopt;
    // The pieces drawn alone start where the first of them stands on the line.
    const double scale = static_cast<double>(size) / 1000.0;
    return PdfTextPart{window->first, window->last,
                       static_cast<float>((window->line.runs.front().x - origin - alone->runs.front().x) * scale)};
}

}  // namespace

PdfTextPart drawn_text_part(const PdfTextFont& font, std::string_view text, float size, float from, float to) {
    if (text.empty() || !finite(size) || size <= 0 || !finite(from) || !finite(to)) return whole_text(text);
    // An em on either side: italic overhangs and marks stray that far at most.
    const double lo = static_cast<double>(from) - size;
    const double hi = static_cast<double>(to) + size;
    if (hi <= lo) return PdfTextPart{0, 0, 0};
    const std::shared_ptr<const PdfTextShaper> shaper = pdf_text_shaper();
    const int standard = font.standard_index();
    const PdfTextFont face_font(standard, font.face);
    if (takes_standard_road(shaper.get(), text, face_font)) return standard_text_part(standard, text, size, lo, hi);
    // A long text's start alone where it reaches past `hi`, else the whole line.
    const double hi_ems = hi * 1000.0 / size;
    if (std::optional<ShapedPiece> start = through_shaper(
            text, face_font,
            [&](const PdfTextShaper& s, std::string_view t) { return shaped_piece(s, t, face_font, hi_ems, false); })) {
        if (std::optional<PdfTextPart> part =
                part_of_line(face_font, text, size, start->line, 0, start->last, 0, lo, hi, 0, true))
            return part->begin == 0 && part->end == text.size() ? whole_text(text) : *part;
        return whole_text(text);
    }
    // A line shaped in pieces: the pieces under the stretch alone.
    if (std::optional<PdfTextPart> part = window_part(face_font, text, size, lo, hi, false))
        return part->begin == 0 && part->end == text.size() ? whole_text(text) : *part;
    // Not shaped whole: the standard font writes it, but a part alone might
    // be shaped.
    const std::optional<PdfShapedLine> line = shaped_for_drawing(text, face_font);
    if (!line) return whole_text(text);
    const std::optional<PdfTextPart> part = part_of_line(face_font, text, size, *line, 0, text.size(), 0, lo, hi, 0, false);
    if (!part || (part->begin == 0 && part->end == text.size())) return whole_text(text);
    return *part;
}

std::optional<PdfTextPart> drawn_text_end_part(const PdfTextFont& font, std::string_view text, float size, float from,
                                               float to) {
    if (text.empty() || !finite(size) || size <= 0 || !finite(from) || !finite(to)) return std::nullopt;
    const double lo = static_cast<double>(from) - size;
    const double hi = static_cast<double>(to) + size;
    const std::shared_ptr<const PdfTextShaper> shaper = pdf_text_shaper();
    const int standard = font.standard_index();
    const PdfTextFont face_font(standard, font.face);
    if (takes_standard_road(shaper.get(), text, face_font)) return std::nullopt;
    if (hi <= lo) return PdfTextPart{0, 0, 0};
    // A long text's end alone where it reaches back past `lo`.
    const double lo_ems = std::max(-lo, 0.0) * 1000.0 / size;
    if (std::optional<ShapedPiece> end = through_shaper(
            text, face_font,
            [&](const PdfTextShaper& s, std::string_view t) { return shaped_piece(s, t, face_font, lo_ems, true); })) {
        if (std::optional<PdfTextPart> part =
                part_of_line(face_font, text, size, end->line, end->first, text.size(), end->line.width, lo, hi,
                             end->first + kStartTailBytes, false))
            return part;
    }
    if (std::optional<PdfTextPart> part = window_part(face_font, text, size, lo, hi, true)) return part;
    const std::optional<PdfShapedLine> line = shaped_for_drawing(text, face_font);
    if (!line) return std::nullopt;
    return part_of_line(face_font, text, size, *line, 0, text.size(), line->width, lo, hi, 0, false);
}

std::optional<PdfFaceReach> drawn_face_reach(const PdfTextFont& font, std::string_view text) {
    const std::optional<std::vector<std::shared_ptr<const PdfFontFace>>> faces = through_shaper(
        text, font, [&](const PdfTextShaper& shaper, std::string_view t) { return shaper.shaped_faces(t, font); });
    if (!faces) return std::nullopt;
    std::optional<PdfFaceReach> reach;
    for (const std::shared_ptr<const PdfFontFace>& face : *faces) {
        if (!face) continue;
        const PdfFaceInfo& info = face->info();
        const float em = static_cast<float>(std::max(info.units_per_em, 1));
        if (!reach) reach.emplace();
        reach->ascent = std::max(reach->ascent, static_cast<float>(info.ascent) / em);
        reach->descent = std::max(reach->descent, static_cast<float>(info.descent) / em);
    }
    return reach;
}

std::string pdf_number(double value) {
    std::string out;
    put_num(out, value);
    return out;
}

std::string pdf_color_op(PdfColor color, bool stroke) {
    const auto& texts = channel_texts();
    std::string out;
    out.reserve(20);
    out += texts[color & 0xFF];
    out += ' ';
    out += texts[(color >> 8) & 0xFF];
    out += ' ';
    out += texts[(color >> 16) & 0xFF];
    out += stroke ? " RG" : " rg";
    return out;
}

std::string pdf_dash_array(const std::vector<float>& dash) {
    std::string out;
    const std::size_t n = std::min<std::size_t>(dash.size(), 8);
    bool any_positive = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!finite(dash[i])) return out;
        if (std::round(std::max(dash[i], 0.0f) * 1000.0) > 0) any_positive = true;
    }
    if (!any_positive) return out;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) out += ' ';
        put_num(out, std::max(dash[i], 0.0f));
    }
    return out;
}

std::uint8_t winansi_byte(char32_t c) {
    if ((c >= 32 && c <= 126) || (c >= 160 && c <= 255)) return static_cast<std::uint8_t>(c);
    if (c == U'\t') return ' ';
    switch (c) {
    case 0x0152: return 0x8C;
    case 0x0153: return 0x9C;
    case 0x0160: return 0x8A;
    case 0x0161: return 0x9A;
    case 0x0178: return 0x9F;
    case 0x017D: return 0x8E;
    case 0x017E: return 0x9E;
    case 0x0192: return 0x83;
    case 0x02C6: return 0x88;
    case 0x02DC: return 0x98;
    case 0x2013: return 0x96;
    case 0x2014: return 0x97;
    case 0x2018: return 0x91;
    case 0x2019: return 0x92;
    case 0x201A: return 0x82;
    case 0x201C: return 0x93;
    case 0x201D: return 0x94;
    case 0x201E: return 0x84;
    case 0x2020: return 0x86;
    case 0x2021: return 0x87;
    case 0x2022: return 0x95;
    case 0x2026: return 0x85;
    case 0x2030: return 0x89;
    case 0x2039: return 0x8B;
    case 0x203A: return 0x9B;
    case 0x20AC: return 0x80;
    case 0x2122: return 0x99;
    default: return '?';
    }
}

std::string pdf_literal_string(std::string_view utf8) {
    std::string out;
    append_literal_string(out, utf8);
    return out;
}

void append_literal_string(std::string& out, std::string_view utf8) {
    out += '(';
    for (std::size_t pos = 0; pos < utf8.size();) {
        // Printable ASCII is its own WinAnsi byte.
        const auto lead = static_cast<std::uint8_t>(utf8[pos]);
        const bool ascii = lead >= 32 && lead <= 126;
        const std::uint8_t b = ascii ? lead : winansi_byte(next_scalar(utf8, pos));
        if (ascii) ++pos;
        if (b == '(' || b == ')' || b == '\\') {
            out += '\\';
            out += static_cast<char>(b);
        } else if (b > 126) {
            append_octal(out, b);
        } else {
            out += static_cast<char>(b);
        }
    }
    out += ')';
}

std::string pdf_text_string(std::string_view utf8) {
    std::u32string chars;
    for (std::size_t pos = 0; pos < utf8.size() && chars.size() < 1024;) chars += next_scalar(utf8, pos);
    if (std::all_of(chars.begin(), chars.end(), [](char32_t c) { return c >= 32 && c <= 126; })) {
        std::string ascii;
        for (const char32_t c : chars) ascii += static_cast<char>(c);
        return pdf_literal_string(ascii);
    }
    std::string out = "<FEFF";
    char buf[8];
    const auto unit = [&](unsigned u) {
        std::snprintf(buf, sizeof buf, "%04X", u & 0xFFFF);
        out += buf;
    };
    for (const char32_t c : chars) {
        if (c > 0xFFFF) {
            const unsigned v = static_cast<unsigned>(c) - 0x10000;
            unit(0xD800 + (v >> 10));
            unit(0xDC00 + (v & 0x3FF));
        } else {
            unit(static_cast<unsigned>(c));
        }
    }
    return out + '>';
}

std::string run_length_encode(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        if (i + 1 < n && bytes[i] == bytes[i + 1]) {
            std::size_t run = 2;
            while (i + run < n && run < 128 && bytes[i + run] == bytes[i]) ++run;
            out += static_cast<char>(257 - run);
            out += static_cast<char>(bytes[i]);
            i += run;
            continue;
        }
        // A literal group stops before three equal bytes in a row.
        std::size_t j = i + 1;
        while (j < n && j - i < 128 && !(j + 2 < n && bytes[j] == bytes[j + 1] && bytes[j] == bytes[j + 2])) ++j;
        out += static_cast<char>(j - i - 1);
        out.append(reinterpret_cast<const char*>(bytes.data() + i), j - i);
        i = j;
    }
    out += static_cast<char>(128);
    return out;
}

std::optional<char32_t> width_substitute(char32_t c) {
    if (c == 0x00A0 || c == U'\t') return U' ';  // a tab is written as a space
    if (c == 0x00A1) return U'!';
    if ((c >= 0x00A2 && c <= 0x00A5) || c == 0x2013 || c == 0x20AC) return U'0';
    if (c == 0x00A6) return U'|';
    if (c == 0x00AA || c == 0x00B0 || c == 0x00B2 || c == 0x00B3 || c == 0x00B9 || c == 0x00BA) return U'*';
    if (c == 0x00AB || c == 0x00BB || c == 0x2039 || c == 0x203A) return U'<';
    if (c == 0x00B7 || c == 0x2022) return U'.';
    if (c == 0x00BF) return U'?';
    if (c >= 0x00C0 && c <= 0x00C5) return U'A';
    if (c == 0x00C6 || c == 0x0152) return U'W';
    if (c == 0x00C7) return U'C';
    if (c >= 0x00C8 && c <= 0x00CB) return U'E';
    if (c >= 0x00CC && c <= 0x00CF) return U'I';
    if (c == 0x00D0) return U'D';
    if (c == 0x00D1) return U'N';
    if ((c >= 0x00D2 && c <= 0x00D6) || c == 0x00D8) return U'O';
    if (c == 0x00D7 || c == 0x00F7) return U'+';
    if (c >= 0x00D9 && c <= 0x00DC) return U'U';
    if (c == 0x00DD || c == 0x0178) return U'Y';
    if (c == 0x00DE) return U'P';
    if (c == 0x00DF) return U'b';
    if (c >= 0x00E0 && c <= 0x00E5) return U'a';
    if (c == 0x00E6 || c == 0x0153) return U'm';
    if (c == 0x00E7) return U'c';
    if (c >= 0x00E8 && c <= 0x00EB) return U'e';
    if (c >= 0x00EC && c <= 0x00EF) return U'i';
    if (c == 0x00F0 || (c >= 0x00F2 && c <= 0x00F6) || c == 0x00F8) return U'o';
    if (c == 0x00F1) return U'n';
    if (c >= 0x00F9 && c <= 0x00FC) return U'u';
    if (c == 0x00FD || c == 0x00FF) return U'y';
    if (c == 0x00FE) return U'p';
    if (c == 0x0160) return U'S';
    if (c == 0x0161) return U's';
    if (c == 0x017D) return U'Z';
    if (c == 0x017E) return U'z';
    if (c == 0x2018 || c == 0x2019 || c == 0x201A) return U'\'';
    if (c == 0x201C || c == 0x201D || c == 0x201E) return U'"';
    return std::nullopt;
}

int standard_glyph_width(int font, char32_t c) {
    if (font < 0 || font >= kStandardFontCount) font = 0;
    if (font >= 8) return 600;
    static constexpr const std::uint16_t* kTables[8] = {kHelvetica,  kHelveticaBold, kHelvetica,  kHelveticaBold,
                                                        kTimesRoman, kTimesBold,     kTimesRoman, kTimesBold};
    const std::uint16_t* table = kTables[font];
    if (c >= 32 && c <= 126) return table[c - 32];
    if (c == 0x2014 || c == 0x2026 || c == 0x2030 || c == 0x2122) return 1000;
    if (const auto sub = width_substitute(c)) return table[*sub - 32];
    return font < 4 ? 556 : 500;
}

float standard_text_width(int font, std::string_view text, float size) {
    double total = 0;
    for (std::size_t pos = 0; pos < text.size();) total += standard_glyph_width(font, next_scalar(text, pos));
    return static_cast<float>(total * size / 1000.0);
}

int classify_font_family(std::string_view family) {
    const std::string name = ascii_lower(family);
    const auto has = [&](std::initializer_list<std::string_view> words) {
        return std::any_of(words.begin(), words.end(),
                           [&](std::string_view w) { return name.find(w) != std::string::npos; });
    };
    if (has({"courier", "consolas", "mono", "menlo", "lucida console", "cousine", "code", "typewriter"})) return 2;
    if (has({"times", "cambria", "georgia", "garamond", "serif", "book", "palatino", "baskerville", "tinos",
             "caladea"})) {
        return has({"sans"}) ? 0 : 1;
    }
    return 0;
}

PdfPage& add_page(PdfDocument& document, float width, float height) {
    PdfPage page;
    page.width = finite(width) ? std::clamp(width, 3.0f, 14400.0f) : 612.0f;
    page.height = finite(height) ? std::clamp(height, 3.0f, 14400.0f) : 792.0f;
    document.pages.push_back(std::move(page));
    return document.pages.back();
}

bool PdfPage::content_full() const { return content.size() > kMaxContentBytes; }

void PdfPage::fill_rect(float x, float y, float w, float h, PdfColor color) {
    if (observer) observer->fill_rect(x, y, w, h, color);
    if (!finite(w) || !finite(h) || w <= 0 || h <= 0 || !finite(x) || !finite(y) || content_full()) return;
    content += pdf_color_op(color, false);
    content += '\n';
    put_rect(content, x, y, w, h, height);
    content += " f\n";
}

void PdfPage::stroke_rect(float x, float y, float w, float h, float line_width, PdfColor color) {
    if (observer) observer->stroke_rect(x, y, w, h, line_width, color);
    if (!finite(x) || !finite(y) || !finite(w) || !finite(h) || content_full()) return;
    content += pdf_color_op(color, true);
    content += '\n';
    put_width(content, line_width);
    content += " w [] 0 d\n";
    put_rect(content, x, y, w, h, height);
    content += " S\n";
}

void PdfPage::draw_line(float x1, float y1, float x2, float y2, float line_width, PdfColor color,
                        const std::vector<float>& dash, float dash_phase) {
    if (observer) observer->draw_line(x1, y1, x2, y2, line_width, color, dash, dash_phase);
    if (!finite(x1) || !finite(y1) || !finite(x2) || !finite(y2) || content_full()) return;
    put_line_style(content, color, line_width, dash, dash_phase);
    content += '\n';
    put_point(content, x1, height - y1);
    content += "m ";
    put_point(content, x2, height - y2);
    content += "l S\n";
}

void PdfPage::draw_polyline(const std::vector<PdfPoint>& points, float line_width, PdfColor color,
                            const std::vector<float>& dash) {
    if (observer) observer->draw_polyline(points, line_width, color, dash);
    if (points.size() < 2 || !points_finite(points) || content_full()) return;
    put_line_style(content, color, line_width, dash);
    content += " 1 j\n";
    put_path(content, points, height);
    content += " S\n";
}

void PdfPage::draw_polygon(const std::vector<PdfPoint>& points, std::optional<PdfColor> fill,
                           const PdfStroke& stroke) {
    if (observer) observer->draw_polygon(points, fill, stroke);
    if (points.size() < 2 || (!fill && !stroke.present) || !points_finite(points) || content_full()) return;
    if (fill) {
        content += pdf_color_op(*fill, false);
        content += '\n';
    }
    if (stroke.present) put_stroke(content, stroke, true);
    put_path(content, points, height);
    content += 'h';
    content += paint_operator(fill.has_value(), stroke.present);
    content += '\n';
}

void PdfPage::draw_circle(float cx, float cy, float radius, std::optional<PdfColor> fill, const PdfStroke& stroke) {
    if (observer) observer->draw_circle(cx, cy, radius, fill, stroke);
    if (!finite(radius) || radius <= 0 || !finite(cx) || !finite(cy) || (!fill && !stroke.present) ||
        content_full()) {
        return;
    }
    if (fill) {
        content += pdf_color_op(*fill, false);
        content += '\n';
    }
    if (stroke.present) put_stroke(content, stroke, false);
    const double r = radius;
    const double k = 0.5522848 * r;
    const double x = cx;
    const double y = static_cast<double>(height) - cy;
    const auto pt = [&](double a, double b) {
        put_num(content, a);
        content += ' ';
        put_num(content, b);
        content += ' ';
    };
    pt(x + r, y);
    content += "m ";
    pt(x + r, y + k), pt(x + k, y + r), pt(x, y + r);
    content += "c ";
    pt(x - k, y + r), pt(x - r, y + k), pt(x - r, y);
    content += "c ";
    pt(x - r, y - k), pt(x - k, y - r), pt(x, y - r);
    content += "c ";
    pt(x + k, y - r), pt(x + r, y - k), pt(x + r, y);
    content += "c h";
    content += paint_operator(fill.has_value(), stroke.present);
    content += '\n';
}

void PdfPage::draw_text(float x, float baseline, float size, const PdfTextFont& text_font, PdfColor color,
                        std::string_view text, float angle) {
    if (observer) observer->draw_text(x, baseline, size, text_font, color, text, angle);
    if (text.empty() || !finite(size) || size <= 0 || !finite(x) || !finite(baseline) || content_full()) return;
    const int font = text_font.standard_index();
    if (const std::optional<PdfShapedLine> line = shaped_for_drawing(text, PdfTextFont(font, text_font.face))) {
        // The observer has the text already, not the glyphs again.
        PdfPageObserver* const told = std::exchange(observer, nullptr);
        draw_shaped_line(x, baseline, size, color, *line, angle);
        observer = told;
        return;
    }
    fonts_used[static_cast<std::size_t>(font)] = true;
    const double c = finite(angle) && angle != 0 ? std::cos(static_cast<double>(angle)) : 1.0;
    const double s = finite(angle) && angle != 0 ? std::sin(static_cast<double>(angle)) : 0.0;
    content += "BT\n";
    content += pdf_color_op(color, false);
    content += "\n/F";
    char buf[8];
    content.append(buf, std::to_chars(buf, buf + sizeof buf, font + 1).ptr);
    content += ' ';
    put_num(content, std::min(size, 10000.0f));
    content += " Tf\n";
    put_num(content, c);
    content += ' ';
    put_num(content, -s);
    content += ' ';
    put_num(content, s);
    content += ' ';
    put_num(content, c);
    content += ' ';
    put_point(content, x, height - baseline);
    content += "Tm\n";
    append_literal_string(content, text);
    content += " Tj\nET\n";
}

void PdfPage::draw_shaped_line(float x, float baseline, float size, PdfColor color, const PdfShapedLine& line,
                               float angle) {
    if (observer) observer->draw_shaped_line(x, baseline, size, color, line, angle);
    if (line.runs.empty() || !finite(size) || size <= 0 || !finite(x) || !finite(baseline) || content_full()) return;
    const double c = finite(angle) && angle != 0 ? std::cos(static_cast<double>(angle)) : 1.0;
    const double s = finite(angle) && angle != 0 ? std::sin(static_cast<double>(angle)) : 0.0;
    // Readers find the characters through the faces' ToUnicode maps and the
    // order through the glyphs' places (a right-to-left run is drawn right
    // to left, so its first character is its rightmost glyph).
    content += "BT\n";
    content += pdf_color_op(color, false);
    content += '\n';
    put_num(content, c);
    content += ' ';
    put_num(content, -s);
    content += ' ';
    put_num(content, s);
    content += ' ';
    put_num(content, c);
    content += ' ';
    put_point(content, x, height - baseline);
    content += "Tm\n";
    const float font_size = std::min(size, 10000.0f);
    double pen = 0;   // thousandths of the em from the line's start
    double rise = 0;  // the text rise in force, thousandths of the em
    char buf[16];
    // A cluster drawn by several glyphs (a letter and the marks on it, maybe
    // from two faces; a conjunct) tells its characters once, in a span
    // around all its glyphs: readers drop a glyph drawn over another just
    // like it (the second of two equal marks), and a face's map names each
    // glyph one text only.
    const auto drawn = [](const PdfGlyphRun& run) { return run.face && !run.glyphs.empty(); };
    const auto cluster_goes_on = [&](std::size_t r, std::size_t i) {
        for (++i; r < line.runs.size(); ++r, i = 0) {
            if (!drawn(line.runs[r])) continue;
            if (i < line.runs[r].glyphs.size()) return line.runs[r].glyphs[i].text.empty();
        }
        return false;
    };
    bool in_cluster = false;  // a cluster's span is open
    for (std::size_t r = 0; r < line.runs.size(); ++r) {
        const PdfGlyphRun& run = line.runs[r];
        if (!drawn(run)) continue;
        std::size_t slot = 0;
        while (slot < faces_used.size() && faces_used[slot].face != run.face) ++slot;
        if (slot == faces_used.size()) faces_used.push_back({run.face, {}});
        FaceUse& use = faces_used[slot];
        content += "/E";
        content.append(buf, std::to_chars(buf, buf + sizeof buf, slot + 1).ptr);
        content += ' ';
        put_num(content, font_size);
        content += " Tf\n[";
        for (std::size_t i = 0; i < run.glyphs.size(); ++i) {
            const PdfGlyph& g = run.glyphs[i];
            bool grouped = in_cluster && g.text.empty();
            if (!g.text.empty()) {
                if (in_cluster) content += "] TJ\nEMC\n[";
                in_cluster = grouped = cluster_goes_on(r, i);
                if (in_cluster) {
                    content += "] TJ\n/Span <</ActualText <FEFF";
                    put_utf16_hex(content, g.text);
                    content += ">>> BDC\n[";
                }
            }
            if (g.glyph > 0xFFFF) continue;
            const double at = static_cast<double>(run.x) + g.x;
            if (g.y != rise) {
                rise = g.y;
                content += "] TJ ";
                put_num(content, rise * font_size / 1000.0);
                content += " Ts [";
            }
            if (std::abs(at - pen) >= 0.0005) {
                put_num(content, pen - at);
                content += ' ';
            }
            // A glyph that stands for other characters too carries its own
            // as the text it actually shows.
            const bool missing = !grouped && carries_own_text(g);
            if (missing) {
                content += "] TJ\n/Span <</ActualText <FEFF";
                put_utf16_hex(content, g.text);
                content += ">>> BDC\n[";
            }
            content += '<';
            glyph_spots.push_back({content.size(), static_cast<std::uint32_t>(slot)});
            put_hex4(content, g.glyph);
            content += '>';
            if (missing) content += "] TJ\nEMC\n[";
            pen = at + g.width;
            // The map's entry comes from a glyph that shows its characters.
            PdfGlyph mapped = g;
            if (missing || grouped) mapped.text.clear();
            const auto [known, fresh] = use.glyphs.emplace(g.glyph, mapped);
            if (!fresh && known->second.text.empty()) known->second.text = mapped.text;
        }
        content += "] TJ\n";
    }
    if (in_cluster) content += "EMC\n";
    if (rise != 0) content += "0 Ts\n";
    content += "ET\n";
}

void PdfPage::draw_image(float x, float y, float w, float h, const std::vector<std::uint8_t>& rgba,
                         std::uint32_t pixel_width, std::uint32_t pixel_height) {
    if (observer) observer->draw_image(x, y, w, h, rgba, pixel_width, pixel_height);
    if (pixel_width == 0 || pixel_height == 0) return;
    const std::uint64_t pixels = static_cast<std::uint64_t>(pixel_width) * pixel_height;
    if (pixels > kMaxImagePixels || rgba.size() < 4 * pixels) return;
    if (!finite(w) || !finite(h) || w <= 0 || h <= 0 || !finite(x) || !finite(y)) return;
    PdfImage image;
    image.width = pixel_width;
    image.height = pixel_height;
    image.rgb.resize(3 * pixels);
    std::vector<std::uint8_t> alpha(pixels);
    bool opaque = true;
    for (std::uint64_t i = 0; i < pixels; ++i) {
        image.rgb[3 * i] = rgba[4 * i];
        image.rgb[3 * i + 1] = rgba[4 * i + 1];
        image.rgb[3 * i + 2] = rgba[4 * i + 2];
        alpha[i] = rgba[4 * i + 3];
        opaque = opaque && alpha[i] == 255;
    }
    if (!opaque) image.alpha = std::move(alpha);
    images.push_back(std::move(image));
    if (content_full()) return;
    content += "q ";
    put_num(content, w);
    content += " 0 0 ";
    put_num(content, h);
    content += ' ';
    put_point(content, x, height - (y + h));
    content += "cm /Im";
    content += std::to_string(images.size());
    content += " Do Q\n";
}

void PdfPage::clip_rect(float x, float y, float w, float h) {
    if (observer) observer->clip_rect(x, y, w, h);
    if (content_full()) return;
    put_rect(content, x, y, std::max(w, 0.0f), std::max(h, 0.0f), height);
    content += " W n\n";
}

void PdfPage::save_state() {
    if (observer) observer->save_state();
    content += "q\n";
    if (save_depth < UINT32_MAX) ++save_depth;
}

void PdfPage::restore_state() {
    if (observer) observer->restore_state();
    if (save_depth == 0) return;
    content += "Q\n";
    --save_depth;
}

void pack_drawn_page(PdfPage& page) {
    if (page.packed) return;
    for (const PdfPage::GlyphSpot& spot : page.glyph_spots)
        if (spot.slot >= page.faces_used.size() || !page.faces_used[spot.slot].face ||
            !named_by_face_ids(*page.faces_used[spot.slot].face))
            return;
    close_saved_states(page);
    page.packed = flate_encode(page.content);
    if (!page.packed) return;
    // Kept to the end: without the room zlib's bound asked for (about the
    // content's own size again).
    page.packed->shrink_to_fit();
    std::string().swap(page.content);
    // Its glyphs keep the names they were drawn with.
    std::vector<PdfPage::GlyphSpot>().swap(page.glyph_spots);
}

std::string pdf_writer(PdfDocument document) {
    if (document.pages.empty()) add_page(document, 612, 792);
    struct Object {
        std::uint64_t number;
        std::string body;
    };
    std::vector<Object> objects;
    std::uint64_t next = 4;  // 1 catalog, 2 page tree, 3 info

    std::array<bool, kStandardFontCount> used{};
    for (const PdfPage& page : document.pages) {
        for (std::size_t f = 0; f < used.size(); ++f) used[f] = used[f] || page.fonts_used[f];
    }
    std::string font_dict;
    for (std::size_t f = 0; f < used.size(); ++f) {
        if (!used[f]) continue;
        const std::uint64_t n = next++;
        objects.push_back({n, "<< /Type /Font /Subtype /Type1 /BaseFont /" + std::string(kFontNames[f]) +
                                  " /Encoding /WinAnsiEncoding >>"});
        font_dict += "/F" + std::to_string(f + 1) + ' ' + std::to_string(n) + " 0 R ";
    }

    std::vector<std::uint64_t> page_objects;
    for (PdfPage& page : document.pages) close_saved_states(page);
    // The embedded faces of every page, each cut once to the glyphs all
    // pages show; then every glyph the content names is renamed to its number
    // in the cut program (before the content is packed).
    std::vector<EmbeddedFace> embedded;
    std::unordered_map<const PdfFontFace*, std::size_t> embedded_index;
    std::vector<std::vector<std::size_t>> page_faces(document.pages.size());  // slot to embedded face
    for (std::size_t index = 0; index < document.pages.size(); ++index) {
        for (const PdfPage::FaceUse& use : document.pages[index].faces_used) {
            auto known = embedded_index.find(use.face.get());
            if (known == embedded_index.end()) {
                known = embedded_index.emplace(use.face.get(), embedded.size()).first;
                embedded.push_back({use.face, {}, next, {}, {}});
                next += 6;
            }
            EmbeddedFace& face = embedded[known->second];
            for (const auto& [gid, glyph] : use.glyphs) {
                const auto [at, fresh] = face.glyphs.emplace(gid, glyph);
                if (!fresh && at->second.text.empty()) at->second.text = glyph.text;
            }
            page_faces[index].push_back(known->second);
        }
    }
    for (EmbeddedFace& face : embedded) {
        std::vector<std::uint32_t> gids;
        for (const auto& entry : face.glyphs) gids.push_back(entry.first);
        face.program = face.face->subset(gids);
        if (face.program)
            for (const auto& [from, to] : face.program->glyph_map) face.codes.emplace(from, to);
    }
    for (std::size_t index = 0; index < document.pages.size(); ++index) {
        PdfPage& page = document.pages[index];
        for (const PdfPage::GlyphSpot& spot : page.glyph_spots) {
            if (spot.offset + 4 > page.content.size() || spot.slot >= page_faces[index].size()) continue;
            const EmbeddedFace& face = embedded[page_faces[index][spot.slot]];
            if (!face.program || named_by_face_ids(*face.face)) continue;
            std::uint32_t old = 0;
            for (std::size_t k = 0; k < 4; ++k) {
                const char h = page.content[spot.offset + k];
                old = old * 16 + static_cast<std::uint32_t>(hex_digit_value(h).value_or(0));
            }
            const auto code = face.codes.find(old);
            std::string hex;
            put_hex4(hex, code == face.codes.end() ? 0 : code->second);
            page.content.replace(spot.offset, 4, hex);
        }
    }
    const std::vector<std::optional<std::string>> packed = flate_encode_pages(document.pages);
    for (std::size_t index = 0; index < document.pages.size(); ++index) {
        PdfPage& page = document.pages[index];
        std::string image_dict;
        for (std::size_t i = 0; i < page.images.size(); ++i) {
            const PdfImage& image = page.images[i];
            const std::uint64_t n = next;
            next += image.alpha ? 2 : 1;
            const std::string size =
                " /Width " + std::to_string(image.width) + " /Height " + std::to_string(image.height);
            std::string smask;
            if (image.alpha) {
                const std::string encoded = run_length_encode(*image.alpha);
                objects.push_back({n + 1, "<< /Type /XObject /Subtype /Image" + size +
                                              " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /RunLengthDecode"
                                              " /Length " +
                                              std::to_string(encoded.size()) + " >>\nstream\n" + encoded +
                                              "\nendstream"});
                smask = " /SMask " + std::to_string(n + 1) + " 0 R";
            }
            const std::string encoded = run_length_encode(image.rgb);
            objects.push_back({n, "<< /Type /XObject /Subtype /Image" + size +
                                      " /ColorSpace /DeviceRGB /BitsPerComponent 8" + smask +
                                      " /Filter /RunLengthDecode /Length " + std::to_string(encoded.size()) +
                                      " >>\nstream\n" + encoded + "\nendstream"});
            image_dict += "/Im" + std::to_string(i + 1) + ' ' + std::to_string(n) + " 0 R ";
        }
        const std::uint64_t c = next++;
        const std::uint64_t p = next++;
        if (const std::optional<std::string>& flate = packed[index]) {
            objects.push_back({c, "<< /Length " + std::to_string(flate->size()) + " /Filter /FlateDecode >>\nstream\n" +
                                      *flate + "\nendstream"});
        } else {
            objects.push_back({c, "<< /Length " + std::to_string(page.content.size()) + " >>\nstream\n" +
                                      page.content + "endstream"});
        }
        const std::string xobjects = image_dict.empty() ? "" : " /XObject << " + image_dict + ">>";
        std::string page_fonts = font_dict;
        for (std::size_t slot = 0; slot < page_faces[index].size(); ++slot)
            page_fonts += "/E" + std::to_string(slot + 1) + ' ' +
                          std::to_string(embedded[page_faces[index][slot]].object) + " 0 R ";
        objects.push_back({p, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + num(page.width) + ' ' +
                                  num(page.height) + "] /Resources << /ProcSet [/PDF /Text /ImageB /ImageC] /Font << " +
                                  page_fonts + ">>" + xobjects + " >> /Contents " + std::to_string(c) + " 0 R >>"});
        page_objects.push_back(p);
        page = PdfPage{};  // the page's bytes now live in its objects
    }

    for (const EmbeddedFace& face : embedded) {
        std::vector<std::pair<std::uint64_t, std::string>> bodies;
        add_embedded_face(bodies, face.object, face);
        for (auto& [number, body] : bodies) objects.push_back({number, std::move(body)});
    }
    objects.push_back({1, "<< /Type /Catalog /Pages 2 0 R >>"});
    std::string kids;
    for (std::size_t i = 0; i < page_objects.size(); ++i) {
        if (i > 0) kids += ' ';
        kids += std::to_string(page_objects[i]) + " 0 R";
    }
    objects.push_back(
        {2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(page_objects.size()) + " >>"});
    std::string info = "<< /Producer " + pdf_text_string("Spreadsheet editor PDF") + " /Creator " +
                       pdf_text_string(document.creator.empty() ? "Spreadsheet editor" : document.creator);
    if (!document.title.empty()) info += " /Title " + pdf_text_string(document.title);
    if (!document.author.empty()) info += " /Author " + pdf_text_string(document.author);
    objects.push_back({3, info + " >>"});
    std::stable_sort(objects.begin(), objects.end(),
                     [](const Object& a, const Object& b) { return a.number < b.number; });

    std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets(next, 0);
    for (const Object& object : objects) {
        offsets[object.number] = out.size();
        out += std::to_string(object.number) + " 0 obj\n" + object.body + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(next) + "\n0000000000 65535 f \n";
    char line[32];
    for (std::uint64_t n = 1; n < next; ++n) {
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offsets[n]);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(next) + " /Root 1 0 R /Info 3 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

}  // namespace kg::formats::pdf
