// The toolbar of clicked axis tick labels: their font, the number format of
// a numeric axis, the date format and overflow strategy of a category axis,
// the bottom axis' label position, the category position and a waterfall's
// column type; and the date-format control with each format previewed on
// the clicked label's date. Pure reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/menu/context_menus.h"

namespace kg::addin::menu {

// The controls in display order; empty when the hit names no axis side.
std::vector<Json> axis_label_toolbar(const MenuContext& context);

// The twenty date formats, in list order.
const std::vector<std::string_view>& axis_label_date_formats();

struct SampleDate {
    std::int64_t year = 0;
    std::uint32_t month = 1, day = 1;
};
// "Y-M-D" (each an optional "+" and digits; more pieces ignored).
std::optional<SampleDate> parse_sample_date(std::string_view text);
// The date written by one of the twenty formats ("" for another text).
std::string format_sample_date(const SampleDate& date, std::string_view format);

// The "dateFormat" control of an axis (`labels` null when unset).
Json axis_label_date_format_control(const MenuContext& context, std::string_view side, const Json& labels,
                                    const HitElement& hit);

}  // namespace kg::addin::menu
