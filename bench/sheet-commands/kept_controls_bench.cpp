// Inserting a row at the top of a sheet read from an xlsx file with 2,000
// kept check boxes, one a row, each linked to the cell beside it, every row
// of its own height (a checklist): the edit moves every check box's anchor,
// in the sheet's list and in the legacy drawing, and rewrites every link.
// ReadKeptCheckBoxes: reading such a sheet of 4,000 check boxes, each kept
// with its property part and its relationship (adding each relationship
// walked the ones kept before it: 4,000 walks of up to 4,000).
// ReadLegacyShapesOfOnePicture: a legacy drawing of 20,000 shapes, each
// showing one picture file through a relationship of its own: the picture
// is kept once, its 20,000 relationships with the drawing, each added once.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/io/xlsx/kept_parts.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"
#include "bench/sheet-commands/row_insert_rounds.h"
#include "formats/opc/zip.h"

namespace kg::sheet {
namespace {

// Two builders put together xlsx packages from strings, and the benchmarks pass them through the
// xlsx reader. The check box package serves two of them: one times the reading itself, the other
// reads it once, gives the workbook to an engine and times row inserts, with a predicate that
// looks at the last check box. The picture package is only read. The checks after reading compare
// counts of kept parts and relationships with the counts the builders wrote, so builder and check
// must change together.
constexpr int kChecks = 2'000;

std::string checklist_package(int checks = kChecks) {
    const std::string rels_ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::string x14 = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/main";
    // These strings grow together, one entry a check box, and are joined into parts only after the
    // loop, because the sheet, its relationships and the content types each hold the entries of
    // every check box.
    std::string rows, controls, shapes, types, rels;
    std::vector<formats::opc::ZipEntry> parts;
    rels += "<Relationship Id=\"rId1\" Type=\"" + rels_ns + "/vmlDrawing\" Target=\"drawings/v1.vml\"/>";
    for (int i = 0; i < checks; ++i) {
        // For i = 0 this gives n = 0, row = 1 and id = rId2: anchors count rows from zero, cell
        // references count from one, and rId1 already belongs to the drawing.
        const std::string n = std::to_string(i), row = std::to_string(i + 1), id = "rId" + std::to_string(i + 2);
        const std::string part = "ctrlProps/ctrlProp" + std::to_string(i + 1) + ".xml";
        // Heights run from 15 to 21 and start over, so no row has the height of the one above it.
        rows += "<row r=\"" + row + "\" ht=\"" + std::to_string(15 + i % 7) + "\" customHeight=\"1\"><c r=\"C" + row +
                "\" t=\"b\"><v>0</v></c></row>";
        // The control is tied to its shape by number (shapeId 1025 and _x0000_s1025 for the first)
        // and to its property part by r:id, so all of these must be derived from the same i.
        controls += "<control shapeId=\"" + std::to_string(1025 + i) + "\" r:id=\"" + id + "\" name=\"Check Box " + row +
                    "\"><controlPr defaultSize=\"0\"><anchor moveWithCells=\"1\"><from><xdr:col>0</xdr:col>"
                    "<xdr:colOff>19050</xdr:colOff><xdr:row>" + n + "</xdr:row><xdr:rowOff>9525</xdr:rowOff></from>"
                    "<to><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>" + n +
                    "</xdr:row><xdr:rowOff>152400</xdr:rowOff></to></anchor></controlPr></control>";
        // The same rectangle as the control's anchor, in pixels rather than EMU at 9,525 to the
        // pixel: the offsets 19050, 9525 and 152400 become 2, 1 and 16.
        shapes += "<v:shape id=\"_x0000_s" + std::to_string(1025 + i) + "\" type=\"#_x0000_t201\"><x:ClientData "
                  "ObjectType=\"Checkbox\"><x:SizeWithCells/><x:Anchor>0, 2, " + n + ", 1, 1, 0, " + n +
                  ", 16</x:Anchor><x:FmlaLink>$C$" + row + "</x:FmlaLink></x:ClientData></v:shape>";
        // The default for xml would type a property part as plain application/xml, so each one
        // needs an override. Its part name starts with a slash, which the zip entry's name does
        // not have.
        types += "<Override PartName=\"/xl/" + part + "\" ContentType=\"application/vnd.ms-excel.controlproperties+xml\"/>";
        // The target is relative to the sheet's folder, so ctrlProps/ctrlProp1.xml leads to the
        // entry xl/ctrlProps/ctrlProp1.xml.
        rels += "<Relationship Id=\"" + id + "\" Type=\"http://schemas.microsoft.com/office/2006/relationships/ctrlProp\" "
                "Target=\"" + part + "\"/>";
        parts.push_back({"xl/" + part, "<formControlPr xmlns=\"" + x14 + "\" objectType=\"CheckBox\" fmlaLink=\"$C$" +
                                           row + "\"/>"});
    }
    parts.push_back({"[Content_Types].xml",
                     "<Types><Default Extension=\"xml\" ContentType=\"application/xml\"/><Default Extension=\"vml\" "
                     "ContentType=\"application/vnd.openxmlformats-officedocument.vmlDrawing\"/>" + types + "</Types>"});
    parts.push_back({"_rels/.rels", "<Relationships><Relationship Id=\"rId1\" Type=\"x/officeDocument\" "
                                    "Target=\"xl/workbook.xml\"/></Relationships>"});
    parts.push_back({"xl/workbook.xml", "<workbook><sheets><sheet name=\"List\" r:id=\"rId1\"/></sheets></workbook>"});
    parts.push_back({"xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" "
                                                   "Target=\"s.xml\"/></Relationships>"});
    parts.push_back({"xl/s.xml",
                     "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" + rels_ns +
                         "\" xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\"><sheetData>" +
                         rows + "</sheetData><legacyDrawing r:id=\"rId1\"/><controls>" + controls +
                         "</controls></worksheet>"});
    parts.push_back({"xl/_rels/s.xml.rels", "<Relationships>" + rels + "</Relationships>"});
    parts.push_back({"xl/drawings/v1.vml", "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" "
                                           "xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
                                           "xmlns:x=\"urn:schemas-microsoft-com:office:excel\">" + shapes + "</xml>"});
    return *formats::opc::write_zip(parts);
}

// Whether the last check box follows its cell, C2000 moved to C2001: its
// property part's link and its shape's anchor and link.
bool last_check_moved(const Sheet& sheet) {
    // A sheet without kept parts counts as not moved, and the pointer is not followed.
    if (!sheet.package_parts) return false;
    const auto& kept = *sheet.package_parts;
    // The row as cell references count it, 2001. The part's name and the shape's id are still
    // looked up by the numbers they were written with, 2000 and 3024, since only the position and
    // the link change.
    const std::string last = std::to_string(kChecks + 1);
    bool linked = false, drawn = false;
    for (const KeptPart& part : kept.parts)
        if (part.name.ends_with("ctrlProp" + std::to_string(kChecks) + ".xml"))
            linked = part.bytes->find("fmlaLink=\"$C$" + last + "\"") != std::string::npos;
    // Shape 3024 is 1025 + 1999, the last one written; the quote after the number keeps a longer
    // id from matching. Its anchor was written with the zero-based row 1999 and has to read 2000
    // after the insert. The comparison is on exact text, spaces included, so an anchor written in
    // another layout fails it even when its numbers are right.
    for (const KeptFragment& f : kept.fragments)
        if (f.name == "vml" && f.text.find("_s" + std::to_string(1024 + kChecks) + "\"") != std::string::npos)
            drawn = f.text.find("<x:Anchor>0, 2, " + std::to_string(kChecks) + ", 1, 1, 0, " +
                                std::to_string(kChecks) + ", 16</x:Anchor><x:FmlaLink>$C$" + last) != std::string::npos;
    return linked && drawn;
}

void BM_InsertRowAboveTwoThousandKeptCheckBoxes(benchmark::State& state) {
    // Read once, ahead of the rounds, so the cost of parsing the package stays out of the insert's
    // figure.
    auto read = io::read_xlsx_workbook(checklist_package());
    if (!read || !read->workbook.sheet(0).package_parts) {
        state.SkipWithError("the checklist could not be read");
        return;
    }
    Engine engine(all_commands());
    // The workbook is moved out of the read result, which must not be used for it after this line.
    engine.push_workbook(OpenWorkbook(std::move(read->workbook), std::nullopt, "Book1"));
    insert_row_rounds(
        state, engine, [](const Workbook& book) { return last_check_moved(book.sheet(0)); }, "the last check box");
}
BENCHMARK(BM_InsertRowAboveTwoThousandKeptCheckBoxes)->Unit(benchmark::kMillisecond);

constexpr std::size_t kPictureShapes = 20'000;

std::string legacy_pictures_package() {
    std::string shapes, rels;
    for (std::size_t i = 0; i < kPictureShapes; ++i) {
        // These ids belong to the drawing's own relationship part, so its rId1 does not clash with
        // the rId1 by which the sheet names the drawing.
        const std::string id = "rId" + std::to_string(i + 1);
        shapes += "<v:shape id=\"_x0000_s" + std::to_string(1025 + i) + "\"><v:imagedata o:relid=\"" + id +
                  "\"/></v:shape>";
        // Every id leads to the same target, which resolves from xl/drawings to
        // xl/media/image1.png; that is what lets the check ask for a single kept part.
        rels += "<Relationship Id=\"" + id + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                "relationships/image\" Target=\"../media/image1.png\"/>";
    }
    const std::vector<formats::opc::ZipEntry> parts = {
        {"[Content_Types].xml",
         "<Types><Default Extension=\"xml\" ContentType=\"application/xml\"/><Default Extension=\"png\" "
         "ContentType=\"image/png\"/><Default Extension=\"vml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.vmlDrawing\"/></Types>"},
        {"_rels/.rels", "<Relationships><Relationship Id=\"rId1\" Type=\"x/officeDocument\" "
                        "Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook><sheets><sheet name=\"Shapes\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" "
                                       "Target=\"s.xml\"/></Relationships>"},
        {"xl/s.xml", "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                     "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheetData/>"
                     "<legacyDrawing r:id=\"rId1\"/></worksheet>"},
        {"xl/_rels/s.xml.rels", "<Relationships><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
                                "officeDocument/2006/relationships/vmlDrawing\" Target=\"drawings/v1.vml\"/>"
                                "</Relationships>"},
        {"xl/drawings/v1.vml", "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" "
                               "xmlns:o=\"urn:schemas-microsoft-com:office:office\">" + shapes + "</xml>"},
        {"xl/drawings/_rels/v1.vml.rels", "<Relationships>" + rels + "</Relationships>"},
        {"xl/media/image1.png", "png"}};
    return *formats::opc::write_zip(parts);
}

void BM_ReadLegacyShapesOfOnePicture(benchmark::State& state) {
    const std::string package = legacy_pictures_package();
    for (auto _ : state) {
        auto read = io::read_xlsx_workbook(package);
        // The conditional yields a new pointer value, null when the read failed, and the const
        // reference keeps it alive to the end of the round.
        const auto& kept = read ? read->workbook.sheet(0).package_parts : nullptr;
        // Both counts matter: 20,000 relationships show that no shape lost its picture, and one
        // part shows that the picture was not stored again for each shape.
        if (!kept || kept->legacy_relationships.size() != kPictureShapes || kept->parts.size() != 1)
            state.SkipWithError("the shapes' pictures were not all kept");
        // Keeps the compiler from dropping the read as unused. The result is destroyed at the end
        // of each round, so freeing it is part of the time measured.
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_ReadLegacyShapesOfOnePicture)->Unit(benchmark::kMillisecond);

void BM_ReadKeptCheckBoxes(benchmark::State& state) {
    const auto checks = static_cast<std::size_t>(state.range(0));
    // Built before the loop, so writing the zip is not timed.
    const std::string package = checklist_package(static_cast<int>(checks));
    for (auto _ : state) {
        auto read = io::read_xlsx_workbook(package);
        const auto& kept = read ? read->workbook.sheet(0).package_parts : nullptr;
        // The sheet has one relationship more than it has check boxes, 4,001 for 4,000, but the
        // one to the legacy drawing is not expected among those counted here, nor the drawing
        // among the parts.
        if (!kept || kept->owner_relationships.size() != checks || kept->parts.size() != checks)
            state.SkipWithError("the check boxes were not all kept");
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_ReadKeptCheckBoxes)->Arg(4'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kg::sheet
