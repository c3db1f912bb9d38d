// Category labels of a date axis. With `dateFormat.treatAsDate` exactly true
// every category value is guessed and read on its own; when at least half of
// the non-blank labels read as dates, each of those is rewritten with the
// pattern (`dateFormat.format`, "MMM D, YYYY" when missing or empty) and the
// others keep their text. Otherwise no label changes: the axis is all-or-none.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/dates/category_date.h"

namespace kg::chart {

inline constexpr std::string_view kDefaultDatePattern = "MMM D, YYYY";

// `dateFormat` of the category axis' labels.
struct DateAxisFormat {
    bool treat_as_date = false;          // `treatAsDate` is exactly true
    std::optional<std::string> pattern;  // `format` when a text
};

// The label text of a category value: a string unchanged, null as the empty
// text, anything else as its compact JSON text.
std::string category_label_text(const Json& value);

// The label text of every category, rewritten as dates when the axis is a
// date axis (see above). One text per category, in order.
std::vector<std::string> date_category_labels(std::span<const Json> categories, const DateAxisFormat& date_format);

// The date of each value whose guess is sure enough (confidence >= 0.5).
std::vector<std::optional<CategoryDate>> read_category_dates(std::span<const Json> categories);

// The label of one category on a date axis: empty stays empty, a date is
// written with the pattern, anything else keeps its label text.
std::string label_for_category_date(const std::string& label_text, const std::optional<CategoryDate>& date,
                                    std::string_view pattern);

}  // namespace kg::chart
