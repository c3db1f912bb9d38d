// Package content the workbook model does not represent, kept beside the
// model when a spreadsheet package is read and written back on saving: the
// custom document properties, custom XML parts (each with the parts it
// reaches), the workbook part's `fileVersion` element (rebuilt from its known
// attributes) and its calculation-features extension. Nothing that can hold
// code, nothing that points outside the file and nothing the model reads
// itself is kept; what is dropped is named in an import warning.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "components/engine/workbook/workbook.h"
#include "formats/opc/xml.h"
#include "formats/xlsx/errors.h"
#include "formats/xlsx/package.h"

namespace kg::sheet {

// A fragment of a part's XML kept as text: "fileVersion" and "ext" of the
// workbook part.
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

struct KeptPackageParts {
    formats::xlsx::RelationshipList package_relationships;  // added to "_rels/.rels"
    formats::xlsx::RelationshipList owner_relationships;    // added to the workbook part
    std::vector<KeptPart> parts;
    std::vector<KeptFragment> fragments;
};

}  // namespace kg::sheet

namespace kg::sheet::io {

// What the workbook keeps; none when nothing is. `keep_unmodelled` is false
// for a package without content types or a Strict Open XML one.
SharedPackageParts read_kept_workbook_parts(const formats::xlsx::ZipPackage& package,
                                            const formats::xlsx::ContentTypes& content_types,
                                            std::string_view workbook_part,
                                            const formats::opc::XmlNode& workbook_root, bool keep_unmodelled,
                                            formats::xlsx::ImportWarnings& warnings);

// Adds the workbook's kept parts to a package being written, each under its
// own name where that is free ("customXml/item1.xml") or a fresh one
// ("xl/kept1.xml"), with its relationships; the workbook part's kept
// relationships go to `workbook_part`, the package's to "_rels/.rels" (call
// after the standard package relationships).
void write_kept_workbook_parts(const Workbook& workbook, std::string_view workbook_part,
                               formats::xlsx::PackageWriter& writer);

// The texts of the workbook's kept fragments of that name, in order.
std::vector<std::string> kept_fragment_texts(const Workbook& workbook, std::string_view name);

// A copy of the workbook for saving it to `destination` (a file path; a
// relative one is taken from the current folder) whose kept relative links
// to files ("externalLinkPath" relationships that point outside the
// package, in the workbook's and the sheets' kept parts) are re-based so
// they still reach the same files from the destination's folder. None when
// nothing changes: no `source_dir`, the same folder, or no such link. Since
// reading never keeps a relationship that points outside the package, a
// workbook read from a file always answers none.
// Only plain relative targets are re-based; absolute, drive, UNC and device
// paths, URIs, targets with backslashes and targets whose ".." climb above
// the root stay as written.
std::optional<Workbook> rebase_external_link_paths(const Workbook& workbook, std::string_view destination);

}  // namespace kg::sheet::io
