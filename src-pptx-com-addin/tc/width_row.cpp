/*
 * Inserts a width row into a bar-Mekko document as series 0 and moves everything that refers to a
 * series by number up by one. The document is edited in place, section by section, and sections
 * that are absent are mostly passed over. The function keeps no mark of having run, so a second
 * call would add a second row and shift every reference again.
 */
#include "src-pptx-com-addin/tc/width_row.h"

#include <cmath>
#include <string>
#include <string_view>

#include "src-pptx-com-addin/engine/document/arrow_kinds.h"
#include "src-pptx-com-addin/tc/tc_document.h"

namespace kg::tc {

namespace {

// Gives null both for a missing key and for a value that is no object, so lookups can be chained.
// The pointer leads into the object and lets callers edit it in place.
Json* member(Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(std::string(key));
    return it == object.end() ? nullptr : &*it;
}

// A series index: a non-negative integer (not a floating-point number).
void raise_index(Json& object, const char* key) {
    Json* v = member(object, key);
    if (v == nullptr) return;
    // Integers can be held as unsigned or signed, so both forms are handled; -1 and 1.0 match
    // neither branch and stay.
    if (v->is_number_unsigned()) *v = v->get<std::uint64_t>() + 1;
    else if (v->is_number_integer() && v->get<std::int64_t>() >= 0) *v = v->get<std::int64_t>() + 1;
}

}  // namespace

Json width_row_cells(const std::vector<std::optional<double>>& widths) {
    Json row = Json::array({"Width"});
    for (const auto& w : widths) {
        if (!w) row.push_back("");
        else if (!std::isfinite(*w)) row.push_back(nullptr);
        else row.push_back(*w);
    }
    return row;
}

Json shift_series_keys(const Json& object) {
    Json out = Json::object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const auto n = read_unsigned(it.key());
        if (!n) out[it.key()] = it.value();
        else if (*n == UINT64_MAX) out["18446744073709551616"] = it.value();
        else out[std::to_string(*n + 1)] = it.value();
    }
    return out;
}

void insert_width_row(Json& d, const std::vector<std::optional<double>>& widths) {
    // The header row has to stay first, hence index 1; with no rows at all the width row goes to
    // index 0.
    if (Json* rows = member(d, "seriesData"); rows && rows->is_array())
        rows->insert(rows->begin() + (rows->empty() ? 0 : 1), width_row_cells(widths));
    if (Json* legend = member(d, "legend")) {
        if (Json* colors = member(*legend, "colors"); colors && colors->is_array())
            colors->insert(colors->begin(), colors->empty() ? Json(nullptr) : Json((*colors)[0]));
        // The width row is never drawn, so the legend does not name it.
        Json* shown = member(*legend, "itemVisibility");
        // The existing keys must be shifted before "0" is set, or the new entry would itself move
        // to "1".
        Json items = shown && shown->is_object() ? shift_series_keys(*shown) : Json::object();
        items["0"] = false;
        (*legend)["itemVisibility"] = std::move(items);
    }
    Json* annotations = member(d, "annotations");
    if (annotations != nullptr) {
        // Only a list of flags runs parallel to the series; a single flag for all of them needs no
        // shift.
        if (Json* labels = member(*annotations, "dataLabels"))
            if (Json* visible = member(*labels, "visible"); visible && visible->is_array()) visible->insert(visible->begin(), false);
        if (Json* level = member(*annotations, chart::arrow_kind_collection(chart::ArrowKind::Level));
            level && level->is_object())
            for (auto& entry : *level)
                if (Json* points = member(entry, "anchorPoints"); points && points->is_array())
                    for (auto& p : *points) raise_index(p, "seriesIndex");
        if (Json* difference = member(*annotations, chart::arrow_kind_collection(chart::ArrowKind::Difference));
            difference && difference->is_object())
            for (auto& entry : *difference) {
                raise_index(entry, "startSeries");
                raise_index(entry, "endSeries");
            }
    }
    // Only the inner keys of each entry are series numbers, so the outer ones are kept.
    if (Json* mekko = member(d, "barMekko"))
        if (Json* overrides = member(*mekko, "overrides"); overrides && overrides->is_object())
            for (auto& entry : *overrides)
                if (entry.is_object()) entry = shift_series_keys(entry);
}

}  // namespace kg::tc
