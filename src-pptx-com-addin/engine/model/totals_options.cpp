/*
 * Reads `annotations.totals` into a record and answers from it whether a category's or a row's
 * total label is shown. Settings are kept as optional booleans, so that "not set" stays distinct
 * from false and a lookup can move on to the next rule. Overrides are stored under their keys as
 * written, and the queries build the same decimal keys from indexes to find them.
 */
#include "src-pptx-com-addin/engine/model/totals_options.h"

#include <cmath>

#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart {
namespace {

std::optional<bool> flag(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    return std::nullopt;
}

const TotalOverride* find_override(const TotalsOptions& totals, const std::string& key) {
    return totals.override_of(key);
}

TotalFontPatch font_patch(const Json& entry) {
    TotalFontPatch patch;
    // The order comes from this list, not from the document, so equal fonts give equal patches.
    for (std::string_view key : {"fontWeight", "fontStyle", "textDecoration", "fontColor"})
        if (const std::optional<std::string> value = json_string(json_member(entry, key)))
            patch.emplace_back(key, *value);
    return patch;
}

bool is_finite_number(const Json& value) {
    const std::optional<double> n = json_number(value);
    return n && std::isfinite(*n);
}

bool has_manual_placement(const Json& entry) {
    const Json& placement = json_member(entry, "manualPlacement");
    // One ratio is enough, while the absolute offsets count as a pair: {"dxRatio": 0} is a manual
    // placement, {"dx": 4} alone is not.
    if (is_finite_number(json_member(placement, "dxRatio")) || is_finite_number(json_member(placement, "dyRatio")))
        return true;
    return is_finite_number(json_member(placement, "dx")) && is_finite_number(json_member(placement, "dy"));
}

}  // namespace

const TotalOverride* TotalsOptions::override_of(std::string_view key) const {
    const auto it = overrides.find(key);
    return it == overrides.end() ? nullptr : &it->second;
}

bool TotalsOptions::category_enabled(std::size_t category) const {
    // An override may exist for its font or rows alone, so its `visible` is tested separately
    // before it decides.
    if (const TotalOverride* own = find_override(*this, index_key(category)); own && own->visible) return *own->visible;
    if (visible) return *visible;
    if (visible_by_category) {
        const std::vector<std::optional<bool>>& entries = *visible_by_category;
        // An empty entry compares unequal to true. With `visible` [true, null], category 0 is on,
        // while 1 (not set) and 2 (past the end) are off.
        return category < entries.size() && entries[category] == true;
    }
    return present;
}

std::optional<bool> TotalsOptions::row_override(std::size_t category, std::size_t row) const {
    if (const TotalOverride* own = find_override(*this, index_key(category))) {
        // A nested entry without a boolean for this row falls through to the flat form: for
        // category 3, row 1, key "1" inside "3" is tried first, then "3-1".
        if (const auto it = own->row_visible.find(index_key(row)); it != own->row_visible.end()) return it->second;
    }
    const TotalOverride* flat = find_override(*this, index_key(category) + "-" + index_key(row));
    return flat ? flat->visible : std::nullopt;
}

TotalsOptions read_totals_options(const Json& document) {
    const Json& totals = json_path(document, {"annotations", "totals"});
    TotalsOptions o;
    // An empty object counts as present, so {} turns on the categories that nothing else decides.
    o.present = !totals.is_null();
    const Json& visible = json_member(totals, "visible");
    o.visible = flag(visible);
    if (visible.is_array()) {
        std::vector<std::optional<bool>> entries;
        entries.reserve(visible.size());
        for (const Json& entry : visible) entries.push_back(flag(entry));
        // Set even for an empty array, which then turns off each category without its own
        // `visible` instead of falling back to `present`.
        o.visible_by_category = std::move(entries);
    }
    o.font_size = json_number(json_member(totals, "fontSize"));
    if (auto family = json_text(json_member(totals, "fontFamily"))) o.font_family = std::string(*family);
    o.number_format = json_member(totals, "numberFormat");
    o.leadline = read_leadline_options(json_member(totals, "leadline"));
    o.background_color = json_string(json_member(totals, "backgroundColor"));
    if (const Json& overrides = json_member(totals, "overrides"); overrides.is_object()) {
        for (const auto& [key, entry] : overrides.items()) {
            TotalOverride own;
            own.visible = flag(json_member(entry, "visible"));
            own.font = font_patch(entry);
            own.manual_placement = has_manual_placement(entry);
            if (entry.is_object())
                for (const auto& [row, row_entry] : entry.items()) {
                    if (const std::optional<bool> shown = flag(json_member(row_entry, "visible")))
                        own.row_visible.emplace(row, *shown);
                    if (TotalFontPatch row_font = font_patch(row_entry); !row_font.empty())
                        own.row_font.emplace(row, std::move(row_font));
                }
            o.overrides.emplace(key, std::move(own));
        }
    }
    return o;
}

}  // namespace kg::chart
