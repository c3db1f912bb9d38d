// Long texts printed in the machine's faces: a line of which only its start
// (a right-aligned one: its end) can show is shaped only so far, and prints
// the file that shaping every line whole prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <tuple>

#include "components/engine/tests/command_test_support.h"
#include "components/ui-desktop/theme/print_text_fonts.h"
#include "formats/pdf/pdf_writer.h"

namespace kg::sheet {
namespace {

namespace pdf = formats::pdf;

// The machine's shaper, shaping lines' starts and ends alone or not, and the
// long lines asked of it whole (to measure or to draw).
class WatchedShaper final : public pdf::PdfTextShaper {
public:
    WatchedShaper(std::shared_ptr<MachinePdfTextShaper> machine, bool pieces)
        : machine_(std::move(machine)), pieces_(pieces) {}
    std::optional<pdf::PdfShapedLine> shape(std::string_view utf8, const pdf::PdfTextFont& font) const override {
        note(utf8);
        if (utf8.size() >= 1000) {
            const std::lock_guard<std::mutex> hold(lock_);
            glyphs_whole_.emplace(utf8);
        }
        return machine_->shape(utf8, font);
    }
    std::optional<float> shaped_width(std::string_view utf8, const pdf::PdfTextFont& font) const override {
        note(utf8);
        return machine_->shaped_width(utf8, font);
    }
    std::optional<std::vector<std::shared_ptr<const pdf::PdfFontFace>>> shaped_faces(
        std::string_view utf8, const pdf::PdfTextFont& font) const override {
        note(utf8);
        return machine_->shaped_faces(utf8, font);
    }
    bool shapes_all_text(const pdf::PdfTextFont& font) const override { return machine_->shapes_all_text(font); }
    std::optional<pdf::PdfShapedLine> shape_start(std::string_view utf8, std::size_t bytes,
                                                  const pdf::PdfTextFont& font) const override {
        if (!pieces_) return std::nullopt;
        return machine_->shape_start(utf8, bytes, font);
    }
    std::optional<pdf::PdfShapedLine> shape_end(std::string_view utf8, std::size_t from,
                                                const pdf::PdfTextFont& font) const override {
        if (!pieces_) return std::nullopt;
        return machine_->shape_end(utf8, from, font);
    }
    std::optional<pdf::PdfLineWindow> shape_window(std::string_view utf8, double from, double to,
                                                   const pdf::PdfTextFont& font) const override {
        if (!pieces_) return std::nullopt;
        return machine_->shape_window(utf8, from, to, font);
    }
    // Shaped into the whole line's glyphs (not only measured).
    bool drawn_whole(const std::string& text) const {
        const std::lock_guard<std::mutex> hold(lock_);
        return glyphs_whole_.contains(text);
    }
    bool shaped_whole(const std::string& text) const {
        const std::lock_guard<std::mutex> hold(lock_);
        return whole_.contains(text);
    }

private:
    void note(std::string_view utf8) const {
        if (utf8.size() < 1000) return;
        const std::lock_guard<std::mutex> hold(lock_);
        whole_.emplace(utf8);
    }
    std::shared_ptr<MachinePdfTextShaper> machine_;
    bool pieces_;
    mutable std::mutex lock_;
    mutable std::set<std::string> whole_;
    mutable std::set<std::string> glyphs_whole_;
};

// A text of about 32,000 characters beginning with `lead`, of words with
// kerned pairs, ligatures and a letter beyond ASCII (and `more`), so that
// every cut of it falls near one of them.
std::string long_text(const std::string& lead, const std::string& tail = "", const std::string& more = "") {
    std::string text = lead;
    for (int i = 0; text.size() < 32'000; ++i)
        text += " AVAT Wave " + std::to_string(i) + " caf\xC3\xA9 To, y'all. fi ffl" + more;
    return text + tail;
}

// Letters with combining marks (Carlito has none: in Arial's face).
const std::string kMarks = " re\xCC\x81 n\xCC\x83o";

struct Printed {
    std::string pdf;
    std::shared_ptr<WatchedShaper> shaper;
};

Printed print_long_texts(const std::shared_ptr<MachinePdfTextShaper>& machine, bool pieces) {
    auto shaper = std::make_shared<WatchedShaper>(machine, pieces);
    pdf::set_pdf_text_shaper(shaper);
    Engine engine = cmdtest::engine_with(new_workbook());
    const auto put = [&](const std::string& cell, const std::string& text) {
        const kg::Json args{{"range", cell}, {"values", kg::Json::array({kg::Json::array({text})})}};
        EXPECT_TRUE(cmdtest::run(engine, "range.setValues", args.dump()).ok()) << cell;
    };
    put("A1", long_text("left"));
    put("E3", long_text("right"));
    put("E5", long_text("centre"));
    put("A7", long_text("stopped"));
    put("C7", "x");
    put("A9", long_text("ideograph", "\xE4\xB8\xAD"));  // a character Carlito lacks
    put("A11", long_text("hebrew \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"));
    // Right-aligned: running back over the columns before it to the page's
    // edge, stopped by a filled cell, ending in a ligature, a combining mark
    // or a tab, with a character the face lacks or a right-to-left one.
    put("H13", long_text("stopped right"));
    put("F13", "y");
    put("E15", long_text("ligature end", " ffi"));
    put("E17", long_text("mark end", "", kMarks));
    EXPECT_TRUE(cmdtest::run(engine, "home.fontName", R"({"range":"E17","name":"Arial"})").ok());
    put("E19", long_text("tabbed", "\tend"));
    put("E21", long_text("ideograph right", "\xE4\xB8\xAD"));
    put("E23", long_text("arabic \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85"));
    for (const char* cell : {"E3", "H13", "E15", "E17", "E19", "E21", "E23"})
        EXPECT_TRUE(cmdtest::run(engine, "home.alignRight", kg::Json{{"range", cell}}.dump()).ok()) << cell;
    EXPECT_TRUE(cmdtest::run(engine, "home.alignCenter", R"({"range":"E5"})").ok());
    const CmdResult result = cmdtest::run(engine, "file.exportPdf");
    pdf::set_pdf_text_shaper(nullptr);
    EXPECT_TRUE(result.ok());
    return Printed{result.ok() ? (*result)["base64"].get<std::string>() : std::string(), shaper};
}

TEST(PrintTextFonts, ALongLinesStartOrEndShapedAlonePrintsAsTheWholeLine) {
    const auto machine = MachinePdfTextShaper::create();
    ASSERT_TRUE(machine);
    const Printed whole = print_long_texts(machine, false);
    const Printed pieces = print_long_texts(machine, true);
    ASSERT_FALSE(whole.pdf.empty());
    EXPECT_TRUE(whole.pdf == pieces.pdf) << "the same file, byte for byte";
    // Left-aligned lines that run off the page and right-aligned ones that
    // run back past its edge or to a filled cell: shaped whole only when
    // starts and ends are not shaped alone.
    for (const std::string& text : {long_text("left"), long_text("stopped"), long_text("right"),
                                    long_text("stopped right"), long_text("ligature end", " ffi"),
                                    long_text("mark end", "", kMarks),
                                    long_text("tabbed", " end")}) {  // the shaper is given tabs as spaces
        EXPECT_TRUE(whole.shaper->shaped_whole(text)) << text.substr(0, 14);
        EXPECT_FALSE(pieces.shaper->shaped_whole(text)) << text.substr(0, 14);
    }
    // A character the face lacks, or one read right to left, keeps its
    // line whole.
    for (const std::string& text : {long_text("ideograph", "\xE4\xB8\xAD"), long_text("ideograph right", "\xE4\xB8\xAD"),
                                    long_text("hebrew \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"),
                                    long_text("arabic \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85")})
        EXPECT_TRUE(pieces.shaper->shaped_whole(text)) << text.substr(0, 14);
}

// A text of `bytes` bytes of words with kerned pairs, ligatures and a letter
// beyond ASCII (and `more`), past one call of the shaper: a line shaped
// in pieces.
std::string very_long_text(const std::string& lead, std::size_t bytes, const std::string& more = "") {
    std::string text = lead;
    for (int i = 0; text.size() < bytes; ++i)
        text += " AVAT Wave " + std::to_string(i) + " caf\xC3\xA9 To, y'all. fi ffl" + more;
    return text;
}

// Lines past one call of the shaper, centred or with a character its face
// lacks (placed by their whole width): measured by their pieces and drawn
// from the pieces under their clip, the file is the one shaping each line
// whole prints, and no line is shaped into its whole line's glyphs.
TEST(PrintTextFonts, ALongCentredLineDrawnFromItsPiecesPrintsAsTheWholeLine) {
    const auto machine = MachinePdfTextShaper::create();
    ASSERT_TRUE(machine);
    const std::vector<std::pair<std::string, std::string>> cells = {
        {"E3", very_long_text("centre", 150'000)},
        {"E5", very_long_text("centre lacking", 150'000, " \xE4\xB8\xAD")},  // Carlito has no ideograph
        {"E7", very_long_text("right lacking", 150'000, " \xE4\xB8\xAD")},
        {"A9", very_long_text("left lacking", 150'000, " \xE4\xB8\xAD")},
        {"E11", very_long_text("centre underlined", 150'000)},
    };
    const auto print = [&](bool pieces) {
        auto shaper = std::make_shared<WatchedShaper>(machine, pieces);
        Workbook wb = new_workbook();
        for (const auto& [cell, text] : cells) {
            const CellRef at = *parse_cell_ref(cell);
            wb.sheet_mut(0)->cells.set(at.row, at.col, Cell{Value::text(text), nullptr, 0});
        }
        Engine engine = cmdtest::engine_with(std::move(wb));
        for (const char* cell : {"E3", "E5", "E11"})
            EXPECT_TRUE(cmdtest::run(engine, "home.alignCenter", kg::Json{{"range", cell}}.dump()).ok()) << cell;
        EXPECT_TRUE(cmdtest::run(engine, "home.alignRight", R"({"range":"E7"})").ok());
        EXPECT_TRUE(cmdtest::run(engine, "home.underline", R"({"range":"E11"})").ok());
        pdf::set_pdf_text_shaper(shaper);
        const CmdResult result = cmdtest::run(engine, "file.exportPdf");
        pdf::set_pdf_text_shaper(nullptr);
        EXPECT_TRUE(result.ok());
        return Printed{result.ok() ? (*result)["base64"].get<std::string>() : std::string(), shaper};
    };
    const Printed whole = print(false);
    const Printed pieces = print(true);
    ASSERT_FALSE(whole.pdf.empty());
    EXPECT_TRUE(whole.pdf == pieces.pdf) << "the same file, byte for byte";
    for (const auto& [cell, text] : cells) {
        EXPECT_TRUE(whole.shaper->drawn_whole(text)) << cell;
        EXPECT_FALSE(pieces.shaper->drawn_whole(text)) << cell;
    }
}

// A line's glyphs drawn from `origin` points on at `scale` points a
// thousandth of the em whose advance reaches into [from, to] points: their
// glyph ids at their places, left to right.
std::vector<std::pair<std::uint32_t, double>> glyphs_shown(const pdf::PdfShapedLine& line, double scale,
                                                           double origin, double from, double to) {
    std::vector<std::pair<std::uint32_t, double>> out;
    for (const pdf::PdfGlyphRun& run : line.runs)
        for (const pdf::PdfGlyph& g : run.glyphs) {
            const double left = origin + (run.x + g.x) * scale;
            if (left + g.width * scale > from && left < to) out.emplace_back(g.glyph, left);
        }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return out;
}

// Long lines read right to left, or mixed, drawn where their stretch shows
// (from their start, or from their end for a right-aligned one): what is
// drawn, the part shaped alone at its offset, puts the glyphs the whole
// line's shaping has in that stretch at their places, and no others; and
// it is a little of the text, not all of it.
TEST(PrintTextFonts, ALongRightToLeftLineDrawsWhatItsWholeLineShowsUnderTheClip) {
    const auto machine = MachinePdfTextShaper::create();
    ASSERT_TRUE(machine);
    pdf::set_pdf_text_shaper(machine);
    const auto repeat = [](const std::string& unit, std::size_t bytes) {
        std::string text;
        while (text.size() < bytes) text += unit;
        return text;
    };
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"Hebrew", repeat("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D, ", 150'000)},
        {"Arabic", repeat("\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 \xD8\xB9\xD9\x84\xD9\x8A\xD9\x83\xD9\x85 ", 150'000)},
        {"Hebrew among Latin and digits",
         repeat("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D AVAT 1234 \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D ", 150'000)},
        {"Latin with Hebrew", repeat("Wave To AVAT \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D ", 150'000)},
    };
    const pdf::PdfTextFont font(0, "");
    constexpr float kSize = 11;
    constexpr double kScale = kSize / 1000.0;
    const auto shown = [](const pdf::PdfShapedLine& line, double origin, double from, double to) {
        return glyphs_shown(line, kScale, origin, from, to);
    };
    for (const auto& c : cases) {
        const std::optional<pdf::PdfShapedLine> whole = machine->shape(c.text, font);
        ASSERT_TRUE(whole) << c.name;
        const double width = whole->width * kScale;
        for (const double at : {0.0, 0.3, 0.5, 0.77, 1.0}) {
            const double from = std::clamp(at * width - 150, 0.0, width - 300), to = from + 300;
            for (const bool from_end : {false, true}) {
                pdf::PdfTextPart part;
                if (from_end) {
                    const std::optional<pdf::PdfTextPart> end_part = pdf::drawn_text_end_part(
                        font, c.text, kSize, static_cast<float>(from - width), static_cast<float>(to - width));
                    ASSERT_TRUE(end_part) << c.name;
                    part = *end_part;
                    part.offset = static_cast<float>(part.offset + width);
                } else {
                    part = pdf::drawn_text_part(font, c.text, kSize, static_cast<float>(from), static_cast<float>(to));
                }
                ASSERT_LT(part.begin, part.end) << c.name << " at " << at;
                EXPECT_LE(part.end - part.begin, std::size_t{128 * 1024}) << c.name << ": a piece or two, not all";
                const std::optional<pdf::PdfShapedLine> drawn =
                    machine->shape(std::string_view(c.text).substr(part.begin, part.end - part.begin), font);
                ASSERT_TRUE(drawn) << c.name;
                const auto want = shown(*whole, 0, from, to);
                const auto got = shown(*drawn, part.offset, from, to);
                ASSERT_FALSE(want.empty()) << c.name;
                ASSERT_EQ(got.size(), want.size()) << c.name << " at " << at << (from_end ? " from the end" : "");
                for (std::size_t i = 0; i < want.size(); ++i)
                    ASSERT_TRUE(got[i].first == want[i].first && std::abs(got[i].second - want[i].second) < 0.05)
                        << c.name << " at " << at << (from_end ? " from the end" : "") << ": glyph " << i << " is "
                        << got[i].first << " at " << got[i].second << ", the whole line's " << want[i].first
                        << " at " << want[i].second;
            }
        }
    }
    pdf::set_pdf_text_shaper(nullptr);
}

// Lines with a tab before a combining mark (shaped as a space carrying it),
// or tabs among spaces before one, short enough to be shaped in one call
// and past it: drawn from their start or their end as the part that shows
// (a little of the line, not all of it), that part shaped alone at its
// offset puts the whole line's glyphs at their places, and no others.
TEST(PrintTextFonts, ALineWithATabBeforeAMarkDrawsWhatItsWholeLineShowsUnderTheClip) {
    const auto machine = MachinePdfTextShaper::create();
    ASSERT_TRUE(machine);
    pdf::set_pdf_text_shaper(machine);
    const pdf::PdfTextFont font(0, "");
    constexpr float kSize = 11;
    constexpr double kScale = kSize / 1000.0;
    const auto spaced = [](std::string_view text) {
        std::string out(text);
        std::replace(out.begin(), out.end(), '\t', ' ');
        return out;
    };
    const struct {
        const char* name;
        std::string unit;
    } cases[] = {
        {"a tab before a mark", "Wave AVAT caf\xC3\xA9\t\xCC\x81 To "},
        {"tabs among spaces before marks", "Wave \t \t\xCC\x81\xCC\xA3To caf\xC3\xA9 "},
    };
    for (const auto& c : cases) {
        for (const std::size_t bytes : {std::size_t{4'000}, std::size_t{150'000}}) {
            std::string text = "\t\xCC\x81";
            while (text.size() < bytes) text += c.unit;
            const std::string name = std::string(c.name) + ", " + std::to_string(bytes) + " bytes";
            const std::optional<pdf::PdfShapedLine> whole = machine->shape(spaced(text), font);
            ASSERT_TRUE(whole) << name;
            const double width = whole->width * kScale;
            for (const double at : {0.1, 0.5, 0.9}) {
                const double from = at * width, to = from + 200;
                for (const bool from_end : {false, true}) {
                    SCOPED_TRACE(name + " at " + std::to_string(at) + (from_end ? " from the end" : ""));
                    pdf::PdfTextPart part;
                    if (from_end) {
                        const std::optional<pdf::PdfTextPart> end_part = pdf::drawn_text_end_part(
                            font, text, kSize, static_cast<float>(from - width), static_cast<float>(to - width));
                        ASSERT_TRUE(end_part);
                        part = *end_part;
                        part.offset = static_cast<float>(part.offset + width);
                    } else {
                        part = pdf::drawn_text_part(font, text, kSize, static_cast<float>(from), static_cast<float>(to));
                    }
                    ASSERT_LT(part.begin, part.end);
                    ASSERT_LT(part.end - part.begin, std::min<std::size_t>(bytes / 4, 70'000)) << "the part that shows";
                    const std::optional<pdf::PdfShapedLine> drawn =
                        machine->shape(spaced(std::string_view(text).substr(part.begin, part.end - part.begin)), font);
                    ASSERT_TRUE(drawn);
                    const auto want = glyphs_shown(*whole, kScale, 0, from, to);
                    const auto got = glyphs_shown(*drawn, kScale, part.offset, from, to);
                    ASSERT_FALSE(want.empty());
                    ASSERT_EQ(got.size(), want.size());
                    for (std::size_t i = 0; i < want.size(); ++i)
                        ASSERT_TRUE(got[i].first == want[i].first && std::abs(got[i].second - want[i].second) < 0.05)
                            << "glyph " << i << " is " << got[i].first << " at " << got[i].second
                            << ", the whole line's " << want[i].first << " at " << want[i].second;
                }
            }
        }
    }
    pdf::set_pdf_text_shaper(nullptr);
}

// Texts longer than one call of the shaper takes, each 64-128 KiB: shaped
// in pieces placed one after another, every character on its glyphs in
// order, and a text of one repeated unit in the glyphs four units shaped
// alone have (the first unit's, the last's, a middle one's): no cut parts a
// letter from its marks, two joined letters or a joined emoji, and letters
// that join all the way through keep their joined forms across every cut.
TEST(PrintTextFonts, ATextPastTheShapersBoundIsShapedWholeInPieces) {
    const auto machine = MachinePdfTextShaper::create();
    ASSERT_TRUE(machine);
    const auto repeat = [](const std::string& unit, std::size_t bytes) {
        std::string text;
        while (text.size() + unit.size() <= bytes) text += unit;
        return text;
    };
    // 32,767 ideographs and kana, one em each: the pieces' advances add up.
    std::string cjk;
    for (const std::string unit : {"\xE6\xBC\xA2", "\xE5\xAD\x97", "\xE3\x81\x8B", "\xE3\x81\xAA"})
        cjk += unit;
    cjk = repeat(cjk, 32'764 * 3) + "\xE7\xB5\x82\xE7\xB5\x82\xE7\xB5\x82";
    const pdf::PdfTextFont plain(0, "");
    const std::optional<float> width = machine->shaped_width(cjk, plain);
    ASSERT_TRUE(width);
    EXPECT_EQ(*width, 32'767 * 1000.0f);
    const struct {
        const char* name;
        std::string unit;
        std::size_t bytes;
    } cases[] = {
        {"ideographs", "\xE6\xBC\xA2\xE5\xAD\x97\xE3\x81\x8B\xE3\x81\xAA", 32'764 * 3},
        {"Cyrillic letters with marks", "\xD0\xB0\xCC\x81\xD0\xB1\xCC\x88\xCC\x81", 100'000},
        {"joined emoji and flags",
         "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5",
         90'000},
        // Arabic letters with no space, each word of seven (14 bytes) ending
        // in an alef, which joins nothing after it: a cut at 64 KiB would
        // fall between two letters joined in a word, drawn apart.
        {"Arabic words without spaces", "\xD8\xB3\xD9\x84\xD9\x85\xD9\x83\xD8\xAA\xD8\xA8\xD8\xA7", 100'000},
        // Beh with fatha three times and a lam: every letter joins the next,
        // so a cut falls between two joined letters, which take their
        // joined forms only when each piece is shaped with its neighbours.
        {"Arabic letters joined all the way", "\xD8\xA8\xD9\x8E\xD8\xA8\xD9\x8E\xD8\xA8\xD9\x8E\xD9\x84",
         100'000},
    };
    for (const auto& c : cases) {
        const std::string text = repeat(c.unit, c.bytes);
        ASSERT_GT(text.size(), std::size_t{64 * 1024}) << c.name;
        const std::optional<pdf::PdfShapedLine> line = machine->shape(text, plain);
        const std::optional<pdf::PdfShapedLine> units = machine->shape(repeat(c.unit, 4 * c.unit.size()), plain);
        ASSERT_TRUE(line && units) << c.name;
        // Each glyph with its step from the glyph before: the sample's
        // second unit's.
        const auto glyphs = [](const pdf::PdfShapedLine& l) {
            std::vector<std::pair<const pdf::PdfGlyph*, double>> out;
            double last = 0;
            for (const pdf::PdfGlyphRun& run : l.runs)
                for (const pdf::PdfGlyph& g : run.glyphs) {
                    out.emplace_back(&g, run.x + g.x - last);
                    last = run.x + g.x;
                }
            return out;
        };
        const auto sample = glyphs(*units);
        ASSERT_EQ(sample.size() % 4, 0u) << c.name;
        const std::size_t k = sample.size() / 4;
        const auto drawn = glyphs(*line);
        std::size_t at = 0;
        for (const auto& [g, step] : drawn) {
            // The line's first and last units are the sample's; the others
            // its second unit's.
            const std::size_t in_sample = at < k ? at : at + k >= drawn.size() ? at + 4 * k - drawn.size() : k + at % k;
            const auto& [want, want_step] = sample[in_sample];
            ASSERT_TRUE(g->glyph == want->glyph && g->y == want->y && g->text == want->text &&
                        (at == 0 || std::abs(step - want_step) < 1e-6))
                << c.name << ": glyph " << at << " is " << g->glyph << " a step of " << step << ", " << want->glyph
                << " of " << want_step << " alone";
            ++at;
        }
        EXPECT_EQ(at, k * (text.size() / c.unit.size())) << c.name;
    }
    const std::string words = repeat("word ", 40'000) + "\n" + repeat("mot ", 60'000);
    {
        const std::optional<pdf::PdfShapedLine> line = machine->shape(words, plain);
        ASSERT_TRUE(line);
        std::string read;
        double x = -1;
        for (const pdf::PdfGlyphRun& run : line->runs) {
            EXPECT_GE(run.x, x) << "pieces placed one after another";
            x = run.x;
            for (const pdf::PdfGlyph& g : run.glyphs) read += g.text;
        }
        EXPECT_TRUE(read == words);
    }
    // A right-to-left text reads right to left across its pieces too.
    const std::string arabic = repeat("\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 ", 100'000);
    const std::optional<pdf::PdfShapedLine> line = machine->shape(arabic, plain);
    ASSERT_TRUE(line);
    std::vector<std::string> clusters;
    for (const pdf::PdfGlyphRun& run : line->runs)
        for (const pdf::PdfGlyph& g : run.glyphs)
            if (!g.text.empty()) clusters.push_back(g.text);
    std::string read;
    for (auto it = clusters.rbegin(); it != clusters.rend(); ++it) read += *it;
    EXPECT_TRUE(read == arabic);
}

// A grapheme cluster longer than half a piece (a Georgian letter, which the
// text's face lacks, under 20,000 marks) in a text past the shaper's bound:
// the piece before it ends where it starts, so it is shaped whole, its marks
// in its letter's face and placed on it as when it is shaped alone, and the
// words after it read on.
TEST(PrintTextFonts, AClusterLongerThanHalfAPieceIsShapedWhole) {
    const auto machine = MachinePdfTextShaper::create();
    ASSERT_TRUE(machine);
    const pdf::PdfTextFont plain(0, "");
    std::string cluster = "\xE1\x83\x90";
    for (int i = 0; i < 20'000; ++i) cluster += "\xCC\x81";
    std::string text;
    while (text.size() < 30'000) text += "word ";
    const std::size_t at = text.size();
    text += cluster;
    while (text.size() < 110'000) text += " word";
    const std::optional<pdf::PdfShapedLine> line = machine->shape(text, plain);
    const std::optional<pdf::PdfShapedLine> alone = machine->shape(cluster, plain);
    ASSERT_TRUE(line && alone);
    // The cluster's glyphs, each placed from its letter's.
    const auto glyphs_of = [](const pdf::PdfShapedLine& l, std::size_t from, std::size_t to) {
        std::vector<std::tuple<std::uint32_t, double, float>> out;
        std::size_t bytes = 0;
        double base = 0;
        bool inside = false;  // a glyph of the text's [from, to), or one after it that shows no text of its own
        for (const pdf::PdfGlyphRun& run : l.runs)
            for (const pdf::PdfGlyph& g : run.glyphs) {
                if (!g.text.empty()) inside = bytes >= from && bytes < to;
                if (bytes == from && !g.text.empty()) base = run.x + g.x;
                if (inside) out.emplace_back(g.glyph, run.x + g.x - base, g.y);
                bytes += g.text.size();
            }
        return out;
    };
    const auto want = glyphs_of(*alone, 0, cluster.size());
    const auto got = glyphs_of(*line, at, at + cluster.size());
    ASSERT_GT(want.size(), 1u) << "the letter and its marks";
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        ASSERT_TRUE(std::get<0>(got[i]) == std::get<0>(want[i]) &&
                    std::abs(std::get<1>(got[i]) - std::get<1>(want[i])) < 1e-6 && std::get<2>(got[i]) == std::get<2>(want[i]))
            << "glyph " << i << " of the cluster: " << std::get<0>(got[i]) << " at " << std::get<1>(got[i]) << ", "
            << std::get<2>(got[i]) << "; alone " << std::get<0>(want[i]) << " at " << std::get<1>(want[i]) << ", "
            << std::get<2>(want[i]);
    std::string read;
    for (const pdf::PdfGlyphRun& run : line->runs)
        for (const pdf::PdfGlyph& g : run.glyphs) read += g.text;
    EXPECT_TRUE(read == text);
}

// The characters each glyph of a line shows: a letter and the marks on it
// are one text, carried by its first glyph, though the marks come from
// another face (Carlito has none); a control character takes no room and
// has no glyph (it drew as the missing glyph): it goes with the glyph
// before it, or at the start with the one after.
TEST(PrintTextFonts, ALetterAndItsMarksAreOneTextAndControlsTakeNoRoom) {
    const auto machine = MachinePdfTextShaper::create();
    ASSERT_TRUE(machine);
    const pdf::PdfTextFont calibri(0, "Calibri");
    const std::string acute = "\xCC\x81";
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> texts;  // of the glyphs that show any, in order
        std::string same_width;          // a text as wide (none: marks drawn by glyphs of their own)
    } cases[] = {
        {"three equal marks", "e" + acute + acute + acute + " x", {"e" + acute + acute + acute, " ", "x"}, ""},
        {"two marks", "o\xCC\x88\xCC\x84!", {"o\xCC\x88\xCC\x84", "!"}, ""},
        {"controls", "a\x01" "b\x1F" "c\x7F", {"a\x01", "b\x1F", "c\x7F"}, "abc"},
        {"a control first", "\x01" "ab", {"\x01" "a", "b"}, "ab"},
    };
    for (const auto& c : cases) {
        const std::optional<pdf::PdfShapedLine> line = machine->shape(c.text, calibri);
        ASSERT_TRUE(line) << c.name;
        std::vector<std::string> texts;
        std::size_t glyphs = 0;
        for (const pdf::PdfGlyphRun& run : line->runs)
            for (const pdf::PdfGlyph& g : run.glyphs) {
                ++glyphs;
                if (!g.text.empty()) texts.push_back(g.text);
            }
        EXPECT_EQ(texts, c.texts) << c.name;
        if (c.same_width.empty()) EXPECT_GT(glyphs, texts.size()) << c.name << ": the marks have glyphs of their own";
        else
            EXPECT_EQ(machine->shaped_width(c.text, calibri), machine->shaped_width(c.same_width, calibri)) << c.name;
    }
}

// More than a bound's worth of stray continuation bytes (broken text, each
// byte a character of its own) is cut among them, not left uncut: shaped in
// pieces, every byte read once.
TEST(PrintTextFonts, StrayContinuationBytesPastTheBoundAreCutAmongThemselves) {
    const auto machine = MachinePdfTextShaper::create();
    ASSERT_TRUE(machine);
    const std::string stray(150'000, '\x80');
    const std::optional<pdf::PdfShapedLine> line = machine->shape(stray, pdf::PdfTextFont(0, ""));
    ASSERT_TRUE(line);
    std::string read;
    for (const pdf::PdfGlyphRun& run : line->runs)
        for (const pdf::PdfGlyph& g : run.glyphs) read += g.text;
    EXPECT_TRUE(read == stray);
}

// A long line's piece counts as under a stretch wherever its glyphs reach,
// not only its advances: its last glyph's box (the face's widest ink, from
// the glyph's place) runs past where the next piece starts, so a stretch
// just past that is drawn with it; one far past is not.
TEST(PrintTextFonts, APieceOfALongLineIsShapedWhereverItsGlyphsReach) {
    const auto machine = MachinePdfTextShaper::create();
    ASSERT_TRUE(machine);
    std::string text;
    while (text.size() < 150'000) text += "word ";
    const pdf::PdfTextFont plain(0, "");
    const std::optional<pdf::PdfLineWindow> first = machine->shape_window(text, 0, 0, plain);
    ASSERT_TRUE(first && first->first == 0 && first->last > 0 && first->last < text.size());
    // Where the second piece starts: the first's advances, shaped alone.
    const std::optional<float> step = machine->shaped_width(std::string_view(text).substr(0, first->last), plain);
    ASSERT_TRUE(step);
    const std::optional<pdf::PdfLineWindow> near = machine->shape_window(text, *step + 100, *step + 200, plain);
    ASSERT_TRUE(near);
    EXPECT_EQ(near->first, 0u) << "the first piece's last glyph reaches a tenth of an em past its step";
    const std::optional<pdf::PdfLineWindow> far = machine->shape_window(text, *step + 3000, *step + 3100, plain);
    ASSERT_TRUE(far);
    EXPECT_EQ(far->first, first->last) << "three ems past it, the second piece alone";
}

}  // namespace
}  // namespace kg::sheet
