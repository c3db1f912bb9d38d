/*
 * Brings a stored chart document in line with what PowerPoint now shows of its shapes, and redraws
 * the chart where the two still differ. reconcile_native_chart takes over changed texts and
 * formats first, then the frame size, then the places of outside boxes; the order matters because
 * each step can change the layout the next one measures against. Its result is empty when there
 * was nothing to do and a small JSON report otherwise. The snapshot and signature functions only
 * read the group, and share a per-thread cache of text element ids to avoid parsing the document
 * again.
 */
#include "src-pptx-com-addin/src/native/reconcile.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <variant>

#include "base/try.h"
#include "src-pptx-com-addin/engine/markup/chart_text_markup.h"
#include "src-pptx-com-addin/engine/markup/text_targets.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/host/thread_session.h"
#include "src-pptx-com-addin/src/native/chart_read.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/src/native/checks.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/om_helpers.h"
#include "src-pptx-com-addin/src/native/outside_labels.h"
#include "src-pptx-com-addin/src/native/redraw.h"
#include "src-pptx-com-addin/src/native/selection_watch.h"
#include "src-pptx-com-addin/src/native/refit.h"
#include "src-pptx-com-addin/src/native/text_edits.h"
#include "src-pptx-com-addin/src/native/text_formats.h"
#include "src-pptx-com-addin/src/render/chart_build.h"
#include "src-pptx-com-addin/src/render/drawing_shapes.h"
#include "src-pptx-com-addin/src/render/prop_write.h"
#include "src-pptx-com-addin/src/render/shape_diff.h"

namespace kg::addin {

using namespace kg::platform::com;

namespace {

// Splits at carriage return, line feed and vertical tab and drops empty lines, so "a\r\rb" and
// "a\vb" both give "a" and "b". The views point into the given text, which must outlive them.
std::vector<std::string_view> text_lines(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    // Runs one step past the end so that a last line without a break after it is added too.
    for (std::size_t i = 0; i <= s.size(); ++i) {
        if (i < s.size() && s[i] != '\r' && s[i] != '\n' && s[i] != '\v') continue;
        if (i > start) out.push_back(s.substr(start, i - start));
        start = i + 1;
    }
    return out;
}

// The document's text of an element as lines joined by line feeds; none
// when the element has no text object.
std::optional<std::string> editable_text_value(Json& document, std::string_view element_id) {
    const Json* object = text_element_object(document, element_id);
    if (!object || !object->is_object()) return std::nullopt;
    auto it = object->find("text");
    // An element without a text yet counts as empty rather than absent, so that what is typed into
    // it can still be taken over.
    if (it == object->end() || !it->is_string()) return std::string();
    std::string joined;
    for (const std::string& line : chart::html_text_to_lines(it->get_ref<const std::string&>())) {
        // Blank lines at the start vanish here, which does no harm to a comparison by
        // same_text_lines, since that ignores blank lines.
        if (!joined.empty()) joined += '\n';
        joined += line;
    }
    return joined;
}

std::string pair_text(double a, double b) { return "(" + Json(a).dump() + ", " + Json(b).dump() + ")"; }

// Names at most the first six edits, which keeps the log line short for a large redraw.
std::string changes_text(const ShapeDiff& diff) {
    std::string out = "[";
    for (std::size_t i = 0; i < diff.edits.size() && i < 6; ++i) {
        if (i) out += ", ";
        out += diff.edits[i].id + ": " + std::to_string(diff.edits[i].props.size()) + " writes";
    }
    return out + "]";
}

// Called just before something is written, so a pass that finds nothing to change does not fail on
// a presentation that cannot be edited.
OpResult<void> check_active_presentation(IDispatch* application) {
    auto presentation = dispatch_get_object(application, "ActivePresentation");
    if (!presentation) return powerpoint_error(std::move(presentation).error());
    KG_TRY(check_presentation_editable(application, presentation->get()));
    return {};
}

// Per-thread cache from a group's Id to the text elements of its document, so repeated signature
// reads need not parse the document.
struct TextElementLists {
    std::map<std::int64_t, std::vector<std::string>> by_group;
};
// At 64 entries the whole map is cleared before the next one goes in, so it stays bounded without
// tracking age.
constexpr std::size_t kMaxTextElementLists = 64;

}  // namespace

// The kind of break does not matter, but its place does: "a\rb" equals "a\nb", while "a b" and
// "a\vb" differ.
bool same_text_lines(std::string_view a, std::string_view b) { return text_lines(a) == text_lines(b); }

OpResult<std::optional<Json>> reconcile_native_chart(IDispatch* application, IDispatch* group) {
    using Out = std::optional<Json>;
    auto tags = read_native_tags(group);
    if (!tags) return powerpoint_error(std::move(tags).error());
    // Any other marker is no error: the chart is left as it is and the result is empty.
    if (classify_format(tags->marker) != FormatClass::editable || tags->marker != "1") return Out();
    const std::string chart_ref = chart_ref_of_id(tags->id);
    // A chart being typed into is never reconciled: the editor owns its texts.
    const TextEditWatch& watch = text_edit_watch_tls();
    if (watch.text_edit_open && watch.text_edit_open(chart_ref)) return Out();
    const std::vector<std::string> stored_in_place =
        watch.stored_edit_targets ? watch.stored_edit_targets(chart_ref) : std::vector<std::string>{};
    // A document that does not parse ends the pass quietly, whereas a failed read from PowerPoint
    // is returned as an error.
    auto parsed = parse_stored_document(tags->document);
    if (!parsed || !parsed->is_object()) return Out();
    Json doc = std::move(*parsed);
    auto records = read_group_element_records(group);
    if (!records) return powerpoint_error(std::move(records).error());

    Json followed = Json::array();
    // The shapes as the stored document draws them, laid out once when a
    // shown text differs from its document text: a text box's drawing breaks
    // its text where it wraps, and those breaks are not the user's.
    std::optional<std::vector<ShapeSpec>> drawn_specs;
    std::optional<chart::ChartDrawing> stored_drawing;  // kept for the frame check below
    // The first call comes before the first text write below, so the layout is that of the stored
    // document. drawn_specs is filled before the drawing is tried, so a failed layout is not
    // repeated; it then answers false for every text. The origin (0, 0) will do, because only the
    // texts are compared.
    auto shown_as_drawn = [&](std::string_view id, std::string_view shown) {
        if (!drawn_specs) {
            drawn_specs.emplace();
            if (auto stored = build_native_chart_drawing(doc)) {
                *drawn_specs = capped_render_plan(*stored, 0, 0);
                stored_drawing = std::move(*stored);
            }
        }
        for (const ShapeSpec& s : *drawn_specs)
            if (s.id == id) return s.text && same_text_lines(shown, s.text->text);
        return false;
    };
    for (const std::string& id : list_chart_text_elements(doc)) {
        const ElementRecord* record = nullptr;
        for (const ElementRecord& r : *records)
            if (r.spec.id == id) {
                record = &r;
                break;
            }
        // An element whose shape is gone or holds no text is skipped; a missing shape is not read
        // as a text the user emptied.
        if (!record || !record->spec.text) continue;
        const std::string& shown = record->spec.text->text;
        auto current = editable_text_value(doc, id);
        if (!current) continue;
        // A cut copy of the stored text is the host's, never taken over. A
        // text the user stored in place is typed into: what ends in "…"
        // there is a cut copy only when the stored text begins with what
        // stands before the "…" (typing of its own may end in one too).
        const std::optional<std::string> markup = chart::editable_text_value(doc, id);
        const bool typed_in_place = std::find(stored_in_place.begin(), stored_in_place.end(), id) != stored_in_place.end();
        const bool cut = markup && (typed_in_place ? chart::cuts_stored_text(shown, *markup)
                                                   : chart::shows_cut_text(shown, *markup));
        // The order goes from cheap to costly: shown_as_drawn stands last because it may lay out
        // the whole chart.
        if (same_text_lines(shown, *current) || cut || shown_as_drawn(id, shown)) continue;
        std::string plain;
        // PowerPoint parts paragraphs by carriage returns and lines by vertical tabs; the document
        // is given line feeds for both.
        for (std::string_view line : text_lines(shown)) {
            if (!plain.empty()) plain += '\n';
            plain += line;
        }
        // Only a write that succeeded counts as followed, so a refused text neither appears in the
        // report nor causes the document to be stored.
        if (write_editable_text(doc, id, plain)) followed.push_back(id);
    }
    // Runs after the texts, so formats meet the text already taken over. An element with both
    // changes may be listed twice.
    for (std::string& id : reconcile_text_formats(group, doc, false).taken) followed.push_back(std::move(id));

    const ElementRecord* frame = nullptr;
    for (const ElementRecord& r : *records)
        if (r.spec.id == "frame") {
            frame = &r;
            break;
        }
    // Without the frame shape there is no size to compare. The texts followed so far are dropped
    // with it, since doc is a local copy not yet stored.
    if (!frame) return Out();
    // Nothing followed leaves the document as it was stored: its drawing,
    // when the text check above laid it out, serves again.
    if (!followed.empty() || !stored_drawing) {
        KG_TRY_ASSIGN(auto built, build_native_chart_drawing(doc));
        stored_drawing = std::move(built);
    }
    const chart::ChartDrawing& laid = *stored_drawing;
    const double fw = frame->spec.w, fh = frame->spec.h;
    // A difference of more than 0.5 on either side counts as a resize: laid out at 400, a frame of
    // 400.4 is left alone and one of 401 gets a new canvas. The remaining tests keep sizes that
    // give no usable ratio away from proportional_canvas.
    if ((std::fabs(fw - laid.width) > 0.5 || std::fabs(fh - laid.height) > 0.5) && laid.width > 0 && laid.height > 0 &&
        std::isfinite(fw) && std::isfinite(fh)) {
        doc["canvas"] = proportional_canvas(doc, fw, fh, laid.width, laid.height);
    }
    auto origin = read_chart_origin(group, *records);
    if (!origin) return powerpoint_error(std::move(origin).error());
    bool legend_kept = false;
    // Has to follow the canvas change, because x and y are fractions of a plot area that depends
    // on the canvas. When the chart has moved, the slide place stays and x and y change.
    if (auto placed = place_outside_chart_labels(doc, origin->first, origin->second); placed && *placed != doc) {
        doc = std::move(*placed);
        legend_kept = true;
    }
    // Laid out once more, as the canvas or the outside boxes may have changed since. The earlier
    // drawing stays alive because laid still refers to it for the log below.
    KG_TRY_ASSIGN(auto drawing, build_native_chart_drawing(doc));
    std::vector<ShapeSpec> old_specs;
    for (const ElementRecord& r : *records) old_specs.push_back(r.spec);
    const ShapeDiff diff = diff_chart_shapes(old_specs, native_shape_specs(drawing, origin->first, origin->second));

    if (!followed.empty())
        write_log("INFO", "reconcile: " + chart_ref + " follows the text or format PowerPoint shows in " + followed.dump());
    // Followed text takes precedence when an outside box was kept in place as well. The reason is
    // settled here because followed is moved into the report later.
    const char* reason = !followed.empty() ? "text_followed" : legend_kept ? "legend_kept_on_slide" : "reconciled";
    if (shape_change_needed(diff)) {
        write_log("INFO", "reconcile: frame " + pair_text(fw, fh) + " laid " + pair_text(laid.width, laid.height) +
                              " canvas " + (doc.contains("canvas") ? doc["canvas"].dump() : "null") + " add " +
                              std::to_string(diff.new_specs.size()) + " delete " + std::to_string(diff.deletes.size()) +
                              " update " + changes_text(diff));
        KG_TRY(check_active_presentation(application));
        auto slide = dispatch_get_object(group, "Parent");
        if (!slide) return powerpoint_error(std::move(slide).error());
        // A followed text joins the host's own undo entry: the user typed it.
        if (followed.empty() && !legend_kept)
            if (auto u = start_undo_entry(application); !u) return powerpoint_error(std::move(u).error());
        // Must be noted before the redraw, which may regroup the shapes; afterwards
        // follow_regrouped_group gets both this selection and the group that resulted.
        const std::optional<ShapePair> selected = note_selected_group(group);
        KG_TRY_ASSIGN(auto outcome,
                      redraw_chart_in_place(slide->get(), group, doc, drawing, tags->id, *origin, std::nullopt));
        follow_regrouped_group(selected, outcome.work.regrouped, outcome.work.group.get());
        return Out(Json{{"chart_ref", chart_ref},
                        {"reason", reason},
                        {"followed", std::move(followed)},
                        {"shapes", outcome.shapes},
                        {"created", outcome.work.created},
                        {"deleted", outcome.work.deleted},
                        {"writes", outcome.work.writes}});
    }
    // The shapes already match at this point, so no redraw is needed, and only followed texts or
    // formats cause the document to be stored.
    if (followed.empty()) return Out();
    KG_TRY(check_active_presentation(application));
    if (auto w = write_native_document(group, document_to_json_text(doc)); !w)
        return powerpoint_error(std::move(w).error());
    // Zero shapes and zero writes tell the caller that the stored document changed but no shape
    // was redrawn.
    return Out(Json{{"chart_ref", chart_ref},
                    {"reason", "text_followed"},
                    {"followed", std::move(followed)},
                    {"shapes", 0},
                    {"writes", 0}});
}

// Gives an empty list when the group's Id cannot be read, so an empty result does not prove that
// the chart has no texts.
std::vector<std::string> chart_text_format_signatures(IDispatch* group) {
    auto id_value = dispatch_get_f64(group, "Id");
    if (!id_value) return {};
    const std::int64_t id = om_id(*id_value);
    auto& lists = this_thread_part<TextElementLists>().by_group;
    std::vector<std::string> elements;
    if (auto it = lists.find(id); it != lists.end()) {
        elements = it->second;
    } else if (auto tags = read_native_tags(group)) {
        // Only a parsed document is cached; after a failed read or parse the next call tries
        // again.
        if (auto doc = parse_stored_document(tags->document)) {
            elements = list_chart_text_elements(*doc);
            if (lists.size() >= kMaxTextElementLists) lists.clear();
            lists[id] = elements;
        }
    }
    std::vector<std::string> out;
    for (const TextShapeFormat& f : read_text_shape_formats(group, elements))
        out.push_back(text_shape_signature(f));
    return out;
}

// A failed read of the chart id, the frame or the element records gives no snapshot at all rather
// than a partial one, while the format signatures may simply come back empty.
std::optional<ChartSnapshot> chart_shape_snapshot(IDispatch* group) {
    if (!native_chart_id_of_shape(group)) return std::nullopt;
    ChartSnapshot s;
    std::optional<ChartFrameRecord> frame = read_chart_frame_record(group);
    if (!frame) return std::nullopt;
    s.frame = std::move(*frame);
    auto records = read_group_element_records(group);
    if (!records) return std::nullopt;
    // The frame is left out of the texts because the snapshot holds it separately, and shapes
    // without text are skipped.
    for (const ElementRecord& r : *records)
        if (r.spec.id != "frame" && r.spec.text)
            s.texts.push_back({r.spec.id, r.spec.text->text, r.spec.x, r.spec.y, r.spec.w, r.spec.h});
    s.formats = chart_text_format_signatures(group);
    return s;
}

}  // namespace kg::addin
