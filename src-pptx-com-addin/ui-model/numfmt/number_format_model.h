// The number formats of a chart's number labels as the toolbars edit them:
// where each target's `numberFormat` object lives in the document, its
// defaults, the effective format, and linked formats (a target taking its
// format from the data labels, the total labels or the value axis), with
// the rules that keep a chain of links from looping. Pure functions of the
// document; nothing is written.
//
//   target              stored at                              sources, in order
//   sizeKey             sizeKey.numberFormat                   dataLabels
//   dataLabels          annotations.dataLabels.numberFormat    primaryRangeAxis, totalLabels
//   totalLabels         annotations.totals.numberFormat        primaryRangeAxis, dataLabels
//   primaryRangeAxis    axes.<side>.labels.numberFormat        dataLabels, totalLabels
//   dataLabelAbsolute   (held by the caller)                   dataLabels, primaryRangeAxis, totalLabels
//   dataLabelPercentage (held by the caller; "%" default)      dataLabels, primaryRangeAxis, totalLabels
//   arrowAbsolute       (held by the caller)                   primaryRangeAxis, dataLabels, totalLabels
//   arrowPercentage     (held by the caller; "%" default)      primaryRangeAxis, dataLabels, totalLabels
//   levelLineLabel      (held by the caller)                   primaryRangeAxis, dataLabels, totalLabels
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"

namespace kg::addin::numfmt {

// {prefix "", postfix "", thousandSeparator ",", decimalSeparator ".",
//  decimalPlaces 0, scaleDown 0}; the percentage default has postfix "%".
Json default_custom_format();
Json default_percent_custom_format();
// The percentage default for dataLabelPercentage and arrowPercentage.
Json target_default_custom_format(std::string_view target);

// "Data labels", "Total labels", "Y-axis"; any other id itself.
std::string number_format_target_name(std::string_view id);
// dataLabels, totalLabels and primaryRangeAxis: the only ids ever followed.
bool is_followable_source(std::string_view id);
std::vector<std::string_view> number_format_linkable_sources(std::string_view target);

// The first side (left, right, bottom, top) whose axis has the id
// "primaryRange", with that axis.
std::optional<std::pair<std::string, const Json*>> find_primary_range_axis(const Json& document);
std::optional<Json> stored_number_format(const Json& document, std::string_view target);
// Always an object with `mode` and `customFormat` (and `source` when linked).
Json effective_number_format(const Json& document, std::string_view target);
// Unset: the default; a non-empty object: a copy; anything else: {}.
Json normalize_custom_format(const Json* value);
// The custom format a target uses given its stored object (nullptr: none):
// unset `customFormat` the target's default, a non-empty object a copy,
// any other value {} (no custom settings at all).
Json target_custom_format(const Json* stored, std::string_view target);

bool link_chain_reaches(const Json& document, std::string_view from, std::string_view target,
                        std::vector<std::string>& visited);
// "Unavailable: <source> already is <target>" or "... already points to
// ..." (labels), or none.
std::optional<std::string> link_unavailable_reason(const Json& document, std::string_view target,
                                                   std::string_view source);

struct ResolvedNumberFormat {
    std::string source_id;     // the immediate source followed, or "custom"
    std::string source_label;  // its label, or "Custom"
    Json custom_format;        // the format at the end of the chain
    bool linked = false;
};
ResolvedNumberFormat resolve_linked_number_format(const Json& document, const Json* format, std::string_view target,
                                                  std::vector<std::string>& visited);
ResolvedNumberFormat unlinked_number_format(const Json& format, std::string_view target);
ResolvedNumberFormat resolve_number_format_for_menu(const Json& document, const Json* format, std::string_view target);

// Value axes key their label overrides by value: the left and right sides,
// and every side of scatter and bubble charts.
bool axis_side_shows_values(const Json& document, std::string_view side);

}  // namespace kg::addin::numfmt
