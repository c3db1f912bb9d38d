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
#include "components/model/workbook/workbook.h"

namespace kg::sheet::io {

// Where each kept control and embedded object sits, as a drawing anchor in
// the sheet's current geometry (its lines' offsets as LineOffsets gives
// them: a sheet may keep thousands of controls over as many lines of their
// own sizes): the anchors of the sheet's lists of them,
// then those of their legacy drawing shapes, in the order the sheet keeps
// them (an anchor that cannot be read is left out). An entry moves and
// sizes with cells as its `anchor` says, and its shape with it; a shape no
// entry names as its `x:MoveWithCells` and `x:SizeWithCells` say (present,
// they mean it does not, as Office writes them).
std::vector<Anchor> kept_object_anchors(const Sheet& sheet);

// The sheet's kept parts with the anchors kept_object_anchors gave (as many,
// in its order, each moved or not) written back on `axis` in the sheet's
// current geometry; the other axis stays as the file had it. Null when no
// anchor's cells or offsets change, or the count differs.
SharedPackageParts kept_parts_with_anchors(const Sheet& sheet, EditAxis axis, const std::vector<Anchor>& anchors);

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
