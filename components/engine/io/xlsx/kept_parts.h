// Package content the workbook model does not represent, kept beside the
// model when a spreadsheet package is read and written back on saving: the
// external-link parts (the linked files' paths and cached values, which
// formulas read through the model's `ExternalBook` caches), the custom
// document properties, custom XML parts (each with the parts it reaches),
// the workbook part's `fileVersion` element (rebuilt from its known
// attributes), its calculation-features extension, chart sheets with their
// drawings and charts, and per worksheet its printer settings, background
// picture, embedded objects and form controls (with the legacy drawing
// shapes that place them). Nothing that can hold code (macros, ActiveX
// controls, macro-enabled documents; an embedded object's own data is kept
// as its bytes), nothing that points outside the file
// but a linked workbook's path, and nothing the model reads itself is kept;
// what is dropped is named in an import warning.
#pragma once

#include <cstdint>
#include <memory>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "components/model/workbook/workbook.h"
#include "formats/opc/xml.h"
#include "formats/xlsx/errors.h"
#include "formats/xlsx/package.h"
#include "components/engine/io/xlsx/part_relationships.h"

namespace kg::sheet {

// A fragment of a part's XML kept as text: "fileVersion" and "ext" of the
// workbook part, "defaultTableStyle", "defaultPivotStyle" and
// "builtinStyleName" (the names the styles part gives them, the last a
// built-in cell style's number and the book's name for it, "26 Gut");
// "pageSetup" (the old relationship id of the sheet's
// `pageSetup`), "picture" (the sheet's `picture` element) and
// "ignoredErrors" (its error checks turned off, rebuilt from their known
// attributes) of a worksheet.
struct KeptFragment {
    std::string name;
    std::string text;
};

// One kept part: its name as the file gave it, its declared content type,
// its own relationships (targets resolved to part names, never external) and
// its bytes unchanged.
struct KeptPart {
    std::string name;
    std::string content_type;
    formats::xlsx::RelationshipList relationships;
    std::shared_ptr<const std::string> bytes;
};

// A chart sheet of the workbook: its tab name, the old id of its workbook
// relationship, how many worksheets stood before it and its state (0
// visible, 1 hidden, 2 very hidden).
struct KeptChartSheet {
    std::string name;
    std::string relationship_id;
    std::size_t position = 0;
    std::uint8_t state = 0;
};

struct KeptPackageParts {
    formats::xlsx::RelationshipList package_relationships;  // added to "_rels/.rels"
    formats::xlsx::RelationshipList owner_relationships;    // added to the workbook or worksheet part
    // Worksheet only: relationships of the sheet's legacy drawing (the
    // pictures of its kept shapes), added to the drawing written for it,
    // and the blocks of 1024 shape ids its kept shapes take.
    formats::xlsx::RelationshipList legacy_relationships;
    std::set<std::uint32_t> legacy_blocks;
    std::vector<KeptPart> parts;
    std::vector<KeptFragment> fragments;
    std::vector<KeptChartSheet> chart_sheets;  // workbook only, in tab order
    // Workbook only: the old ids of the workbook's relationships to its
    // external-link parts, in the order formulas number them ("[1]" first).
    std::vector<std::string> external_links;
};

}  // namespace kg::sheet

namespace kg::sheet::io {

// The most one kept part may hold, read from a package or from the native
// file (64 MiB).
inline constexpr std::size_t kMaxKeptPartBytes = 0x4000000;

// One file read: its content types and the byte and part budgets that all
// sheets and the workbook draw from. `keep_unmodelled` is false for a
// package without content types or a Strict Open XML one.
struct KeptPartsReader {
    const formats::xlsx::ZipPackage& package;
    PartRelationships& relationships;  // the package's, parsed once a read
    formats::xlsx::ContentTypes types;
    bool keep_unmodelled = false;
    std::size_t bytes_left = 0x10000000;
    std::size_t parts_left = 4096;
};

// What a worksheet keeps (its printer settings and background picture),
// from the root element the worksheet reader parsed (null when the part was
// not well-formed); none when nothing is.
SharedPackageParts read_kept_sheet_parts(KeptPartsReader& reader, std::string_view sheet_part,
                                         std::string_view sheet_name, const formats::opc::XmlNode* sheet_root,
                                         formats::xlsx::ImportWarnings& warnings);

// What the workbook keeps; none when nothing is. Call after the sheets.
// `fragments` are the other parts' settings the model does not hold (the
// styles part's "defaultTableStyle" and "defaultPivotStyle"), kept with them.
SharedPackageParts read_kept_workbook_parts(KeptPartsReader& reader, std::string_view workbook_part,
                                            const formats::opc::XmlNode& workbook_root,
                                            formats::xlsx::ImportWarnings& warnings,
                                            std::vector<KeptFragment> fragments = {});

// The names chosen for kept parts during one save: a name is never given
// twice, and "kept{N}" counts through the whole package.
struct KeptPartNames {
    std::set<std::string> chosen;  // lower-case
    std::uint64_t counter = 0;
};

// Old relationship id -> new id of a part's kept relationships.
using KeptIdMap = std::map<std::string, std::string>;

// Adds a sheet's kept parts and their relationships from `sheet_part`; the
// relationships of its kept legacy drawing shapes go to `legacy_part`, their
// old -> new ids to `legacy_ids` (none are written without it).
KeptIdMap write_kept_sheet_parts(const Sheet& sheet, std::string_view sheet_part,
                                 formats::xlsx::PackageWriter& writer, KeptPartNames& names,
                                 std::string_view legacy_part = {}, KeptIdMap* legacy_ids = nullptr);
// The new id for the sheet's `pageSetup` `r:id`, or none.
std::optional<std::string> kept_page_setup_id(const Sheet& sheet, const KeptIdMap& ids);
// The texts of the sheet's kept fragments of that name with their
// relationship ids renumbered through `ids` (a fragment naming an id `ids`
// lacks is left out): "picture" (the background picture), "oleObjects" and
// "controls" (the embedded objects and controls, which name shapes of the
// legacy drawing) and "vml" (those shapes, and the shape types they use,
// for the legacy drawing; with `notes_written` the drawing's notes bring
// their own text box type, and a kept one is left out).
std::string write_kept_sheet_fragments(const Sheet& sheet, std::string_view name, const KeptIdMap& ids,
                                       bool notes_written = false);
// Whether the sheet keeps shapes of a legacy drawing (its controls' and
// embedded objects'); they need one written even without notes.
bool has_kept_legacy_shapes(const Sheet& sheet);
// The blocks of 1024 shape ids the kept legacy drawing shapes of all the
// workbook's sheets take: the notes' shapes are numbered in other blocks.
std::set<std::uint32_t> kept_legacy_blocks(const Workbook& workbook);

// A chart sheet as saved: its `sheet` element goes before the worksheet at
// `position` (after the last one when `position` is the sheet count).
struct WrittenChartSheet {
    std::string name;
    std::size_t position = 0;
    std::uint8_t state = 0;
    std::string relationship_id;
};

// Adds the workbook's kept parts to a package being written, each under its
// own name where that is free ("customXml/item1.xml") or a fresh one
// ("xl/kept1.xml"), with its relationships; the workbook part's kept
// relationships go to `workbook_part`. A chart sheet whose name a worksheet
// took, or whose charts name a sheet the workbook no longer has, is left
// out with the parts only it used. The package's kept relationships are
// returned in `package_relationships` for `add_kept_package_relationships`.
// The new ids of the kept external links go to `external_link_ids`, in
// their order.
std::vector<WrittenChartSheet> write_kept_workbook_parts(const Workbook& workbook, std::string_view workbook_part,
                                                         formats::xlsx::PackageWriter& writer, KeptPartNames& names,
                                                         formats::xlsx::RelationshipList& package_relationships,
                                                         std::vector<std::string>* external_link_ids = nullptr);

// The links of a workbook that kept no link parts (one read from the
// native file): each linked book written as an external-link part naming
// its file, with the last values of the sheets it kept, in the books'
// order; their new workbook relationship ids, in that order. None when the
// workbook kept link parts, has no books, or a book names no file (the
// formulas number the links by place: all of them or none).
std::vector<std::string> write_external_links_from_books(const Workbook& workbook, std::string_view workbook_part,
                                                         formats::xlsx::PackageWriter& writer);

// The `externalReferences` element for the kept external links (their new
// ids in `ids`, as write_kept_workbook_parts returned them), or "".
std::string external_references_xml(const Workbook& workbook, const std::vector<std::string>& ids);

// The linked workbooks' cached values from the workbook's external-link
// parts, in the order its `externalReferences` lists them; none when it
// lists none. A part that cannot be read leaves its book empty, with a
// warning.
SharedExternalBooks read_external_books(PartRelationships& relationships, const formats::xlsx::ZipPackage& package,
                                        std::string_view workbook_part, const formats::opc::XmlNode& workbook_root,
                                        formats::xlsx::ImportWarnings& warnings);

// Adds them to "_rels/.rels": call after the standard package relationships.
void add_kept_package_relationships(const formats::xlsx::RelationshipList& package_relationships,
                                    formats::xlsx::PackageWriter& writer);

// The texts of a sheet's kept fragments of that name ("ignoredErrors"), in order.
std::vector<std::string> kept_sheet_fragment_texts(const Sheet& sheet, std::string_view name);

// A sheet's ignored error checks from a kept `ignoredErrors` text (the
// native JSON file holds that text), rebuilt from their known attributes;
// none when it does not parse (1 MiB at most) or keeps nothing.
std::optional<std::string> ignored_errors_from_text(std::string_view text);
// Adds fragments to the sheet's kept ones (the native file's ignored checks).
void add_kept_sheet_fragments(Sheet& sheet, std::vector<KeptFragment> fragments);
// Whether the sheet keeps a package's own background picture (its `picture`
// element, which Excel shows behind the cells).
bool has_kept_sheet_background(const Sheet& sheet);
// Drops that picture with the relationships only it named and the parts
// nothing else kept reaches (a background set or cleared here replaces it);
// false when the sheet kept none.
bool drop_kept_sheet_background(Sheet& sheet);
// The picture a package's own background shows: the bytes and declared
// content type of the part its `picture` element names; none when the sheet
// keeps no background or its part is not kept.
struct KeptSheetBackground {
    std::shared_ptr<const std::string> bytes;
    std::string content_type;
};
std::optional<KeptSheetBackground> kept_sheet_background(const Sheet& sheet);
// Gives the sheet that background (the native file's record of it), in
// place of any it kept: a `picture` element naming an image part of those
// bytes and that content type, which the next package writes as it was read.
void set_kept_sheet_background(Sheet& sheet, KeptSheetBackground background);
// Whether a content type read from outside may be written into a package
// as a background picture's: "image/" and a subtype of token characters
// (at most 127 characters in all), nothing that can hold code.
bool is_background_content_type(std::string_view content_type);

// The texts of the workbook's kept fragments of that name, in order.
std::vector<std::string> kept_fragment_texts(const Workbook& workbook, std::string_view name);
// Adds fragments to the workbook's kept ones (a reader of a format without
// kept parts of its own: the binary workbook's built-in style names).
void add_kept_fragments(Workbook& workbook, std::vector<KeptFragment> fragments);
// The book's own name for its Normal style, as its file gave built-in
// style 0 ("Standard"); "Normal" when the file gave none.
std::string book_normal_style_name(const Workbook& workbook);

// A copy of the workbook for saving it to `destination` (a file path; a
// relative one is taken from the current folder) whose kept relative links
// to files ("externalLinkPath" relationships that point outside the
// package, in the workbook's and the sheets' kept parts) are re-based so
// they still reach the same files from the destination's folder. None when
// nothing changes: no `source_dir`, the same folder, or no such link (the
// external-link parts of a read workbook keep theirs).
// Only plain relative targets are re-based; absolute, drive, UNC and device
// paths, URIs, targets with backslashes and targets whose ".." climb above
// the root stay as written.
std::optional<Workbook> rebase_external_link_paths(const Workbook& workbook, std::string_view destination);

}  // namespace kg::sheet::io
