// Sizes of line spans and the small tests of page and
// conditional-format drawing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "components/core/cell_ref.h"
#include "components/engine/cmd/support/geometry/page_layout.h"
#include "components/model/rewrite/reference_rewrites.h"
#include "components/model/workbook/validations_cond_formats.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

// (first, last) lines of each range on the axis being sized.
std::vector<std::pair<std::uint32_t, std::uint32_t>> size_line_spans(const std::vector<RangeRef>& ranges, EditAxis axis);
// The height of the rows (width of the columns) of the page spans together:
// hidden lines count 0.
double spans_total_height(const Sheet& sheet, const std::vector<PageSpan>& spans);
double spans_total_width(const Sheet& sheet, const std::vector<PageSpan>& spans);
// The notices of an opened file without the password-removed notice: an
// encrypted file's notices begin with it (`OpenedWorkbook::encrypted`).
std::vector<std::string> drop_password_notice(std::vector<std::string> notices, bool encrypted);

}  // namespace kg::sheet
