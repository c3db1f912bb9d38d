/*
 * Writes single values into the chart document at dotted paths, with a separate recogniser and
 * writer for each family of paths that needs its own checks. A recogniser looks only at the path;
 * its writer repeats that test, checks the value, walks the document and stores the value last.
 * Writers return an error text on failure and an empty optional on success, which the dispatcher
 * at the end turns into true for success. The families differ mainly in what they may create: some
 * demand that every parent exists, others add missing objects or lengthen lists up to a fixed
 * limit.
 */
#include "src-pptx-com-addin/ui-model/overlay/writes/guarded_writes.h"

#include "src-pptx-com-addin/ui-model/overlay/targets/docked_spacing.h"
#include "src-pptx-com-addin/ui-model/overlay/writes/level_line_edits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "src-pptx-com-addin/engine/document/arrow_kinds.h"
#include "src-pptx-com-addin/engine/document/document_path.h"

namespace kg::addin::overlay {

namespace {

using Segments = std::vector<std::string_view>;

Segments segments_of(std::string_view path) { return chart::split_document_path(path); }

bool all_digits(std::string_view s) {
    // The empty test is needed because all_of is true for an empty range, which would let an empty
    // segment pass as a number.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool one_of(std::string_view s, std::initializer_list<std::string_view> set) {
    return std::find(set.begin(), set.end(), s) != set.end();
}

std::string no_property(std::string_view segment, std::string_view path) {
    return "no property '" + std::string(segment) + "' in path '" + std::string(path) + "'";
}

// "axes.left.labels.customMin" gives "axes.left.labels"; a path without a dot has an empty parent,
// while last_of returns it whole.
std::string_view parent_of(std::string_view path) {
    const auto dot = path.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : path.substr(0, dot);
}

std::string_view last_of(std::string_view path) {
    const auto dot = path.rfind('.');
    return dot == std::string_view::npos ? path : path.substr(dot + 1);
}

// Matches segments against a pattern: "<d>" digits, "<id>" any non-empty
// text, "<s>" digits or "total", anything else literally.
bool matches(const Segments& s, std::initializer_list<std::string_view> pattern) {
    // Equal lengths are required, so a pattern never matches a mere prefix, and the index into s
    // below stays in range.
    if (s.size() != pattern.size()) return false;
    std::size_t i = 0;
    for (std::string_view p : pattern) {
        const std::string_view seg = s[i++];
        if (p == "<d>") {
            if (!all_digits(seg)) return false;
        } else if (p == "<s>") {
            if (!all_digits(seg) && seg != "total") return false;
        } else if (p == "<id>") {
            if (seg.empty()) return false;
        } else if (seg != p) {
            return false;
        }
    }
    return true;
}

}  // namespace

// ---- dock fields -----------------------------------------------------------

bool is_dock_field_path(std::string_view path) {
    const auto dot = path.find('.');
    if (dot == std::string_view::npos) return false;
    // Split at the first dot, so a deeper path such as "legend.x.y" leaves the field "x.y", which
    // is not in the list.
    const std::string_view head = path.substr(0, dot), field = path.substr(dot + 1);
    return (head == "legend" || head == "sizeKey") &&
           one_of(field, {"x", "y", "position", "slideTop", "slideLeft", "orientation", "outsideChart"});
}

GuardedWriteError write_dock_field(Json& document, std::string_view path, Json value) {
    if (!is_dock_field_path(path)) return std::string(path) + " is not a dock field";
    const auto dot = path.find('.');
    const std::string head(path.substr(0, dot)), field(path.substr(dot + 1));
    std::string_view kind;
    bool ok = false;
    // The field alone decides the type. The last branch is left with outsideChart, since the path
    // test has already let only the seven known fields through.
    if (one_of(field, {"x", "y", "slideTop", "slideLeft"})) {
        kind = "number";
        ok = value.is_number();
    } else if (field == "position" || field == "orientation") {
        kind = "string";
        ok = value.is_string();
    } else {
        kind = "boolean";
        ok = value.is_boolean();
    }
    if (!ok) return std::string(path) + " takes a " + std::string(kind);
    // The legend or size key must already exist as an object; this write fills in a field and
    // never creates the dock itself.
    if (!document.is_object() || !document.contains(head) || !document[head].is_object())
        return "the chart document has no " + head;
    document[head][field] = std::move(value);
    return std::nullopt;
}

// ---- custom bounds ---------------------------------------------------------

bool is_custom_bound_path(std::string_view path) {
    const Segments s = segments_of(path);
    return s.size() == 4 && s[0] == "axes" && one_of(s[1], {"top", "left", "right", "bottom"}) && s[2] == "labels" &&
           one_of(s[3], {"customMin", "customMax", "customTickInterval", "preferredTickInterval"});
}

GuardedWriteError write_custom_bound(Json& document, std::string_view path, Json value) {
    if (!is_custom_bound_path(path)) return "not a custom bound: '" + std::string(path) + "'";
    // Null is accepted and stored as null; the key is not removed. Infinite and NaN numbers are
    // refused.
    if (!value.is_null() && !(value.is_number() && std::isfinite(value.get<double>())))
        return std::string(path) + " takes a number or null";
    const std::string_view parent = parent_of(path);
    Json* at = &document;
    for (std::string_view seg : segments_of(parent)) {
        // Every parent has to be an object that is already there. Only the last key may be new, so
        // a bound can't bring a missing axis into being.
        if (!at->is_object()) return "no object '" + std::string(parent) + "'";
        auto it = at->find(std::string(seg));
        if (it == at->end()) return "no object '" + std::string(parent) + "'";
        at = &*it;
    }
    if (!at->is_object()) return "no object '" + std::string(parent) + "'";
    (*at)[std::string(last_of(path))] = std::move(value);
    return std::nullopt;
}

// ---- annotation drag fields -----------------------------------------------

bool is_annotation_drag_field(std::string_view path) {
    const Segments s = segments_of(path);
    // The length test comes first because the later ones index up to the third segment.
    if (s.size() < 4 || s[0] != "annotations" || s[2].empty()) return false;
    const std::optional<chart::ArrowKind> kind = chart::arrow_kind_of_collection(s[1]);
    if (!kind) return false;
    // Four segments name a field of the arrow itself, and which fields count depends on the
    // arrow's kind. The six-segment form below is for level arrows alone, as in
    // "annotations.<collection>.<id>.anchorPoints.0.columnIndex" with anchor 0 or 1.
    if (s.size() == 4) {
        switch (*kind) {
            case chart::ArrowKind::Cagr:
                return one_of(s[3], {"start", "end", "startSeries", "endSeries", "startYOffset", "endYOffset"});
            case chart::ArrowKind::Difference:
                return one_of(s[3],
                              {"start", "end", "startSeries", "endSeries", "horizontalYOffset", "labelPositionIndex"});
            case chart::ArrowKind::Level: return s[3] == "verticalLinePositionIndex";
        }
        return false;
    }
    return s.size() == 6 && *kind == chart::ArrowKind::Level && s[3] == "anchorPoints" && (s[4] == "0" || s[4] == "1") &&
           (s[5] == "columnIndex" || s[5] == "seriesIndex");
}

GuardedWriteError write_annotation_drag_field(Json& document, std::string_view path, Json value) {
    if (!is_annotation_drag_field(path)) return "not an annotation drag field: '" + std::string(path) + "'";
    const std::string_view field = last_of(path);
    // Offsets may be negative or fractional; the other fields are positions in a list and need
    // whole numbers from 0 up. So 3.0 passes for "start", while 2.5 and -1 do not.
    const bool offset = field.ends_with("Offset");
    const bool finite = value.is_number() && std::isfinite(value.get<double>());
    bool ok = false;
    // Null is allowed for startSeries and endSeries only; "seriesIndex" does not end in "Series"
    // and needs a number.
    if (value.is_null()) ok = field.ends_with("Series");
    else if (offset) ok = finite;
    else ok = finite && value.get<double>() >= 0 && value.get<double>() == std::trunc(value.get<double>());
    if (!ok) return std::string(path) + (offset ? " takes a number" : " takes a whole number");
    Json* at = &document;
    for (std::string_view seg : segments_of(parent_of(path))) {
        // The container decides how a segment is read: as an index in a list, as a key in an
        // object. Nothing is created on the way, so a missing arrow or anchor is an error.
        if (at->is_array()) {
            const auto i = chart::parse_path_index(seg);
            if (!i || *i >= at->size()) return no_property(seg, path);
            at = &(*at)[*i];
        } else if (at->is_object()) {
            auto it = at->find(std::string(seg));
            if (it == at->end()) return no_property(seg, path);
            at = &*it;
        } else {
            return no_property(seg, path);
        }
    }
    if (!at->is_object()) return "no object for '" + std::string(field) + "' in path '" + std::string(path) + "'";
    (*at)[std::string(field)] = std::move(value);
    return std::nullopt;
}

// ---- label placements ------------------------------------------------------

namespace {

// The largest series index whose item a label placement may create.
constexpr std::size_t kSeriesGrowLimit = 999;

// Pads a series list with empty objects up to the index (none past the limit).
void pad_series_list(Json& list, std::size_t index) {
    if (index > kSeriesGrowLimit) return;
    while (list.size() <= index) list.push_back(Json::object());
}

}  // namespace

// The chart kinds whose override containers may be missing, null or too short: the writer fills
// these in where the other placement paths would fail.
bool is_growing_label_placement_path(std::string_view path) {
    const Segments s = segments_of(path);
    return matches(s, {"scatter", "dataLabels", "overrides", "<d>", "manualPlacement"}) ||
           matches(s, {"line", "dataLabels", "overrides", "<d>", "<d>", "manualPlacement"}) ||
           matches(s, {"area", "dataLabels", "overrides", "<d>", "<d>", "manualPlacement"});
}

// "<s>" appears only for the waterfall, where the second override key may be "total" instead of a
// number.
bool is_label_placement_path(std::string_view path) {
    const Segments s = segments_of(path);
    return matches(s, {"annotations", "totals", "overrides", "<d>", "manualPlacement"}) ||
           matches(s, {"annotations", "totals", "overrides", "<d>", "<d>", "manualPlacement"}) ||
           matches(s, {"barMekko", "overrides", "<d>", "<d>", "dataLabel", "manualPlacement"}) ||
           matches(s, {"mekko", "overrides", "<d>", "<d>", "dataLabel", "manualPlacement"}) ||
           matches(s, {"waterfall", "overrides", "<d>", "<s>", "dataLabel", "manualPlacement"}) ||
           matches(s, {"bar", "series", "<d>", "overrides", "<d>", "dataLabel", "manualPlacement"}) ||
           matches(s, {"directLabels", "overrides", "<d>", "manualPlacement"}) || is_growing_label_placement_path(path);
}

// Walks to the parent of the last segment, creating what the path's family allows. For
// "bar.series.2.overrides.4.dataLabel.manualPlacement" and a list of one series, the list is
// padded to three, then "overrides", "4" and "dataLabel" are added as objects and the value is
// stored in the last.
GuardedWriteError write_label_placement(Json& document, std::string_view path, Json value) {
    if (!is_label_placement_path(path)) return "not a label placement: '" + std::string(path) + "'";
    const Segments s = segments_of(path);
    const bool growing = is_growing_label_placement_path(path);
    constexpr std::size_t kGrowLimit = 100000;
    Json* at = &document;
    bool past_overrides = false;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        const std::string_view seg = s[i];
        // Set before the lookup, so that a missing "overrides" object can itself be created. Ahead
        // of it, a path that doesn't grow must find each key in place.
        if (seg == "overrides") past_overrides = true;
        // Lists are padded with nulls below, and a later write may step into one of those; it
        // becomes an object at that moment.
        if (growing && at->is_null()) *at = Json::object();
        if (at->is_object()) {
            auto it = at->find(std::string(seg));
            if (it == at->end()) {
                if (!growing && !past_overrides) return no_property(seg, path);
                it = at->emplace(std::string(seg), Json::object()).first;
            }
            at = &*it;
        } else if (at->is_array()) {
            const auto index = chart::parse_path_index(seg);
            if (!index) return no_property(seg, path);
            // Of the accepted paths only the bar one has "series" here, so the padding never
            // touches another list.
            if (i == 2 && s[1] == "series") pad_series_list(*at, *index);
            // Slots before the wanted one stay null and just the wanted one becomes an object. The
            // limit bounds how much memory a single path can claim.
            if (growing && *index < kGrowLimit) {
                while (at->size() <= *index) at->push_back(nullptr);
                if ((*at)[*index].is_null()) (*at)[*index] = Json::object();
            }
            // Reached by lists that may not grow and by indexes past either limit, where the
            // padding did nothing.
            if (*index >= at->size()) return no_property(seg, path);
            at = &(*at)[*index];
        } else {
            return no_property(seg, path);
        }
    }
    // The loop turns a null into an object only on entering the next segment, so the final
    // container needs the same step.
    if (growing && at->is_null()) *at = Json::object();
    if (!at->is_object()) return "no object for '" + std::string(s.back()) + "' in path '" + std::string(path) + "'";
    (*at)[std::string(s.back())] = std::move(value);
    return std::nullopt;
}

// Gives the bar series list as a placement write would leave it, without touching the document. A
// result exists only when the index lies past the list's end and within the limit: a list of 2 and
// index 4 give 5 items, while index 1 gives none.
std::optional<Json> grown_bar_series(const Json& document, std::string_view path) {
    const Segments s = segments_of(path);
    if (!matches(s, {"bar", "series", "<d>", "overrides", "<d>", "dataLabel", "manualPlacement"})) return std::nullopt;
    const Json* list = chart::get_document_path(document, "bar.series");
    const auto index = chart::parse_path_index(s[2]);
    if (!list || !list->is_array() || !index || *index < list->size() || *index > kSeriesGrowLimit)
        return std::nullopt;
    Json grown = *list;
    pad_series_list(grown, *index);
    return grown;
}

// ---- pie slices ------------------------------------------------------------

namespace {

// Both prefixes end in a dot, so what follows them is the slice index and nothing else.
constexpr std::string_view kPieExplodePrefix = "pie.explode.", kPieLabelPrefix = "pie.labels.overrides.";

// A slice index after the prefix: one optional "+", then digits that fit 64 bits.
std::optional<std::uint64_t> pie_slice_of_path(std::string_view path, std::string_view prefix) {
    if (!path.starts_with(prefix)) return std::nullopt;
    std::string_view rest = path.substr(prefix.size());
    if (rest.starts_with('+')) rest.remove_prefix(1);
    if (!all_digits(rest)) return std::nullopt;
    std::uint64_t n = 0;
    for (const char c : rest) {
        const auto digit = std::uint64_t(c - '0');
        // Tests before multiplying: n * 10 + digit fits exactly when n is at most (max - digit) /
        // 10 in whole numbers, so the step below can't wrap.
        if (n > (UINT64_MAX - digit) / 10) return std::nullopt;
        n = n * 10 + digit;
    }
    return n;
}

// Slices a pie's explode list may hold before its write is refused: the
// list is grown with zeros up to the index, so the index is bounded.
constexpr std::uint64_t kPieExplodeSliceLimit = 100000;

}  // namespace

bool is_pie_explode_path(std::string_view path) { return pie_slice_of_path(path, kPieExplodePrefix).has_value(); }

GuardedWriteError write_pie_explode(Json& document, std::string_view path, Json value) {
    const auto index = pie_slice_of_path(path, kPieExplodePrefix);
    // The path test alone sets no upper bound, so an index of 100000 is recognised as an explode
    // path but refused here.
    if (!index || *index >= kPieExplodeSliceLimit) return "not an explode factor: '" + std::string(path) + "'";
    // NaN fails both comparisons and is refused with the rest.
    const bool in_range = value.is_number() && value.get<double>() >= 0 && value.get<double>() <= 1;
    if (!in_range) return std::string(path) + " takes a number from 0 to 1";
    if (!document.is_object()) return "the document is not an object";
    if (!document.contains("pie")) document["pie"] = Json::object();
    Json& pie = document["pie"];
    if (!pie.is_object()) return "pie is not an object";
    if (!pie.contains("explode")) pie["explode"] = Json::array();
    Json& list = pie["explode"];
    // An existing value that is not a list, null for instance, is replaced by zeros. Their number
    // is the rows of seriesData less one: 6 rows give 5 zeros, an empty list gives none, and 10
    // are used when there are no rows to count. A missing "explode" became an empty list above and
    // skips this.
    if (!list.is_array()) {
        const Json* rows = chart::get_document_path(document, "seriesData");
        const std::size_t n = !rows || !rows->is_array() ? 10 : rows->empty() ? 0 : rows->size() - 1;
        list = Json(std::vector<double>(n, 0.0));
    }
    while (list.size() <= *index) list.push_back(0);
    // The loop above has made the list longer than the index, so the slot exists; slices in
    // between keep a factor of 0.
    list[*index] = std::move(value);
    return std::nullopt;
}

bool is_pie_label_override_path(std::string_view path) {
    return pie_slice_of_path(path, kPieLabelPrefix).has_value();
}

GuardedWriteError write_pie_label_override(Json& document, std::string_view path, Json value) {
    if (!is_pie_label_override_path(path)) return "not a pie label placement: '" + std::string(path) + "'";
    const auto has_number = [&value](const char* key) {
        const auto it = value.find(key);
        return it != value.end() && it->is_number();
    };
    // is_object is tested before the keys are looked up. Other keys beside the two ratios are let
    // through and stored along with them.
    if (!value.is_null() && !(value.is_object() && has_number("dxRatio") && has_number("dyRatio")))
        return std::string(path) + " takes {dxRatio, dyRatio} or null";
    Json* at = &document;
    for (const char* segment : {"pie", "labels", "overrides"}) {
        // Missing levels are added as empty objects, but a level that holds something else is left
        // as it is and reported.
        if (!at->is_object()) return "no object for '" + std::string(segment) + "' in path '" + std::string(path) + "'";
        if (!at->contains(segment)) (*at)[segment] = Json::object();
        at = &(*at)[segment];
    }
    if (!at->is_object()) return "pie.labels.overrides is not an object";
    (*at)[std::string(path.substr(kPieLabelPrefix.size()))] = std::move(value);
    return std::nullopt;
}

// Returns true when the value was written. The general setter goes first and the guarded writers
// take over only what it refuses, so their value checks apply to those writes alone. A path that
// no family recognises ends in false.
bool write_with_guards(Json& document, std::string_view path, Json value) {
    // Spacing has one writer of its own (it rounds, caps and removes on null).
    if (is_spacing_path(path)) return !apply_spacing_write(document, path, std::move(value));
    // The value is passed without a move because the writers below still need it if this attempt
    // fails.
    if (chart::set_document_path(document, path, value).ok()) return true;
    if (is_dock_field_path(path)) return !write_dock_field(document, path, std::move(value));
    if (is_custom_bound_path(path)) return !write_custom_bound(document, path, std::move(value));
    if (is_annotation_drag_field(path)) return !write_annotation_drag_field(document, path, std::move(value));
    if (is_label_placement_path(path)) return !write_label_placement(document, path, std::move(value));
    if (is_level_line_label_place_path(path)) return !apply_level_line_write(document, path, value);
    if (path == "scatter.diameter") return !write_scatter_diameter(document, std::move(value));
    if (is_pie_explode_path(path)) return !write_pie_explode(document, path, std::move(value));
    if (is_pie_label_override_path(path)) return !write_pie_label_override(document, path, std::move(value));
    return false;
}

}  // namespace kg::addin::overlay
