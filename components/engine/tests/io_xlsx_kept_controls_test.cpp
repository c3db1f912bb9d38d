// Form controls the workbook keeps from an xlsx file follow inserted and
// deleted rows and columns as the sheet's drawings do: their anchors in the
// sheet's list and in the legacy drawing move (and size, where the anchor
// says so), and the cells they link to move as formulas' references do.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "components/core/cell_ref.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "components/engine/tests/command_test_support.h"
#include "formats/opc/xml.h"
#include "formats/opc/zip.h"
#include "formats/xlsx/xml_text.h"

namespace kg::sheet::io {
namespace {
// Named: the unity build joins the test files.
namespace kept_controls_test {

namespace x = kg::formats::xlsx;
using formats::opc::XmlNode;

constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kRels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kX14 = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/main";
constexpr const char* kCtrlProp = "http://schemas.microsoft.com/office/2006/relationships/ctrlProp";

std::string list_anchor(const char* flags, int c1, int dx1, int r1, int dy1, int c2, int r2) {
    auto marker = [](int c, int dx, int r, int dy) {
        return "<xdr:col>" + std::to_string(c) + "</xdr:col><xdr:colOff>" + std::to_string(dx * 9525) +
               "</xdr:colOff><xdr:row>" + std::to_string(r) + "</xdr:row><xdr:rowOff>" + std::to_string(dy * 9525) +
               "</xdr:rowOff>";
    };
    return std::string("<anchor ") + flags + "><from>" + marker(c1, dx1, r1, dy1) + "</from><to>" +
           marker(c2, 0, r2, 0) + "</to></anchor>";
}

std::string control(int shape, const char* rid, const char* name, const std::string& anchor) {
    return "<mc:AlternateContent><mc:Choice Requires=\"x14\"><control shapeId=\"" + std::to_string(shape) +
           "\" r:id=\"" + rid + "\" name=\"" + name + "\"><controlPr defaultSize=\"0\">" + anchor +
           "</controlPr></control></mc:Choice></mc:AlternateContent>";
}

// A package of sheet "Form" (and an empty sheet "Other" after it when
// `other`) whose controls are `controls` (the sheet's list, none when
// empty) and `shapes` (the legacy drawing's), with the control-property
// parts ctrlProp1.xml and ctrlProp2.xml (`rId2`, `rId3`) holding `props`.
// Rows 6 to 8 are 20.8 pixels high: a size over them is no whole number.
std::string controls_package(const std::string& controls, const std::string& shapes,
                             const std::vector<std::string>& props, bool other = false) {
    const std::string list =
        controls.empty() ? "" : "<mc:AlternateContent><mc:Choice Requires=\"x14\"><controls>" + controls +
                                    "</controls></mc:Choice></mc:AlternateContent>";
    const std::string sheet =
        std::string("<worksheet xmlns=\"") + kMain + "\" xmlns:r=\"" + kRels +
        "\" xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
        "xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" xmlns:x14=\"" + kX14 +
        "\"><sheetData><row r=\"3\"><c r=\"E3\" t=\"b\"><v>1</v></c></row><row r=\"6\" ht=\"15.6\" customHeight=\"1\"/>"
        "<row r=\"7\" ht=\"15.6\" customHeight=\"1\"/><row r=\"8\" ht=\"15.6\" customHeight=\"1\"/></sheetData>"
        "<legacyDrawing r:id=\"rId1\"/>" +
        list + "</worksheet>";
    const std::string vml =
        "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\">" + shapes + "</xml>";
    std::string rels = std::string("<Relationships>") + "<Relationship Id=\"rId1\" Type=\"" + kRels +
                       "/vmlDrawing\" Target=\"drawings/v1.vml\"/>";
    std::string types = "<Types><Default Extension=\"xml\" ContentType=\"application/xml\"/><Default Extension=\"vml\" "
                        "ContentType=\"application/vnd.openxmlformats-officedocument.vmlDrawing\"/>";
    std::vector<formats::opc::ZipEntry> parts;
    for (std::size_t i = 0; i < props.size(); ++i) {
        const std::string name = "ctrlProps/ctrlProp" + std::to_string(i + 1) + ".xml";
        rels += "<Relationship Id=\"rId" + std::to_string(i + 2) + "\" Type=\"" + kCtrlProp + "\" Target=\"" + name +
                "\"/>";
        types += "<Override PartName=\"/xl/" + name +
                 "\" ContentType=\"application/vnd.ms-excel.controlproperties+xml\"/>";
        parts.push_back({"xl/" + name, std::string("<formControlPr xmlns=\"") + kX14 + "\" " + props[i] + "/>"});
    }
    const std::string other_sheet = other ? "<sheet name=\"Other\" r:id=\"rId2\"/>" : "";
    const std::string other_rel = other ? "<Relationship Id=\"rId2\" Type=\"x/worksheet\" Target=\"o.xml\"/>" : "";
    parts.push_back({"[Content_Types].xml", types + "</Types>"});
    parts.push_back({"_rels/.rels", "<Relationships><Relationship Id=\"rId1\" Type=\"x/officeDocument\" "
                                    "Target=\"xl/workbook.xml\"/></Relationships>"});
    parts.push_back({"xl/workbook.xml",
                     "<workbook><sheets><sheet name=\"Form\" r:id=\"rId1\"/>" + other_sheet + "</sheets></workbook>"});
    parts.push_back({"xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" "
                                                   "Target=\"s.xml\"/>" + other_rel + "</Relationships>"});
    parts.push_back({"xl/s.xml", sheet});
    parts.push_back({"xl/_rels/s.xml.rels", rels + "</Relationships>"});
    parts.push_back({"xl/drawings/v1.vml", vml});
    if (other) parts.push_back({"xl/o.xml", std::string("<worksheet xmlns=\"") + kMain + "\"><sheetData/></worksheet>"});
    return *formats::opc::write_zip(parts);
}

// Sheet "Form": a check box on B3:D4 (2 px right and 1 px down into B3)
// that moves but keeps its size, linked to E3; a list box on B6:D10 that
// moves and sizes with its cells, linked to Form!E6 and listing G2:G5.
std::string controls_book(bool other = false) {
    return controls_package(
        control(1025, "rId2", "Check Box 1", list_anchor("moveWithCells=\"1\"", 1, 2, 2, 1, 3, 3)) +
            control(1026, "rId3", "List Box 2", list_anchor("moveWithCells=\"1\" sizeWithCells=\"1\"", 1, 0, 5, 0, 3, 9)),
        "<v:shape id=\"_x0000_s1025\" type=\"#_x0000_t201\"><x:ClientData ObjectType=\"Checkbox\"><x:SizeWithCells/>"
        "<x:Anchor>1, 2, 2, 1, 3, 0, 3, 0</x:Anchor><x:FmlaLink>$E$3</x:FmlaLink></x:ClientData></v:shape>"
        "<v:shape id=\"_x0000_s1026\" type=\"#_x0000_t201\"><x:ClientData ObjectType=\"List\">"
        "<x:Anchor>1, 0, 5, 0, 3, 0, 9, 0</x:Anchor><x:FmlaLink>Form!$E$6</x:FmlaLink>"
        "<x:FmlaRange>$G$2:$G$5</x:FmlaRange></x:ClientData></v:shape>",
        {"objectType=\"CheckBox\" fmlaLink=\"$E$3\"", "objectType=\"List\" fmlaLink=\"Form!$E$6\" fmlaRange=\"$G$2:$G$5\""},
        other);
}

std::vector<const XmlNode*> descendants(const XmlNode& node, std::string_view local) {
    std::vector<const XmlNode*> out;
    for (const XmlNode& child : node.children) {
        if (!child.is_element()) continue;
        if (x::local_name(child.name) == local) out.push_back(&child);
        for (const XmlNode* inner : descendants(child, local)) out.push_back(inner);
    }
    return out;
}

// "B3+2+1": the cell of an anchor's corner and its offsets in pixels when
// they are not 0.
std::string corner(long long col, long long dx, long long row, long long dy) {
    std::string out = cell_ref_to_a1(CellRef{static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col)});
    if (dx != 0 || dy != 0) out += "+" + std::to_string(dx) + "+" + std::to_string(dy);
    return out;
}

long long number_of(const XmlNode& marker, std::string_view name) {
    const XmlNode* child = x::xml_child(marker, name);
    return child == nullptr ? -1 : std::stoll(x::xml_text(*child));
}

// Each control of a saved package as "B3+2+1:D4 $E$3" (its anchor, its
// linked cell and its input range) from the sheet's list and the
// control-property parts; the legacy drawing must agree.
std::string controls_of(const std::string& package) {
    auto entries = formats::opc::read_zip(package);
    if (!entries) return "not a package";
    std::map<std::string, std::string> listed, drawn, linked;
    for (const auto& e : *entries) {
        auto root = formats::opc::parse_xml(e.data, {});
        if (!root) continue;
        if (e.name == "xl/worksheets/sheet1.xml") {
            for (const XmlNode* c : descendants(*root, "control")) {
                const XmlNode* from = descendants(*c, "from").at(0);
                const XmlNode* to = descendants(*c, "to").at(0);
                auto at = [&](const XmlNode& m) {
                    return corner(number_of(m, "col"), number_of(m, "colOff") / 9525, number_of(m, "row"),
                                  number_of(m, "rowOff") / 9525);
                };
                listed[std::string(*c->attribute("name")).substr(0, 4)] = at(*from) + ":" + at(*to);
            }
        } else if (e.name.ends_with(".vml")) {
            for (const XmlNode* data : descendants(*root, "ClientData")) {
                std::vector<long long> v;
                std::string text = x::xml_text(*x::xml_child(*data, "Anchor"));
                for (std::size_t at = 0; at != std::string::npos;) {
                    const std::size_t comma = text.find(',', at);
                    v.push_back(std::stoll(text.substr(at, comma == std::string::npos ? comma : comma - at)));
                    at = comma == std::string::npos ? comma : comma + 1;
                }
                std::string out = corner(v[0], v[1], v[2], v[3]) + ":" + corner(v[4], v[5], v[6], v[7]);
                for (std::string_view name : {"FmlaLink", "FmlaRange"})
                    if (const XmlNode* f = x::xml_child(*data, name)) out += " " + x::xml_text(*f);
                drawn[std::string(*data->attribute("ObjectType")).substr(0, 4)] = out;
            }
        } else if (e.name.starts_with("xl/ctrlProps/")) {
            std::string out;
            for (std::string_view name : {"fmlaLink", "fmlaRange"})
                if (auto f = root->attribute(name)) out += " " + std::string(*f);
            linked[std::string(*root->attribute("objectType")).substr(0, 4)] = out;
        }
    }
    std::string out;
    for (const auto& [kind, anchor] : listed) {
        const std::string key = kind == "Chec" ? "Chec" : "List";
        const std::string whole = anchor + linked[key];
        // The legacy drawing holds no link that lost its cells.
        std::string shown = whole;
        for (auto at = shown.find(" #REF!"); at != std::string::npos; at = shown.find(" #REF!")) shown.erase(at, 6);
        EXPECT_EQ(drawn[key], shown) << "the legacy drawing differs from the sheet's list";
        out += (out.empty() ? "" : "; ") + whole;
    }
    return out;
}

// The legacy drawing's anchors of a saved package, in its order, each with
// its shape's linked cell.
std::string drawn_anchors(const std::string& package) {
    auto entries = formats::opc::read_zip(package);
    std::string out;
    for (const auto& e : entries ? *entries : std::vector<formats::opc::ZipEntry>{}) {
        if (!e.name.ends_with(".vml")) continue;
        auto root = formats::opc::parse_xml(e.data, {});
        if (!root) continue;
        for (const XmlNode* data : descendants(*root, "ClientData")) {
            out += (out.empty() ? "" : "; ") + x::xml_text(*x::xml_child(*data, "Anchor"));
            if (const XmlNode* link = x::xml_child(*data, "FmlaLink")) out += " " + x::xml_text(*link);
        }
    }
    return out;
}

// The package saved, read again and saved once more: what a user reopening
// it finds, as `summary` gives it.
std::string saved_and_reopened(const Engine& engine, std::string (*summary)(const std::string&) = controls_of) {
    auto saved = write_xlsx_workbook(*engine.active_document()->workbook);
    if (!saved) return "not saved: " + saved.error().cause;
    auto again = read_xlsx_workbook(*saved);
    if (!again) return "not read again";
    auto resaved = write_xlsx_workbook(again->workbook);
    return resaved ? summary(*resaved) : "not saved again";
}

TEST(XlsxKeptControls, FollowInsertedAndDeletedLinesAndUndo) {
    const std::string original = "B3+2+1:D4 $E$3; B6:D10 Form!$E$6 $G$2:$G$5";
    struct Case {
        const char* command;
        const char* args;
        const char* expected;  // check box; list box
        const char* cut = nullptr;  // cut first, the command pasting it
    };
    const Case cases[] = {
        // Rows before both: both move, the check box with its size in pixels.
        {"home.insertRows", R"({"rows":"1:2"})", "B5+2+1:D6 $E$5; B8:D12 Form!$E$8 $G$4:$G$7"},
        // Inside the check box's last row and the list's range: the check box
        // keeps its size, the range grows.
        {"home.insertRows", R"({"rows":"4:4"})", "B3+2+1:D4 $E$3; B7:D11 Form!$E$7 $G$2:$G$6"},
        // Inside the list box, which grows; after everything nothing moves.
        {"home.insertRows", R"({"rows":"8:8"})", "B3+2+1:D4 $E$3; B6:D11 Form!$E$6 $G$2:$G$5"},
        {"home.insertRows", R"({"rows":"30:31"})", "B3+2+1:D4 $E$3; B6:D10 Form!$E$6 $G$2:$G$5"},
        {"home.deleteRows", R"({"rows":"1:1"})", "B2+2+1:D3 $E$2; B5:D9 Form!$E$5 $G$1:$G$4"},
        // The linked cell's row, also the check box's first: the link is
        // #REF! as a formula's would be; the box stays on the next row.
        {"home.deleteRows", R"({"rows":"3:3"})", "B3+2+1:D4 #REF!; B5:D9 Form!$E$5 $G$2:$G$4"},
        // Inside the list box, which shrinks; then all of its rows: it keeps
        // no height, as a chart does.
        {"home.deleteRows", R"({"rows":"7:8"})", "B3+2+1:D4 $E$3; B6:D8 Form!$E$6 $G$2:$G$5"},
        {"home.deleteRows", R"({"rows":"6:10"})", "B3+2+1:D4 $E$3; B6:D6 #REF! $G$2:$G$5"},
        // Its last rows and those after: it ends where they were.
        {"home.deleteRows", R"({"rows":"9:12"})", "B3+2+1:D4 $E$3; B6:D9 Form!$E$6 $G$2:$G$5"},
        {"home.insertColumns", R"({"cols":"A:A"})", "C3+2+1:E4 $F$3; C6:E10 Form!$F$6 $H$2:$H$5"},
        {"home.deleteColumns", R"({"cols":"E:E"})", "B3+2+1:D4 #REF!; B6:D10 #REF! $F$2:$F$5"},
        {"home.deleteColumns", R"({"cols":"B:C"})", "B3+2+1:D4 $C$3; B6:B10 Form!$C$6 $E$2:$E$5"},
        // B:D moved before G: E and F come to B and C, the controls to D:F.
        {"sheet.moveColumns", R"({"cols":"B:D","before":6})", "D3+2+1:F4 $B$3; D6:F10 Form!$B$6 $G$2:$G$5"},
        // Linked cells cut and pasted elsewhere: the links follow them.
        {"edit.pasteSpecial", R"({"at":"H3"})", "B3+2+1:D4 $H$3; B6:D10 Form!$H$6 $G$2:$G$5", R"({"range":"E3:E6"})"},
    };
    auto read = read_xlsx_workbook(controls_book());
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    ASSERT_TRUE(read->warnings.texts.empty()) << read->warnings.texts.front();
    Engine engine = cmdtest::engine_with(std::move(read->workbook));
    ASSERT_EQ(saved_and_reopened(engine), original);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.args);
        if (c.cut != nullptr) {
            ASSERT_TRUE(cmdtest::run(engine, "edit.cut", c.cut).ok());
        }
        ASSERT_TRUE(cmdtest::run(engine, c.command, c.args).ok());
        EXPECT_EQ(saved_and_reopened(engine), c.expected);
        ASSERT_TRUE(cmdtest::run(engine, "edit.undo").ok());
        EXPECT_EQ(saved_and_reopened(engine), original);
    }
}

// Controls only the legacy drawing places (no list entry names them) move
// and size as their shapes' flags say: none, they move and size; with
// `x:SizeWithCells` they only move; with both they stay. Their links move,
// a shape's text with a reference in it read as the others.
TEST(XlsxKeptControls, ShapesWithoutEntriesFollowTheirFlags) {
    auto button = [](int shape, int col, const char* flags, const char* links) {
        const std::string c = std::to_string(col), c2 = std::to_string(col + 1);
        return "<v:shape id=\"_x0000_s" + std::to_string(shape) + "\"><x:ClientData ObjectType=\"Button\">" + flags +
               "<x:Anchor>" + c + ", 0, 2, 0, " + c2 + ", 0, 5, 0</x:Anchor>" + links + "</x:ClientData></v:shape>";
    };
    auto read = read_xlsx_workbook(controls_package(
        "",
        button(1025, 0, "", "<x:FmlaLink>$A$1</x:FmlaLink><x:FmlaTxbx>'R&amp;D'!$A$1</x:FmlaTxbx>") +
            button(1026, 2, "<x:SizeWithCells/>", "<x:FmlaLink>$C$9</x:FmlaLink>") +
            button(1027, 4, "<x:MoveWithCells/><x:SizeWithCells/>", ""),
        {}));
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    Engine engine = cmdtest::engine_with(std::move(read->workbook));
    struct Case {
        const char* rows;
        const char* expected;
    };
    const Case cases[] = {
        {"4:4", "0, 0, 2, 0, 1, 0, 6, 0 $A$1; 2, 0, 2, 0, 3, 0, 5, 0 $C$10; 4, 0, 2, 0, 5, 0, 5, 0"},
        {"1:1", "0, 0, 3, 0, 1, 0, 6, 0 $A$2; 2, 0, 3, 0, 3, 0, 6, 0 $C$10; 4, 0, 2, 0, 5, 0, 5, 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        ASSERT_TRUE(cmdtest::run(engine, "home.insertRows", std::string(R"({"rows":")") + c.rows + "\"}").ok());
        EXPECT_EQ(saved_and_reopened(engine, drawn_anchors), c.expected);
        ASSERT_TRUE(cmdtest::run(engine, "edit.undo").ok());
    }
}

// Lines inserted on another sheet move neither the controls nor their
// links, which name cells of their own sheet; renaming that sheet renames
// it in the links.
TEST(XlsxKeptControls, EditsOfAnotherSheetAndARenameOfTheirOwn) {
    auto read = read_xlsx_workbook(controls_book(true));
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    Engine engine = cmdtest::engine_with(std::move(read->workbook));
    const std::string before = saved_and_reopened(engine);
    ASSERT_EQ(before, "B3+2+1:D4 $E$3; B6:D10 Form!$E$6 $G$2:$G$5");
    ASSERT_TRUE(cmdtest::run(engine, "home.insertRows", R"({"rows":"1:3","sheet":"Other"})").ok());
    ASSERT_TRUE(cmdtest::run(engine, "home.deleteColumns", R"({"cols":"A:E","sheet":"Other"})").ok());
    EXPECT_EQ(saved_and_reopened(engine), before);
    // Renaming their own sheet renames it in the links that name it.
    ASSERT_TRUE(cmdtest::run(engine, "sheet.rename", R"({"sheet":"Form","name":"Data"})").ok());
    EXPECT_EQ(saved_and_reopened(engine), "B3+2+1:D4 $E$3; B6:D10 Data!$E$6 $G$2:$G$5");
}

}  // namespace kept_controls_test
}  // namespace
}  // namespace kg::sheet::io
