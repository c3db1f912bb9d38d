// The form controls and embedded objects a sheet keeps (kept_parts.h) when
// an edit moves cells: where they sit, so that they follow inserted and
// deleted rows and columns as the sheet's other drawings do, and the cells
// their controls link to, rewritten as formulas' references are.
//
// What is read and rewritten:
//
//   where                                     placement          links
//   `controls`, `oleObjects` entries           `anchor` from/to   -
//   legacy drawing shapes (`x:ClientData`)     `x:Anchor`         `x:FmlaLink` `x:FmlaRange` `x:FmlaTxbx` `x:FmlaGroup` `x:FmlaPict`
//   control-property parts (`formControlPr`)   -                  `fmlaLink` `fmlaRange` `fmlaTxbx` `fmlaGroup`
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "components/model/rewrite/reference_rewrites.h"
#include "components/model/workbook/sheet_anchor.h"
#include "components/model/workbook/sheet_geometry.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet::io {

// The sheet's kept parts with its kept controls and embedded objects moved
// by `move` on `axis`. Each sits where a drawing anchor says, read in the
// lines' offsets `cols` and `rows` (the geometry before an edit changed
// it); `move` gets them all (the anchors of the sheet's lists of them, then
// those of their legacy drawing shapes, in the order the sheet keeps them;
// an anchor that cannot be read is left out) and may change them; they are
// written back on `axis` in the sheet's current geometry, the other axis
// as the file had it. An entry moves and sizes with cells as its `anchor`
// says, and its shape with it; a shape no entry names as its
// `x:MoveWithCells` and `x:SizeWithCells` say (present, they mean it does
// not, as Office writes them). Null when no anchor's cells or offsets
// change.
using KeptAnchorMove = std::function<void(std::vector<Anchor>&)>;
SharedPackageParts kept_parts_with_moved_anchors(const Sheet& sheet, const LineOffsets& cols, const LineOffsets& rows,
                                                 EditAxis axis, const KeptAnchorMove& move);

// The sheet's kept parts with the controls and objects whose top-left
// corner lies in the `count` columns from `from` moved, with their width in
// columns, to start that far from `to` (a moved block of whole columns); an
// object that does not move with cells stays. Null when none moves.
SharedPackageParts kept_parts_with_columns_moved(const Sheet& sheet, std::uint32_t from, std::uint32_t count,
                                                 std::uint32_t to);

// The sheet's kept parts with every cell link of its controls passed
// through `rewrite` (a link's formula text without "=", as the file holds
// it, to its new text; references without a sheet name are the sheet's
// own). A link that becomes "#REF!" stays so in the control-property part
// and leaves the legacy drawing, whose readers would take it for A1. Null
// when no link changes.
using KeptLinkRewrite = std::function<std::string(const std::string&)>;
SharedPackageParts kept_parts_with_links(const Sheet& sheet, const KeptLinkRewrite& rewrite);

}  // namespace kg::sheet::io
