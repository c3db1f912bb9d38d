#include "src-pptx-com-addin/src/overlay/sync_tick.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <variant>

#include "base/numbers.h"
#include "platform/com/variant.h"
#include "src-pptx-com-addin/host/host_clock.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/host/timed_step.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/om_helpers.h"
#include "src-pptx-com-addin/src/native/refit.h"
#include "src-pptx-com-addin/src/overlay/chart_map.h"
#include "src-pptx-com-addin/ui-model/account/account_state.h"

namespace kg::addin {

namespace com = platform::com;

namespace {

constexpr double kSelectAllWindowMs = 1000;
constexpr std::int32_t kMaxSelected = 100000;

// The record is taken for one short step at a time and never held across
// an object-model call: every user copies out and writes back.
SelectionFollower& cell() {
    thread_local SelectionFollower f;
    return f;
}

std::optional<ComPtr<IDispatch>> item(IDispatch* collection, std::int32_t i) {
    auto r = dispatch_call_object(collection, "Item", {com::make_i4(i)});
    if (!r) return std::nullopt;
    return std::move(*r);
}

std::string ids_text(const std::vector<ChartKey>& charts) {
    std::string out;
    for (const ChartKey& k : charts) {
        if (!out.empty()) out += ' ';
        out += std::to_string(k.shape_id);
    }
    return out;
}

// A read's charts as the reading's keys (slide and shape words; a read
// holds the charts of one presentation), and back.
std::vector<ReadChartKey> reading_keys(const std::vector<ChartKey>& charts, std::string_view presentation) {
    std::vector<ReadChartKey> out;
    for (const ChartKey& k : charts)
        if (k.presentation == presentation)
            out.emplace_back(static_cast<std::uint64_t>(k.slide_id), static_cast<std::uint64_t>(k.shape_id));
    return out;
}

std::vector<ChartKey> chart_keys_of(const std::vector<ReadChartKey>& keys, const std::string& presentation) {
    std::vector<ChartKey> out;
    for (const auto& [slide, shape] : keys)
        out.push_back({presentation, static_cast<std::int64_t>(slide), static_cast<std::int64_t>(shape)});
    return out;
}

// The follower's reading of a read: nothing, other shapes only, charts
// only, or charts with the other shapes' ids.
SelectionReading reading_of(const SelectionRead& read, std::string_view presentation) {
    if (read.kind == SelectionKind::no_charts) return OtherShapesRead{};
    if (read.kind == SelectionKind::no_shapes) return NothingRead{};
    std::vector<std::uint64_t> others;
    for (const std::int64_t id : read.others) others.push_back(static_cast<std::uint64_t>(id));
    return reading_from_lists(reading_keys(read.charts, presentation), std::move(others));
}

// Only the shapes that belong to no chart stay selected.
void keep_only(IDispatch* application, const std::vector<std::int64_t>& others) {
    if (others.empty()) {
        empty_powerpoint_selection(application);
        return;
    }
    auto fail = [](const ComError& e) { write_log("WARN", "could not drop the charts from PowerPoint's selection: " + e.message); };
    auto shapes = dispatch_get_path(application, "ActiveWindow.View.Slide.Shapes");
    if (!shapes) return fail(shapes.error());
    auto count = collection_count(shapes->get());
    if (!count) return fail(count.error());
    bool first = true;
    const auto n = std::clamp(saturating_cast<std::int32_t>(*count), 0, kMaxSelected);
    for (std::int32_t i = 1; i <= n; ++i) {
        auto shape = item(shapes->get(), i);
        if (!shape) continue;
        auto id = dispatch_get_f64(shape->get(), "Id");
        if (!id || std::find(others.begin(), others.end(), saturating_cast<std::int64_t>(*id)) == others.end()) continue;
        auto done = dispatch_invoke(shape->get(), "Select", kCallFlags, {com::make_bool(first)});
        if (!done) return fail(done.error());
        first = false;
    }
}

}  // namespace

SelectionFollower selection_follower_snapshot() { return cell(); }

void reset_selection_follower() {
    cell() = SelectionFollower{};
    selection_watch_tls() = SelectionWatch{};
}

SelectionRead read_powerpoint_selection(IDispatch* application) {
    SelectionRead out;
    auto windows = dispatch_get_object(application, "Windows");
    if (!windows) return out;
    auto count = collection_count(windows->get());
    if (!count) return out;
    if (*count < 1) {
        out.shapes.emplace();
        return out;
    }
    auto selection = dispatch_get_path(application, "ActiveWindow.Selection");
    if (!selection) return out;
    auto type = dispatch_get_f64(selection->get(), "Type");
    if (!type) return out;
    const auto t = saturating_cast<std::int32_t>(*type);
    if (t != 2 && t != 3) {
        out.signature = std::to_string(t);
        out.shapes.emplace();
        return out;
    }
    out.text_selection = t == 3;
    auto range = dispatch_get_object(selection->get(), "ShapeRange");
    if (!range) return out;
    auto n = collection_count(range->get());
    auto slide = dispatch_get_path(application, "ActiveWindow.View.Slide");
    if (!n || !slide) return out;
    auto slide_id = slide_id_of(slide->get());
    auto presentation = dispatch_get_path(application, "ActiveWindow.Presentation");
    if (!slide_id || !presentation) return out;
    const std::string full_name = dispatch_get_string(presentation->get(), "FullName").value_or("");
    const auto sid = saturating_cast<std::int64_t>(*slide_id);
    const auto shape_count = std::clamp(saturating_cast<std::int32_t>(*n), 0, kMaxSelected);
    std::vector<ComPtr<IDispatch>> shapes;
    std::string ids;
    // The shapes of a selected text are none to the group repair.
    std::optional<SelectedShapeIds> listed = SelectedShapeIds{};
    for (std::int32_t i = 1; i <= shape_count; ++i) {
        auto s = item(range->get(), i);
        if (!s) return SelectionRead{};
        auto id = dispatch_get_f64(s->get(), "Id");
        if (!ids.empty()) ids += ", ";
        ids += id ? std::to_string(saturating_cast<std::int64_t>(*id)) : "?";
        if (t == 2 && listed) {
            if (id) listed->emplace_back(sid, saturating_cast<std::int64_t>(*id));
            else listed.reset();
        }
        shapes.push_back(std::move(*s));
    }
    out.shapes = std::move(listed);
    out.signature = std::to_string(t) + ":" + std::to_string(sid) + ":[" + ids + "]";
    if (shapes.empty()) return out;

    std::optional<ComPtr<IDispatch>> child;
    if (dispatch_get_f64(selection->get(), "HasChildShapeRange").value_or(0) != 0) {
        if (auto children = dispatch_get_object(selection->get(), "ChildShapeRange")) child = first_item(children->get());
    }
    for (const auto& s : shapes) {
        auto id = dispatch_get_f64(s.get(), "Id");
        if (!id) continue;
        auto group = native_group_of_shape(s.get());
        if (!group) {
            out.others.push_back(saturating_cast<std::int64_t>(*id));
            continue;
        }
        auto gid = dispatch_get_f64(group->get(), "Id");
        if (!gid) continue;
        const ChartKey key{full_name, sid, saturating_cast<std::int64_t>(*gid)};
        if (std::find(out.charts.begin(), out.charts.end(), key) == out.charts.end()) out.charts.push_back(key);
        if (shapes.size() == 1) {
            IDispatch* tagged = child ? child->get() : s.get();
            auto el = read_shape_tag(tagged, kTagElement);
            out.element = TakenElement{key, el && !el->empty() ? std::optional(*el) : std::nullopt};
            if (cell().text_edit) out.chart_id = native_chart_id_of_shape(group->get());
        }
    }
    out.kind = out.charts.empty() ? SelectionKind::no_charts
               : out.others.empty() ? SelectionKind::charts_only
                                    : SelectionKind::mixed;
    return out;
}

namespace {

// The text edit's view of a read; true when the step ends here.
bool text_edit_follow_check(const SelectionRead& read) {
    SelectionFollower& f = cell();
    if (!f.text_edit || f.text_edit->end != TextEditRecord::End::none) return false;
    TextEditRecord& edit = *f.text_edit;
    const bool one_chart = read.kind == SelectionKind::charts_only && read.charts.size() == 1;
    const bool edited_chart = one_chart && read.chart_id && *read.chart_id == edit.chart_ref;
    if (edited_chart && read.element && read.element->element == edit.element && read.text_selection) {
        edit.start_state = 2;
        f.signature = read.signature;
        f.text_selection = true;
        f.mixed_pending = false;
        return true;
    }
    if (edit.start_state == 2) {
        edit.end = TextEditRecord::End::commit;
        edit.end_reason = "the text was left";
        return false;
    }
    if (read.kind == SelectionKind::no_shapes || edited_chart) return true;
    edit.end = TextEditRecord::End::cancel;
    edit.end_reason = "the selection moved on before editing began";
    return false;
}

std::optional<std::string> active_caption(IDispatch* application) {
    auto window = dispatch_get_object(application, "ActiveWindow");
    if (!window) return std::nullopt;
    auto caption = dispatch_get_string(window->get(), "Caption");
    if (!caption) return std::nullopt;
    return *caption;
}

}  // namespace

bool follow_selection(IDispatch* application, bool self_check) {
    // Chart lookups bring the follower up to date first; one run inside a
    // step of the follower's own finds it mid-step and leaves it alone.
    thread_local bool following = false;
    // Whatever the step before read, it may be old now.
    cell().followed_shapes.reset();
    if (following) return false;
    following = true;
    struct Done {
        ~Done() { following = false; }
    } done;
    const SelectionRead read = run_timed_step("follow.read", [&] { return read_powerpoint_selection(application); });
    cell().followed_shapes = read.shapes;
    if (text_edit_follow_check(read)) return false;

    SelectionFollower& f = cell();
    f.text_selection = read.text_selection && read.kind != SelectionKind::charts_only;
    if (read.signature == f.signature) {
        if (!self_check || f.mixed_pending || f.text_edit) return false;
        return run_timed_step("follow.self_check", [&] {
            const std::string presentation = read.charts.empty() ? std::string() : read.charts.front().presentation;
            const SelectionReading reading = reading_of(read, presentation);
            if (!std::holds_alternative<ChartsRead>(reading) ||
                reading_has_new_chart(reading, reading_keys(cell().selected_charts, presentation)))
                return false;
            run_timed_step("follow.take_over", [&] {
                if (const auto& prewarm = data_sheet_steps().prewarm) run_timed_step("follow.prewarm", prewarm);
                empty_powerpoint_selection(application);
                cell().followed_shapes.reset();
                cell().taken_element = read.element;
            });
            auto caption = active_caption(application);
            SelectionFollower& g = cell();
            g.selected_charts = read.charts;
            g.caption = caption;
            write_log("INFO", "desync_fixed cause=takeover_missed charts=" + ids_text(read.charts) + " fixed=true");
            return true;
        });
    }
    f.signature = read.signature;
    const bool select_all = f.select_all_pending && host_clock().now_ms() - f.select_all_at_ms < kSelectAllWindowMs;
    f.select_all_pending = false;

    // Charts selected right after the add-in's own select-all are taken out
    // of the host's selection as in a mixed one (step 1), with nothing kept.
    const std::string presentation = read.charts.empty() ? std::string() : read.charts.front().presentation;
    const auto [reading, step] = reading_follow_step(reading_of(read, presentation), select_all);
    const std::optional<std::vector<ReadChartKey>> keys = reading_chart_keys(reading);
    if (!keys) return false;
    const auto* full = std::get_if<FullRead>(&reading);
    std::optional<std::string> cause;
    if (step == 1) cause = "select_all_charts";
    else if (full) cause = "mixed_selection";
    std::vector<ChartKey> charts = chart_keys_of(*keys, presentation);
    f.mixed_pending = full != nullptr;

    if (full) {
        std::vector<std::int64_t> others;
        for (const std::uint64_t id : full->others) others.push_back(static_cast<std::int64_t>(id));
        run_timed_step("follow.keep_only", [&] { keep_only(application, others); });
        cell().followed_shapes.reset();
    }
    if (std::holds_alternative<ChartsRead>(reading)) {
        if (cell().skip_next_take_over) {
            cell().skip_next_take_over = false;
            return false;
        }
        run_timed_step("follow.take_over", [&] {
            if (const auto& prewarm = data_sheet_steps().prewarm) run_timed_step("follow.prewarm", prewarm);
            empty_powerpoint_selection(application);
            cell().followed_shapes.reset();
            cell().taken_element = read.element;
        });
    }
    std::optional<std::string> caption = charts.empty() ? std::nullopt : active_caption(application);
    SelectionFollower& g = cell();
    const bool changed = g.selected_charts != charts;
    g.selected_charts = charts;
    g.caption = caption;
    if (cause) {
        const bool fixed = std::all_of(read.charts.begin(), read.charts.end(), [&](const ChartKey& k) {
            return std::find(g.selected_charts.begin(), g.selected_charts.end(), k) != g.selected_charts.end();
        });
        write_log("INFO", "desync_fixed cause=" + *cause + " charts=" + ids_text(read.charts) +
                              " fixed=" + (fixed ? "true" : "false"));
    }
    return changed;
}

std::optional<SelectedShapeIds> followed_selection_shapes() { return cell().followed_shapes; }

std::vector<ChartKey> selected_chart_keys() { return cell().selected_charts; }

void select_chart(const ChartKey& key) { select_charts({key}); }

void select_charts(std::vector<ChartKey> keys) {
    cell().selected_charts = std::move(keys);
    cell().caption = chart_map().caption;
}

void clear_selected_charts() { select_charts({}); }

void replace_selected_chart(const ChartKey& old_key, const ChartKey& new_key) {
    for (ChartKey& k : cell().selected_charts)
        if (k == old_key) k = new_key;
}

void suppress_next_take_over() { cell().skip_next_take_over = true; }

void note_select_all(double now_ms) {
    cell().select_all_pending = true;
    cell().select_all_at_ms = now_ms;
}

std::optional<TakenElement> take_taken_element() { return std::exchange(cell().taken_element, std::nullopt); }

bool text_selection_active() { return cell().text_selection; }

void empty_powerpoint_selection(IDispatch* application) {
    auto fail = [](const ComError& e) { write_log("WARN", "could not empty PowerPoint's selection: " + e.message); };
    auto windows = dispatch_get_object(application, "Windows");
    if (!windows) return fail(windows.error());
    auto count = collection_count(windows->get());
    if (!count) return fail(count.error());
    if (*count < 1) return;
    auto window = dispatch_get_object(application, "ActiveWindow");
    if (!window) return fail(window.error());
    auto selection = dispatch_get_object(window->get(), "Selection");
    if (!selection) return fail(selection.error());
    auto type = dispatch_get_f64(selection->get(), "Type");
    if (!type) return fail(type.error());
    if (*type == 0) return;
    if (*type == 1 && dispatch_get_f64(window->get(), "ViewType").value_or(0) == 9) {
        auto pane = dispatch_call_object(window->get(), "Panes", {com::make_i4(2)});
        if (!pane) return fail(pane.error());
        if (auto r = dispatch_invoke(pane->get(), "Activate", kCallFlags); !r) return fail(r.error());
    }
    if (auto r = dispatch_invoke(selection->get(), "Unselect", kCallFlags); !r) fail(r.error());
}

std::optional<ChartKey> shape_chart_key(IDispatch* shape) {
    auto slide = dispatch_get_object(shape, "Parent");
    if (!slide) return std::nullopt;
    auto sid = slide_id_of(slide->get());
    auto id = dispatch_get_f64(shape, "Id");
    auto presentation = dispatch_get_object(slide->get(), "Parent");
    if (!sid || !id || !presentation) return std::nullopt;
    auto name = dispatch_get_string(presentation->get(), "FullName");
    if (!name) return std::nullopt;
    return ChartKey{*name, saturating_cast<std::int64_t>(*sid), saturating_cast<std::int64_t>(*id)};
}

void drop_powerpoint_selection(IDispatch* shape) {
    auto application = dispatch_get_object(shape, "Application");
    auto key = shape_chart_key(shape);
    if (key) {
        std::optional<std::string> caption = application ? active_caption(application->get()) : std::nullopt;
        cell().selected_charts = {*key};
        cell().caption = caption;
    }
    if (application) empty_powerpoint_selection(application->get());
}

void follow_regrouped_chart(const std::optional<ShapePair>& old_pair, IDispatch* group) {
    auto new_key = shape_chart_key(group);
    const std::vector<ChartKey> held = cell().selected_charts;
    if (old_pair && new_key && held.size() >= 2) {
        auto old = std::find_if(held.begin(), held.end(), [&](const ChartKey& k) {
            return k.presentation == new_key->presentation && k.slide_id == old_pair->first && k.shape_id == old_pair->second;
        });
        if (old != held.end()) {
            replace_selected_chart(*old, *new_key);
            if (auto application = dispatch_get_object(group, "Application")) empty_powerpoint_selection(application->get());
            return;
        }
    }
    drop_powerpoint_selection(group);
}

void install_overlay_selection_watch() {
    SelectionWatch& watch = selection_watch_tls();
    watch.selected_charts = [] { return cell().selected_charts; };
    watch.follow = [](IDispatch* application) { follow_selection(application, false); };
    watch.chart_map_slide = []() -> std::optional<std::pair<std::string, std::int64_t>> {
        const ChartMap& map = chart_map();
        if (!map.built) return std::nullopt;
        return std::pair{map.presentation, map.slide_id};
    };
    // A chart change rebuilt a group: the chart map's next scan reads the
    // slide's shapes afresh, so that it knows the new group's Id at once.
    watch.drop_selection = [](IDispatch* group) {
        invalidate_chart_map();
        drop_powerpoint_selection(group);
    };
    watch.follow_regrouped = [](const std::optional<ShapePair>& old_pair, IDispatch* group) {
        invalidate_chart_map();
        follow_regrouped_chart(old_pair, group);
    };
}

std::optional<ComPtr<IDispatch>> find_chart_shape(IDispatch* application, const ChartKey& key) {
    struct Hit {
        std::int64_t slide_id = 0, shape_id = 0;
        std::int32_t index = 0;
    };
    thread_local Hit last;
    auto windows = dispatch_get_object(application, "Windows");
    if (!windows) return std::nullopt;
    if (collection_count(windows->get()).value_or(0) < 1) return std::nullopt;
    auto slide = dispatch_get_path(application, "ActiveWindow.View.Slide");
    if (!slide) return std::nullopt;
    auto sid = slide_id_of(slide->get());
    if (!sid || saturating_cast<std::int64_t>(*sid) != key.slide_id) return std::nullopt;
    auto shapes = dispatch_get_object(slide->get(), "Shapes");
    if (!shapes) return std::nullopt;
    auto n = collection_count(shapes->get());
    if (!n) return std::nullopt;
    const auto count = std::clamp(saturating_cast<std::int32_t>(*n), 0, kMaxSelected);
    std::optional<ComPtr<IDispatch>> found;
    if (last.slide_id == key.slide_id && last.shape_id == key.shape_id && last.index >= 1 && last.index <= count) {
        if (auto s = item(shapes->get(), last.index); s && shape_has_id(s->get(), double(key.shape_id))) found = std::move(*s);
    }
    for (std::int32_t i = count; !found && i >= 1; --i) {
        auto s = item(shapes->get(), i);
        if (!s || !shape_has_id(s->get(), double(key.shape_id))) continue;
        last = Hit{key.slide_id, key.shape_id, i};
        found = std::move(*s);
    }
    if (!found || !native_chart_id_of_shape(found->get())) return std::nullopt;
    return found;
}

std::optional<ComPtr<IDispatch>> single_selected_chart_shape(IDispatch* application) {
    const auto keys = selected_chart_keys();
    if (keys.size() != 1) return std::nullopt;
    return find_chart_shape(application, keys[0]);
}

bool text_edit_active() { return cell().text_edit.has_value(); }

void begin_text_edit_record(const TextEditStartRecord& start) {
    cell().text_edit = TextEditRecord{TextEditRecord::End::none, "", start.first, start.second, double(start.value),
                                      int(start.flags)};
}

std::optional<TextEditRecord> text_edit_record() { return cell().text_edit; }

void set_text_edit_end_request(std::string reason, TextEditRecord::End kind) {
    auto& edit = cell().text_edit;
    if (!edit || edit->end != TextEditRecord::End::none) return;
    if (kind == TextEditRecord::End::none)
        kind = edit->start_state == 2 ? TextEditRecord::End::commit : TextEditRecord::End::cancel;
    edit->end = kind;
    edit->end_reason = std::move(reason);
}

void note_text_edit_caret_by_hand(double now_ms) {
    if (auto& edit = cell().text_edit) {
        edit->start_state = 1;
        edit->started_ms = now_ms;
    }
}

std::optional<TextEditRecord> take_text_edit_record() { return std::exchange(cell().text_edit, std::nullopt); }

}  // namespace kg::addin
