// Package content the workbook model does not represent, kept beside the
// model when a spreadsheet package is read and written back on saving. For
// now the workbook part's own pieces: the `fileVersion` element (rebuilt from
// its known attributes) and the calculation-features extension of `extLst`.
// Nothing that can hold code and nothing that points outside the file is kept.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "components/engine/workbook/workbook.h"
#include "formats/opc/xml.h"

namespace kg::sheet {

// A piece of a part's XML kept as text: "fileVersion" and "ext" of the
// workbook part.
struct KeptFragment {
    std::string name;
    std::string text;
};

struct KeptPackageParts {
    std::vector<KeptFragment> fragments;
};

}  // namespace kg::sheet

namespace kg::sheet::io {

// The kept pieces of a parsed workbook part; none when nothing is kept.
// `keep_unmodelled` is false for a package without content types or a
// Strict Open XML one.
SharedPackageParts read_kept_workbook_parts(const formats::opc::XmlNode& workbook_root, bool keep_unmodelled);

// The texts of the workbook's kept fragments of that name, in order.
std::vector<std::string> kept_fragment_texts(const Workbook& workbook, std::string_view name);

}  // namespace kg::sheet::io
