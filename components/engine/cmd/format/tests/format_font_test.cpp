// The one-property commands: toggles decided by the active cell, underline,
// font sizes and their ladder, colours, alignments, indent, orientation,
// Format Cells, and the limits and sharing of the per-cell application.
#include <gtest/gtest.h>

#include "components/engine/cmd/format/tests/format_support.h"
#include "components/engine/cmd/support/styles/style_args.h"
#include "components/engine/io/workbook_file.h"

namespace kg::sheet {
namespace {

using cmdtest::engine_with_new_book;
using cmdtest::error_text;
using cmdtest::run;
using fmttest::book;
using fmttest::select;
using fmttest::style_at;

TEST(FormatToggles, TheActiveCellDecidesForTheWholeSelection) {
    Engine engine = engine_with_new_book();
    // Just A1 is made bold, so the selection A1:B2 is mixed when the toggle runs.
    ASSERT_TRUE(run(engine, "home.bold", R"({"range":"A1","on":true})").ok());
    select(engine, "A1:B2", "A1");
    // A mixed selection with a bold active cell: everything becomes not bold.
    CmdResult r = run(engine, "home.bold");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ(*r, (kg::Json{{"on", false}}));
    for (const char* at : {"A1", "A2", "B1", "B2"}) EXPECT_FALSE(style_at(engine, at).font.bold) << at;
    // A text "true" is no boolean: the command toggles from the active cell.
    r = run(engine, "home.bold", R"({"on":"true"})");
    // A1 was left not bold by the run above, so the toggle turns bold on for the whole selection.
    EXPECT_EQ(*r, (kg::Json{{"on", true}}));
    EXPECT_TRUE(style_at(engine, "B2").font.bold);
}

TEST(FormatToggles, SuperscriptAndSubscriptReplaceEachOther) {
    Engine engine = engine_with_new_book();
    ASSERT_TRUE(run(engine, "home.superscript", R"({"range":"A1"})").ok());
    EXPECT_EQ(style_at(engine, "A1").font.vert, VertAlign::Superscript);
    // The active cell is not subscripted, so subscript turns on.
    EXPECT_EQ(*run(engine, "home.subscript", R"({"range":"A1"})"), (kg::Json{{"on", true}}));
    EXPECT_EQ(style_at(engine, "A1").font.vert, VertAlign::Subscript);
    // The cell is subscripted at this point, so turning superscript off does not merely remove
    // superscript: it sets Baseline whichever of the two kinds was there.
    ASSERT_TRUE(run(engine, "home.superscript", R"({"range":"A1","on":false})").ok());
    EXPECT_EQ(style_at(engine, "A1").font.vert, VertAlign::Baseline);
}

TEST(FormatToggles, UnderlineKinds) {
    Engine engine = engine_with_new_book();
    struct Step {
        const char* command;
        const char* args;
        bool on;
        Underline written;
    };
    // The steps share one engine and each starts from the underline the step before wrote, so
    // their order matters. The fourth finds Single, which is not Double, and turns on; the fifth
    // finds Double and turns off. `on` is not the same as "has an underline": the "none" step
    // finds Double, a different kind, and reports on while writing None. home.doubleUnderline
    // writes Double even when `style` says "single".
    const Step steps[] = {
        {"home.underline", "{}", true, Underline::Single},
        {"home.underline", "{}", false, Underline::None},
        {"home.underline", R"({"style":"Double"})", true, Underline::Single},  // names are exact
        {"home.doubleUnderline", "{}", true, Underline::Double},                // kinds differ: on
        {"home.doubleUnderline", "{}", false, Underline::None},
        {"home.doubleUnderline", R"({"style":"single","on":true})", true, Underline::Double},
        {"home.underline", R"({"style":"none"})", true, Underline::None},
        {"home.underline", R"({"style":"doubleAccounting","on":true})", true, Underline::DoubleAccounting},
    };
    for (const Step& s : steps) {
        const CmdResult r = run(engine, s.command, s.args);
        ASSERT_TRUE(r.ok()) << s.command << s.args << ": " << error_text(r);
        EXPECT_EQ(*r, (kg::Json{{"on", s.on}})) << s.command << s.args;
        EXPECT_EQ(style_at(engine, "A1").font.underline, s.written) << s.command << s.args;
    }
}

TEST(FormatFont, SizesAndTheirLadder) {
    Engine engine = engine_with_new_book();
    struct Case {
        const char* args;
        // Zero can serve as the mark for a refusal because sizes below 1 are not accepted.
        float stored;  // 0: refused
        const char* error;
    };
    // Sizes are rounded to the nearest half point: 1.25 is 2.5 halves, which goes up to 3 and
    // gives 1.5; 10.2 is 20.4 halves, which gives 10. The limits apply to the number as given,
    // before rounding: 409.1 would round to 409 and 0.75 to 1, yet both are refused.
    const Case cases[] = {
        {R"({"size":409})", 409, ""},
        {R"({"size":1.25})", 1.5, ""},
        {R"({"size":10.2})", 10, ""},
        {R"({"size":409.1})", 0, "The number must be between 1 and 409."},
        {R"({"size":0.75})", 0, "The number must be between 1 and 409."},
        {R"({"size":"12"})", 0, "invalid parameters for `home.fontSize`: missing `size`"},
    };
    for (const Case& c : cases) {
        // Every case starts again from 11, so a refused size can be told from one that was stored.
        ASSERT_TRUE(run(engine, "home.fontSize", R"({"size":11})").ok());
        const CmdResult r = run(engine, "home.fontSize", c.args);
        if (c.stored == 0) {
            EXPECT_EQ(error_text(r), c.error) << c.args;
            EXPECT_EQ(style_at(engine, "A1").font.size, 11.0f) << c.args;
        } else {
            ASSERT_TRUE(r.ok()) << c.args << ": " << error_text(r);
            EXPECT_EQ(style_at(engine, "A1").font.size, c.stored) << c.args;
        }
    }
    struct Step {
        float from;
        bool up;
        float to;
    };
    // A size between two rungs moves to the next rung in the given direction, so 10.5 goes up to
    // 11 or down to 10, and 13 goes up to 14. Past the ends of the ladder the step jumps to the
    // limit: 96 goes up to 409 and 8 goes down to 1. At a limit the size stays and the command
    // still succeeds.
    const Step steps[] = {{10.5f, true, 11}, {11, true, 12}, {13, true, 14}, {96, true, 409}, {409, true, 409},
                          {8, false, 1},     {8.5f, false, 8}, {10.5f, false, 10}, {1, false, 1}};
    for (const Step& s : steps) {
        ASSERT_TRUE(run(engine, "home.fontSize", "{\"size\":" + std::to_string(s.from) + "}").ok());
        // The new size is worked out once, from the active cell, and given to the whole range, so
        // C3 must end on the same size as the one reported, whatever size it had before.
        const CmdResult r = run(engine, s.up ? "home.increaseFontSize" : "home.decreaseFontSize", R"({"range":"A1:C3"})");
        ASSERT_TRUE(r.ok()) << error_text(r);
        EXPECT_EQ((*r)["size"].get<double>(), s.to) << s.from;
        EXPECT_EQ(style_at(engine, "C3").font.size, s.to) << s.from;
    }
}

TEST(FormatFont, NameAndColours) {
    Engine engine = engine_with_new_book();
    EXPECT_EQ(error_text(run(engine, "home.fontName")), "invalid parameters for `home.fontName`: missing `name`");
    ASSERT_TRUE(run(engine, "home.fontName", R"({"name":""})").ok());
    EXPECT_EQ(style_at(engine, "A1").font.name, "");

    ASSERT_TRUE(run(engine, "home.fontColor", R"({"color":{"theme":14,"tint":-0.25}})").ok());
    // A theme index above 11 is brought down to 11, and the tint is kept in thousandths: -0.25
    // becomes -250.
    EXPECT_EQ(style_at(engine, "A1").font.color, Color::from_theme(11, -250));
    ASSERT_TRUE(run(engine, "home.fillColor", R"({"color":"#FFFF00"})").ok());
    EXPECT_EQ(style_at(engine, "A1").fill, (Fill{FillPattern::Solid, Color::from_rgb(0xFFFF00), Color::automatic()}));
    // The word must remove the fill altogether. arg_color_value reads "NONE" as the automatic
    // colour, so a fill command relying on it alone would leave a solid pattern.
    ASSERT_TRUE(run(engine, "home.fillColor", R"({"color":"none"})").ok());
    EXPECT_EQ(style_at(engine, "A1").fill, Fill{});
    for (const char* id : {"home.fillColor", "home.fontColor"}) {
        // An absent colour and a malformed one, here with five digits, give the same message,
        // which carries the id of the command that ran.
        EXPECT_EQ(error_text(run(engine, id)), std::string("invalid parameters for `") + id + "`: missing or invalid `color`");
        EXPECT_EQ(error_text(run(engine, id, R"({"color":"#12345"})")),
                  std::string("invalid parameters for `") + id + "`: missing or invalid `color`");
    }
}

TEST(FormatArgs, ColourValues) {
    struct Case {
        const char* json;
        std::optional<Color> color;
    };
    // Words are matched in either case, and of eight hex digits the first two are dropped. Tints
    // become thousandths held to a limit of 1000, so 3 gives 1000, while -0.0004 is -0.4
    // thousandths and gives 0; a tint that is no number counts as 0. A theme index too high is
    // lowered to 11, but a negative one, or 4.0, which JSON reads as a floating-point number,
    // makes the whole value no colour.
    const Case cases[] = {
        {R"("AUTO")", Color::automatic()},
        {R"("Automatic")", Color::automatic()},
        {R"("NONE")", Color::automatic()},
        {R"("#c00000")", Color::from_rgb(0xC00000)},
        {R"("80C00000")", Color::from_rgb(0xC00000)},
        {R"({"theme":4,"tint":-0.25})", Color::from_theme(4, -250)},
        {R"({"theme":4,"tint":3})", Color::from_theme(4, 1000)},
        {R"({"theme":4,"tint":-0.0004})", Color::from_theme(4, 0)},
        {R"({"theme":40})", Color::from_theme(11, 0)},
        {R"({"theme":2,"tint":"x"})", Color::from_theme(2, 0)},
        {R"({"theme":4.0})", std::nullopt},
        {R"({"theme":-1})", std::nullopt},
        {R"({"tint":0.5})", std::nullopt},
        {"12", std::nullopt},
        {"true", std::nullopt},
        {"[1]", std::nullopt},
        {"null", std::nullopt},
        {R"("red")", std::nullopt},
    };
    for (const Case& c : cases) {
        const kg::Json value = cmdtest::args_of(c.json);
        EXPECT_EQ(arg_color_value(&value), c.color) << c.json;
    }
    // A null pointer stands for an argument that was not given, and must be accepted as well as a
    // JSON null.
    EXPECT_EQ(arg_color_value(nullptr), std::nullopt);
}

TEST(FormatArgs, DeepMergeReplacesAllButObjects) {
    const kg::Json target = cmdtest::args_of(R"({"font":{"bold":false,"size":11},"list":[1,2],"keep":1})");
    // The merge goes down into "font", so the size survives beside the new bold, but the list is
    // replaced whole and not joined. A null in the patch is stored as a value; it does not delete
    // the key, as it would in a JSON Merge Patch.
    const kg::Json merged = json_deep_merge(target, cmdtest::args_of(R"({"font":{"bold":true},"list":[3],"new":null})"));
    EXPECT_EQ(merged, cmdtest::args_of(R"({"font":{"bold":true,"size":11},"list":[3],"keep":1,"new":null})"));
    // A patch that is no object replaces the whole target.
    EXPECT_EQ(json_deep_merge(target, cmdtest::args_of("7")), 7);
}

TEST(FormatAlignment, RepeatedHorizontalAlignmentReturnsToGeneral) {
    Engine engine = engine_with_new_book();
    select(engine, "A1:B2", "A1");
    // The same command runs three times: it centres, finds the active cell centred and goes back
    // to General, then centres again.
    const HAlign expected[] = {HAlign::Center, HAlign::General, HAlign::Center};
    for (HAlign h : expected) {
        ASSERT_TRUE(run(engine, "home.alignCenter").ok());
        EXPECT_EQ(style_at(engine, "B2").align.h, h);
    }
    // The selection is centred here, so a plain repeat would return it to General; even `on` false
    // must prevent that.
    ASSERT_TRUE(run(engine, "home.alignCenter", R"({"on":false})").ok());  // any `on` keeps the value
    EXPECT_EQ(style_at(engine, "B2").align.h, HAlign::Center);
    // Vertical alignment does not toggle: the second run must leave Center in place.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(run(engine, "home.alignMiddle").ok());
        EXPECT_EQ(style_at(engine, "B2").align.v, VAlign::Center);
    }
}

TEST(FormatAlignment, IndentSteps) {
    struct Case {
        HAlign h;
        int indent;
        const char* command;
        HAlign h_after;
        int indent_after;
    };
    // An indent needs a side to count from, so increasing it turns Center and Justify into Left,
    // while Right stays. The indent stops at 250 and at 0. Decreasing never changes the alignment
    // here, even when the indent reaches 0.
    const Case cases[] = {
        {HAlign::Center, 0, "home.increaseIndent", HAlign::Left, 1},
        {HAlign::Right, 0, "home.increaseIndent", HAlign::Right, 1},
        {HAlign::Justify, 3, "home.increaseIndent", HAlign::Left, 4},
        {HAlign::Left, 250, "home.increaseIndent", HAlign::Left, 250},
        {HAlign::Center, 1, "home.decreaseIndent", HAlign::Center, 0},
        {HAlign::General, 0, "home.decreaseIndent", HAlign::General, 0},
    };
    for (const Case& c : cases) {
        Workbook wb = new_workbook();
        Style s;
        s.align.h = c.h;
        s.align.indent = static_cast<std::uint8_t>(c.indent);
        // The starting style is put straight into the book, because an indent of 250 or a centred
        // cell with an indent is awkward to reach by commands. The cell is blank and carries just
        // the style.
        wb.sheet_mut(0)->cells.set(0, 0, Cell{Value(), nullptr, wb.styles.intern(s)});
        Engine engine = cmdtest::engine_with(std::move(wb));
        ASSERT_TRUE(run(engine, c.command, R"({"range":"A1"})").ok());
        EXPECT_EQ(style_at(engine, "A1").align.h, c.h_after) << c.command << " " << c.indent;
        EXPECT_EQ(style_at(engine, "A1").align.indent, c.indent_after) << c.command << " " << c.indent;
    }
    // A cell in two ranges of one command moves twice.
    Engine engine = engine_with_new_book();
    // Ranges are applied one after another without removing overlaps: A1 goes from 0 to 1 with
    // A1:B1 and from 1 to 2 with A1, because the second visit starts from the style the first one
    // gave.
    ASSERT_TRUE(run(engine, "home.increaseIndent", R"({"range":"A1:B1,A1"})").ok());
    EXPECT_EQ(style_at(engine, "A1").align.indent, 2);
    EXPECT_EQ(style_at(engine, "B1").align.indent, 1);
}

TEST(FormatAlignment, OrientationAngles) {
    Engine engine = engine_with_new_book();
    // Numbers are held to 90 at the top and lose their fraction towards zero: -45.7 gives -45,
    // where rounding would give -46. "vertical" is stored as 255, outside the range of angles.
    // Names are exact, so "Up" gives 0, as do a boolean and a missing angle. The cases share one
    // cell, so the zero after 255 shows that an unknown name writes 0 and does not leave the old
    // rotation.
    const std::pair<const char*, int> cases[] = {
        {R"({"angle":"vertical"})", 255}, {R"({"angle":"Up"})", 0},   {R"({"angle":"down"})", -90},
        {R"({"angle":120})", 90},          {R"({"angle":-45.7})", -45}, {R"({"angle":"counterclockwise"})", 45},
        {R"({"angle":true})", 0},          {"{}", 0},
    };
    for (const auto& [args, rotation] : cases) {
        ASSERT_TRUE(run(engine, "home.orientation", args).ok()) << args;
        EXPECT_EQ(style_at(engine, "A1").align.rotation, rotation) << args;
    }
}

TEST(FormatCells, PatchDialogAndErrors) {
    Engine engine = engine_with_new_book();
    // A size other than the starting one, so that the patch below can be seen to keep what it does
    // not mention.
    ASSERT_TRUE(run(engine, "home.fontSize", R"({"size":14})").ok());
    // Without a `style` the command changes no cell and asks the window for the dialog through
    // ui_requests.
    ASSERT_TRUE(run(engine, "home.formatCells", "{}").ok());
    ASSERT_EQ(engine.ui_requests.size(), 1u);
    EXPECT_EQ(engine.ui_requests[0].text, "formatCells");

    const std::string before = cmdtest::saved_text(engine);
    // Finding the prefix at position 0 is a "starts with" test; the rest of the message, which
    // tells what was wrong with the patch, is left open.
    EXPECT_EQ(error_text(run(engine, "home.formatCells", R"({"style":{"font":{"size":"big"}}})")).rfind(
                  "invalid parameters for `home.formatCells`: ", 0),
              0u);
    EXPECT_EQ(cmdtest::saved_text(engine), before);

    // The unknown key "numFmt" is passed over without an error, and the other parts of the same
    // patch still apply.
    ASSERT_TRUE(run(engine, "home.formatCells", R"({"style":{"font":{"bold":true},"align":{"h":"Center"},"numFmt":"0.0"}})").ok());
    // `s` is read before the next command runs, since that command gives A1 another style; the
    // check after it looks the style up again.
    const Style& s = style_at(engine, "A1");
    EXPECT_TRUE(s.font.bold);
    EXPECT_EQ(s.font.size, 14.0f);
    EXPECT_EQ(s.align.h, HAlign::Center);
    EXPECT_EQ(s.number_format(), "General");  // only "num_fmt" sets the code
    ASSERT_TRUE(run(engine, "home.formatCells", R"({"style":{"num_fmt":"0.0"}})").ok());
    EXPECT_EQ(style_at(engine, "A1").number_format(), "0.0");
}

TEST(FormatProtection, ProtectedSheetsRefuseFormattingUnlessAllowed) {
    for (bool allowed : {false, true}) {
        Engine engine = engine_with_new_book();
        fmttest::protect_sheet(engine, allowed);
        // Cells are locked from the start, so without `on` the toggle unlocks. A refused run can
        // therefore be recognised by A1 still being locked.
        const CmdResult r = run(engine, "home.lockCell", R"({"range":"A1"})");
        if (!allowed) {
            EXPECT_EQ(error_text(r), "The cell or chart you're trying to change is on a protected sheet.");
            EXPECT_TRUE(style_at(engine, "A1").protection.locked);
        } else {
            ASSERT_TRUE(r.ok()) << error_text(r);
            EXPECT_EQ(*r, (kg::Json{{"on", false}}));
            EXPECT_FALSE(style_at(engine, "A1").protection.locked);
        }
    }
}

TEST(FormatApplication, LimitsWholeLinesAndSharedStyles) {
    Engine engine = engine_with_new_book();
    // One cell past 4,000,000 fails the whole command, also the ranges
    // before it.
    const std::string before = cmdtest::saved_text(engine);
    // ALL is column 1000, so A1:ALL4001 holds 4,001,000 cells, above kMaxCellsFormattedOneByOne.
    // B1 comes first in the list and must stay unformatted too, so the size has to be checked
    // before any cell is written. The message names `format` and not home.italic because the limit
    // belongs to the shared application.
    EXPECT_EQ(error_text(run(engine, "home.italic", R"({"range":"B1,A1:ALL4001"})")),
              "invalid parameters for `format`: selection too large to format cell by cell");
    EXPECT_EQ(cmdtest::saved_text(engine), before);

    // Whole column B: its record and its stored cells; other positions
    // follow the column unless their row has a style.
    ASSERT_TRUE(run(engine, "range.setValues", R"({"range":"B5","values":[[1]]})").ok());
    // Row 3 gets its style before the column does, so that B3 lies where a styled row and a styled
    // column cross.
    ASSERT_TRUE(run(engine, "home.bold", R"({"range":"3:3","on":true})").ok());
    ASSERT_TRUE(run(engine, "home.fontColor", R"({"range":"B:B","color":"#FF0000"})").ok());
    const Sheet& sheet = book(engine).sheet(0);
    // Line maps are keyed from zero, so 1 is column B.
    ASSERT_TRUE(sheet.cols.count(1) && sheet.cols.at(1).style);
    EXPECT_EQ(style_at(engine, "B5").font.color, Color::from_rgb(0xFF0000));
    // Nothing is stored this far down; the colour comes from the column's record.
    EXPECT_EQ(style_at(engine, "B900000").font.color, Color::from_rgb(0xFF0000));
    EXPECT_EQ(style_at(engine, "B3").font.color, Color::automatic());  // the row's style wins
    EXPECT_TRUE(style_at(engine, "B3").font.bold);
    // Formatting cells that already carry the format stores nothing new.
    const std::uint32_t styles = book(engine).styles.size();
    const std::uint64_t cells = sheet.cells.size();
    // The eleven cells are blank and already red through the column. The derivation has to start
    // from that effective style, not from the plain one; otherwise it would store eleven cells
    // that add nothing.
    ASSERT_TRUE(run(engine, "home.fontColor", R"({"range":"B10:B20","color":"#FF0000"})").ok());
    EXPECT_EQ(book(engine).sheet(0).cells.size(), cells);
    EXPECT_EQ(book(engine).styles.size(), styles);
}

// A blank cell given the plain look inside a formatted column keeps it (a
// plain style of its own) instead of showing the column's look again:
// un-bolded in a bold column; a plain cell of a filled column, as a file
// left it, made bold and back, or given a format that changes nothing; its
// borders taken off in a boxed column. A package saved of it keeps them
// plain; a clear of formats lets the column's look apply again, and undo
// brings back what was there.
TEST(FormatApplication, ACellMadePlainInAFormattedColumnStaysPlain) {
    Workbook wb = new_workbook();
    Sheet& sheet = *wb.sheet_mut(0);
    Style yellow = default_style();
    yellow.fill = Fill{FillPattern::Solid, Color::from_rgb(0xFFFF00), {}};
    sheet.cols[3].style = wb.styles.intern(yellow);  // D:D
    // A stored blank with kPlainStyle is not the same as no cell: it hides the column's fill,
    // while D4, which has no record, shows it.
    for (std::uint32_t row : {2u, 6u}) sheet.cells.set(row, 3, Cell{Value(), nullptr, kPlainStyle});  // D3, D7
    Style boxed = default_style();
    boxed.borders.left = boxed.borders.right = boxed.borders.top = boxed.borders.bottom =
        BorderLine{BorderStyle::Thin, Color::automatic()};
    sheet.cols[5].style = wb.styles.intern(boxed);  // F:F
    Engine engine = cmdtest::engine_with(std::move(wb));
    ASSERT_TRUE(run(engine, "home.bold", R"({"range":"B:B","on":true})").ok());
    // Taken after the column was made bold, so this is the state the undo steps at the end must
    // reach.
    const std::string before = cmdtest::saved_text(engine);
    // B2 loses the bold its column gives. D3 goes from plain to bold and back, and its record must
    // survive the return to plain, or the yellow of column D would show through.
    for (const char* step : {R"({"range":"B2","on":false})", R"({"range":"D3","on":true})", R"({"range":"D3","on":false})"})
        ASSERT_TRUE(run(engine, "home.bold", step).ok()) << step;
    // D7 is not italic, so this run changes no look; the stored plain style must not be dropped as
    // needless.
    ASSERT_TRUE(run(engine, "home.italic", R"({"range":"D7","on":false})").ok());
    ASSERT_TRUE(run(engine, "home.borders", R"({"range":"F2","preset":"none"})").ok());
    // The checks take a workbook and not the engine, so that the same ones run on the open book
    // and on the one read back from the package. B3, D4 and F3 are the counterparts: cells without
    // a style of their own, which must still show the look of their column.
    const auto check = [](const Workbook& book, const char* label) {
        SCOPED_TRACE(label);
        const auto style = [&](const char* a1) -> const Style& {
            const CellRef at = *parse_cell_ref(a1);
            return book.styles.get(effective_style_id(book.sheet(0), at.row, at.col));
        };
        EXPECT_FALSE(style("B2").font.bold);
        EXPECT_TRUE(style("B3").font.bold);
        for (const char* plain : {"D3", "D7"}) EXPECT_EQ(style(plain).fill.pattern, FillPattern::None) << plain;
        EXPECT_EQ(style("D4").fill.pattern, FillPattern::Solid);
        EXPECT_EQ(style("F2").borders.left.style, BorderStyle::None);
        EXPECT_EQ(style("F3").borders.left.style, BorderStyle::Thin);
    };
    check(book(engine), "in the book");
    auto bytes = io::save_workbook(book(engine), "plain.xlsx", io::WorkbookFileKind::Xlsx);
    ASSERT_TRUE(bytes.ok()) << bytes.error().message;
    auto again = io::read_workbook_bytes("plain.xlsx", *bytes, false);
    ASSERT_TRUE(again.ok()) << again.error().message;
    check(again->workbook, "saved and read back");

    // Clearing formats is different from un-bolding: it takes away B2's own style, so the bold of
    // column B applies again.
    ASSERT_TRUE(run(engine, "edit.clearFormats", R"({"range":"B2"})").ok());
    EXPECT_TRUE(style_at(engine, "B2").font.bold);
    // Six commands ran since `before`: three of bold, then italic, borders and clearFormats. The
    // italic run counts as a step although it changed no look; a missing step would make the last
    // undo take back the bold of column B as well. A command added above needs one more undo here.
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(run(engine, "edit.undo").ok()) << i;
    EXPECT_EQ(cmdtest::saved_text(engine), before);
}

}  // namespace
}  // namespace kg::sheet
