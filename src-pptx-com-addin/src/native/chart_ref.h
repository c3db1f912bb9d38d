// Chart references and their lookup. A chart_ref is "pptcom:" followed by
// the chart id (not empty, no "/"). The lookup searches the open
// presentations, the active one first (or only the one it is given), for
// top-level groups whose KGNATIVEID equals the id; copies made by the
// host's copy and paste share an id, so it picks one (the selected one,
// else one on the slide the chart map shows, else the first in slide and
// shape order) and counts the others. What the overlay shows as selected
// and which slide its chart map shows come from the calls the overlay
// installs (selection_watch_tls), so every lookup of a user's action picks
// the copy the user works on.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/plan/chart_key.h"

namespace kg::addin {

// How much of the overlay's view a lookup takes in.
enum class OverlayView {
    // The follower is first brought up to date with the host's selection,
    // then its selected charts and the chart map's slide are taken in.
    followed,
    // The selected charts and the map's slide as they stand: for the steps
    // of an in-place text edit, which must not move the host's selection.
    held,
    // Only what the context's own fields say.
    none,
};

// What the lookup reads of the overlay's per-thread state: the fields
// below, and with `overlay` what the overlay's installed calls report.
struct LookupContext {
    OverlayView overlay = OverlayView::followed;
    // Brings the selection follower up to date with the host's selection.
    std::function<void(IDispatch* application)> follow_selection;
    // The slide the chart map describes, when a map is built (SlideID in
    // the named presentation).
    std::optional<std::pair<std::string, std::int64_t>> chart_map_slide;
    // The charts the add-in shows as selected.
    std::vector<ChartKey> selected;
    // When set, the one presentation searched (an edit belongs to its
    // deck, and a copy in another deck may share the chart's id).
    IDispatch* presentation = nullptr;
    // Where a walk of the active presentation just found the chart: the one
    // top-level shape of that deck carrying its id (the caller vouches that
    // nothing since could have copied it). A lookup of that one ref, with no
    // presentation set, checks the place first at the cost of that slide's
    // shapes (chart_is_at): the chart still there, in the deck that is
    // active and alone under its name, is what the search would pick, with
    // no duplicates. Anywhere else the presentations are searched.
    std::optional<ChartKey> alone_at;
};

struct ResolvedChart {
    NativeTags tags;
    ComPtr<IDispatch> presentation, slide, group;
    std::uint32_t duplicates = 0;
    bool selected = false;
    ChartKey key;
};

bool is_valid_chart_ref(std::string_view ref);

// Errors: "invalid_ref" for a text not of the form "pptcom:<id>", "not_found"
// when no open presentation (or not the one given) holds a group with the
// id, "powerpoint" for a failed object-model call. The lookup does not look
// at the format tag: a chart of a newer or an unreadable format, or a group
// carrying only the id, is found as any other, and the operations that
// change a chart refuse it after the lookup (check_stored_format).
OpResult<ResolvedChart> resolve_chart_ref(IDispatch* application, std::string_view ref,
                                          const LookupContext& context = {});
// The same lookup for many refs in one pass over the presentations: each
// result is what resolve_chart_ref gives for that ref.
std::vector<OpResult<ResolvedChart>> resolve_chart_refs(IDispatch* application, const std::vector<std::string>& refs,
                                                        const LookupContext& context = {});
// Where on the slide key.slide_id of the open presentation named
// key.presentation the chart of ref stands: the top-level shape with Id
// key.shape_id when it still carries ref's chart id, else the first
// top-level shape of that slide that does (a chart rebuilt in place is a
// new group with a new Id). It checks the place an earlier lookup found at
// the cost of that one slide's shapes where a lookup reads every shape of
// every deck. A place means the lookup would find the chart too; none
// (moved to another slide, deleted, its slide or presentation gone, or a
// failed read) says nothing, and only a lookup tells where it is or that it
// is nowhere.
std::optional<ChartKey> chart_is_at(IDispatch* application, std::string_view ref, const ChartKey& key);

// One open presentation at a glance: its FullName and its number of slides.
struct DeckOutline {
    std::string name;
    std::int32_t slides = 0;
    friend bool operator==(const DeckOutline&, const DeckOutline&) = default;
};
// The open presentations at a glance, in the host's order, at the cost of a
// few reads a deck (none of their slides or shapes); none when a read
// fails. Two outlines that differ say that a deck was opened, closed or
// reopened, or that slides came or went.
std::optional<std::vector<DeckOutline>> read_deck_outlines(IDispatch* application);
// The same lookup; a missing chart (or any error) gives none.
std::optional<ResolvedChart> find_native_chart(IDispatch* application, std::string_view ref,
                                               const LookupContext& context = {});

// The chart's stored document, parsed ("damaged_document" when it is not
// JSON), with the whole-text formats the host shows on its text shapes
// taken in (reconcile_text_formats; nothing is written to the shapes).
OpResult<Json> parse_native_chart_document(const ResolvedChart& chart);

// Object-model numbers: ids to 64-bit integers (NaN 0, saturating), counts
// to 32-bit integers (NaN 0, clamped).
std::int64_t om_id(double v);
std::int32_t om_count(double v);

}  // namespace kg::addin
