/*
 * Turns the ids of selected chart elements into one undoable delete command. Ids are sorted by
 * their text: some name parts that can be taken out of the document, others name parts that can
 * only be hidden, which is done by writing visibility flags or override entries. The steps share
 * the untouched document, the selection and the context, and append to one operation list in a
 * fixed order. Override maps are copied, edited as a copy and written back whole, so entries for
 * unselected elements survive. When no step yields an operation, there is no command.
 */
#include "src-pptx-com-addin/ui-model/delete_action/element_deletion.h"

#include <algorithm>
#include <set>

#include "src-pptx-com-addin/engine/annotations/label_lines.h"
#include "src-pptx-com-addin/engine/document/arrow_kinds.h"
#include "src-pptx-com-addin/engine/model/annotation_options.h"
#include "src-pptx-com-addin/ui-model/delete_action/element_predicates.h"
#include "src-pptx-com-addin/ui-model/editing/element_filters.h"
#include "src-pptx-com-addin/ui-model/editing/element_ids.h"
#include "src-pptx-com-addin/ui-model/editing/list_ordering.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"

namespace kg::addin {

namespace {

// Ids with these beginnings have steps of their own in Deletion, so the general hide and delete
// sorting passes them over. A new prefix needs both an entry here and a step that reads it,
// otherwise its ids yield nothing.
constexpr std::string_view kSpecialPrefixes[] = {"break-",          "gridLine-",        "axisLabel-", "dataLabel-",
                                                 "totalLabel-",     "seriesLabel-",     "pieCenterLabel-",
                                                 "arrowLabelPart::", "linePoint-",      "waterfallConnector-"};

bool has_special_prefix(std::string_view id) {
    return std::any_of(std::begin(kSpecialPrefixes), std::end(kSpecialPrefixes),
                       [id](std::string_view p) { return id.starts_with(p); });
}

// The document's object at the path, copied; an empty object otherwise.
Json object_copy(const Json& document, std::string_view path) {
    // A missing path and a value of another type both give an empty object, so callers can add
    // keys without checking first.
    const Json* v = get_path_value(document, path);
    return v && v->is_object() ? *v : Json::object();
}

bool id_in(const std::vector<std::string>& ids, std::string_view id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The texts after `prefix` of the ids that begin with it.
std::vector<std::string> rests_after(const std::vector<std::string>& ids, std::string_view prefix) {
    std::vector<std::string> out = texts_with_prefix(ids, prefix);
    for (std::string& id : out) id.erase(0, prefix.size());
    return out;
}

// A data label's (point, series) keys.
using LabelKey = TextPair;

// Collects the operations for one selection. It keeps references to the document, selection and
// context, so all three must outlive it. Steps read the document as it was before the edit;
// operations already collected are not visible to later steps.
class Deletion {
public:
    Deletion(const Json& document, const std::vector<std::string>& selected, const DeletionContext& context)
        : doc_(document), selected_(selected), ctx_(context) {
        // A missing or non-text chart type leaves type_ empty. Data labels then match no branch
        // and yield nothing, while the steps that do not depend on the type still run.
        if (auto it = doc_.find("chartType"); doc_.is_object() && it != doc_.end() && it->is_string())
            type_ = it->get<std::string>();
    }

    std::vector<PathOp> run() {
        std::vector<std::string> deletable;
        // Sorted out before the other steps because simple_parts must know which ids will be
        // removed, so that it does not hide them as well.
        for (const std::string& id : selected_)
            if (!has_special_prefix(id) && is_deletable_part(doc_, id)) deletable.push_back(id);
        simple_parts(deletable);
        gridlines();
        axis_labels();
        data_labels();
        point_markers();
        total_labels();
        series_labels();
        pie_centre_label();
        arrow_label_parts();
        axis_breaks();
        std::vector<std::string> by_id;
        // Connector ids carry a special prefix and were therefore kept out of `deletable`. They
        // join here, ahead of the other ids, because delete_op_for_path handles them too.
        for (const std::string& c : texts_with_prefix(selected_, "waterfallConnector-")) by_id.push_back(c);
        by_id.insert(by_id.end(), deletable.begin(), deletable.end());
        // Being in the list does not promise an operation: is_deletable_part accepts some ids by
        // prefix alone, and an id for which delete_op_for_path finds nothing is dropped here.
        for (const std::string& id : by_id)
            if (auto op = delete_op_for_path(doc_, id)) ops_.push_back(std::move(*op));
        // A member is not moved on return by itself, hence the explicit move. It leaves the object
        // spent, so run() is meant for a single call.
        return std::move(ops_);
    }

private:
    void set(std::string path, Json value) { ops_.push_back(PathOp::set(std::move(path), std::move(value))); }

    // Maps ids of fixed parts to the flag that shows them. Several ids may share a flag: selecting
    // "legend" and "legendText-0" gives one write of legend.visible, not two.
    void simple_parts(const std::vector<std::string>& deletable) {
        std::vector<std::string> paths;
        for (const std::string& id : selected_) {
            // An id in `deletable` is removed rather than hidden. This matters when a deletable
            // `multilines` entry has an id that is also listed below, such as "multiline-title".
            if (has_special_prefix(id) || id_in(deletable, id)) continue;
            std::string path;
            if (id == "legend" || id == "legend-labels" || id == "legend-markers" || id.starts_with("legendText-") ||
                id.starts_with("legendIcon-"))
                path = "legend.visible";
            else if (id == "sizeKey" || id == "sizeKey-labels" || id == "sizeKey-circles") path = "sizeKey.visible";
            else if (id == "sizeKey-title") path = "sizeKey.titleVisible";
            else if (id == "multiline-title") path = "title.visible";
            else if (id == "multiline-subtitle") path = "subtitle.visible";
            else if (id == "multiline-footnote") path = "footnote.visible";
            else if (id == "axis-top" || id == "axis-left" || id == "axis-right" || id == "axis-bottom") {
                // Skips the five characters of "axis-", so "axis-left" gives "left", the key under
                // `axes`.
                const std::string side = id.substr(5);
                const Json* role = get_path_value(doc_, "axes." + side + ".id");
                // Only an axis whose stored id marks it as a range axis is hidden. With another
                // id, or none, the path stays empty and the selection of that axis is ignored.
                if (role && role->is_string() && (*role == "primaryRange" || *role == "secondaryRange"))
                    path = "axes." + side + ".visible";
            }
            if (!path.empty() && !id_in(paths, path)) paths.push_back(path);
        }
        for (std::string& path : paths) set(std::move(path), false);
    }

    // Works side by side. If the selection covers the side's drawn lines, the change is made once
    // at axis level and the per-line overrides are emptied; otherwise each chosen line gets its
    // own override entry.
    void gridlines() {
        for (std::string side : {"left", "right", "bottom", "top"}) {
            const std::vector<std::string> chosen = ids_with_gridline_prefix(selected_, side);
            if (chosen.empty()) continue;
            const std::vector<std::string> drawn = ids_with_gridline_prefix(ctx_.element_ids, side);
            const std::string base_path = "axes." + side + ".gridlines";
            const Json base = object_copy(doc_, base_path);
            // all_of is true for an empty list, so the emptiness test keeps a side with no drawn
            // lines from counting as fully selected.
            const bool all = !drawn.empty() &&
                             std::all_of(drawn.begin(), drawn.end(), [&](const std::string& d) { return id_in(chosen, d); });
            if (all) {
                auto visible = base.find("visible");
                set(base_path + ".visible", visible != base.end() && visible->is_boolean() ? !visible->get<bool>() : true);
                set(base_path + ".overrides", Json::object());
                continue;
            }
            Json ov = base.contains("overrides") && base["overrides"].is_object() ? base["overrides"] : Json::object();
            // Length of "gridLine-<side>-": for "left" it is 9 + 4 + 1 = 14, so "gridLine-left-20"
            // leaves the key "20". The ids must be at least this long, because substr throws when
            // the start lies past the end.
            const std::size_t prefix = std::string_view("gridLine-").size() + side.size() + 1;
            for (const std::string& id : chosen) {
                const std::string k = id.substr(prefix);
                hide_at_keys(ov, {k});
                const Json& entry = ov[k];
                // An entry that says nothing beyond the axis settings is dropped to keep the
                // overrides small. Members the entry lacks are inherited and do not count against
                // it. With a base `visible` of false, an entry of just `visible` false goes; with
                // a base of true it stays, since it differs.
                bool repeats_base = true;
                for (const char* member : {"visible", "color", "width", "dashArray"}) {
                    auto mine = entry.find(member);
                    if (mine == entry.end()) continue;
                    auto theirs = base.find(member);
                    repeats_base = repeats_base && theirs != base.end() && strict_equal(*mine, *theirs);
                }
                if (repeats_base) ov.erase(k);
            }
            set(base_path + ".overrides", std::move(ov));
        }
    }

    void axis_labels() {
        for (std::string side : {"left", "bottom", "right"}) {
            const std::vector<std::string> chosen = rests_after(selected_, "axisLabel-" + side + "-");
            if (chosen.empty()) continue;
            // A chart without a right axis gets no write here; a set below axes.right would
            // otherwise be produced for an axis that is absent or null.
            if (side == "right") {
                const Json* right = get_path_value(doc_, "axes.right");
                if (!right || right->is_null()) continue;
            }
            const std::string path = "axes." + side + ".labels.overrides";
            Json ov = object_copy(doc_, path);
            // Both maps are made present, even though a given side fills only one of them, so the
            // stored overrides have the same shape whichever is used.
            for (const char* mode : {"byIndex", "byValue"})
                if (!ov.contains(mode) || !ov[mode].is_object()) ov[mode] = Json::object();
            // Bottom labels are keyed by position except in a scatter chart; the other cases are
            // keyed by the value in the id.
            const bool by_index = side == "bottom" && !ctx_.is_scatter;
            for (const std::string& rest : chosen) {
                // Splits at the first dash only, so a negative value keeps its sign: "2--10" gives
                // index "2" and value "-10".
                const std::size_t dash = rest.find('-');
                const std::string index = rest.substr(0, dash);
                const std::string value = dash == std::string::npos ? "" : rest.substr(dash + 1);
                hide_at_keys(ov, {by_index ? "byIndex" : "byValue", by_index ? index : value});
            }
            set(path, std::move(ov));
        }
    }

    // Per distinct series (ascending by number), the series' overrides with
    // each label's point hidden under `dataLabel`. The labels' keys are
    // readable indices.
    void bar_series_labels(std::vector<LabelKey> labels) {
        // Sorting puts labels of one series next to each other, which the grouping below relies
        // on. The order is by number, so series "2" comes before "10", and the stable sort keeps
        // the selection order within a series.
        std::stable_sort(labels.begin(), labels.end(),
                         [](const LabelKey& a, const LabelKey& b) { return numeric_text_less(a.second, b.second); });
        for (auto group = labels.begin(); group != labels.end();) {
            // In sorted order the group ends at the first label with a greater series number, so a
            // less-than test is enough.
            const auto end = std::find_if(group, labels.end(), [&](const LabelKey& l) {
                return numeric_text_less(group->second, l.second);
            });
            const std::string path = "bar.series." + group->second + ".overrides";
            Json ov = object_copy(doc_, path);
            for (auto l = group; l != end; ++l) hide_at_keys(ov, {l->first, "dataLabel"});
            set(path, std::move(ov));
            group = end;
        }
    }

    // Keys are (point, series) but the overrides nest the other way round: the pair ("3", "1")
    // hides overrides["1"]["3"]. With `series_only` the point is ignored and overrides["1"] itself
    // is hidden.
    void hide_pairs(const std::string& path, const std::vector<LabelKey>& labels, bool series_only) {
        Json ov = object_copy(doc_, path);
        for (const LabelKey& l : labels) {
            if (series_only) hide_at_keys(ov, {l.second});
            else hide_at_keys(ov, {l.second, l.first});
        }
        set(path, std::move(ov));
    }

    // Splits the selected labels into (point, series) keys, skipping ids that cannot be split,
    // then writes them where the chart type stores its label overrides. The nesting differs by
    // type, so the key order in each branch matters.
    void data_labels() {
        std::vector<LabelKey> labels;
        for (const std::string& id : selected_)
            if (id.starts_with("dataLabel-"))
                if (auto l = split_three_part_id(id)) labels.push_back(std::move(*l));
        if (labels.empty()) return;
        if (type_ == "pie") {
            hide_pairs("pie.dataLabels.overrides", labels, true);
        } else if (type_ == "line") {
            hide_pairs("line.dataLabels.overrides", labels, false);
        } else if (type_ == "stackedArea" || type_ == "stackedArea100") {
            hide_pairs("area.dataLabels.overrides", labels, false);
        } else if (type_ == "scatter") {
            // Scatter overrides are an array indexed by point, not an object, so hide_at_keys
            // cannot be used on them as a whole.
            const Json* stored = get_path_value(doc_, "scatter.dataLabels.overrides");
            Json arr = stored && stored->is_array() ? *stored : Json::array();
            for (const LabelKey& l : labels) {
                // The bound comes before the padding loop: without it, one id with a huge index
                // would fill the array with that many nulls. Within the bound, an array of 2
                // entries and index 4 grows by three nulls to length 5.
                auto index = chart::parse_path_index(l.first);
                if (!index || *index >= kMaxEditArrayLength) continue;
                while (arr.size() <= *index) arr.push_back(nullptr);
                // A null filler or other non-object entry becomes an object before `visible` is
                // stored in it; an existing object keeps its other members.
                if (!arr[*index].is_object()) arr[*index] = Json::object();
                arr[*index]["visible"] = false;
            }
            set("scatter.dataLabels.overrides", std::move(arr));
        } else if (type_ == "combo") {
            // A combo chart stores the labels of its line series and its bar series in different
            // places, so the context's list of line series decides where each label goes.
            const std::set<std::uint32_t> lines(ctx_.combo_line_series.begin(), ctx_.combo_line_series.end());
            auto [line, bar] = partition_pairs_by_index(labels, lines);
            bar_series_labels(std::move(bar));
            if (!line.empty()) hide_pairs("line.dataLabels.overrides", line, false);
        } else if (type_ == "mekko" || type_ == "barMekko" || type_ == "waterfall" || type_ == "stackedBar" ||
                   type_ == "clusteredBar" || type_ == "stackedBar100") {
            // Selected totals lead to an operation only in a waterfall chart; for the other types
            // in this branch they are left aside.
            const auto [totals, others] = partition_total_pairs(labels);
            if (type_ == "waterfall")
                for (const LabelKey& l : totals) set("waterfall.overrides." + l.first + ".total.dataLabel.visible", false);
            // Only labels of two readable indices take part (an empty index
            // set puts all of them second).
            std::vector<LabelKey> rest = partition_pairs_by_index(others, {}).second;
            if (rest.empty()) return;
            if (type_ == "mekko" || type_ == "barMekko" || type_ == "waterfall") {
                // These types keep one map for the chart, nested by point, then series: ("3", "1")
                // hides overrides["3"]["1"].dataLabel. The bar types instead keep a map per
                // series, keyed by point.
                const std::string path = type_ + ".overrides";
                Json ov = object_copy(doc_, path);
                for (const LabelKey& l : rest) hide_at_keys(ov, {l.first, l.second, "dataLabel"});
                set(path, std::move(ov));
            } else {
                bar_series_labels(std::move(rest));
            }
        }
    }

    void point_markers() {
        std::vector<LabelKey> markers;
        // "linePoint-<series>-<point>" of a line or area series.
        const auto line_series = [&](std::string_view series, std::string_view) {
            // Markers of series that are not drawn as a line or area are filtered out, which in a
            // combo chart depends on the context's line series.
            return series_is_line_or_area(type_, ctx_.combo_line_series, series);
        };
        // Ids are passed one at a time because the result holds a single pair. The id names the
        // series first, so the pair is swapped into the (point, series) order that hide_pairs
        // expects.
        for (const std::string& id : texts_with_prefix(selected_, "linePoint-"))
            if (auto pair = id_part_pair({id}, line_series)) markers.push_back(LabelKey{pair->second, pair->first});
        if (markers.empty()) return;
        const std::string x = type_ == "stackedArea" || type_ == "stackedArea100" ? "area" : "line";
        hide_pairs(x + ".pointMarker.overrides", markers, false);
    }

    void total_labels() {
        const std::vector<std::string> totals = rests_after(selected_, "totalLabel-");
        if (totals.empty()) return;
        Json ov = object_copy(doc_, "annotations.totals.overrides");
        for (const std::string& rest : totals) {
            const std::size_t dash = rest.find('-');
            // A rest without a dash hides a whole entry: "2" sets overrides["2"].visible. With a
            // dash it goes one level deeper: "2-1" sets overrides["2"]["1"].visible.
            if (dash == std::string::npos) hide_at_keys(ov, {rest});
            else hide_at_keys(ov, {rest.substr(0, dash), rest.substr(dash + 1)});
        }
        set("annotations.totals.overrides", std::move(ov));
    }

    // Hides the labels by series key. In a pie chart, keys also found in the context's
    // pie_label_series are hidden among the pie's data labels as well.
    void series_labels() {
        const std::vector<std::string> keys = rests_after(selected_, "seriesLabel-");
        if (keys.empty()) return;
        Json ov = object_copy(doc_, "seriesLabels.overrides");
        for (const std::string& key : keys) hide_at_keys(ov, {key});
        set("seriesLabels.overrides", std::move(ov));
        if (type_ != "pie") return;
        std::vector<std::string> pie_keys;
        for (const std::string& key : keys)
            if (text_index_in_list(ctx_.pie_label_series, key)) pie_keys.push_back(key);
        if (pie_keys.empty()) return;
        Json pie = object_copy(doc_, "pie.dataLabels.overrides");
        for (const std::string& key : pie_keys) hide_at_keys(pie, {key});
        set("pie.dataLabels.overrides", std::move(pie));
    }

    void pie_centre_label() {
        const std::vector<std::string> parts = rests_after(selected_, "pieCenterLabel-");
        if (parts.empty()) return;
        // The headline decides for the whole label: once it is selected the centre label is hidden
        // and other selected parts no longer matter. Without it, the label stays and just its
        // caption is emptied.
        if (std::find(parts.begin(), parts.end(), "headline") != parts.end()) set("pie.centerLabel.visible", false);
        else set("pie.centerLabel.caption", "");
    }

    // Groups the chosen parts by arrow first, so an arrow with several selected parts gets one
    // write that leaves all of them out.
    void arrow_label_parts() {
        std::vector<std::pair<std::string, std::vector<std::string>>> groups;
        for (const std::string& rest : rests_after(selected_, "arrowLabelPart::")) {
            const std::size_t sep = rest.find("::");
            // Exactly one separator must remain: "a::b" is arrow "a" and part "b", while "a" and
            // "a::b::c" are skipped.
            if (sep == std::string::npos || rest.find("::", sep + 2) != std::string::npos) continue;
            const std::string arrow(rest.substr(0, sep));
            auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == arrow; });
            if (group == groups.end()) group = groups.insert(groups.end(), {arrow, {}});
            group->second.emplace_back(rest.substr(sep + 2));
        }
        for (const auto& [arrow, parts] : groups) {
            for (const chart::ArrowKind kind :
                 {chart::ArrowKind::Difference, chart::ArrowKind::Level, chart::ArrowKind::Cagr}) {
                const std::string path = chart::arrow_kind_path(kind);
                const Json* arrows = get_path_value(doc_, path);
                // The id does not tell the arrow's kind, so the kinds are searched in turn and the
                // first map that holds the key is used; the break below ends the search.
                if (!arrows || !arrows->is_object() || !arrows->contains(arrow)) continue;
                Json remaining = Json::array();
                // Starts from the parts label_parts gives for the arrow's style, not from the
                // stored member directly, and keeps their order. If the parts are a and b and b is
                // selected, a list with a alone is written.
                for (const std::string& part :
                     chart::annotations::label_parts(chart::read_annotation_style(arrows->at(arrow)),
                                                   chart::arrow_kind_word(kind)))
                    if (!id_in(parts, part)) remaining.push_back(part);
                // When nothing would remain, no write is made, so this step does not store an
                // empty labelParts list.
                if (!remaining.empty()) set(path + "." + arrow + ".labelParts", std::move(remaining));
                break;
            }
        }
    }

    // Handles one axis: the first, in the order left, right, bottom, top, whose id is
    // "primaryRange". Breaks of other axes are left alone.
    void axis_breaks() {
        const std::vector<std::string> ids = rests_after(selected_, "break-");
        if (ids.empty()) return;
        for (std::string side : {"left", "right", "bottom", "top"}) {
            const Json* role = get_path_value(doc_, "axes." + side + ".id");
            if (!role || *role != "primaryRange") continue;
            const Json* breaks = get_path_value(doc_, "axes." + side + ".breaks");
            // Stays an array even when the axis has no stored breaks, so the write is then an
            // empty list.
            Json kept = Json::array();
            if (breaks && breaks->is_array())
                for (Json& b : items_without_ids(std::vector<Json>(breaks->begin(), breaks->end()), ids))
                    kept.push_back(std::move(b));
            set("axes." + side + ".breaks", std::move(kept));
            return;
        }
    }

    const Json& doc_;
    const std::vector<std::string>& selected_;
    const DeletionContext& ctx_;
    // The document's chartType, or empty when it has none as text.
    std::string type_;
    // Operations in the order they are to be applied.
    std::vector<PathOp> ops_;
};

}  // namespace

// Walks down the keys, creating objects as needed, and sets `visible` to false on the last one.
// Siblings along the way are kept, but a non-object value in the way is replaced and lost. For an
// empty target, the keys "3" and "dataLabel" give {"3": {"dataLabel": {"visible": false}}}; with
// no keys the flag lands on the target itself.
void hide_at_keys(Json& target, const std::vector<std::string>& keys) {
    if (!target.is_object()) target = Json::object();
    Json* node = &target;
    for (const std::string& key : keys) {
        // Indexing adds a null for a missing key, which the next line turns into an object. The
        // pointer stays valid because nothing more is added to a level once the walk has moved
        // below it.
        Json& member = (*node)[key];
        if (!member.is_object()) member = Json::object();
        node = &member;
    }
    (*node)["visible"] = false;
}

// Tells whether an id is to be removed instead of hidden. The title, subtitle and footnote are
// excluded from the prefix rule, yet still qualify if a deletable `multilines` entry has that id.
bool is_deletable_part(const Json& document, std::string_view id) {
    if (id.starts_with("multiline-") && id != "multiline-title" && id != "multiline-subtitle" &&
        id != "multiline-footnote")
        return true;
    if (multiline_with_id(document, id, true)) return true;
    // An arrow's id is its bare key, without a prefix, so it can only be recognised by looking it
    // up in the map of each kind.
    for (const chart::ArrowKind kind : chart::kArrowKindOrder) {
        const Json* arrows = get_path_value(document, chart::arrow_kind_path(kind));
        if (arrows && arrows->is_object() && arrows->contains(id)) return true;
    }
    // Judged by prefix without looking in the document, so true does not mean that the part
    // exists.
    return id.starts_with("level-line-") || id.starts_with("shaded-region-");
}

// Builds the command without changing the document. An empty selection, or one whose ids lead to
// no operation, gives nullopt, so no empty step reaches the caller.
std::optional<EditCommand> delete_selected_element(const Json& document, const std::vector<std::string>& selected_ids,
                                                   const DeletionContext& context) {
    std::vector<PathOp> ops = Deletion(document, selected_ids, context).run();
    if (ops.empty()) return std::nullopt;
    // `writes` stays empty because a delete claims none, and `undo_ops` is filled when the command
    // is executed.
    EditCommand command;
    command.kind = CommandKind::Delete;
    command.ops = std::move(ops);
    return command;
}

}  // namespace kg::addin
