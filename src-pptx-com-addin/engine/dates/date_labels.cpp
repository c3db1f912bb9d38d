/*
 * Converts category values to label text and then, on a date axis, decides once for the whole axis
 * whether the dates found replace that text. The plain labels are built first because they are
 * both the result when too few dates are found and the fallback for a value that is no date.
 */
#include "src-pptx-com-addin/engine/dates/date_labels.h"

#include "base/unicode_text.h"
#include "src-pptx-com-addin/engine/dates/date_patterns.h"
#include "src-pptx-com-addin/engine/dates/date_sources.h"
#include "src-pptx-com-addin/engine/json/value_text.h"

namespace kg::chart {

std::vector<std::optional<CategoryDate>> read_category_dates(std::span<const Json> categories) {
    std::vector<std::optional<CategoryDate>> dates;
    dates.reserve(categories.size());
    for (const Json& value : categories) {
        const DateSourceGuess guess = detect_date_source(value);
        // A weak guess is dropped without trying to read it, but an empty entry is still pushed so
        // that dates[i] stays matched to categories[i].
        dates.push_back(guess.confidence >= 0.5 ? read_date_by_source(value, guess) : std::nullopt);
    }
    return dates;
}

std::string label_for_category_date(const std::string& label_text, const std::optional<CategoryDate>& date,
                                    std::string_view pattern) {
    if (label_text.empty() || !date) return label_text;
    return format_category_date(*date, pattern);
}

std::string category_label_text(const Json& value) { return json_value_text(value); }

std::vector<std::string> date_category_labels(std::span<const Json> categories, const DateAxisFormat& date_format) {
    std::vector<std::string> labels;
    labels.reserve(categories.size());
    for (const Json& value : categories) labels.push_back(category_label_text(value));
    if (!date_format.treat_as_date) return labels;

    const std::vector<std::optional<CategoryDate>> dates = read_category_dates(categories);
    std::size_t dated = 0;
    std::size_t filled = 0;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        dated += dates[i].has_value();
        // Blank labels do not count against the dates: with 4 filled labels, 2 dates are enough to
        // rewrite, while 1 date leaves every label as it was.
        filled += !trim_unicode_space(labels[i]).empty();
    }
    // One date among two filled labels is enough.
    if (filled == 0 || static_cast<double>(dated) < static_cast<double>(filled) * 0.5) return labels;

    const std::optional<std::string>& own = date_format.pattern;
    const std::string_view pattern = own && !own->empty() ? std::string_view(*own) : kDefaultDatePattern;
    for (std::size_t i = 0; i < labels.size(); ++i) labels[i] = label_for_category_date(labels[i], dates[i], pattern);
    return labels;
}

}  // namespace kg::chart
