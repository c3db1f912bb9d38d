// The selection follower: the overlay keeps its own selection of native
// charts. When the host selects only charts (or parts of them) the add-in
// takes that selection over, empties the host's selection and shows the
// charts as selected; when the host selects charts together with other
// shapes, the charts are taken out and only the other shapes stay selected.
// One record per thread; every operation copies what it needs and never
// holds the record across an object-model call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/src/native/selection_watch.h"
#include "src-pptx-com-addin/ui-model/text_edit/edit_journal.h"

namespace kg::addin {

// The in-place text edit as the follower watches it.
struct TextEditRecord {
    enum class End { none, commit, cancel };
    End end = End::none;
    std::string end_reason;
    std::string chart_ref;
    std::string element;
    double started_ms = 0;
    int start_state = 0;  // 0 waiting for the host, 1 caret put in by hand, 2 the host edits
};

struct TakenElement {
    ChartKey chart;
    std::optional<std::string> element;
};

// The shapes in the host's selection as the group repair lists them: each
// one's slide (its SlideID) and its Id; empty unless shapes are selected.
using SelectedShapeIds = std::vector<std::pair<std::int64_t, std::int64_t>>;

struct SelectionFollower {
    bool select_all_pending = false;
    double select_all_at_ms = 0;
    std::optional<TextEditRecord> text_edit;
    std::vector<ChartKey> selected_charts;
    std::string signature;
    std::optional<std::string> caption;
    std::optional<TakenElement> taken_element;
    bool mixed_pending = false;
    bool skip_next_take_over = false;
    bool text_selection = false;
    std::optional<SelectedShapeIds> followed_shapes;  // followed_selection_shapes
};

enum class SelectionKind { no_shapes, no_charts, charts_only, mixed };

struct SelectionRead {
    std::string signature;
    SelectionKind kind = SelectionKind::no_shapes;
    std::vector<ChartKey> charts;
    std::vector<std::int64_t> others;  // ids of shapes of no chart
    std::optional<TakenElement> element;
    std::optional<std::string> chart_id;
    bool text_selection = false;
    // The selected shapes on the slide in view; none when a call of the
    // read failed.
    std::optional<SelectedShapeIds> shapes;
};

// A copy of this thread's record.
SelectionFollower selection_follower_snapshot();
void reset_selection_follower();

SelectionRead read_powerpoint_selection(IDispatch* application);
// One follow step; true when the overlay's selected charts changed or a
// missed take-over was repaired.
bool follow_selection(IDispatch* application, bool self_check);
// The shapes the last follow step read in the host's selection, while that
// step left the selection as it read it (no take-over, no charts taken
// out); none otherwise. A step that asks the host nothing after the follow
// step may use them instead of reading the selection again.
std::optional<SelectedShapeIds> followed_selection_shapes();

std::vector<ChartKey> selected_chart_keys();
void select_chart(const ChartKey& key);
void select_charts(std::vector<ChartKey> keys);
void clear_selected_charts();
void replace_selected_chart(const ChartKey& old_key, const ChartKey& new_key);
void suppress_next_take_over();
// Ctrl+A with no chart selected: the next charts-only read within 1000 ms
// counts as select-all.
void note_select_all(double now_ms);
std::optional<TakenElement> take_taken_element();
bool text_selection_active();

void empty_powerpoint_selection(IDispatch* application);
void drop_powerpoint_selection(IDispatch* shape);
// Keeps the selection on a chart whose group a redraw rebuilt: among two or
// more selected charts the entry of the old (SlideID, Id) becomes the new
// group's key and the host's selection is emptied; in every other case
// drop_powerpoint_selection on the new group.
void follow_regrouped_chart(const std::optional<ShapePair>& old_pair, IDispatch* group);
// Installs the follower's calls for the chart changes of this thread
// (selection_watch_tls); reset_selection_follower removes them.
void install_overlay_selection_watch();

// The native chart group with that key on the active window's slide.
std::optional<ComPtr<IDispatch>> find_chart_shape(IDispatch* application, const ChartKey& key);
std::optional<ComPtr<IDispatch>> single_selected_chart_shape(IDispatch* application);
// The shape's slide and id (the presentation's FullName with them).
std::optional<ChartKey> shape_chart_key(IDispatch* shape);

// The text edit record (the watch of an in-place edit): begun with the
// edit, its end requested once (the first request counts; without a kind
// it is a commit once the host edits the text, else a cancel), taken out
// when the edit ends.
bool text_edit_active();
std::optional<TextEditRecord> text_edit_record();
// A click (or key) starts an edit with what it hands on: the chart
// reference and the element as its two texts, the start time (whole
// milliseconds of the message clock) as its value; its clear flag word is
// the start state "waiting for the host".
void begin_text_edit_record(const TextEditStartRecord& start);
void set_text_edit_end_request(std::string reason, TextEditRecord::End kind = TextEditRecord::End::none);
// The caret was put into the text by hand: start state 1, its time restarts.
void note_text_edit_caret_by_hand(double now_ms);
std::optional<TextEditRecord> take_text_edit_record();

}  // namespace kg::addin
