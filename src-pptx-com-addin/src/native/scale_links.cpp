/*
 * Keeps the value axes of several charts on one slide on a shared range. Charts belong together
 * when their documents carry the same link id, and the shared range is combined from the ranges
 * the members would have on their own. Linking, unlinking and editing a chart all change documents
 * in memory first, then redraw the charts concerned through redraw_linked_chart or
 * redraw_edited_chart. The slide records passed between these steps are working state: a redraw
 * renews a record's group, document and stored text, so later steps must go on with the same
 * records. Object-model reads and checks come before the undo entry and the first redraw.
 */
#include "src-pptx-com-addin/src/native/scale_links.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

#include "base/number_text.h"
#include "base/try.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/scale_link/scale_link.h"
#include "src-pptx-com-addin/com/om_args.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/src/native/checks.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/redraw.h"
#include "src-pptx-com-addin/src/native/selection_watch.h"
#include "src-pptx-com-addin/src/native/text_formats.h"
#include "src-pptx-com-addin/src/render/chart_build.h"

namespace kg::addin {

// The first document sets the orientation and the rest must match it; an orientation of 2 rules
// out sharing at once. The count is tested last, so an empty list or a single linkable document
// also gives nothing.
std::optional<std::uint8_t> common_scale_link_orientation(const std::vector<Json>& documents) {
    std::optional<std::uint8_t> shared;
    for (const Json& d : documents) {
        const std::uint8_t o = chart::scale_link_orientation(d);
        if (o == 2 || (shared && *shared != o)) return std::nullopt;
        shared = o;
    }
    if (documents.size() < 2) return std::nullopt;
    return shared;
}

namespace {

// The steady clock does not jump when the system time is set, so the difference cannot turn
// negative.
double elapsed_ms(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The Id is how this code tells whether two dispatch pointers mean the same group: records read
// from the slide and charts resolved from a ref are obtained separately, so they are matched by
// number and not by pointer.
OpResult<std::int64_t> group_id(IDispatch* group) {
    auto id = dispatch_get_f64(group, "Id");
    if (!id) return powerpoint_error(std::move(id).error());
    return om_id(*id);
}

OpResult<std::vector<SlideChartRecord>> slide_entries(IDispatch* slide) {
    auto entries = read_slide_chart_records(slide);
    if (!entries) return powerpoint_error(std::move(entries).error());
    return std::move(*entries);
}

Json range_json(const ValueRange& r) { return Json{{"min", r.min}, {"max", r.max}, {"interval", r.interval}}; }

// Changes the entry's document: a record's document is shared and never
// changed, so the entry takes the changed copy.
void change_entry_document(SlideChartRecord& entry, const std::function<void(Json&)>& change) {
    // Other holders of the shared document keep the old content. The entry's document_text is
    // deliberately not touched: until a redraw renews it, it stands for what the chart has stored,
    // and same_document_text compares the two.
    Json document = *entry.document;
    change(document);
    entry.document = std::make_shared<const Json>(std::move(document));
}

// Compares parsed values, so a mere difference in spacing of the stored text does not cause a
// redraw. Stored text that cannot be parsed counts as different, which leads to a redraw.
bool same_document_text(const std::string& stored_text, const Json& document) {
    auto stored = parse_stored_document(stored_text);
    return stored && strict_equal(*stored, document);
}

void log_failed_link(std::string_view link_id, const OpError& e) {
    write_log("WARN", "same scale: redrawing link " + std::string(link_id) + " failed: " + e.message + " (" + e.code + ")");
}

}  // namespace

// The range the link wrote is taken out before the layout. Otherwise the shared range of an
// earlier settlement would feed into the next one, and the link could not follow its members' own
// data.
OpResult<ValueRange> natural_value_range(const Json& document) {
    auto layout = cartesian_layout_with_tls(chart::document_without_link_range(document));
    if (!layout) return op_error_new("unsupported_chart", "a linked chart could not be laid out");
    return ValueRange{layout->value_scale.min, layout->value_scale.max, layout->value_scale.step};
}

// Returns positions and not copies, because the callers change and redraw the records in place.
// Membership is read from the documents in memory, so a link id changed there counts before
// anything is stored.
std::vector<std::size_t> scale_link_members(const std::vector<SlideChartRecord>& entries, std::string_view link_id) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (auto id = chart::scale_link_id(*entries[i].document); id && *id == link_id) out.push_back(i);
    return out;
}

// Draws one record's document and brings the record up to date. Text formats are reconciled with
// the group before the text and the drawing are made, so both come from the same document. An open
// text edit is not waited for here: the drawing is put off and the answer says deferred.
OpResult<Json> redraw_linked_chart(IDispatch* slide, SlideChartRecord& entry) {
    change_entry_document(entry, [&](Json& document) { reconcile_text_formats(entry.group.get(), document, false); });
    const std::shared_ptr<const Json> document = entry.document;
    const std::string text = document_to_json_text(*document);
    const std::string ref = chart_ref_of_id(entry.id);
    const TextEditWatch& watch = text_edit_watch_tls();
    if (watch.text_edit_open && watch.text_edit_open(ref)) {
        // The shapes stay as the user edits them; the document waits in the tag.
        if (auto w = write_native_document(entry.group.get(), text); !w) return powerpoint_error(std::move(w).error());
        // The tag now holds this text, so a later same_document_text on this record compares
        // against what is really stored.
        entry.document_text = text;
        forget_cached_shapes(entry.group.get());
        defer_redraw_until_text_edit_ends(ref);
        write_log("INFO", "same scale: " + ref + " is drawn once its text edit ends");
        return Json{{"chart_ref", ref}, {"deferred", true}};
    }
    KG_TRY_ASSIGN(auto drawing, build_native_chart_drawing(*document));
    // Noted before the redraw, since the redraw may replace the group; follow_regrouped_group
    // needs to know afterwards whether the old one was selected.
    const std::optional<ShapePair> selected = note_selected_group(entry.group.get());
    // The last argument is the text stored before this change, so entry.document_text may be
    // renewed only after this call.
    KG_TRY_ASSIGN(auto outcome, redraw_chart_in_place(slide, entry.group.get(), *document, drawing, entry.id,
                                                      std::nullopt, entry.document_text));
    follow_regrouped_group(selected, outcome.work.regrouped, outcome.work.group.get());
    // A redraw can yield another group and an adjusted document, so the record takes all three
    // from the outcome. When a later settlement uses the same records, it would otherwise work on
    // a replaced group.
    entry.group = outcome.work.group;
    entry.document_text = document_to_json_text(outcome.document);
    entry.document = std::make_shared<const Json>(std::move(outcome.document));
    return Json{{"chart_ref", ref},
                {"shapes", outcome.shapes},
                {"writes", outcome.work.writes},
                {"created", outcome.work.created},
                {"deleted", outcome.work.deleted}};
}

// Brings the members of one link to a common state. Two or more get the combined range; a single
// one left over loses the link and returns to its own range; with none, nothing happens. Say A and
// B are linked and B leaves: A is the one member, so its link is removed and it is redrawn. The
// range in the answer is set only in the first case.
OpResult<LinkSettlement> settle_scale_link(IDispatch* slide, std::vector<SlideChartRecord>& entries,
                                           std::string_view link_id) {
    const std::vector<std::size_t> members = scale_link_members(entries, link_id);
    LinkSettlement out;
    if (members.size() >= 2) {
        std::vector<ValueRange> ranges;
        // All ranges are worked out before any document is changed, so a member that cannot be
        // laid out ends the settlement with the records as they were.
        for (std::size_t m : members) {
            KG_TRY_ASSIGN(auto r, natural_value_range(*entries[m].document));
            ranges.push_back(r);
        }
        auto combined = chart::combine_linked_ranges(ranges);
        if (!combined) return out;
        out.range = *combined;
        for (std::size_t m : members) {
            change_entry_document(entries[m], [&](Json& document) {
                chart::write_scale_link(document, std::string(link_id), *combined);
            });
            // A member whose stored document already has this id and range is neither redrawn nor
            // reported, so the reports can be fewer than the members.
            if (same_document_text(entries[m].document_text, *entries[m].document)) continue;
            KG_TRY_ASSIGN(auto report, redraw_linked_chart(slide, entries[m]));
            out.reports.push_back(std::move(report));
        }
        return out;
    }
    for (std::size_t m : members) {
        change_entry_document(entries[m], [](Json& document) { chart::remove_scale_link(document); });
        KG_TRY_ASSIGN(auto report, redraw_linked_chart(slide, entries[m]));
        out.reports.push_back(std::move(report));
    }
    return out;
}

// Reads the records from the slide afresh, so a chart that leaves the link must have its new
// document stored before this is called. Failures are logged and give an empty list.
std::vector<Json> settle_scale_link_on_slide(IDispatch* slide, std::string_view link_id) {
    auto entries = slide_entries(slide);
    if (!entries) {
        log_failed_link(link_id, entries.error());
        return {};
    }
    auto settled = settle_scale_link(slide, *entries, link_id);
    if (!settled) {
        log_failed_link(link_id, settled.error());
        return {};
    }
    return std::move(settled->reports);
}

// Decides what an edit means for the chart's link and adjusts new_document, but draws nothing.
// Drawing the edited chart is left to the caller, and the partners are redrawn by
// apply_scale_link_plan. Without a link the plan stays as constructed.
OpResult<ScaleLinkPlan> plan_scale_link_after_edit(const ResolvedChart& chart, const Json& old_document,
                                                   Json& new_document) {
    ScaleLinkPlan plan;
    auto link = chart::scale_link_id(new_document);
    if (!link) return plan;
    KG_TRY_ASSIGN(auto own_id, group_id(chart.group.get()));
    KG_TRY_ASSIGN(auto entries, slide_entries(chart.slide.get()));
    std::vector<SlideChartRecord> partners;
    for (auto& e : entries) {
        auto id = chart::scale_link_id(*e.document);
        if (!id || *id != *link) continue;
        // The edited chart is itself among the slide's records, with its document from before the
        // edit. It is left out by Id so that its old range does not count beside the new one.
        KG_TRY_ASSIGN(auto gid, group_id(e.group.get()));
        if (gid != own_id) partners.push_back(std::move(e));
    }
    const std::uint8_t orientation = chart::scale_link_orientation(new_document);
    bool can_share = orientation != 2;
    for (const auto& p : partners)
        if (chart::scale_link_orientation(*p.document) != orientation) can_share = false;
    const bool by_hand = chart::value_axis_settings_differ(old_document, new_document);
    // Any one of these takes the chart out of the link. In a link of three, the two partners then
    // settle a range between themselves; in a link of two, the partner left over loses its link
    // too.
    if (partners.empty() || !can_share || by_hand) {
        const char* reason = partners.empty() ? "no other chart of the link is on its slide"
                             : !can_share     ? "its value axis can no longer be shared"
                                              : "a bound was set by hand";
        write_log("INFO", "same scale: pptcom:" + chart.tags.id + " leaves link " + *link + ": " + reason);
        chart::remove_scale_link(new_document);
        if (!partners.empty()) {
            plan.kind = ScaleLinkPlan::Kind::resettle;
            plan.link_id = *link;
            plan.partners = std::move(partners);
        }
        return plan;
    }
    std::vector<ValueRange> ranges;
    KG_TRY_ASSIGN(auto own, natural_value_range(new_document));
    ranges.push_back(own);
    for (const auto& p : partners) {
        KG_TRY_ASSIGN(auto r, natural_value_range(*p.document));
        ranges.push_back(r);
    }
    plan.link_id = *link;
    plan.partners = std::move(partners);
    // The shared range goes into new_document here, so the edited chart must be drawn from it
    // after this call. Without a common range the edited chart leaves and the partners settle
    // among themselves.
    if (auto combined = chart::combine_linked_ranges(ranges)) {
        chart::write_scale_link(new_document, *link, *combined);
        plan.kind = ScaleLinkPlan::Kind::spread;
        plan.range = *combined;
    } else {
        chart::remove_scale_link(new_document);
        plan.kind = ScaleLinkPlan::Kind::resettle;
    }
    return plan;
}

// Redraws the partners as planned, working on the records the plan holds. Errors are logged and
// not returned, so they do not fail the edit that led here.
std::vector<Json> apply_scale_link_plan(IDispatch* slide, ScaleLinkPlan& plan) {
    std::vector<Json> reports;
    if (plan.kind == ScaleLinkPlan::Kind::nothing) return reports;
    if (plan.kind == ScaleLinkPlan::Kind::resettle) {
        auto settled = settle_scale_link(slide, plan.partners, plan.link_id);
        if (!settled) {
            log_failed_link(plan.link_id, settled.error());
            return {};
        }
        return std::move(settled->reports);
    }
    for (auto& p : plan.partners) {
        change_entry_document(p, [&](Json& document) { chart::write_scale_link(document, plan.link_id, plan.range); });
        // When an edit leaves the shared range as it was, the partners already store it and none
        // is redrawn.
        if (same_document_text(p.document_text, *p.document)) continue;
        auto report = redraw_linked_chart(slide, p);
        if (!report) {
            log_failed_link(plan.link_id, report.error());
            return {};
        }
        reports.push_back(std::move(*report));
    }
    return reports;
}

// Puts the charts into a new link and settles the links they came from. Waiting for text edits,
// resolving and checking come first, so a refusal there starts no undo entry and redraws nothing.
OpResult<Json> link_chart_scales(IDispatch* application, const std::vector<std::string>& chart_refs) {
    const auto start = std::chrono::steady_clock::now();
    if (chart_refs.size() < 2)
        return op_error_new("too_few_charts", "select at least two charts to give them the same scale");
    for (const auto& ref : chart_refs) KG_TRY(wait_for_text_edit_end(ref, text_edit_watch_tls()));
    std::vector<ResolvedChart> charts;
    for (const auto& ref : chart_refs) {
        KG_TRY_ASSIGN(auto chart, resolve_chart_ref(application, ref));
        KG_TRY(check_stored_format(chart.tags, chart.tags.id));
        KG_TRY(check_presentation_editable(application, chart.presentation.get()));
        charts.push_back(std::move(chart));
    }
    // A slide id is unique only within its presentation, so both parts of the key are compared.
    for (const auto& c : charts)
        if (c.key.presentation != charts[0].key.presentation || c.key.slide_id != charts[0].key.slide_id)
            return op_error_new("different_slides", "charts on different slides cannot share a scale");
    std::vector<Json> documents;
    for (const auto& c : charts) {
        KG_TRY_ASSIGN(auto doc, parse_native_chart_document(c));
        documents.push_back(std::move(doc));
    }
    if (!common_scale_link_orientation(documents))
        return op_error_new("not_linkable",
                            "only charts whose value axes run the same way can share a scale (columns and lines, or bars)");
    std::vector<std::int64_t> ids;
    for (const auto& c : charts) {
        KG_TRY_ASSIGN(auto id, group_id(c.group.get()));
        ids.push_back(id);
    }
    IDispatch* slide = charts[0].slide.get();
    KG_TRY_ASSIGN(auto entries, slide_entries(slide));
    auto new_id = new_guid_id();
    if (!new_id) return powerpoint_error(std::move(new_id).error());
    std::vector<std::string> left;
    for (auto& e : entries) {
        KG_TRY_ASSIGN(auto id, group_id(e.group.get()));
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) continue;
        // The old link must be read before the next step overwrites it. Each old link is noted
        // once, however many of the charts came from it.
        if (auto old = chart::scale_link_id(*e.document); old && std::find(left.begin(), left.end(), *old) == left.end())
            left.push_back(*old);
        // Still in memory only; settle_scale_link adds the range and stores the result. If A, B
        // and C shared a link and A is now linked with D, the new id has A and D, and the old link
        // is settled for B and C.
        change_entry_document(e, [&](Json& document) { document["scaleLink"] = Json{{"id", *new_id}}; });
    }
    if (auto u = start_undo_entry(application); !u) return powerpoint_error(std::move(u).error());
    KG_TRY_ASSIGN(auto settled, settle_scale_link(slide, entries, *new_id));
    Json left_reports = Json::array();
    for (const auto& old : left) {
        // Uses the same records as the first settlement, in which the chosen charts already carry
        // the new id and so no longer count for the old link.
        KG_TRY_ASSIGN(auto s, settle_scale_link(slide, entries, old));
        for (auto& r : s.reports) left_reports.push_back(std::move(r));
    }
    if (!settled.range) return op_error_new("not_linkable", "the charts have no common value axis range");
    const ValueRange& r = *settled.range;
    write_log("INFO", "same scale: " + std::to_string(chart_refs.size()) + " charts linked as " + *new_id + ", range " +
                          plain_decimal(r.min) + " to " + plain_decimal(r.max) + " by " + plain_decimal(r.interval) +
                          " (" + std::to_string(settled.reports.size()) + " drawn, " +
                          std::to_string(left_reports.size()) + " of a link they left)");
    Json drawn = Json::array();
    for (auto& x : settled.reports) drawn.push_back(std::move(x));
    return Json{{"link_id", *new_id},
                {"range", range_json(r)},
                {"charts", std::move(drawn)},
                {"left_links", std::move(left_reports)},
                {"ms", elapsed_ms(start)}};
}

// Lists the other charts on the slide whose value axis runs the same way, whether or not they
// already belong to a link. A chart with orientation 2 gets an empty list before the slide is
// read.
OpResult<std::vector<std::string>> slide_scale_partners(IDispatch* application, std::string_view chart_ref) {
    KG_TRY_ASSIGN(auto chart, resolve_chart_ref(application, chart_ref));
    KG_TRY_ASSIGN(auto doc, parse_native_chart_document(chart));
    std::vector<std::string> out;
    const std::uint8_t orientation = chart::scale_link_orientation(doc);
    if (orientation == 2) return out;
    KG_TRY_ASSIGN(auto own_id, group_id(chart.group.get()));
    KG_TRY_ASSIGN(auto entries, slide_entries(chart.slide.get()));
    for (const auto& e : entries) {
        KG_TRY_ASSIGN(auto id, group_id(e.group.get()));
        if (id != own_id && chart::scale_link_orientation(*e.document) == orientation) out.push_back(chart_ref_of_id(e.id));
    }
    return out;
}

OpResult<Json> link_scale_with_slide_charts(IDispatch* application, std::string_view chart_ref) {
    KG_TRY_ASSIGN(auto partners, slide_scale_partners(application, chart_ref));
    if (partners.empty())
        return op_error_new("not_linkable", "no other chart on this slide has a value axis that runs the same way");
    // With at least one partner the list has two refs or more, as link_chart_scales demands.
    // Partners that belong to another link are moved out of it there.
    std::vector<std::string> refs{std::string(chart_ref)};
    refs.insert(refs.end(), partners.begin(), partners.end());
    return link_chart_scales(application, refs);
}

OpResult<Json> unlink_chart_scale(IDispatch* application, std::string_view chart_ref) {
    KG_TRY(wait_for_text_edit_end(chart_ref, text_edit_watch_tls()));
    KG_TRY_ASSIGN(auto chart, resolve_chart_ref(application, chart_ref));
    KG_TRY(check_stored_format(chart.tags, chart.tags.id));
    KG_TRY(check_presentation_editable(application, chart.presentation.get()));
    KG_TRY_ASSIGN(auto doc, parse_native_chart_document(chart));
    auto link = chart::scale_link_id(doc);
    if (!link) return op_error_new("not_linked", "this chart does not share its scale");
    chart::remove_scale_link(doc);
    // Built before the undo entry starts, so a chart that cannot be drawn is refused without
    // leaving an entry.
    KG_TRY_ASSIGN(auto drawing, build_native_chart_drawing(doc));
    if (auto u = start_undo_entry(application); !u) return powerpoint_error(std::move(u).error());
    KG_TRY_ASSIGN(auto outcome, redraw_edited_chart(chart, doc, drawing, chart.tags.id, true));
    // Must follow the redraw of this chart: the slide's records are read again here, and with its
    // old document still stored the chart would count as a member. Trouble with the others is
    // logged and does not fail the unlinking.
    std::vector<Json> others = settle_scale_link_on_slide(chart.slide.get(), *link);
    write_log("INFO", "same scale: " + std::string(chart_ref) + " unlinked from " + *link + " (" +
                          std::to_string(others.size()) + " others redrawn)");
    Json others_json = Json::array();
    for (auto& o : others) others_json.push_back(std::move(o));
    return Json{{"chart_ref", std::string(chart_ref)},
                {"left_link", *link},
                {"shapes", outcome.shapes},
                {"writes", outcome.work.writes},
                {"others", std::move(others_json)}};
}

}  // namespace kg::addin
