// Header and footer texts from workbooks (codes, font codes, fields) and
// the texts a printed page writes into its PDF: the code and field-name
// conversions, section splitting and joining, the expansion for a page,
// and the PDF strings of page text and document properties; then the part
// of the text a printed cell shows (`drawn_text_part`) on the standard fonts'
// road and through a shaper of the target's own (clusters of a character and
// its combining marks, Hebrew drawn right to left, a long line's start shaped
// alone), drawn at its place, and the width a left-aligned line is placed by
// (`drawn_text_width_within`); and a long line's part drawn from the
// pieces it is shaped in, against its whole line's glyphs; and where a text
// too long for one call of the shaper is cut into pieces (before a cluster
// too long for the range looked in).
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/utf8.h"

#include "components/engine/cmd/support/geometry/header_footer.h"
#include "formats/pdf/pdf_writer.h"
#include "fuzz/fuzz_target.h"
#include "platform/text/shaping.h"

namespace {

// Every "(" and ")" inside a literal string is escaped, so the string ends
// where the writer says.
bool literal_is_closed(std::string_view s) {
    if (s.size() < 2 || s.front() != '(' || s.back() != ')') return false;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        if (s[i] == '\\') {
            ++i;
            continue;
        }
        if (s[i] == '(' || s[i] == ')' || static_cast<unsigned char>(s[i]) > 126 || s[i] == '\n' || s[i] == '\r') return false;
    }
    return s[s.size() - 2] != '\\' || (s.size() >= 3 && s[s.size() - 3] == '\\');
}

class FuzzFace final : public kg::formats::pdf::PdfFontFace {
public:
    const kg::formats::pdf::PdfFaceInfo& info() const override { return info_; }
    std::optional<kg::formats::pdf::PdfFontProgram> subset(const std::vector<std::uint32_t>&) const override {
        return std::nullopt;
    }

private:
    kg::formats::pdf::PdfFaceInfo info_{"FuzzFace", false, false, false, false, 1000, 800, 200, 700, {0, -200, 1000, 800}};
};

bool combining(char32_t c) { return (c >= 0x300 && c < 0x370) || (c >= 0x591 && c < 0x5C8); }
bool right_to_left(char32_t c) { return c >= 0x5D0 && c < 0x5F0; }
bool has_right_to_left(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();)
        if (right_to_left(kg::next_scalar(utf8, pos))) return true;
    return false;
}

float advance(char32_t c) { return static_cast<float>(200 + c % 800); }

// The clusters of a line in drawing order: an item made for each character
// (`make(at, end, c)`, its bytes from `at` to `end`), a combining mark after
// one joined to the item before it (`join(item, at, end)`), and each run of
// Hebrew letters reversed.
template <class Item, class Make, class Join>
std::vector<Item> drawn_clusters(std::string_view utf8, const Make& make, const Join& join) {
    std::vector<Item> items;
    items.reserve(utf8.size());
    std::size_t rtl_from = std::string::npos;  // the item the current right-to-left run starts at
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t at = pos;
        const char32_t c = kg::next_scalar(utf8, pos);
        if (combining(c) && !items.empty()) {
            join(items.back(), at, pos);
            continue;
        }
        if (!right_to_left(c) && rtl_from != std::string::npos) {
            std::reverse(items.begin() + static_cast<std::ptrdiff_t>(rtl_from), items.end());
            rtl_from = std::string::npos;
        }
        if (right_to_left(c) && rtl_from == std::string::npos) rtl_from = items.size();
        items.push_back(make(at, pos, c));
    }
    if (rtl_from != std::string::npos) std::reverse(items.begin() + static_cast<std::ptrdiff_t>(rtl_from), items.end());
    return items;
}

// One glyph a cluster, as a shaper gives them: its bytes as they stand in the
// text (invalid bytes too), a width from the character, a combining mark
// joined to the character before it; a run of Hebrew letters drawn in reverse.
// With `pieces`, a start or end of a line without Hebrew is shaped alone,
// and a line of more than 256 bytes is shaped in pieces cut after a space
// (not before a mark): glyphs joined across no cut, so its windows hold the
// whole line's glyphs at the whole line's places.
class FuzzShaper final : public kg::formats::pdf::PdfTextShaper {
public:
    explicit FuzzShaper(bool pieces) : pieces_(pieces) {}
    std::optional<kg::formats::pdf::PdfShapedLine> shape_start(std::string_view utf8, std::size_t bytes,
                                                               const kg::formats::pdf::PdfTextFont& font) const override {
        if (!pieces_ || has_right_to_left(utf8)) return std::nullopt;
        return shape(utf8.substr(0, std::min(bytes, utf8.size())), font);
    }
    std::optional<kg::formats::pdf::PdfShapedLine> shape_end(std::string_view utf8, std::size_t from,
                                                             const kg::formats::pdf::PdfTextFont& font) const override {
        if (!pieces_ || has_right_to_left(utf8) || from >= utf8.size()) return std::nullopt;
        return shape(utf8.substr(from), font);
    }
    std::optional<kg::formats::pdf::PdfShapedLine> shape(std::string_view utf8,
                                                         const kg::formats::pdf::PdfTextFont&) const override {
        namespace pdf = kg::formats::pdf;
        pdf::PdfGlyphRun run;
        run.face = face_;
        run.glyphs = drawn_clusters<pdf::PdfGlyph>(
            utf8,
            [&](std::size_t at, std::size_t end, char32_t c) {
                pdf::PdfGlyph g;
                g.glyph = static_cast<std::uint32_t>(c & 0xFFFF);
                g.width = advance(c);
                g.text = std::string(utf8.substr(at, end - at));
                return g;
            },
            [&](pdf::PdfGlyph& g, std::size_t at, std::size_t end) { g.text.append(utf8.substr(at, end - at)); });
        if (run.glyphs.empty()) return std::nullopt;
        float x = 0;
        for (pdf::PdfGlyph& g : run.glyphs) {
            g.x = x;
            x += g.width;
        }
        pdf::PdfShapedLine line;
        line.runs.push_back(std::move(run));
        line.width = x;
        return line;
    }
    // The width and the faces of a line, as its shape gives them, without
    // making its glyphs: measuring asks for them of every text before it is
    // drawn, and the machine's shaper answers them from the lines it keeps.
    std::optional<float> shaped_width(std::string_view utf8, const kg::formats::pdf::PdfTextFont&) const override {
        const std::vector<float> advances = drawn_clusters<float>(
            utf8, [](std::size_t, std::size_t, char32_t c) { return advance(c); }, [](float&, std::size_t, std::size_t) {});
        if (advances.empty()) return std::nullopt;
        float x = 0;
        for (const float a : advances) x += a;  // in drawing order, as shape() places them
        return x;
    }
    std::optional<std::vector<std::shared_ptr<const kg::formats::pdf::PdfFontFace>>> shaped_faces(
        std::string_view utf8, const kg::formats::pdf::PdfTextFont&) const override {
        if (utf8.empty()) return std::nullopt;  // any other text has a glyph
        return std::vector<std::shared_ptr<const kg::formats::pdf::PdfFontFace>>{face_};
    }
    std::optional<kg::formats::pdf::PdfLineWindow> shape_window(std::string_view utf8, double from, double to,
                                                                const kg::formats::pdf::PdfTextFont& font) const override {
        namespace pdf = kg::formats::pdf;
        if (!pieces_ || utf8.size() <= 256) return std::nullopt;
        pdf::PdfLineWindow window;
        window.first = utf8.size();
        window.drawn_alone = true;
        double pen = 0;
        for (std::size_t begin = 0; begin < utf8.size();) {
            // The piece: past 64 bytes, to after a space before a character that is no mark.
            std::size_t end = begin, pos = begin;
            bool after_space = false;
            while (pos < utf8.size()) {
                const std::size_t at = pos;
                const char32_t c = kg::next_scalar(utf8, pos);
                if (after_space && at - begin >= 64 && !combining(c)) break;
                after_space = c == U' ';
                end = pos;
            }
            const std::optional<pdf::PdfShapedLine> piece = shape(utf8.substr(begin, end - begin), font);
            const double width = piece ? piece->width : 0;
            if (piece && pen + width >= from && pen <= to) {
                for (pdf::PdfGlyphRun run : piece->runs) {
                    run.x += pen;
                    window.line.runs.push_back(std::move(run));
                }
                window.first = std::min(window.first, begin);
                window.last = end;
            }
            pen += width;
            begin = end;
        }
        window.line.width = pen;
        if (window.line.runs.empty()) window.first = window.last = 0;
        return window;
    }
    bool shapes_all_text(const kg::formats::pdf::PdfTextFont& font) const override { return font.face == "Carlito"; }

private:
    bool pieces_;
    std::shared_ptr<const FuzzFace> face_ = std::make_shared<FuzzFace>();
};

// The part of the text a cell from `from` to `to` points shows: whole
// characters within the text, and when it is cut, a part that reaches over
// the cell (an em to spare) from where it is drawn.
void check_drawn_part(std::string_view text, std::size_t choice) {
    namespace pdf = kg::formats::pdf;
    const pdf::PdfTextFont font(static_cast<int>(choice % 5), choice & 8 ? "Carlito" : "Other");
    const float size = 1.0f + static_cast<float>(choice % 13);
    const float from = static_cast<float>(choice % 97) * 7.0f - 100.0f;
    const float to = from + static_cast<float>(choice % 31) * 40.0f;
    const pdf::PdfTextPart part = pdf::drawn_text_part(font, text, size, from, to);
    KG_FUZZ_EXPECT(part.begin <= part.end && part.end <= text.size());
    KG_FUZZ_EXPECT(std::isfinite(part.offset));
    // Where the characters start, as the text is decoded (a byte of no
    // well-formed sequence is a character of its own).
    std::vector<bool> starts(text.size() + 1, false);
    for (std::size_t pos = 0; pos < text.size();) {
        starts[pos] = true;
        (void)kg::next_scalar(text, pos);
    }
    starts[text.size()] = true;
    KG_FUZZ_EXPECT(starts[part.begin] && starts[part.end]);
    const std::string_view kept = text.substr(part.begin, part.end - part.begin);
    if (part.end < text.size() && !kept.empty()) {
        const float reach = part.offset + pdf::drawn_text_width(font, kept, size);
        KG_FUZZ_EXPECT(reach + 0.01f * size >= std::min(to, pdf::drawn_text_width(font, text, size)));
    }
    // The width a left-aligned line is placed by: the whole width up to the
    // limit, past it a width beyond the limit that the whole line reaches.
    const float whole = pdf::drawn_text_width(font, text, size);
    const float within = pdf::drawn_text_width_within(font, text, size, to);
    if (whole <= to) KG_FUZZ_EXPECT(within == whole);
    else KG_FUZZ_EXPECT(within > to && within <= whole + 0.01f * size);
    pdf::PdfDocument document;
    pdf::PdfPage& page = pdf::add_page(document, 400, 200);
    page.draw_text(10 + part.offset, 20, size, font, 0, kept);
    KG_FUZZ_EXPECT(pdf::pdf_writer(std::move(document)).ends_with("%%EOF\n"));
}

// Points two places of a glyph may differ by: a part's offset is a float,
// measured back from the line's end or along it.
double place_error(double x) { return 0.01 + 1e-6 * std::abs(x); }

// The glyphs of `line` drawn `origin` points along (at `size`) that reach
// into the stretch from `from` to `to` points: each glyph's left and id,
// left to right.
std::vector<std::pair<double, std::uint32_t>> glyphs_within(const kg::formats::pdf::PdfShapedLine& line,
                                                           double origin, float size, double from, double to) {
    const double scale = size / 1000.0;
    std::vector<std::pair<double, std::uint32_t>> out;
    for (const kg::formats::pdf::PdfGlyphRun& run : line.runs)
        for (const kg::formats::pdf::PdfGlyph& g : run.glyphs) {
            const double left = origin + (run.x + g.x) * scale;
            if (left + g.width * scale > from && left < to) out.emplace_back(left, g.glyph);
        }
    std::sort(out.begin(), out.end());
    return out;
}

// Whether every glyph of `some` is one of `all` (each taken once): the same
// id at the same place, within place_error.
bool glyphs_among(const std::vector<std::pair<double, std::uint32_t>>& some,
                  const std::vector<std::pair<double, std::uint32_t>>& all) {
    std::vector<bool> taken(all.size(), false);
    std::size_t low = 0;
    for (const auto& [left, glyph] : some) {
        const double error = place_error(left);
        while (low < all.size() && all[low].first < left - error) ++low;
        bool found = false;
        for (std::size_t i = low; i < all.size() && all[i].first <= left + error && !found; ++i)
            if (!taken[i] && all[i].second == glyph) taken[i] = found = true;
        if (!found) return false;
    }
    return true;
}

// The part of `spaced` (the text with its tabs as spaces) drawn alone
// `offset` points along the line puts there the glyphs the whole line has
// between `from` and `to` points, at their places, and no others. A glyph
// whose edge lies within place_error of the stretch's may be on either
// side: each side's glyphs are looked for among the other's of the
// stretch widened by that much.
void check_part_draws_line(std::string_view spaced, const kg::formats::pdf::PdfShapedLine& line,
                           const kg::formats::pdf::PdfTextPart& part, double offset,
                           const kg::formats::pdf::PdfTextFont& font, float size, double from, double to,
                           const kg::formats::pdf::PdfTextShaper& whole) {
    namespace pdf = kg::formats::pdf;
    if (part.begin >= part.end) return;
    const std::string_view kept = spaced.substr(part.begin, part.end - part.begin);
    if (font.face != "Carlito" && pdf::winansi_carries(kept)) return;  // the standard fonts' road
    const std::optional<pdf::PdfShapedLine> drawn = whole.shape(kept, font);
    KG_FUZZ_EXPECT(drawn.has_value());
    if (!drawn) return;
    const double wider = place_error(std::max(std::abs(from), std::abs(to)));
    KG_FUZZ_EXPECT(glyphs_among(glyphs_within(line, 0, size, from, to),
                                glyphs_within(*drawn, offset, size, from - wider, to + wider)));
    KG_FUZZ_EXPECT(glyphs_among(glyphs_within(*drawn, offset, size, from, to),
                                glyphs_within(line, 0, size, from - wider, to + wider)));
}

// The part of a line placed by its end that shows from `from` to `to` points
// of its end: whole characters within the text, and the same part at the
// same place whether the line's end is shaped alone or the whole line.
void check_drawn_end_part(std::string_view text, std::size_t choice,
                          const std::shared_ptr<const kg::formats::pdf::PdfTextShaper>& whole,
                          const std::shared_ptr<const kg::formats::pdf::PdfTextShaper>& pieces) {
    namespace pdf = kg::formats::pdf;
    const pdf::PdfTextFont font(static_cast<int>(choice % 5), choice & 8 ? "Carlito" : "Other");
    const float size = 1.0f + static_cast<float>(choice % 13);
    const float to = static_cast<float>(choice % 7) * 5.0f;
    const float from = to - static_cast<float>(choice % 31) * 40.0f;
    pdf::set_pdf_text_shaper(pieces);
    const std::optional<pdf::PdfTextPart> cut = pdf::drawn_text_end_part(font, text, size, from, to);
    pdf::set_pdf_text_shaper(whole);
    const std::optional<pdf::PdfTextPart> shaped = pdf::drawn_text_end_part(font, text, size, from, to);
    if (cut) {
        KG_FUZZ_EXPECT(cut->begin <= cut->end && cut->end <= text.size());
        KG_FUZZ_EXPECT(std::isfinite(cut->offset));
    }
    // A line with Hebrew is drawn whole from the whole line, in its pieces
    // under the stretch from them (checked in check_drawn_glyphs).
    if (has_right_to_left(text)) return;
    KG_FUZZ_EXPECT(cut.has_value() || !shaped.has_value());
    if (cut && shaped) {
        KG_FUZZ_EXPECT(cut->begin == shaped->begin && cut->end == shaped->end && cut->offset == shaped->offset);
    } else if (cut) {
        // The whole line gives no part where the few characters under the
        // stretch alone would be written in the standard font; its pieces
        // under the stretch, drawn alone, may still draw as the line does.
        std::string spaced(text);
        std::replace(spaced.begin(), spaced.end(), '\t', ' ');
        const std::optional<pdf::PdfShapedLine> line = whole->shape(spaced, font);
        KG_FUZZ_EXPECT(line.has_value());
        if (!line) return;
        const double width = line->width * size / 1000.0;
        check_part_draws_line(spaced, *line, *cut, cut->offset + width, font, size, from + width, to + width, *whole);
    }
}

// The part of a line shaped in pieces that shows from `from` to `to` points
// (from its start, or back from its end), drawn alone at its place, puts
// there the whole line's glyphs, at their places, and no others.
void check_drawn_glyphs(std::string_view text, std::size_t choice,
                        const std::shared_ptr<const kg::formats::pdf::PdfTextShaper>& whole,
                        const std::shared_ptr<const kg::formats::pdf::PdfTextShaper>& pieces) {
    namespace pdf = kg::formats::pdf;
    const pdf::PdfTextFont font(static_cast<int>(choice % 5), choice & 8 ? "Carlito" : "Other");
    if (font.face != "Carlito" && pdf::winansi_carries(text)) return;  // the standard fonts' road
    std::string spaced(text);
    std::replace(spaced.begin(), spaced.end(), '\t', ' ');
    const std::optional<pdf::PdfShapedLine> line = whole->shape(spaced, font);
    if (!line) return;
    // The width measured without the glyphs is the shaped line's.
    KG_FUZZ_EXPECT(whole->shaped_width(spaced, font) == line->width);
    const float size = 1.0f + static_cast<float>(choice % 13);
    const double scale = size / 1000.0, width = line->width * scale;
    const bool from_end = (choice & 16) != 0;
    const float from = static_cast<float>(choice % 89) / 89.0f * static_cast<float>(width);
    const float to = from + static_cast<float>(choice % 23) * 30.0f;
    pdf::set_pdf_text_shaper(pieces);
    std::optional<pdf::PdfTextPart> part;
    if (from_end) {
        part = pdf::drawn_text_end_part(font, text, size, static_cast<float>(from - width),
                                        static_cast<float>(to - width));
        if (part) part->offset = static_cast<float>(part->offset + width);
    } else {
        part = pdf::drawn_text_part(font, text, size, from, to);
    }
    pdf::set_pdf_text_shaper(whole);
    if (!part) return;  // placed by its whole width instead
    KG_FUZZ_EXPECT(part->begin <= part->end && part->end <= text.size());
    check_part_draws_line(spaced, *line, *part, part->offset, font, size, from, to, *whole);
}

}  // namespace

KG_FUZZ_TARGET(print_texts) {
    using namespace kg::sheet;
    namespace pdf = kg::formats::pdf;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    HeaderFooterContext context;
    context.sheet_name = "S(1)";
    context.page_number = size;
    context.page_count = size + 1;
    const auto sections = expand_header_footer(text, context);
    for (const auto& s : sections) {
        KG_FUZZ_EXPECT(!s.size || (*s.size >= 1 && *s.size <= 409));
        KG_FUZZ_EXPECT(s.text.size() <= 10'000 * 4 + 10'000 * 32);
        KG_FUZZ_EXPECT(literal_is_closed(pdf::pdf_literal_string(s.text)));
    }
    const std::string codes = header_footer_fields_to_codes(text);
    (void)header_footer_codes_to_fields(codes);
    const HeaderFooterParts parts = split_header_footer_sections(text);
    const std::string joined = join_header_footer_sections(parts.left, parts.center, parts.right);
    (void)split_header_footer_sections(joined);
    const std::string info = pdf::pdf_text_string(text);
    KG_FUZZ_EXPECT(info.front() == '<' ? info.back() == '>' : literal_is_closed(info));
    pdf::PdfDocument document;
    pdf::PdfPage& page = pdf::add_page(document, 200, 200);
    page.draw_text(10, 20, 10, static_cast<int>(size % 14) - 1, 0, text);
    const std::string file = pdf::pdf_writer(std::move(document));
    KG_FUZZ_EXPECT(file.ends_with("%%EOF\n"));
    check_drawn_part(text, size);
    // Where a text too long for one call of the shaper is cut: within the
    // range asked, at a character's start.
    for (const auto& [floor, limit] : {std::pair<std::size_t, std::size_t>{0, size}, {size / 4, size - size / 4}}) {
        const std::size_t cut = kg::platform::text::shaping_cut(text, floor, limit);
        KG_FUZZ_EXPECT(cut == 0 || (cut > floor && cut <= limit && cut < size &&
                                    (static_cast<std::uint8_t>(text[cut]) & 0xC0) != 0x80));
        // Where a cut falls before a cluster running past the range: at or
        // before the byte asked, at the text's start or end or a lead byte.
        const std::size_t start = kg::platform::text::cluster_start(text, limit);
        KG_FUZZ_EXPECT(start <= std::min(limit, size) &&
                       (start == 0 || start == size || (static_cast<std::uint8_t>(text[start]) & 0xC0) != 0x80));
    }
    static const auto shaper = std::make_shared<FuzzShaper>(false);
    static const auto pieces = std::make_shared<FuzzShaper>(true);
    pdf::set_pdf_text_shaper(shaper);
    check_drawn_part(text, size);
    check_drawn_end_part(text, size, shaper, pieces);
    check_drawn_glyphs(text, size, shaper, pieces);
    pdf::set_pdf_text_shaper(nullptr);
    return 0;
}
