// Small things a saved workbook must keep: DEL in texts as itself, links
// that only have a tooltip, the error checks it turned off, a data bar's
// Excel 2010 settings, page margins in the digits the user typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "base/test_files.h"
#include "components/engine/io/workbook_json.h"
#include "components/engine/io/xlsx/kept_parts.h"
#include "components/engine/io/xlsx/chart_part.h"
#include "components/engine/io/xlsx/worksheet_part.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "formats/opc/zip.h"

namespace kg::sheet::io {
namespace {

namespace x = kg::formats::xlsx;

// Spells a font as one line so that two fonts can be compared as text and a mismatch can be read
// in the failure message. A property that is not set becomes "-", which keeps "not set" apart from
// "set to false". Face "DejaVu Sans", size 10, bold false, italic unset gives "DejaVu Sans
// 10.000000 b0 i-", since std::to_string prints a float with six decimals.
std::string font_text(const ChartFont& f) {
    std::string out = f.face.value_or("-") + " " + (f.size ? std::to_string(*f.size) : "-") + " b" +
                      (f.bold ? std::to_string(*f.bold) : "-") + " i" + (f.italic ? std::to_string(*f.italic) : "-");
    // An unset colour adds nothing, so a font without a colour and one with a colour differ in
    // length as well as in value.
    if (f.color) out += " c" + std::to_string(f.color->rgb) + "/" + std::to_string(f.color->theme);
    return out;
}

// Joins the lines of font_text in a fixed order, title first and data labels last. Both sides of a
// comparison go through this same order, so a difference can be placed by its position. The list
// is written out by hand: a font added to ChartFonts takes part in the comparison only once its
// address is in this list too.
std::string fonts_text(const ChartFonts& f) {
    std::string out;
    for (const ChartFont* font : {&f.title, &f.x_title, &f.y_title, &f.x_axis, &f.y_axis, &f.legend, &f.data_labels})
        out += font_text(*font) + "; ";
    return out;
}

// Finds a part by its exact name in the zip. An unreadable zip and a missing part both give "", so
// a check that some text is absent would also hold when the part is not there. The tests therefore
// pair such checks with a check that some other text of the same part is present.
std::string small_book_part(const std::string& zip, const std::string& name) {
    auto entries = formats::opc::read_zip(zip);
    if (!entries) return "";
    for (const auto& e : *entries)
        if (e.name == name) return e.data;
    return "";
}

// Builds the package the first two tests read: one sheet with a DEL character in an inline string,
// two links of which one has just a tooltip and one has nothing, margins, a header with a picture
// code, and three ignoredError entries. The entries differ on purpose: one has real checks and an
// unknown attribute, one has no check, one has a check set to 0.
std::string small_book() {
    const char* types = "<Types><Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>";
    // The string literal is split right after \x7F because a hex escape in C++ takes as many hex
    // digits as follow: written together, the b would become part of the escape and the text would
    // not be DEL followed by the letter b.
    const char* sheet =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheetData>"
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a\x7F" "b</t></is></c><c r=\"B1\" t=\"str\"><v>012</v></c></row>"
        "</sheetData><hyperlinks><hyperlink ref=\"C3\" tooltip=\"Pointed at\"/><hyperlink ref=\"D4\"/></hyperlinks>"
        "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
        "<headerFooter><oddHeader>&amp;L&amp;G&amp;CPage &amp;P &amp;&amp;Go</oddHeader></headerFooter>"
        "<ignoredErrors><ignoredError sqref=\"B1:B9 C1\" numberStoredAsText=\"1\" formula=\"true\" bogus=\"1\"/>"
        "<ignoredError sqref=\"A1\"/><ignoredError sqref=\"D1\" evalError=\"0\"/></ignoredErrors></worksheet>";
    const char* book_rels = "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"s.xml\"/></Relationships>";
    // The sheet sits at xl/s.xml, a name the writer does not use, so a saved part found under
    // xl/worksheets/sheet1.xml comes from the save and not from the input. The relationship types
    // are shortened to "x/" and their last word; the reads below need the parts to be found under
    // them.
    return *formats::opc::write_zip(
        {{"[Content_Types].xml", types},
         {"_rels/.rels",
          "<Relationships><Relationship Id=\"rId1\" Type=\"x/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
         {"xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"},
         {"xl/_rels/workbook.xml.rels", book_rels},
         {"xl/s.xml", sheet}});
}

// Goes through three stages: what the model holds after the read, what markup the save writes, and
// what a second read and save make of that markup. The last stage catches values that are written
// in a form the reader takes differently.
TEST(XlsxSmallKeeps, TextsTooltipLinksIgnoredErrorsAndMarginsComeBack) {
    auto read = read_xlsx_workbook(small_book());
    // ASSERT stops the test here on a failed read; the lines below dereference the result and have
    // nothing to work on without it.
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    const Sheet& s = read->workbook.sheet(0);
    // The header's picture is not held: its code goes, with a warning.
    EXPECT_EQ(s.print.header, "&L&CPage &P &&Go");
    // Compares the whole list, so any further warning fails the test as well. The dropped link at
    // D4 and the dropped error check attributes are thereby shown to pass without a message.
    EXPECT_EQ(read->warnings.texts, std::vector<std::string>{"header and footer pictures are not kept on save"});
    ASSERT_EQ(s.hyperlinks.size(), 1u) << "a link with neither target nor tooltip is nothing";
    // CellRef counts from zero, row first, so C3 is row 2 and column 2. The target is an empty
    // string while the tooltip is an optional that is set, which is how a link with just a tooltip
    // looks in the model.
    const Hyperlink& tip = s.hyperlinks.at(CellRef{2, 2});
    EXPECT_EQ(tip.target, "");
    EXPECT_EQ(tip.tooltip, std::optional<std::string>("Pointed at"));

    auto bytes = write_xlsx_workbook(read->workbook);
    ASSERT_TRUE(bytes) << bytes.error().cause;
    const std::string sheet = small_book_part(*bytes, "xl/worksheets/sheet1.xml");
    // The needle runs from the opening to the closing tag of the list, so it also shows that
    // nothing was written for D4 and that the remaining link carries no relationship id for a
    // target it does not have.
    EXPECT_NE(sheet.find("<hyperlinks><hyperlink ref=\"C3\" tooltip=\"Pointed at\"/></hyperlinks>"), std::string::npos)
        << sheet;
    // The margins are held as float, as the comparison with 0.7f further down shows. Widened to
    // double and printed in full, 0.7f reads 0.699999988..., so the writer has to choose the short
    // digits for this text to match.
    EXPECT_NE(sheet.find("<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
                         "footer=\"0.3\"/>"),
              std::string::npos)
        << sheet;
    // Known checks only, in the element's place after the page setup.
    const auto ignored = sheet.find("<ignoredErrors><ignoredError sqref=\"B1:B9 C1\" numberStoredAsText=\"1\" "
                                    "formula=\"1\"/></ignoredErrors>");
    ASSERT_NE(ignored, std::string::npos) << sheet;
    // The worksheet schema is a sequence, so an element in the wrong place makes the sheet
    // invalid. If pageSetup were not written at all, find would give npos, the largest value, and
    // this comparison would fail too.
    EXPECT_LT(sheet.find("<pageSetup"), ignored);
    const std::string strings = small_book_part(*bytes, "xl/sharedStrings.xml");
    // DEL is a legal character in XML 1.0, so it can stand in the part as the raw byte. The next
    // check rules out the _xHHHH_ escape that spreadsheet packages use for characters XML cannot
    // hold.
    EXPECT_NE(strings.find("<t>a\x7F" "b</t>"), std::string::npos) << strings;
    EXPECT_EQ(strings.find("_x007F_"), std::string::npos);

    // Reads the program's own output. The link count, the exact float of the margin and the DEL
    // text must be those of the first read, or a book would change a little with each save.
    auto again = read_xlsx_workbook(*bytes);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->workbook.sheet(0).hyperlinks.size(), 1u);
    EXPECT_EQ(again->workbook.sheet(0).print.margins.left, 0.7f);
    EXPECT_EQ(again->workbook.sheet(0).cells.get(0, 0)->value.as_text(), "a\x7F" "b");
    // A failed write becomes an empty string through value_or, in which no part is found, so the
    // failure shows as a failed check instead of a dereferenced error.
    EXPECT_NE(small_book_part(write_xlsx_workbook(again->workbook).value_or(""), "xl/worksheets/sheet1.xml")
                  .find("<ignoredErrors><ignoredError sqref=\"B1:B9 C1\""),
              std::string::npos);
}

// The error checks a package turned off go through the program's own book
// file into the next package; a damaged entry there is refused, and what it
// keeps is rebuilt from the checks' known attributes.
TEST(XlsxSmallKeeps, IgnoredErrorsKeepThroughTheOwnBookFile) {
    // Takes the same book on the path package, model, book file, model, package. The final markup
    // must equal the one the direct save gives in the test above, although the checks were stored
    // as text in between.
    auto read = read_xlsx_workbook(small_book());
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    auto json = write_workbook_json(read->workbook);
    ASSERT_TRUE(json.ok()) << json.error().message;
    auto reopened = read_workbook_json(*json);
    ASSERT_TRUE(reopened.ok()) << reopened.error().text();
    auto bytes = write_xlsx_workbook(*reopened);
    ASSERT_TRUE(bytes) << bytes.error().cause;
    EXPECT_NE(small_book_part(*bytes, "xl/worksheets/sheet1.xml")
                  .find("<ignoredErrors><ignoredError sqref=\"B1:B9 C1\" numberStoredAsText=\"1\" formula=\"1\"/>"
                        "</ignoredErrors>"),
              std::string::npos);

    // The key is searched for with the spacing the JSON writer uses. If that layout changes, the
    // ASSERT below stops the test before the lambda can cut the file at a wrong place.
    const std::string kept = R"("ignored_errors": [)";
    const std::size_t at = json->find(kept);
    ASSERT_NE(at, std::string::npos);
    // Replaces what stands between the brackets of the list by one entry, given as raw JSON with
    // its own quotes. The key text has 19 characters: with the key at 100 and the closing bracket
    // at 180, the 180 - 100 - 19 = 61 characters from 119 on are replaced. The search takes the
    // first closing bracket after the key, so the stored entry must not contain one.
    const auto with_entry = [&](const std::string& entry) {
        std::string text = *json;
        text.replace(at + kept.size(), text.find(']', at) - at - kept.size(), entry);
        return read_workbook_json(text);
    };
    // Three different kinds of damage get the same message: markup that breaks off, markup with
    // another root element, and a well-formed list without a single check. The last one matters
    // because an empty list says nothing and the writer would not have stored it.
    for (const char* damaged : {R"("<ignoredErrors><ignoredError")", R"("<x/>")", R"("<ignoredErrors/>")"}) {
        auto bad = with_entry(damaged);
        ASSERT_FALSE(bad.ok()) << damaged;
        EXPECT_EQ(bad.error().message, "invalid ignored error checks");
    }
    // Single quotes spare the JSON escapes and show that the entry is parsed and written anew,
    // since the result has double quotes. The unknown attribute and the foreign child go, and the
    // ampersand in sqref is unescaped on reading and escaped again on writing.
    auto rebuilt = with_entry(R"("<ignoredErrors><ignoredError sqref='A1&amp;' formula='1' onclick='x'/><b/></ignoredErrors>")");
    ASSERT_TRUE(rebuilt.ok()) << rebuilt.error().text();
    EXPECT_NE(small_book_part(write_xlsx_workbook(*rebuilt).value_or(""), "xl/worksheets/sheet1.xml")
                  .find("<ignoredErrors><ignoredError sqref=\"A1&amp;\" formula=\"1\"/></ignoredErrors>"),
              std::string::npos);
}

// A data bar as Excel writes it, with its Excel 2010 settings: lengths,
// border, negative bars, axis position, direction, colours and the
// automatic thresholds.
const std::string kExcelDataBar =
    "<x14:dataBar minLength=\"10\" maxLength=\"90\" border=\"1\" negativeBarColorSameAsPositive=\"0\" "
    "axisPosition=\"middle\" direction=\"rightToLeft\"><x14:cfvo type=\"autoMin\"/><x14:cfvo type=\"autoMax\"/>"
    "<x14:borderColor rgb=\"FF638EC6\"/><x14:negativeFillColor rgb=\"FFFF0000\"/>"
    "<x14:negativeBorderColor rgb=\"FFFF0000\"/><x14:axisColor theme=\"1\" tint=\"0.5\"/></x14:dataBar>";

// The rule stands twice in the sheet, as Excel has it: the plain data bar in the main list and its
// extended settings in the extension list at the end. The id {B} occurs in both and ties them
// together; without it the settings could not be matched to their rule.
std::string data_bar_book() {
    // kExcelDataBar is spliced in unchanged, which lets the tests compare a saved element with the
    // very text that was read, byte for byte.
    const std::string sheet =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:x14=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/main\" "
        "xmlns:xm=\"http://schemas.microsoft.com/office/excel/2006/main\"><sheetData/>"
        "<conditionalFormatting sqref=\"A1:A5\"><cfRule type=\"dataBar\" priority=\"1\"><dataBar><cfvo type=\"min\"/>"
        "<cfvo type=\"max\"/><color rgb=\"FF638EC6\"/></dataBar><extLst><ext><x14:id>{B}</x14:id></ext></extLst>"
        "</cfRule></conditionalFormatting><extLst><ext><x14:conditionalFormattings><x14:conditionalFormatting>"
        "<x14:cfRule type=\"dataBar\" id=\"{B}\">" +
        kExcelDataBar +
        "</x14:cfRule><xm:sqref>A1:A5</xm:sqref></x14:conditionalFormatting></x14:conditionalFormattings></ext>"
        "</extLst></worksheet>";
    return *formats::opc::write_zip(
        {{"[Content_Types].xml", "<Types><Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"},
         {"_rels/.rels",
          "<Relationships><Relationship Id=\"rId1\" Type=\"x/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
         {"xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"},
         {"xl/_rels/workbook.xml.rels",
          "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"s.xml\"/></Relationships>"},
         {"xl/s.xml", sheet}});
}

// The data bar element of a saved package's first sheet, or "".
std::string saved_data_bar(const Workbook& workbook) {
    // Saves the workbook and cuts the extended data bar out of the sheet. A failed save gives ""
    // just as a missing element does, so a caller comparing with the expected markup fails in
    // either case.
    auto bytes = write_xlsx_workbook(workbook);
    if (!bytes) return "";
    const std::string sheet = small_book_part(*bytes, "xl/worksheets/sheet1.xml");
    const std::size_t from = sheet.find("<x14:dataBar");
    const std::string end = "</x14:dataBar>";
    const std::size_t to = sheet.find(end, from);
    // The end is searched from the start, and a start that was not found gives an end that is not
    // found, so testing both here is enough. The length includes the closing tag of 14 characters:
    // a start at 500 and an end at 900 give 900 + 14 - 500 = 414 characters.
    return from == std::string::npos || to == std::string::npos ? "" : sheet.substr(from, to + end.size() - from);
}

// A data bar's Excel 2010 settings go through the program's own book file
// into the next package as they came. The file holds them as the markup the
// package writer puts in the sheet, so markup there that a package read
// would not keep is refused, never written into the package.
TEST(XlsxSmallKeeps, DataBarSettingsKeepThroughTheOwnBookFile) {
    // The first comparison covers the direct save, the second the save after the book file. Both
    // ask for the same text, so attribute order, colour order and the automatic thresholds must
    // survive either way.
    auto read = read_xlsx_workbook(data_bar_book());
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    EXPECT_EQ(saved_data_bar(read->workbook), kExcelDataBar);
    auto json = write_workbook_json(read->workbook);
    ASSERT_TRUE(json.ok()) << json.error().message;
    auto reopened = read_workbook_json(*json);
    ASSERT_TRUE(reopened.ok()) << reopened.error().text();
    EXPECT_EQ(saved_data_bar(*reopened), kExcelDataBar);

    // The value of `key` in the book file replaced by `value` (JSON text).
    const auto with_value = [&](std::string_view key, const std::string& value) {
        std::string text = *json;
        // The member is searched with its quotes, colon and space, so a key that merely ends in
        // the same letters is not taken for it. The first occurrence is the one changed; the book
        // has one data bar.
        const std::string member = "\"" + std::string(key) + "\": ";
        const std::size_t at = text.find(member);
        // Both paths of the lambda must return the same type, so a key that was not found is
        // answered with the outcome of reading an empty text. The checks on the error message then
        // show the mix-up.
        if (at == std::string::npos) return read_workbook_json("");
        const std::size_t from = at + member.size();
        // A value is taken to run to the end of its line, less the comma that follows when it is
        // not the last member. This relies on the writer putting each member on a line of its own
        // and on line breaks inside strings being escaped.
        std::size_t to = text.find('\n', from);
        if (text[to - 1] == ',') --to;
        text.replace(from, to - from, value);
        return read_workbook_json(text);
    };
    // Each value is a complete JSON string that replaces the stored one. The attribute cases close
    // the element early, add an attribute outside the known set, leave out the leading space so
    // that "Script" would run into the element's name, use an entity, or are 70000 letters long.
    // The colour cases bring elements other than the kept colours, an unknown attribute, loose
    // text between elements, and a document type.
    const struct {
        std::string_view key;
        std::string value;
    } hostile[] = {
        {"x14_attributes", R"(" border=\"1\"/></x14:dataBar><evil/><x14:dataBar x=\"\"")"},
        {"x14_attributes", R"(" border=\"1\"><evil/></x14:dataBar><x14:dataBar")"},
        {"x14_attributes", R"(" onload=\"run()\"")"},
        {"x14_attributes", R"("Script border=\"1\"")"},
        {"x14_attributes", R"(" border=\"&xxe;\"")"},
        {"x14_attributes", "\" direction=\\\"" + std::string(70000, 'a') + "\\\"\""},
        {"x14_colors", R"("<x14:axisColor rgb=\"FF000000\"/></x14:dataBar><evil/><x14:dataBar>")"},
        {"x14_colors", R"("<x14:fillColor rgb=\"FF000000\"/>")"},
        {"x14_colors", R"("<x14:cfvo type=\"num\"/>")"},
        {"x14_colors", R"("<x14:axisColor rgb=\"FF000000\" onload=\"run()\"/>")"},
        {"x14_colors", R"("<x14:axisColor rgb=\"FF000000\"/>text")"},
        {"x14_colors", R"("<!DOCTYPE x [<!ENTITY e \"<evil/>\">]><x14:axisColor rgb=\"&e;\"/>")"},
    };
    // The message prints at most 200 characters of a value, because one of them is 70000 letters
    // long and would flood the log.
    for (const auto& h : hostile) {
        auto bad = with_value(h.key, h.value);
        ASSERT_FALSE(bad.ok()) << h.key << " " << h.value.substr(0, 200);
        // The two keys have messages of their own. Checking the text and not just the failure
        // shows that the intended check refused the value, and not the JSON parser.
        EXPECT_EQ(bad.error().message, h.key == "x14_colors" ? "invalid data bar colours" : "invalid data bar attributes")
            << h.value.substr(0, 200);
    }
    // What a package read keeps is written as that read would write it.
    auto rebuilt = with_value("x14_colors", R"("<x14:axisColor rgb='FF00&amp;00'/>")");
    // The colour is read as text and not checked to be hex digits, so "FF00&00" is accepted; what
    // counts is that its ampersand is escaped again and its quotes become double. The needle runs
    // on into the closing tag, so nothing follows the replaced colours.
    ASSERT_TRUE(rebuilt.ok()) << rebuilt.error().text();
    EXPECT_NE(saved_data_bar(*rebuilt).find("<x14:axisColor rgb=\"FF00&amp;00\"/></x14:dataBar>"), std::string::npos);
}

// A package of one sheet "Objects" with `sheet` as its part, `sheet_rels`
// its relationships and `extra` further parts.
std::string objects_book(const std::string& sheet, const std::string& sheet_rels,
                         std::vector<formats::opc::ZipEntry> extra = {}) {
    // The content types name the binary, picture, ActiveX and control properties parts for every
    // book built here, whether or not it has them. A test therefore adds just the parts it needs
    // through the extra list, and the reader has to cope with a declaration for a part that is not
    // in the package.
    std::vector<formats::opc::ZipEntry> parts = {
        {"[Content_Types].xml",
         "<Types><Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Default Extension=\"bin\" ContentType=\"application/vnd.openxmlformats-officedocument.oleObject\"/>"
         "<Default Extension=\"png\" ContentType=\"image/png\"/>"
         "<Override PartName=\"/xl/activeX/activeX1.xml\" ContentType=\"application/vnd.ms-office.activeX+xml\"/>"
         "<Override PartName=\"/xl/ctrlProps/ctrlProp1.xml\" "
         "ContentType=\"application/vnd.ms-excel.controlproperties+xml\"/></Types>"},
        {"_rels/.rels",
         "<Relationships><Relationship Id=\"rId1\" Type=\"x/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook><sheets><sheet name=\"Objects\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"s.xml\"/></Relationships>"},
        {"xl/s.xml", sheet},
        {"xl/_rels/s.xml.rels", sheet_rels}};
    // The list was passed by value, so its entries belong to this function and can be moved out
    // without touching the caller's.
    for (auto& e : extra) parts.push_back(std::move(e));
    return *formats::opc::write_zip(parts);
}

// The quoted value (one character or more, up to the next quote) that
// follows the first `prefix` of `text` which has one.
std::optional<std::string> quoted_after(std::string_view text, std::string_view prefix) {
    // An occurrence whose value is empty or has no closing quote is passed over and the search
    // goes on one character later. With the prefix a=" the text a="" a="x" gives x: at the first
    // occurrence the end equals the start, the second has one character.
    for (std::size_t at = text.find(prefix); at != std::string_view::npos; at = text.find(prefix, at + 1)) {
        const std::size_t start = at + prefix.size();
        const std::size_t end = text.find('"', start);
        if (end != std::string_view::npos && end > start) return std::string(text.substr(start, end - start));
    }
    return std::nullopt;
}

// The r:id of the first `<picture .../>` element that ends with it.
std::optional<std::string> picture_id(std::string_view sheet) {
    // Works backwards from the end of the tag so that the id has to be the last attribute. In a
    // picture element starting at 0 with the id rId2, the closing bracket is at 21, the last quote
    // at 19 and the opening quote at 14. The six characters from 9 on must then be r:id=" and the
    // four from 15 on are the result.
    constexpr std::string_view kOpen = "<picture ", kId = "r:id=\"";
    for (std::size_t at = sheet.find(kOpen); at != std::string_view::npos; at = sheet.find(kOpen, at + 1)) {
        const std::size_t gt = sheet.find('>', at);
        if (gt == std::string_view::npos) break;
        // The tag must end in a quote, a slash and a bracket; anything else, such as a space
        // before the slash, moves on to the next picture. The size test comes first so that the
        // subtraction cannot wrap around.
        if (gt < at + 2 || sheet.compare(gt - 2, 3, "\"/>") != 0) continue;
        const std::size_t close = gt - 2;
        const std::size_t open = sheet.rfind('"', close - 1);
        // Leaves out an empty id and one whose attribute name would have to begin before the end
        // of the element's own opening. The second test also keeps the subtraction in the next
        // line from reaching back into text in front of the element.
        if (open == std::string_view::npos || open + 1 == close || open + 1 < at + kOpen.size() + kId.size()) continue;
        if (sheet.compare(open + 1 - kId.size(), kId.size(), kId) != 0) continue;
        return std::string(sheet.substr(open + 1, close - open - 1));
    }
    return std::nullopt;
}

// The target (without its leading "/") of relationship `id` when its type
// ends in "/image" and the target follows the type.
std::optional<std::string> image_target(std::string_view rels, const std::string& id) {
    // The quote after the id is part of the prefix, so looking for rId2 does not match rId20. It
    // also fixes the order Id, then Type, in which the tests' relationship parts are written.
    const std::string prefix = "Id=\"" + id + "\" Type=\"";
    for (std::size_t at = rels.find(prefix); at != std::string_view::npos; at = rels.find(prefix, at + 1)) {
        const std::size_t type_end = rels.find('"', at + prefix.size());
        if (type_end == std::string_view::npos) break;
        const std::string_view type = rels.substr(at + prefix.size(), type_end - at - prefix.size());
        // The length is tested before the suffix is cut, since a type shorter than the six
        // characters of "/image" would make the unsigned subtraction wrap around.
        if (type.size() < 6 || type.substr(type.size() - 6) != "/image") continue;
        // The eleven characters compared run from the quote that closes the type to the slash that
        // opens the target. A relative target therefore does not count, and the text returned is
        // the name the part has in the zip: "/xl/media/kept1.png" gives "xl/media/kept1.png".
        if (rels.compare(type_end, 11, "\" Target=\"/") != 0) continue;
        const std::size_t start = type_end + 11;
        const std::size_t end = rels.find('"', start);
        if (end != std::string_view::npos && end > start) return std::string(rels.substr(start, end - start));
    }
    return std::nullopt;
}

// Matches the end of a name and returns the first such part, so a test can ask for
// "vmlDrawing1.vml" without knowing the folder. The suffix has to reach the end of the name, which
// is why asking for "sheet1.xml" does not return "sheet1.xml.rels". As above, "" stands for no
// such part.
std::string objects_part(const std::string& zip, std::string_view suffix) {
    auto entries = formats::opc::read_zip(zip);
    if (entries)
        for (const auto& e : *entries)
            if (e.name.ends_with(suffix)) return e.data;
    return "";
}

// Embedded objects and form controls come back with their parts and the
// legacy drawing's shapes that place them; an ActiveX control (it can hold
// code) is left out with its shape, and named. The notes' shapes are
// numbered where no kept shape is.
TEST(XlsxSmallKeeps, EmbeddedObjectsAndFormControlsAreKept) {
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // The shapeId of each object and control is the number in a shape's id in the legacy drawing:
    // 1025 belongs to _x0000_s1025. The relationship ids lead to the parts. Both links have to
    // hold after the save, and both are renumbered or checked below. The controls sit inside an
    // AlternateContent choice, so the reader has to look in there.
    const std::string sheet =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" + rel + "\" "
        "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"><sheetData/>"
        "<legacyDrawing r:id=\"rId9\"/>"
        "<oleObjects><oleObject progId=\"Package\" shapeId=\"1025\" r:id=\"rId3\"/></oleObjects>"
        "<mc:AlternateContent><mc:Choice Requires=\"x14\"><controls>"
        "<control shapeId=\"1026\" r:id=\"rId4\" name=\"Check Box 1\"/>"
        "<control shapeId=\"1027\" r:id=\"rId5\" name=\"CommandButton1\"/></controls></mc:Choice></mc:AlternateContent>"
        "</worksheet>";
    // The relationship of 1026 leads to control properties, which are plain settings, and that of
    // 1027 to an ActiveX part. This difference, and not the control element itself, decides which
    // of the two controls is kept.
    const std::string sheet_rels =
        "<Relationships><Relationship Id=\"rId1\" Type=\"x/comments\" Target=\"c.xml\"/>"
        "<Relationship Id=\"rId9\" Type=\"x/vmlDrawing\" Target=\"v.vml\"/>"
        "<Relationship Id=\"rId3\" Type=\"" + rel + "/oleObject\" Target=\"embeddings/oleObject1.bin\"/>"
        "<Relationship Id=\"rId4\" Type=\"http://schemas.microsoft.com/office/2006/relationships/ctrlProp\" "
        "Target=\"ctrlProps/ctrlProp1.xml\"/>"
        "<Relationship Id=\"rId5\" Type=\"" + rel + "/control\" Target=\"activeX/activeX1.xml\"/></Relationships>";
    // Builds a shape whose id carries the number that shapeId refers to. The kind goes into
    // ObjectType, and the inside can hold a picture reference, which has to be followed through
    // the drawing's own relationships.
    auto shape = [](int n, const char* kind, const char* inside = "") {
        return "<v:shape id=\"_x0000_s" + std::to_string(n) + "\" type=\"#_x0000_t201\">" + inside +
               "<x:ClientData ObjectType=\"" + kind + "\"><x:Anchor>1, 0, 1, 0, 3, 0, 3, 0</x:Anchor>"
               "</x:ClientData></v:shape>";
    };
    // Shape numbers come in blocks of 1024, and the idmap lists the blocks a drawing uses: 1025 to
    // 1028 lie in block 1. The shape 1028 is the note's box, which the writer makes afresh from
    // the note, so it is not among the kept ones. The shapes 1025 and 1027 are both of kind
    // "Pict", so the kind alone does not tell the object from the ActiveX control.
    const std::string vml =
        "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\"><o:shapelayout><o:idmap data=\"1\"/></o:shapelayout>"
        "<v:shapetype id=\"_x0000_t201\" o:spt=\"201\"/><v:shapetype id=\"_x0000_t202\" o:spt=\"202\"/>"
        "<v:shape id=\"_x0000_s1028\" type=\"#_x0000_t202\"><x:ClientData ObjectType=\"Note\"><x:Row>0</x:Row>"
        "<x:Column>0</x:Column></x:ClientData></v:shape>" +
        shape(1025, "Pict", "<v:imagedata o:relid=\"rId7\"/>") + shape(1026, "Checkbox") + shape(1027, "Pict") + "</xml>";
    auto read = read_xlsx_workbook(objects_book(
        sheet, sheet_rels,
        {{"xl/c.xml", "<comments><authors><author>A</author></authors><commentList><comment ref=\"A1\" authorId=\"0\">"
                      "<text><t>n</t></text></comment></commentList></comments>"},
         {"xl/v.vml", vml},
         {"xl/_rels/v.vml.rels", "<Relationships><Relationship Id=\"rId7\" Type=\"" + rel +
                                     "/image\" Target=\"media/p.png\"/></Relationships>"},
         {"xl/media/p.png", "PNG"},
         {"xl/embeddings/oleObject1.bin", std::string("\xD0\xCF\x11\xE0 an attachment", 17)},
         {"xl/ctrlProps/ctrlProp1.xml", "<formControlPr objectType=\"CheckBox\"/>"},
         {"xl/activeX/activeX1.xml", "<ax:ocx/>"}}));
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    // The list holds this one message, so the object, the check box, their shapes and the note
    // must come through without a word.
    EXPECT_EQ(read->warnings.texts,
              std::vector<std::string>{"sheet \"Objects\": a control was dropped and is not kept on save: "
                                       "xl/activeX/activeX1.xml can hold code"});
    auto bytes = write_xlsx_workbook(read->workbook);
    ASSERT_TRUE(bytes) << bytes.error().cause;
    // The content starts with bytes that are not valid UTF-8. It must come back byte for byte,
    // which it would not if the part were handled as text somewhere on the way.
    EXPECT_EQ(objects_part(*bytes, "xl/embeddings/oleObject1.bin"), std::string("\xD0\xCF\x11\xE0 an attachment", 17));
    // The input declared the type by the file extension; the save names it for the part itself, so
    // it does not depend on what the extension stands for elsewhere in the new package.
    EXPECT_NE(objects_part(*bytes, "[Content_Types].xml")
                  .find("<Override PartName=\"/xl/embeddings/oleObject1.bin\" "
                        "ContentType=\"application/vnd.openxmlformats-officedocument.oleObject\"/>"),
              std::string::npos);
    EXPECT_EQ(objects_part(*bytes, "xl/ctrlProps/ctrlProp1.xml"), "<formControlPr objectType=\"CheckBox\"/>");
    // With the part missing from the package, the shape and the control element must be missing
    // too, or they would point at nothing; the checks for 1027 below cover both.
    EXPECT_EQ(objects_part(*bytes, "activeX1.xml"), "");
    const std::string written = objects_part(*bytes, "xl/worksheets/sheet1.xml");
    const std::string written_rels = objects_part(*bytes, "xl/worksheets/_rels/sheet1.xml.rels");
    // The lists after the legacy drawing, their ids those of the saved parts.
    const auto legacy = written.find("<legacyDrawing r:id=\"");
    // The input ids rId3 and rId4 are written as rId1 and rId2. The relationships are numbered
    // anew on saving, so the id in the element and the one in the relationship part have to change
    // together; the check on written_rels below looks at the second half.
    const auto objects = written.find("<oleObject progId=\"Package\" shapeId=\"1025\" r:id=\"rId1\"/>");
    const auto control = written.find("<control shapeId=\"1026\" r:id=\"rId2\" name=\"Check Box 1\"/>");
    ASSERT_NE(legacy, std::string::npos) << written;
    // The worksheet schema has the legacy drawing first, then the objects, then the controls. The
    // input already follows it, and a writer that appended the kept lists at the wrong place would
    // break it.
    EXPECT_LT(legacy, objects) << written;
    EXPECT_LT(objects, control) << written;
    EXPECT_EQ(written.find("1027"), std::string::npos) << written;
    EXPECT_NE(written_rels.find("Id=\"rId1\" Type=\"" + rel + "/oleObject\" Target=\"/xl/embeddings/oleObject1.bin\""),
              std::string::npos)
        << written_rels;
    const std::string drawing = objects_part(*bytes, "vmlDrawing1.vml");
    // The note's new shape is 2049, the second number of block 2, because block 1 belongs to the
    // kept shapes; the idmap accordingly lists "1,2". Had the note been numbered from 1025 it
    // would have shared an id with the embedded object. The picture reference has gone from rId7
    // to rId1, and the shape type 201 that the kept shapes point to is still defined.
    for (const char* want : {"<o:idmap v:ext=\"edit\" data=\"1,2\"/>", "id=\"_x0000_s1025\"", "id=\"_x0000_s1026\"",
                             "id=\"_x0000_s2049\"", "<v:imagedata o:relid=\"rId1\"/>", "id=\"_x0000_t201\""})
        EXPECT_NE(drawing.find(want), std::string::npos) << want << "\n" << drawing;
    EXPECT_EQ(drawing.find("_x0000_s1027"), std::string::npos) << "the ActiveX control's shape goes with it";
    EXPECT_EQ(drawing.find("_x0000_s1028"), std::string::npos) << "the note's own shape is written anew";
    // The picture was xl/media/p.png in the input and gets a name of the writer's own, so pictures
    // kept from a package do not depend on the names they had there.
    EXPECT_NE(objects_part(*bytes, "vmlDrawing1.vml.rels").find("Target=\"/xl/media/kept1.png\""), std::string::npos);

    // Read back, nothing is lost and the next save is the same.
    auto again = read_xlsx_workbook(*bytes);
    ASSERT_TRUE(again);
    // The text after the arrows is evaluated just when the check fails, so front() is not called
    // on the empty list that is expected here.
    EXPECT_TRUE(again->warnings.texts.empty()) << again->warnings.texts.front();
    auto twice = write_xlsx_workbook(again->workbook);
    ASSERT_TRUE(twice);
    // Equal bytes in the sheet and the drawing show that the numbering has settled: kept shapes
    // stay where they are, and the note gets 2049 again and not a number in yet another block.
    EXPECT_EQ(objects_part(*twice, "xl/worksheets/sheet1.xml"), written);
    EXPECT_EQ(objects_part(*twice, "vmlDrawing1.vml"), drawing);
}

// A package's own sheet background (its `picture` element) goes into the
// next package, straight and through the program's own book file, as the
// same bytes under the same type; the book file refuses a picture whose
// type no package may declare for it, and one that is not base64.
TEST(XlsxSmallKeeps, SheetBackgroundKeepsThroughTheOwnBookFile) {
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // The length is given because the data holds a zero byte, at which a plain C string would end.
    // It also has a carriage return and a byte that is not valid UTF-8, so any treatment as text,
    // or a line end conversion, would change it.
    const std::string bytes("\x89PNG\r\n\x1a\n\0\xff picture", 18);
    const std::string book = objects_book(
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" + rel +
            "\"><sheetData/><picture r:id=\"rId2\"/></worksheet>",
        "<Relationships><Relationship Id=\"rId2\" Type=\"" + rel + "/image\" Target=\"media/bg.png\"/></Relationships>",
        {{"xl/media/bg.png", bytes}});
    // The saved sheet's background: the content type and bytes of the part
    // its `picture` names.
    const auto saved_background = [](const Workbook& wb) -> std::string {
        // Follows the same chain a program opening the package would: from the sheet's picture
        // element to the relationship id, from there to the part, and from the part to its
        // declared type. Each broken link returns its own text in brackets, so a failed comparison
        // names the step that went wrong.
        auto zip = write_xlsx_workbook(wb);
        if (!zip) return "(not written: " + zip.error().cause + ")";
        const std::string sheet = objects_part(*zip, "xl/worksheets/sheet1.xml");
        const std::string rels = objects_part(*zip, "xl/worksheets/_rels/sheet1.xml.rels");
        const std::string types = objects_part(*zip, "[Content_Types].xml");
        const std::optional<std::string> id = picture_id(sheet);
        if (!id) return "(no picture)";
        const std::optional<std::string> target = image_target(rels, *id);
        if (!target) return "(no image relationship)";
        // The target has lost its leading slash, while the content types name parts with one, so
        // it is put back here for the search.
        const std::optional<std::string> type =
            quoted_after(types, "PartName=\"/" + *target + "\" ContentType=\"");
        if (!type) return "(no content type)";
        return *type + " " + objects_part(*zip, *target);
    };
    auto read = read_xlsx_workbook(book);
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    EXPECT_EQ(saved_background(read->workbook), "image/png " + bytes);
    auto json = write_workbook_json(read->workbook);
    ASSERT_TRUE(json.ok()) << json.error().message;
    auto reopened = read_workbook_json(*json);
    ASSERT_TRUE(reopened.ok()) << reopened.error().text();
    EXPECT_EQ(saved_background(*reopened), "image/png " + bytes);
    auto again = write_workbook_json(*reopened);
    ASSERT_TRUE(again.ok());
    // The file written from the reopened workbook equals the first one, so neither the picture's
    // base64 nor its type shifts on the way through the file.
    EXPECT_EQ(*again, *json);
    // A background set or cleared here still replaces the one read back.
    Workbook cleared = *reopened;
    // Works on a copy, leaving the reopened workbook with its background. The function reports
    // true because there was one to drop, and the save that follows must have no picture element
    // left.
    EXPECT_TRUE(drop_kept_sheet_background(*cleared.sheet_mut(0)));
    EXPECT_EQ(saved_background(cleared), "(no picture)");

    // Replaces the first occurrence in a fresh copy of the file, so the cases do not build on each
    // other. A text that is not found again yields the outcome of reading nothing, which the
    // message check tells apart from the expected refusal.
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string text = *json;
        const std::size_t at = text.find(from);
        if (at == std::string::npos) return read_workbook_json("");
        return read_workbook_json(text.replace(at, from.size(), to));
    };
    // The type is later written into an attribute of the content types, so it has to be a plain
    // image type. The cases are another main type, a quote that would end the attribute and start
    // a second one, a type that begins with image/ but names a macro project, and image/ with
    // nothing after it. The last case puts an @, which is not in the base64 alphabet, in front of
    // the data.
    const struct {
        std::string from, to, error;
    } refused[] = {
        {"\"image/png\"", "\"text/html\"", "a sheet background picture's type is not an image type"},
        {"\"image/png\"", R"("image/png\" x=\"1")", "a sheet background picture's type is not an image type"},
        {"\"image/png\"", "\"image/vnd.ms-office.vbaProject\"", "a sheet background picture's type is not an image type"},
        {"\"image/png\"", "\"image/\"", "a sheet background picture's type is not an image type"},
        {"\"data\": \"", "\"data\": \"@", "invalid base64"},
    };
    for (const auto& r : refused) {
        auto bad = with(r.from, r.to);
        ASSERT_FALSE(bad.ok()) << r.to;
        EXPECT_EQ(bad.error().message, r.error) << r.to;
    }
}

// Shapes that show their pictures through one relationship keep it once,
// in the order the shapes first name them, and a second relationship to
// the same picture is its own.
TEST(XlsxSmallKeeps, ShapesSharingAPictureRelationshipKeepItOnce) {
    // The shapes name rId8, rId7 and rId8 again, while the relationships are listed as rId7, rId8.
    // The two orders differ on purpose, so the result shows which one the reader follows.
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const auto shape = [](int n, const char* relid) {
        return "<v:shape id=\"_x0000_s" + std::to_string(n) + "\"><v:imagedata o:relid=\"" + relid + "\"/></v:shape>";
    };
    const std::string vml = "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" "
                            "xmlns:o=\"urn:schemas-microsoft-com:office:office\">" +
                            shape(1025, "rId8") + shape(1026, "rId7") + shape(1027, "rId8") + "</xml>";
    const auto picture = [&](const char* id) {
        return "<Relationship Id=\"" + std::string(id) + "\" Type=\"" + rel + "/image\" Target=\"media/p.png\"/>";
    };
    auto read = read_xlsx_workbook(objects_book(
        "<worksheet xmlns:r=\"" + rel + "\"><sheetData/><legacyDrawing r:id=\"rId1\"/></worksheet>",
        "<Relationships><Relationship Id=\"rId1\" Type=\"x/vmlDrawing\" Target=\"v.vml\"/></Relationships>",
        {{"xl/v.vml", vml},
         {"xl/_rels/v.vml.rels", "<Relationships>" + picture("rId7") + picture("rId8") + "</Relationships>"},
         {"xl/media/p.png", "PNG"}}));
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    const auto& kept = read->workbook.sheet(0).package_parts;
    ASSERT_TRUE(kept);
    std::vector<std::string> ids;
    for (const auto& r : kept->legacy_relationships) ids.push_back(r.id);
    // The reader goes by the shapes, so rId8 comes first, and its second use adds nothing. Both
    // relationships lead to the same file, which is why two relationships stand beside a single
    // part in the next check.
    EXPECT_EQ(ids, (std::vector<std::string>{"rId8", "rId7"}));
    EXPECT_EQ(kept->parts.size(), 1u);
    auto bytes = write_xlsx_workbook(read->workbook);
    ASSERT_TRUE(bytes) << bytes.error().cause;
    const std::string rels = objects_part(*bytes, "vmlDrawing1.vml.rels");
    // Two relationships were kept, so there is an rId2 and no rId3; a third would mean that the
    // shared one had been written once per shape.
    EXPECT_EQ(rels.find("Id=\"rId3\""), std::string::npos) << rels;
    EXPECT_NE(rels.find("Id=\"rId2\""), std::string::npos) << rels;
    const std::string drawing = objects_part(*bytes, "vmlDrawing1.vml");
    // The ids are given by position in the kept list: rId8 becomes rId1 and rId7 becomes rId2.
    // Shapes 1025 and 1027 therefore show rId1 and shape 1026 shows rId2. The needle ties each
    // shape's number to its picture reference, so a swap would be noticed.
    const auto shown = [](int n, const char* relid) {
        return "id=\"_x0000_s" + std::to_string(n) + "\"><v:imagedata o:relid=\"" + relid + "\"/>";
    };
    for (const std::string& want : {shown(1025, "rId1"), shown(1026, "rId2"), shown(1027, "rId1")})
        EXPECT_NE(drawing.find(want), std::string::npos) << want << "\n" << drawing;
}

// Without the legacy drawing that places them, objects and controls cannot
// be kept: named, and left out whole.
TEST(XlsxSmallKeeps, ObjectsWithoutTheirLegacyDrawingAreNamed) {
    // The sheet has an object with a valid relationship and part but no legacyDrawing element, so
    // no shape gives shape 1025 a place on the sheet.
    auto read = read_xlsx_workbook(objects_book(
        "<worksheet xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheetData/>"
        "<oleObjects><oleObject progId=\"Package\" shapeId=\"1025\" r:id=\"rId3\"/></oleObjects></worksheet>",
        "<Relationships><Relationship Id=\"rId3\" Type=\"x/oleObject\" Target=\"embeddings/o.bin\"/></Relationships>",
        {{"xl/embeddings/o.bin", "bytes"}}));
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    EXPECT_EQ(read->warnings.texts,
              std::vector<std::string>{"sheet \"Objects\": embedded objects and controls were dropped: the sheet has "
                                       "no legacy drawing for them"});
    auto bytes = write_xlsx_workbook(read->workbook);
    ASSERT_TRUE(bytes);
    // Both halves must be gone, the part and the element. Leaving one would put an unused part in
    // the package or an element that leads nowhere.
    EXPECT_EQ(objects_part(*bytes, "o.bin"), "");
    EXPECT_EQ(objects_part(*bytes, "xl/worksheets/sheet1.xml").find("oleObject"), std::string::npos);

    // Controls only a damaged legacy drawing holds are named too; a damaged
    // drawing of notes alone is not.
    for (const auto& [vml, named] : std::vector<std::pair<std::string, bool>>{
             {"<xml><v:shape><x:ClientData ObjectType=\"Checkbox\"><br></x:ClientData></v:shape></xml>", true},
             {"<xml><v:shape><x:ClientData ObjectType=\"Note\"><br></x:ClientData></v:shape></xml>", false},
             {"<xml>ObjectType=", true}}) {
        // The drawing is not well-formed, so the reader can just look at its raw text. In the
        // first two cases an unclosed br breaks it, and the kind in ObjectType decides about the
        // warning. In the third the text ends before any kind is given; that cannot be told from a
        // control and is named to be on the cautious side.
        auto damaged = read_xlsx_workbook(objects_book(
            "<worksheet xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheetData/>"
            "<legacyDrawing r:id=\"rId1\"/></worksheet>",
            "<Relationships><Relationship Id=\"rId1\" Type=\"x/vmlDrawing\" Target=\"v.vml\"/></Relationships>",
            {{"xl/v.vml", vml}}));
        ASSERT_TRUE(damaged) << x::fmt_open_error(damaged.error());
        EXPECT_EQ(damaged->warnings.texts,
                  named ? std::vector<std::string>{"sheet \"Objects\": embedded objects and controls were dropped: "
                                                   "their legacy drawing is damaged"}
                        : std::vector<std::string>{})
            << vml;
    }
}

// A note's box keeps its place and size, its author line and runs are
// written back; runs beside plain text cannot be, and the open says so.
TEST(XlsxSmallKeeps, NoteBoxesKeepTheirPlaceAndNotesTheirRuns) {
    // The first run, bold and ending in a colon, is the author line Excel puts on top of a note.
    // The reader splits it off from the text, and the writer has to put it back in front with its
    // format.
    const std::string runs =
        "<r><rPr><b/></rPr><t>Ann:</t></r><r><t>plain </t></r><r><rPr><i/><color rgb=\"FFFF0000\"/></rPr><t>red</t></r>";
    // The three notes stand for three outcomes: B2 consists of runs and keeps them, D9 is plain
    // and gets a default box, and E1 has text outside its runs, for which the kept form has no
    // place.
    const std::string comments =
        "<comments><authors><author>Ann</author></authors><commentList>"
        "<comment ref=\"B2\" authorId=\"0\"><text>" + runs + "</text></comment>"
        "<comment ref=\"D9\" authorId=\"0\"><text><t>default box</t></text></comment>"
        "<comment ref=\"E1\" authorId=\"0\"><text><t>plain</t><r><rPr><b/></rPr><t> bold</t></r></text></comment>"
        "</commentList></comments>";
    // Row and Column count from zero, so 1 and 1 mean B2, and 8 and 3 mean D9. The first anchor
    // has a space in front, to be skipped on reading; the second has three numbers instead of
    // eight. E1 has no shape at all.
    const char* vml =
        "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:x=\"urn:schemas-microsoft-com:office:excel\">"
        "<v:shape><x:ClientData ObjectType=\"Note\"><x:Anchor> 5, 10, 0, 4, 9, 20, 12, 7</x:Anchor>"
        "<x:Row>1</x:Row><x:Column>1</x:Column></x:ClientData></v:shape>"
        "<v:shape><x:ClientData ObjectType=\"Note\"><x:Anchor>1, 2, 3</x:Anchor><x:Row>8</x:Row><x:Column>3</x:Column>"
        "</x:ClientData></v:shape></xml>";
    auto read = read_xlsx_workbook(*formats::opc::write_zip(
        {{"[Content_Types].xml", "<Types><Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"},
         {"_rels/.rels",
          "<Relationships><Relationship Id=\"rId1\" Type=\"x/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
         {"xl/workbook.xml", "<workbook><sheets><sheet name=\"N\" r:id=\"rId1\"/></sheets></workbook>"},
         {"xl/_rels/workbook.xml.rels",
          "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"s.xml\"/></Relationships>"},
         {"xl/s.xml", "<worksheet><sheetData/><legacyDrawing r:id=\"rId2\"/></worksheet>"},
         {"xl/_rels/s.xml.rels",
          "<Relationships><Relationship Id=\"rId1\" Type=\"x/comments\" Target=\"c.xml\"/>"
          "<Relationship Id=\"rId2\" Type=\"x/vmlDrawing\" Target=\"v.vml\"/></Relationships>"},
         {"xl/c.xml", comments},
         {"xl/v.vml", vml}}));
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    // One warning for the sheet, and it comes from E1. The incomplete anchor of D9 is passed over
    // without a message, since a box is then simply placed by default.
    EXPECT_EQ(read->warnings.texts,
              std::vector<std::string>{"sheet \"N\": the text formatting of some notes is not kept on save"});
    const Sheet& s = read->workbook.sheet(0);
    ASSERT_EQ(s.comments.size(), 3u);
    // The text leaves out the author line, which is held separately and checked next, so what a
    // user edits is "plain red" and not "Ann:plain red".
    EXPECT_EQ(s.comments.at(CellRef{1, 1}).text, "plain red");
    EXPECT_EQ(s.comments.at(CellRef{1, 1}).author_line, "Ann:");
    EXPECT_EQ(s.comments.at(CellRef{0, 4}).runs, "");
    EXPECT_EQ(s.comments.at(CellRef{1, 1}).box, (std::array<std::uint32_t, 8>{5, 10, 0, 4, 9, 20, 12, 7}));
    EXPECT_EQ(s.comments.at(CellRef{8, 3}).box, std::nullopt) << "an anchor of three numbers is none";
    auto bytes = write_xlsx_workbook(read->workbook);
    ASSERT_TRUE(bytes);
    std::string drawing;
    auto entries = formats::opc::read_zip(*bytes);
    ASSERT_TRUE(entries);
    for (const auto& e : *entries)
        if (e.name.ends_with(".vml")) drawing = e.data;
    EXPECT_NE(drawing.find("<x:Anchor>5, 10, 0, 4, 9, 20, 12, 7</x:Anchor>"), std::string::npos) << drawing;
    // This is the default box of D9, made from its cell: the left column is 3 + 1 = 4, one to the
    // right of the cell, and the top row is its own row 8. The numbers go in pairs of position and
    // offset, for left, top, right and bottom.
    EXPECT_NE(drawing.find("<x:Anchor>4, 15, 8, 2, 6, 15, 12, 16</x:Anchor>"), std::string::npos) << drawing;
    const std::string notes = objects_part(*bytes, "xl/comments1.xml");
    // E1 is written as one unformatted run with its joined text, so no word is lost even though
    // the bold is. B2 must show its runs exactly as read, the author line included.
    for (const std::string& note : {std::string("<comment ref=\"E1\" authorId=\"0\"><text><r><t>plain bold</t></r></text>"),
                                    "<comment ref=\"B2\" authorId=\"0\"><text>" + runs + "</text>"})
        EXPECT_NE(notes.find(note), std::string::npos) << notes;
}

// A cell text whose words differ in their format is read as its plain text,
// and the open says so: the save keeps one style for the whole cell.
std::string book_with_strings(const std::string& sst,
                              const std::string& row = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>") {
    // The default row puts item 0 of the string table into A1. Callers pass a row of their own to
    // use a second item, an inline string or attributes on the row and cell, while the table is
    // whatever markup is being tested.
    return *formats::opc::write_zip(
        {{"[Content_Types].xml", "<Types><Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"},
         {"_rels/.rels",
          "<Relationships><Relationship Id=\"rId1\" Type=\"x/officeDocument\" Target=\"xl/workbook.xml\"/>"
          "</Relationships>"},
         {"xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"},
         {"xl/_rels/workbook.xml.rels",
          "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"s.xml\"/>"
          "<Relationship Id=\"rId2\" Type=\"x/sharedStrings\" Target=\"t.xml\"/></Relationships>"},
         {"xl/s.xml", "<worksheet><sheetData>" + row + "</sheetData></worksheet>"},
         {"xl/t.xml", sst}});
}

constexpr std::string_view kRunsNotice =
    "cell texts formatted in parts (bold, colour or font of some words) are kept as plain text on save";

// Compares whole messages and not parts of them, so the constant has to follow the reader's
// wording exactly. The case below that expects the notice would fail if the two drifted apart; the
// cases that expect none would not show it.
bool has_runs_notice(const x::ImportWarnings& w) {
    return std::find(w.texts.begin(), w.texts.end(), kRunsNotice) != w.texts.end();
}

// A text whose runs differ in format comes back with its runs, in every cell
// holding it; what a run cannot keep is named.
TEST(XlsxSmallKeeps, TextsFormattedInPartsAreKept) {
    struct Case {
        std::string sst;
        std::string text;
        std::string kept;  // the runs written back; empty: plain text
        bool named;
    };
    // New cases belong at the end: the checks after the loop pick two of these by index, the bold
    // and red text at 0 and the Japanese text with its reading at 4.
    const Case cases[] = {
        {"<sst><si><r><rPr><b/></rPr><t>bold</t></r><r><rPr><color rgb=\"FFC00000\"/></rPr><t> red</t></r></si></sst>",
         "bold red", "<r><rPr><b/></rPr><t>bold</t></r><r><rPr><color rgb=\"FFC00000\"/></rPr><t> red</t></r>", false},
        {"<sst><si><r><t>plain</t></r><r><rPr><i/><sz val=\"9\"/><rFont val=\"A &amp; B\"/></rPr><t> it&lt;alic</t></r></si></sst>",
         "plain it<alic", "<r><t>plain</t></r><r><rPr><i/><sz val=\"9\"/><rFont val=\"A &amp; B\"/></rPr><t> it&lt;alic</t></r>",
         false},
        // A prefixed main namespace is written as the default one; a foreign
        // element and attribute inside the properties are left out.
        {"<x:sst xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:o=\"urn:o\"><x:si>"
         "<x:r><x:rPr><x:b/><o:glow/><x:u o:k=\"1\" val=\"double\"/></x:rPr><x:t xml:space=\"preserve\">a </x:t></x:r>"
         "<x:r><x:t>b</x:t></x:r></x:si></x:sst>",
         "a b", "<r><rPr><b/><u val=\"double\"/></rPr><t xml:space=\"preserve\">a </t></r><r><t>b</t></r>", false},
        // Phonetic readings stay with the runs or the plain text they read,
        // in the order the format has them; their settings name the first font.
        {"<sst><si><r><rPr><b/></rPr><t>ab</t></r><rPh sb=\"0\" eb=\"1\"><t>x</t></rPh><r><t>c</t></r>"
         "<phoneticPr fontId=\"1\" type=\"Hiragana\"/></si></sst>",
         "abc",
         "<r><rPr><b/></rPr><t>ab</t></r><r><t>c</t></r><rPh sb=\"0\" eb=\"1\"><t>x</t></rPh>"
         "<phoneticPr fontId=\"0\" type=\"Hiragana\"/>",
         false},
        {"<sst><si><t>東京</t><rPh sb=\"0\" eb=\"2\"><t>トウキョウ</t></rPh><phoneticPr fontId=\"1\"/></si></sst>", "東京",
         "<t>東京</t><rPh sb=\"0\" eb=\"2\"><t>トウキョウ</t></rPh><phoneticPr fontId=\"0\"/>", false},
        // One format over the whole text is the text's own, kept as it stands.
        {"<sst><si><r><rPr><b/></rPr><t>all</t></r><r><rPr><b/></rPr><t> bold</t></r></si></sst>", "all bold",
         "<r><rPr><b/></rPr><t>all</t></r><r><rPr><b/></rPr><t> bold</t></r>", false},
        {"<sst><si><r><rPr><sz val=\"10\"/></rPr><t>one run</t></r></si></sst>", "one run",
         "<r><rPr><sz val=\"10\"/></rPr><t>one run</t></r>", false},
        // Nothing beyond the text: runs without properties (or only foreign
        // ones), settings without a reading.
        {"<sst><si><t>plain</t></si></sst>", "plain", "", false},
        {"<sst><si><r><t>a</t></r><r><rPr/><t>b</t></r><r><rPr><o:glow xmlns:o=\"urn:o\"/></rPr><t>c</t></r></si></sst>",
         "abc", "", false},
        {"<sst><si><t>かな</t><phoneticPr fontId=\"1\"/></si></sst>", "かな", "", false},
        // Plain text beside the runs has no run to carry it: named, kept plain.
        {"<sst><si><t>x</t><r><rPr><b/></rPr><t>y</t></r><r><t>z</t></r></si></sst>", "xyz", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sst);
        auto read = read_xlsx_workbook(book_with_strings(c.sst));
        ASSERT_TRUE(read) << x::fmt_open_error(read.error());
        // The notice must appear for the one case marked as named and for no other; a false alarm
        // about a text that is kept would be as wrong as silence about one that is not.
        EXPECT_EQ(has_runs_notice(read->warnings), c.named);
        auto bytes = write_xlsx_workbook(read->workbook);
        ASSERT_TRUE(bytes) << bytes.error().cause;
        const std::string sst = small_book_part(*bytes, "xl/sharedStrings.xml");
        // The needle spans the whole string item, so nothing may be written beside the expected
        // runs. A case with an empty kept is expected as a plain t element holding its text as it
        // stands, without escaping, so such a text must not contain a character that XML would
        // escape.
        EXPECT_NE(sst.find("<si>" + (c.kept.empty() ? "<t>" + c.text + "</t>" : c.kept) + "</si>"), std::string::npos)
            << sst;
        // After the save even the case that was named is plain, so reading it again has nothing
        // left to warn about.
        auto again = read_xlsx_workbook(*bytes);
        ASSERT_TRUE(again) << x::fmt_open_error(again.error());
        EXPECT_FALSE(has_runs_notice(again->warnings));
        EXPECT_EQ(again->workbook.sheet(0).cells.get(0, 0)->value.as_text(), c.text);
        if (!c.kept.empty()) {
            ASSERT_NE(again->workbook.formatted_texts, nullptr);
            // The map goes from a text to its runs and must hold this one entry in exactly the
            // form that was written, which makes a further save give the same markup. The pointer
            // is checked first because a workbook without formatted texts has none.
            EXPECT_EQ(*again->workbook.formatted_texts, (FormattedTexts{{c.text, c.kept}}));
        }
    }

    // Whether a cell or row shows its readings is not kept: named.
    for (const auto& [row, named] : std::vector<std::pair<std::string, bool>>{
             {"<row r=\"1\"><c r=\"A1\" t=\"s\" ph=\"1\"><v>0</v></c></row>", true},
             {"<row r=\"1\" ph=\"true\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>", true},
             {"<row r=\"1\" ph=\"0\"><c r=\"A1\" t=\"s\" ph=\"false\"><v>0</v></c></row>", false}}) {
        // The ph attribute turns the reading on, for a cell or for a whole row, and is accepted as
        // "1" or "true"; "0" and "false" say the same as no attribute and give no warning.
        auto shown = read_xlsx_workbook(book_with_strings(cases[4].sst, row));
        ASSERT_TRUE(shown) << x::fmt_open_error(shown.error());
        EXPECT_EQ(shown->warnings.texts,
                  named ? std::vector<std::string>{"phonetic readings shown above cell texts are kept but no longer "
                                                   "shown on save"}
                        : std::vector<std::string>{})
            << row;
    }

    // A cell edited to another text has no runs; one given the text back has.
    auto read = read_xlsx_workbook(book_with_strings(cases[0].sst));
    ASSERT_TRUE(read);
    Workbook wb = read->workbook;
    const auto text_cell = [](const char* text) {
        Cell c;
        c.value = Value::text(text);
        return c;
    };
    // The runs belong to the text and not to the cell. A1 gets a text that has no entry and is
    // written plain; A2, which was empty, gets "bold red" and with it the runs that came from A1.
    wb.sheet_mut(0)->cells.set(0, 0, text_cell("bold blue"));
    wb.sheet_mut(0)->cells.set(1, 0, text_cell("bold red"));
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes);
    const std::string sst = small_book_part(*bytes, "xl/sharedStrings.xml");
    // The two items stand next to each other in the order of their cells, which shows that the
    // plain one took nothing from the runs of the other.
    EXPECT_NE(sst.find("<si><t>bold blue</t></si><si>" + cases[0].kept + "</si>"), std::string::npos) << sst;

    // An inline string's runs are kept as a shared string's are.
    std::string book = small_book();
    {
        auto entries = formats::opc::read_zip(book);
        ASSERT_TRUE(entries);
        // The ten characters replaced are the whole t element: three for the opening tag, three
        // for the text a, DEL and b, and four for the closing tag. The kept runs take its place
        // inside the inline string.
        for (auto& e : *entries)
            if (e.name == "xl/s.xml")
                e.data.replace(e.data.find("<t>a\x7F"), 10, cases[0].kept);
        book = *formats::opc::write_zip(*entries);
    }
    auto inline_read = read_xlsx_workbook(book);
    ASSERT_TRUE(inline_read) << x::fmt_open_error(inline_read.error());
    EXPECT_FALSE(has_runs_notice(inline_read->warnings));
    EXPECT_EQ(inline_read->workbook.sheet(0).cells.get(0, 0)->value.as_text(), "bold red");
    auto inline_saved = write_xlsx_workbook(inline_read->workbook);
    ASSERT_TRUE(inline_saved);
    // The runs were read from the cell itself but are written to the string table, where the
    // writer puts every text it saves in this test.
    EXPECT_NE(small_book_part(*inline_saved, "xl/sharedStrings.xml").find("<si>" + cases[0].kept + "</si>"),
              std::string::npos);

    // Calc's book of either filter: "bold red" in A10, its runs kept.
    for (const char* name : {"variants/variant.xlsx", "variants/variant.ooxml.xlsx"}) {
        auto calc = read_xlsx_workbook(kg::test_files::data_file(name));
        ASSERT_TRUE(calc) << name;
        EXPECT_FALSE(has_runs_notice(calc->warnings)) << name;
        // Cells are addressed from zero, row first, so A10 is 9, 0. The pointer is checked before
        // its value is read, since an empty cell would have none.
        const Cell* cell = calc->workbook.sheet(0).cells.get(9, 0);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->value.as_text(), "bold red") << name;
        ASSERT_NE(calc->workbook.formatted_texts, nullptr) << name;
        EXPECT_TRUE(calc->workbook.formatted_texts->contains("bold red")) << name;
    }
}

// Cells holding one text formatted in different ways, or one formatted and
// one plain, all take one format on save (the model keeps a text's runs by
// the text): the open says so, and the first runs read are the ones written.
TEST(XlsxSmallKeeps, OneTextFormattedTwoWaysIsNamed) {
    // The three markups spell the same text, "Total sales", split at different places. The space
    // lies once at the start of a run and once at the end, and needs xml:space to be kept, or the
    // texts would no longer be equal.
    const std::string bold = "<r><rPr><b/></rPr><t>Total</t></r><r><t xml:space=\"preserve\"> sales</t></r>";
    const std::string italic = "<r><t xml:space=\"preserve\">Total </t></r><r><rPr><i/></rPr><t>sales</t></r>";
    const std::string plain = "<t>Total sales</t>";
    const std::string two_shared = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>";
    // Puts the first table item into A1 and the given runs inline into B1. The second table item
    // is then used by no cell, so the warning has to come from comparing the inline runs with the
    // shared ones.
    const auto shared_and_inline = [](const std::string& runs) {
        return "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is>" + runs +
               "</is></c></row>";
    };
    struct Case {
        std::string first, second, row;
        bool named;
    };
    // What counts is whether the formats differ: the same bold runs twice give no warning, be they
    // in two table items or one shared and one inline. A formatted text beside a plain one is
    // named in both orders.
    const Case cases[] = {
        {bold, plain, two_shared, true},
        {plain, bold, two_shared, true},
        {bold, italic, two_shared, true},
        {bold, bold, two_shared, false},
        {bold, "<t>other</t>", shared_and_inline(italic), true},
        {bold, "<t>other</t>", shared_and_inline(bold), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first + " | " + c.second + " | " + c.row);
        auto read = read_xlsx_workbook(book_with_strings("<sst><si>" + c.first + "</si><si>" + c.second + "</si></sst>",
                                                         c.row));
        ASSERT_TRUE(read) << x::fmt_open_error(read.error());
        const bool named = std::find(read->warnings.texts.begin(), read->warnings.texts.end(),
                                     "cells holding one text formatted in different ways (or not at all) all take "
                                     "one of its formats on save") != read->warnings.texts.end();
        EXPECT_EQ(named, c.named);
        auto bytes = write_xlsx_workbook(read->workbook);
        ASSERT_TRUE(bytes);
        // A plain text has no runs to offer, so where it comes first the second item's runs are
        // the first ones read. With bold before italic the bold ones are expected, whichever cell
        // they are used in later.
        const std::string first_runs = c.first == plain ? c.second : c.first;
        EXPECT_NE(small_book_part(*bytes, "xl/sharedStrings.xml").find("<si>" + first_runs + "</si>"), std::string::npos);
    }
}

// The runs ride through the workbook's own file; runs there that do not spell
// their text, or are no runs, are written as plain text.
TEST(XlsxSmallKeeps, TextsFormattedInPartsSurviveTheWorkbookFile) {
    // The first half checks that good runs pass through the book file unchanged, the second puts
    // runs into the workbook that the writer must not pass on.
    const std::string runs = "<r><rPr><b/></rPr><t>bold</t></r><r><t> plain</t></r>";
    auto read = read_xlsx_workbook(book_with_strings("<sst><si>" + runs + "</si></sst>"));
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    auto json = write_workbook_json(read->workbook);
    ASSERT_TRUE(json);
    auto back = read_workbook_json(*json);
    ASSERT_TRUE(back);
    ASSERT_NE(back->formatted_texts, nullptr);
    EXPECT_EQ(*back->formatted_texts, (FormattedTexts{{"bold plain", runs}}));
    auto bytes = write_xlsx_workbook(*back);
    ASSERT_TRUE(bytes);
    EXPECT_NE(small_book_part(*bytes, "xl/sharedStrings.xml").find("<si>" + runs + "</si>"), std::string::npos);

    // The three cases fail for different reasons: the first spells another text than its key, the
    // second spells the right one but would close the string item and add an element, and the
    // third has plain text after a run.
    for (const std::string& bad : {std::string("<r><t>other</t></r>"), std::string("<r><t>bold plain</t></r></si><x/><si>"),
                                   std::string("<r><rPr><b/></rPr><t>bold</t></r><t> plain</t>")}) {
        Workbook wb = *back;
        // The map is shared and constant, so the copy gets a new one instead of changing the old;
        // the workbook read back keeps its good runs for the next turn.
        wb.formatted_texts = std::make_shared<const FormattedTexts>(FormattedTexts{{"bold plain", bad}});
        // The book file with bad runs still opens; the runs are judged when the package is
        // written. The cell must then appear with its full text and no format, so the text itself
        // is not at risk.
        auto again = read_workbook_json(*write_workbook_json(wb));
        ASSERT_TRUE(again) << bad;
        auto saved = write_xlsx_workbook(*again);
        ASSERT_TRUE(saved) << bad;
        EXPECT_NE(small_book_part(*saved, "xl/sharedStrings.xml").find("<si><t>bold plain</t></si>"), std::string::npos)
            << bad;
    }
    // A workbook file without the key has none.
    auto plain = read_workbook_json(*write_workbook_json(new_workbook()));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->formatted_texts, nullptr);
}

// A save reads the kept runs of all its texts one after another: runs that
// are refused (damaged, too deep, another text's, no runs) are written plain
// and leave the texts after them as they would be alone. The shared strings'
// bytes are those the save wrote when each text had a reader of its own.
TEST(XlsxSmallKeeps, EveryTextOfASaveHasItsRunsReadAlone) {
    // The pieces of text join to "deep!", which is the key it is stored under, so it is the
    // nesting and not a differing text that gets these runs refused.
    const std::string deep = "<r><rPr><b/></rPr><t>deep</t></r><r><a><a><a><a><a><a><a><t>!</t></a></a></a></a></a></a></a></r>";
    // Good and refused runs take turns, so each kind of refusal is followed by runs that must come
    // out whole: "c & d" after a broken element, "fine" after the nested and the foreign one,
    // "kana" after a document type. Anything a refused text left behind in a shared reader would
    // show in the next one.
    const FormattedTexts texts = {
        {"a bold", "<r><t xml:space=\"preserve\">a </t></r><r><rPr><b/><o:glow xmlns:o=\"urn:o\"/></rPr><t>bold</t></r>"},
        {"broken", "<r><rPr><b/></rPr><t>bro</t></r><r><t>ken</r>"},
        {"c & d", "<r><rPr><i/></rPr><t>c &amp;</t></r><r><t xml:space=\"preserve\"> d</t></r>"},
        {"deep!", deep},
        {"elsewhere", "<r><rPr><b/></rPr><t>other</t></r>"},
        {"fine", "<x:r xmlns:x=\"urn:main\"><x:rPr><x:sz val=\"9\"/></x:rPr><x:t>fine</x:t></x:r>"},
        {"gone", "<!DOCTYPE r><r><rPr><b/></rPr><t>gone</t></r>"},
        {"kana", "<t>kana</t><rPh sb=\"0\" eb=\"1\"><t>k</t></rPh><phoneticPr fontId=\"3\"/>"},
    };
    Workbook wb = new_workbook();
    std::uint32_t row = 0;
    // One cell per text, down column A in the map's own order. The string table follows the cells,
    // so the expected items below stand in that same order.
    for (const auto& [text, runs] : texts) {
        Cell c;
        c.value = Value::text(text);
        wb.sheet_mut(0)->cells.set(row++, 0, std::move(c));
    }
    wb.formatted_texts = std::make_shared<const FormattedTexts>(texts);
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes);
    // Compares the entire part. Besides the four plain items it shows the foreign glow element
    // dropped, the prefix x: of "fine" gone, and the font id 3 of the reading set to 0.
    EXPECT_EQ(small_book_part(*bytes, "xl/sharedStrings.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"8\" uniqueCount=\"8\">"
              "<si><r><t xml:space=\"preserve\">a </t></r><r><rPr><b/></rPr><t>bold</t></r></si>"
              "<si><t>broken</t></si>"
              "<si><r><rPr><i/></rPr><t>c &amp;</t></r><r><t xml:space=\"preserve\"> d</t></r></si>"
              "<si><t>deep!</t></si>"
              "<si><t>elsewhere</t></si>"
              "<si><r><rPr><sz val=\"9\"/></rPr><t>fine</t></r></si>"
              "<si><t>gone</t></si>"
              "<si><t>kana</t><rPh sb=\"0\" eb=\"1\"><t>k</t></rPh><phoneticPr fontId=\"0\"/></si>"
              "</sst>");

    // Read back, the runs are those written, and a second save writes the same bytes.
    auto back = read_xlsx_workbook(*bytes);
    ASSERT_TRUE(back) << x::fmt_open_error(back.error());
    ASSERT_NE(back->workbook.formatted_texts, nullptr);
    // Four entries are left of the eight: the refused texts were written plain and come back
    // without runs. The forms here are the cleaned ones from the part and not those first put in.
    EXPECT_EQ(*back->workbook.formatted_texts,
              (FormattedTexts{
                  {"a bold", "<r><t xml:space=\"preserve\">a </t></r><r><rPr><b/></rPr><t>bold</t></r>"},
                  {"c & d", "<r><rPr><i/></rPr><t>c &amp;</t></r><r><t xml:space=\"preserve\"> d</t></r>"},
                  {"fine", "<r><rPr><sz val=\"9\"/></rPr><t>fine</t></r>"},
                  {"kana", "<t>kana</t><rPh sb=\"0\" eb=\"1\"><t>k</t></rPh><phoneticPr fontId=\"0\"/>"},
              }));
    auto again = write_xlsx_workbook(back->workbook);
    ASSERT_TRUE(again);
    // The cleaned runs must be a fixed point; if they were rewritten once more, a file would
    // change on being opened and saved without an edit.
    EXPECT_EQ(small_book_part(*again, "xl/sharedStrings.xml"), small_book_part(*bytes, "xl/sharedStrings.xml"));
}

// Markup that stands as the save writes kept runs is written without being
// read; any other is read again. Both roads give the same answer.
TEST(XlsxSmallKeeps, RunsKeptAsWrittenNeedNoReading) {
    // The first group is already in the writer's own form, with its choice of escapes: &gt; in
    // text, &#xD; for a carriage return. The second differs in some way, for instance an unescaped
    // quote mark entity, a raw return that XML reads as a line feed, a tab in an attribute that
    // reads as a space, a repeated attribute, or a character XML does not allow. In the fourth
    // case _x0041_ in the markup is the letter A in the text.
    const struct {
        std::string markup, text;
        bool as_written;
    } cases[] = {
        {"<r><rPr><b/></rPr><t>bold</t></r><r><t xml:space=\"preserve\"> plain</t></r>", "bold plain", true},
        {"<t>東京</t><rPh sb=\"0\" eb=\"2\"><t>トウキョウ</t></rPh><phoneticPr fontId=\"0\" type=\"Hiragana\"/>", "東京", true},
        {"<r><rPr><rFont val=\"A &amp; B\"/><color rgb=\"&quot;x&#xA;\"/></rPr><t>a&lt;b&gt;&amp;&#xD;c]]&gt;</t></r>",
         "a<b>&\rc]]>", true},
        {"<r><rPr/><t></t></r><r><t>x_x0041_ caf\xC3\xA9</t></r>", "xA caf\xC3\xA9", true},
        {"<r><rPr><u val=\"double\" x.y-z=\"1\"/></rPr><t>\"q\" 'a'</t></r>", "\"q\" 'a'", true},
        {"<t xml:space=\"preserve\">  </t>", "  ", true},
        // Read again: another form of the same runs, or runs that do not read.
        {"<r><rPr><b></b></rPr><t>a</t></r>", "a", false},
        {"<r><t>a</t></r> <r><rPr><b/></rPr><t>b</t></r>", "ab", false},
        {"<r><rPr><b/><o:glow xmlns:o=\"urn:o\"/></rPr><t>a</t></r>", "a", false},
        {"<r><rPr><b/></rPr><t>a&#x41;&quot;</t></r>", "aA\"", false},
        {"<r><rPr><b/></rPr><t>a>b</t></r>", "a>b", false},
        {"<r><rPr><b/></rPr><t xml:space=\"preserve\">a\rb</t></r>", "a\nb", false},
        {"<r><rPr><sz val=\"1\t0\"/></rPr><t>a</t></r>", "a", false},
        {"<r><rPr><b val=\"1\" val=\"2\"/></rPr><t>a</t></r>", "a", false},
        {"<r><rPr><b/></rPr><t>a\x01</t></r>", "a\x01", false},
        {"<r><rPr><b/></rPr><t>\xED\xA0\x80</t></r>", "\xED\xA0\x80", false},
        {"<t>a</t><phoneticPr fontId=\"2\"/>", "a", false},
        {"<t>a</t><phoneticPr fontId=\"0\"/><phoneticPr fontId=\"0\"/>", "a", false},
        {"<r><t>a</t></r><t>b</t>", "ab", false},
        {"<r><rPr><b/></rPr><t>other</t></r>", "a", false},
        {"<rPh sb=\"0\"><t>x</t></rPh><r><rPr><b/></rPr><t>a</t></r>", "a", false},
        {"<r><rPr><bb/></rPr><t>a</t></r>", "a", false},
        {"<r><t>a</t></r></si><si><r><t>b</t></r>", "ab", false},
        {"<r><rPr><b/></rPr><t>a</t></r><!-- c -->", "a", false},
        {"", "", false},
    };
    // One reader serves all the cases, good and bad, so nothing of a failed one may be left in it
    // for the next.
    formats::opc::XmlReader reader;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        // The quick check has to be strict. Saying no to good markup costs a second reading;
        // saying yes to markup that reading would change or refuse would put it into the package
        // as it stands.
        EXPECT_EQ(runs_kept_as_written(c.markup, c.text), c.as_written);
        const auto reread = reread_text_runs(c.markup, c.text, reader);
        // checked_text_runs may take either road, but its result must equal the full reading.
        // Where the quick check says yes, that reading has to give back the markup itself, which
        // is what makes skipping it correct.
        EXPECT_EQ(checked_text_runs(c.markup, c.text, reader), reread);
        if (c.as_written) {
            EXPECT_EQ(reread, c.markup);
        }
    }
}

// What charts show that the model does not keep is named, each once.
TEST(XlsxSmallKeeps, ChartDetailsNotKeptAreNamed) {
    // The tree packs many details into two charts. Some occur twice, such as error bars in both
    // series and single points in the pie and the bar series, to show that each name is listed
    // once.
    auto tree = formats::opc::parse_xml(
        "<c:chartSpace><c:chart><c:view3D/><c:plotArea><c:layout><c:manualLayout/></c:layout>"
        "<c:pieChart><c:ser><c:dPt/></c:ser></c:pieChart>"
        "<c:barChart><c:ser><c:dPt/><c:errBars/><c:dLbls><c:dLbl/><c:showVal val=\"1\"/></c:dLbls></c:ser>"
        "<c:ser><c:errBars/><c:spPr><a:gradFill/></c:spPr></c:ser></c:barChart>"
        "<c:valAx><c:minorGridlines/></c:valAx><c:dTable/></c:plotArea></c:chart></c:chartSpace>");
    ASSERT_TRUE(tree);
    // The names come sorted and not in the order of the markup: 3-D stands before the pie, but the
    // custom labels are found after the points that are listed last.
    EXPECT_EQ(chart_details_not_kept(*tree),
              (std::vector<std::string>{"3-D", "custom data labels", "data tables", "error bars", "manual layout",
                                        "minor gridlines", "pattern and gradient fills", "per-point colours"}));
    // A point's label is its own where it or its series' labels show
    // something; Calc gives every pie point a label that shows nothing.
    const struct {
        std::string labels;
        bool named;
    } point_labels[] = {
        {"<c:dLbl><c:idx val=\"0\"/><c:showVal val=\"0\"/><c:showPercent val=\"0\"/></c:dLbl><c:showVal val=\"0\"/>",
         false},
        {"<c:dLbl><c:idx val=\"0\"/><c:showVal val=\"1\"/></c:dLbl><c:showVal val=\"0\"/>", true},
        {"<c:dLbl><c:idx val=\"0\"/><c:tx><c:rich><a:p><a:r><a:t>own</a:t></a:r></a:p></c:rich></c:tx></c:dLbl>", true},
    };
    for (const auto& c : point_labels) {
        auto labelled = formats::opc::parse_xml("<c:chartSpace><c:chart><c:plotArea><c:pieChart><c:ser><c:dLbls>" +
                                                c.labels + "</c:dLbls></c:ser></c:pieChart></c:plotArea></c:chart></c:chartSpace>");
        ASSERT_TRUE(labelled);
        // The first case has a label element for point 0, yet it and its series show nothing, so
        // nothing is lost. The second shows the value for that one point, and the third has a text
        // of its own.
        EXPECT_EQ(chart_details_not_kept(*labelled),
                  c.named ? std::vector<std::string>{"custom data labels"} : std::vector<std::string>{})
            << c.labels;
    }
    // What the writer itself puts in (pie points, value labels) is no loss.
    Chart pie;
    // The writer's output is fed to the check that looks for losses. A pie is used because its
    // points are written one by one, which could otherwise be taken for colours set by a user.
    pie.kind = ChartKind::Pie;
    pie.series.push_back(Series{});
    pie.series[0].values = "{1,2}";
    auto ours = formats::opc::parse_xml(write_chart_part(new_workbook(), 0, pie));
    ASSERT_TRUE(ours);
    EXPECT_TRUE(chart_details_not_kept(*ours).empty());
}

// A pie's points are saved in the palette, the first in its series' colour,
// and in place: a point filled otherwise (Calc fills each in its own
// palette) or pulled out is named, a point as it is drawn anyway is not.
TEST(XlsxSmallKeeps, PiePointsOfTheirOwnAreNamed) {
    const auto fill = [](const std::string& colour) { return "<c:spPr><a:solidFill>" + colour + "</a:solidFill></c:spPr>"; };
    // Builds a point with its index and fill. The index matters, since the colour a point is
    // expected to have depends on its place in the series.
    const auto point = [&](int index, const std::string& colour) {
        return "<c:dPt><c:idx val=\"" + std::to_string(index) + "\"/>" + fill(colour) + "</c:dPt>";
    };
    const std::string accent1 = "<a:schemeClr val=\"accent1\"/>", accent2 = "<a:schemeClr val=\"accent2\"/>";
    const std::string blue = "<a:srgbClr val=\"004586\"/>", red = "<a:srgbClr val=\"ff420e\"/>";
    // Point 0 is compared with its series' colour, or with the palette when there is none; the
    // later ones with the palette by their index. So blue on point 0 of a blue series is as drawn,
    // while red on point 1 is not, as accent2 is expected there. In the second series of a
    // doughnut, point 0 is due accent2, and accent1 gets it named.
    const struct {
        std::string series;
        bool named;
    } cases[] = {
        {"<c:ser>" + point(0, accent1) + point(1, accent2) + "</c:ser>", false},
        {"<c:ser>" + fill(blue) + point(0, blue) + point(1, red) + "</c:ser>", true},
        {"<c:ser>" + fill(blue) + point(0, blue) + "</c:ser>", false},
        {"<c:ser>" + point(0, red) + "</c:ser>", true},
        {"<c:ser><c:dPt><c:idx val=\"1\"/><c:explosion val=\"0\"/></c:dPt></c:ser>", false},
        // The second series of a doughnut starts from the palette's second colour.
        {"<c:ser>" + point(1, accent2) + "</c:ser><c:ser>" + point(0, accent2) + point(1, accent2) + "</c:ser>", false},
        {"<c:ser>" + point(1, accent2) + "</c:ser><c:ser>" + point(0, accent1) + "</c:ser>", true},
    };
    for (const auto& c : cases) {
        // A doughnut is used here because it can show several series, which the last two cases
        // need.
        auto tree = formats::opc::parse_xml("<c:chartSpace><c:chart><c:plotArea><c:doughnutChart>" + c.series +
                                            "</c:doughnutChart></c:plotArea></c:chart></c:chartSpace>");
        ASSERT_TRUE(tree);
        EXPECT_EQ(chart_details_not_kept(*tree),
                  c.named ? std::vector<std::string>{"per-point colours"} : std::vector<std::string>{})
            << c.series;
    }
    // A slice pulled out of the pie, or a whole series' slices, is named;
    // Calc's "not pulled out" is no loss.
    const struct {
        std::string series;
        bool named;
    } pulled[] = {
        {"<c:ser><c:explosion val=\"0\"/></c:ser>", false},
        {"<c:ser><c:explosion val=\"25\"/></c:ser>", true},
        {"<c:ser><c:dPt><c:idx val=\"2\"/><c:explosion val=\"10\"/></c:dPt></c:ser>", true},
    };
    for (const auto& c : pulled) {
        auto tree = formats::opc::parse_xml("<c:chartSpace><c:chart><c:plotArea><c:pieChart>" + c.series +
                                            "</c:pieChart></c:plotArea></c:chart></c:chartSpace>");
        ASSERT_TRUE(tree);
        EXPECT_EQ(chart_details_not_kept(*tree),
                  c.named ? std::vector<std::string>{"slices pulled out of the pie"} : std::vector<std::string>{})
            << c.series;
    }
    // Our own pie of a coloured series names nothing.
    Chart pie;
    // The series has a colour of its own this time, so the first point is written in that colour
    // and not in the palette's first one. The check has to accept this as the state it expects.
    pie.kind = ChartKind::Pie;
    pie.series.push_back(Series{});
    pie.series[0].values = "{1,2,3}";
    pie.series[0].color = Color::from_rgb(0x004586);
    auto ours = formats::opc::parse_xml(write_chart_part(new_workbook(), 0, pie));
    ASSERT_TRUE(ours);
    EXPECT_TRUE(chart_details_not_kept(*ours).empty());
}

// Text properties beyond the fonts kept are named; the defaults every chart
// of other programs carries are not.
TEST(XlsxSmallKeeps, ChartTextPropertiesNotKeptAreNamed) {
    // These attributes spell out the normal state: no underline, no strike, no raised text, theme
    // fonts. The spacing of -1 is let through as well, while the 300 in a case below is named.
    const std::string plain =
        "<a:defRPr sz=\"900\" b=\"0\" u=\"none\" strike=\"noStrike\" baseline=\"0\" spc=\"-1\">"
        "<a:latin typeface=\"+mn-lt\"/><a:ea typeface=\"+mn-ea\"/></a:defRPr>";
    // Angles are in 60000ths of a degree, so -2700000 turns a text by 45 degrees and is named, as
    // is a vertical direction. An East Asian font is named when it is a real face; the theme's
    // own, starting with a plus sign, is not. An empty list means that nothing may be reported.
    const struct {
        std::string body;
        std::vector<std::string> named;
    } cases[] = {
        {"<a:bodyPr rot=\"-60000000\" vert=\"horz\"/><a:p><a:pPr>" + plain + "</a:pPr></a:p>", {}},
        {"<a:bodyPr/><a:p><a:pPr><a:defRPr u=\"sng\"/></a:pPr></a:p>", {"underlined, struck, raised or spaced text"}},
        {"<a:bodyPr/><a:p><a:r><a:rPr baseline=\"30000\"/></a:r></a:p>", {"underlined, struck, raised or spaced text"}},
        {"<a:bodyPr/><a:p><a:r><a:rPr spc=\"300\"/></a:r></a:p>", {"underlined, struck, raised or spaced text"}},
        {"<a:bodyPr rot=\"-2700000\"/><a:p/>", {"rotated text"}},
        {"<a:bodyPr vert=\"vert270\"/><a:p/>", {"rotated text"}},
        {"<a:bodyPr/><a:p><a:pPr><a:defRPr><a:ea typeface=\"MS Gothic\"/></a:defRPr></a:pPr></a:p>",
         {"East Asian and complex-script fonts"}},
        // A second axis pair shown with fonts of its own (a hidden one is no loss).
        {"<a:p/></c:txPr></c:valAx><c:catAx><c:txPr/></c:catAx><c:valAx><c:delete val=\"1\"/><c:txPr/></c:valAx>"
         "<c:valAx><c:txPr/></c:valAx><c:valAx><c:txPr>",
         {"fonts of secondary axes"}},
    };
    for (const auto& c : cases) {
        // The body is set inside an axis's text properties. The last case closes these and its
        // axis itself, adds further axes, and leaves a new pair open, so that the closing tags
        // here fit it too.
        auto tree = formats::opc::parse_xml("<c:chartSpace><c:chart><c:plotArea><c:valAx><c:txPr>" + c.body +
                                            "</c:txPr></c:valAx></c:plotArea></c:chart></c:chartSpace>");
        ASSERT_TRUE(tree);
        EXPECT_EQ(chart_details_not_kept(*tree), c.named) << c.body;
    }
    // Extended charts are written in the default fonts: a font they set is named.
    auto extended = formats::opc::parse_xml(
        "<cx:chartSpace><cx:chart><cx:title><cx:txPr><a:p><a:pPr><a:defRPr sz=\"1600\"/></a:pPr></a:p></cx:txPr>"
        "</cx:title></cx:chart></cx:chartSpace>");
    ASSERT_TRUE(extended);
    // The font in an extended chart's title is enough for the name, whatever its size, since none
    // of it is written. A histogram made by the writer itself must give no name, as checked next.
    EXPECT_EQ(chartex_details_not_kept(*extended),
              std::vector<std::string>{"fonts of histograms, waterfalls and the other extended kinds"});
    Chart histogram;
    histogram.kind = ChartKind::Histogram;
    histogram.title = "H";
    histogram.series.push_back(Series{});
    histogram.series[0].values = "{1,2}";
    std::vector<std::string> references;
    auto ours = formats::opc::parse_xml(write_chartex_part(new_workbook(), 0, histogram, references));
    ASSERT_TRUE(ours);
    EXPECT_TRUE(chartex_details_not_kept(*ours).empty());
    // A title whose runs differ in their fonts keeps one.
    auto mixed = formats::opc::parse_xml(
        "<c:chartSpace><c:chart><c:title><c:tx><c:rich><a:p><a:r><a:rPr b=\"1\"/><a:t>A</a:t></a:r>"
        "<a:r><a:rPr b=\"0\"/><a:t>b</a:t></a:r></a:p></c:rich></c:tx></c:title></c:chart></c:chartSpace>");
    ASSERT_TRUE(mixed);
    // The two runs differ in bold alone. One font is kept for the whole title, so the difference
    // is lost and has to be named.
    EXPECT_EQ(chart_details_not_kept(*mixed), std::vector<std::string>{"fonts of parts of a text"});
}

// Each chart text's font comes back as read: its own properties over the
// chart-wide ones, a theme font ("+mn-lt") over a chart-wide face.
TEST(XlsxSmallKeeps, ChartFontsComeBack) {
    // The chart-wide face at the end is DejaVu Sans, and each text overrides a different part of
    // it: the title sets its own face, size and colour, the x axis the theme's font, the y axis a
    // size, a bold of 0 and a theme colour, and the data labels a size and italic. The x title and
    // the legend set nothing.
    auto tree = formats::opc::parse_xml(
        "<c:chartSpace><c:chart><c:title><c:tx><c:rich><a:p><a:pPr><a:defRPr sz=\"1800\"/></a:pPr>"
        "<a:r><a:rPr b=\"1\"><a:solidFill><a:srgbClr val=\"C00000\"/></a:solidFill>"
        "<a:latin typeface=\"Liberation Serif\"/></a:rPr><a:t>T</a:t></a:r></a:p></c:rich></c:tx></c:title>"
        "<c:plotArea><c:barChart><c:ser><c:val><c:numLit><c:pt idx=\"0\"><c:v>1</c:v></c:pt></c:numLit></c:val></c:ser>"
        "<c:dLbls><c:txPr><a:p><a:pPr><a:defRPr sz=\"800\" i=\"1\"/></a:pPr></a:p></c:txPr>"
        "<c:showVal val=\"1\"/></c:dLbls></c:barChart>"
        "<c:catAx><c:title><c:tx><c:rich><a:p><a:r><a:t>X</a:t></a:r></a:p></c:rich></c:tx></c:title><c:txPr><a:p><a:pPr>"
        "<a:defRPr><a:latin typeface=\"+mn-lt\"/></a:defRPr></a:pPr></a:p></c:txPr></c:catAx>"
        "<c:valAx><c:txPr><a:p><a:pPr><a:defRPr sz=\"1000\" b=\"0\"><a:solidFill><a:schemeClr val=\"tx1\">"
        "<a:lumMod val=\"65000\"/><a:lumOff val=\"35000\"/></a:schemeClr></a:solidFill></a:defRPr></a:pPr></a:p>"
        "</c:txPr></c:valAx></c:plotArea><c:legend><c:legendPos val=\"b\"/></c:legend></c:chart>"
        "<c:txPr><a:p><a:pPr><a:defRPr><a:latin typeface=\"DejaVu Sans\"/></a:defRPr></a:pPr></a:p></c:txPr>"
        "</c:chartSpace>");
    ASSERT_TRUE(tree);
    auto chart = read_chart_part(*tree);
    ASSERT_TRUE(chart);
    const ChartFonts& f = chart->fonts;
    // The expected font of a text that takes just the chart-wide face; the other properties stay
    // unset and do not become false or a default size.
    const auto face_only = [](const char* face) {
        ChartFont font;
        font.face = face;
        return font;
    };
    // Sizes are in hundredths of a point, so 1800 is 18. The size comes from the paragraph's
    // default properties and the bold, colour and face from the run, and the result has to join
    // the two.
    EXPECT_EQ(f.title, (ChartFont{"Liberation Serif", 18.0f, true, std::nullopt, Color::from_rgb(0xC00000)}));
    EXPECT_EQ(f.x_title, face_only("DejaVu Sans"));
    EXPECT_EQ(f.x_axis, ChartFont{}) << "the theme's font over the chart's face";
    // The theme colour is the text colour with 65 percent of its light and 35 percent added, held
    // as theme slot 1 with 350 thousandths. Bold is false and not unset, because the markup says
    // b="0".
    EXPECT_EQ(f.y_axis, (ChartFont{"DejaVu Sans", 10.0f, false, std::nullopt, Color::from_theme(1, 350)}));
    EXPECT_EQ(f.legend, face_only("DejaVu Sans"));
    EXPECT_EQ(f.data_labels, (ChartFont{"DejaVu Sans", 8.0f, std::nullopt, true, std::nullopt}));
    EXPECT_TRUE(chart_details_not_kept(*tree).empty());

    // Written and read again: the same fonts (colours as the theme resolves them).
    Workbook wb = new_workbook();
    // Writes the chart in a workbook with the standard theme and reads it back, to show that the
    // writer spells out each font where the reader looks for it.
    auto again = formats::opc::parse_xml(write_chart_part(wb, 0, *chart));
    ASSERT_TRUE(again);
    auto back = read_chart_part(*again);
    ASSERT_TRUE(back);
    ChartFonts want = f;
    // The y axis has a theme colour, which the writer turns into a fixed one, so the expected
    // value is resolved through the same theme first. The channels are widened before they are
    // shifted and then packed as red, green, blue: 0x12, 0x34 and 0x56 give 0x123456.
    const auto rgb = resolve_color(*f.y_axis.color, wb.theme);
    ASSERT_TRUE(rgb);
    want.y_axis.color = Color::from_rgb(std::uint32_t{rgb->r} << 16 | std::uint32_t{rgb->g} << 8 | rgb->b);
    // Compared as text, so a failure shows all seven fonts of both sides. The title's colour was a
    // fixed one from the start and needs no such change.
    EXPECT_EQ(fonts_text(back->fonts), fonts_text(want));
}

}  // namespace
}  // namespace kg::sheet::io
