#include "src-pptx-com-addin/src/overlay/overlay_state.h"

#include <algorithm>
#include <atomic>

#include "src-pptx-com-addin/src/overlay/sync_tick.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/selection_lists.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/click_selection.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_selection.h"

namespace kg::addin {

namespace {

std::atomic<platform::window::Hwnd> g_overlay_hwnd{0};

struct StateCell {
    std::optional<OverlayState> state;
    bool taken = false;
};

StateCell& state_cell() {
    thread_local StateCell c;
    return c;
}

}  // namespace

namespace {

using OverlayForm = overlay::ElementSelection::Form;

void overlay_selection_add_id(std::vector<std::string>& ids, const std::string& id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

// The element ids the toolbar, the drags and Delete act on: an entry that
// names an element of the chart stands for itself (the legend, not its
// parts), a whole axis for its line, any other (a legend group, a series)
// for every element it selects.
std::vector<std::string> overlay_selection_acting_ids(const overlay::ElementSelection& spec,
                                                      const std::vector<overlay::OverlayElement>& elements) {
    const std::vector<overlay::ElementSelection> entries =
        spec.form == OverlayForm::List ? spec.entries : std::vector<overlay::ElementSelection>{spec};
    std::vector<std::string> ids;
    for (const overlay::ElementSelection& entry : entries) {
        const bool own = entry.form == OverlayForm::Element &&
                         std::any_of(elements.begin(), elements.end(),
                                     [&](const overlay::OverlayElement& e) { return e.id == entry.text; });
        if (own) {
            overlay_selection_add_id(ids, entry.text);
            continue;
        }
        const std::vector<std::string> named = overlay::selected_overlay_elements(entry, elements);
        if (entry.form == OverlayForm::Axis && !named.empty()) {
            // A whole axis acts as one element: its line, else its first part.
            const std::string line = "axisLine-" + entry.text;
            overlay_selection_add_id(ids, std::find(named.begin(), named.end(), line) != named.end() ? line
                                                                                                    : named.front());
        } else {
            for (const std::string& id : named) overlay_selection_add_id(ids, id);
        }
    }
    return ids;
}

// The overlay's record of `spec`; the toolbar follows the first of
// `preferred` that is selected, else the last selected element.
OverlaySelection overlay_selection_record(const std::string& chart_ref, overlay::ElementSelection spec,
                                          std::optional<overlay::ElementSelection> anchor,
                                          const std::vector<std::string>& preferred,
                                          const std::vector<overlay::OverlayElement>& elements) {
    std::vector<std::string> ids = overlay_selection_acting_ids(spec, elements);
    OverlaySelection out{chart_ref, ""};
    if (ids.empty()) {
        // Names nothing of the chart (a label's background whose label is
        // hidden): kept as it is, the toolbar on the id alone.
        out.element = spec.form == OverlayForm::Element ? spec.text : (preferred.empty() ? "" : preferred.front());
    } else {
        out.element = ids.back();
        for (const std::string& p : preferred)
            if (std::find(ids.begin(), ids.end(), p) != ids.end()) {
                out.element = p;
                break;
            }
        if (ids.size() > 1) out.elements = std::move(ids);
    }
    out.spec = std::move(spec);
    out.anchor = std::move(anchor);
    return out;
}

}  // namespace

overlay::ElementSelection overlay_selection_model_spec(const OverlaySelection& selection) {
    if (selection.spec) return *selection.spec;
    return *overlay::selection_from_list(overlay::element_selections_of_ids(selection.ids()));  // ids() is never empty
}

std::optional<OverlaySelection> overlay_selection_of_press(const overlay::OverlayController& c,
                                                           const std::string& chart_ref, bool plain_click) {
    if (!c.model || !c.selection || !overlay::selection_is_of_chart(c)) return std::nullopt;
    std::vector<std::string> preferred;
    if (plain_click && c.range_anchor && c.range_anchor->form == OverlayForm::Element)
        preferred.push_back(c.range_anchor->text);
    if (c.clicked_element_id) preferred.push_back(*c.clicked_element_id);
    return overlay_selection_record(chart_ref, c.selection->spec, c.range_anchor, preferred, c.model->elements);
}

OverlaySelection overlay_selection_of_spec(const OverlaySelection& current, overlay::ElementSelection spec,
                                           const std::vector<overlay::OverlayElement>& elements) {
    return overlay_selection_record(current.chart_ref, std::move(spec), current.anchor, {current.element}, elements);
}

std::optional<OverlaySelection> expand_overlay_selection(overlay::OverlayController& c, const OverlaySelection& current) {
    if (!c.model || !overlay::select_all_like_selection(c)) return std::nullopt;
    c.needs_repaint = false;
    OverlaySelection widened = overlay_selection_of_spec(current, c.selection->spec, c.model->elements);
    if (widened.ids() == current.ids()) return std::nullopt;
    return widened;
}

platform::window::Hwnd overlay_hwnd() { return g_overlay_hwnd.load(); }
void set_overlay_hwnd(platform::window::Hwnd hwnd) { g_overlay_hwnd.store(hwnd); }

namespace {

// How a step that takes the state counts its change: a write before and
// after its body (`write`); a write whose body answers whether its last
// act presented the state, after which no change is left pending
// (`presenting`); not at all (`none`).
enum class Count { write, presenting, none };

bool take_state(Count count, const std::function<bool(OverlayState&)>& body) {
    StateCell& c = state_cell();
    if (c.taken || !c.state) return false;
    c.taken = true;
    struct Give {
        StateCell& c;
        bool after;
        ~Give() {
            if (after && c.state) c.state->changes += 1;
            c.taken = false;
        }
    } give{c, count != Count::none};
    if (count != Count::none) c.state->changes += 1;
    const bool presented = body(*c.state);
    if (count == Count::presenting && presented) give.after = false;
    return true;
}

bool take_state(Count count, const std::function<void(OverlayState&)>& body) {
    return take_state(count, std::function<bool(OverlayState&)>([&](OverlayState& s) {
                          body(s);
                          return false;
                      }));
}

}  // namespace

bool with_overlay_state(const std::function<void(OverlayState&)>& body) { return take_state(Count::write, body); }

bool with_overlay_state_presenting(const std::function<bool(OverlayState&)>& body) {
    return take_state(Count::presenting, body);
}

bool with_overlay_state_for_frame_tick(const std::function<void(OverlayState&)>& body) {
    return take_state(Count::none, body);
}

bool with_overlay_state_counters(const std::function<void(OverlayState&)>& body) {
    return take_state(Count::none, body);
}

bool read_overlay_state(const std::function<void(const OverlayState&)>& body) {
    return take_state(Count::none, [&](OverlayState& s) { body(s); });
}

OverlayHover overlay_hover_of(const OverlayState& state) {
    return OverlayHover{state.controller.hovered_element_id, state.controller.hovered_chart, state.hover_chart,
                        state.tc_button.hover};
}

bool with_overlay_state_for_pointer(const std::function<void(OverlayState&)>& body) {
    return take_state(Count::none, [&](OverlayState& s) {
        const OverlayHover before = overlay_hover_of(s);
        const std::uint64_t presents = s.presents;
        body(s);
        count_hover_step(s, before, s.presents != presents);
    });
}

bool overlay_state_present() { return state_cell().state.has_value(); }

void put_overlay_state(std::optional<OverlayState> state) { state_cell().state = std::move(state); }

std::optional<OverlayState> take_overlay_state() {
    StateCell& c = state_cell();
    if (c.taken) return std::nullopt;
    return std::exchange(c.state, std::nullopt);
}

OverlayWake& overlay_wake() {
    thread_local OverlayWake w;
    return w;
}

}  // namespace kg::addin
