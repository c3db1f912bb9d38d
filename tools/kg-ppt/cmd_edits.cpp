// What a user does next to a native chart, on a deck, through the add-in's
// operations (each saves the deck and prints the operation's report):
// kg-ppt text DECK REF TARGET TEXT [--style KEY=JSON]... [--store]: without --store the
//   text is typed into its shape as a user types it in place, then committed.
// kg-ppt series DECK REF JSON: new series data (a list of rows).
// kg-ppt resize DECK REF W,H: the group stretched as the user stretches it, then refitted.
// kg-ppt refit DECK REF X,Y,W,H...: charts refitted to given frames in one undo entry.
// kg-ppt repair DECK REF (--ungroup | --delete ELEMENT): the chart broken as a
//   user breaks it, selected, and put right by the repair.
// kg-ppt copy DECK REF --to-slide N: copied and pasted; the paste gets a new id.
// kg-ppt duplicate DECK REF: duplicated in the host; the copy gets its own id when seen;
//   with --by DX,DY the add-in's duplicate at an offset.
// kg-ppt move DECK REF... --by DX,DY: charts moved; an outside legend stays on the slide.
// kg-ppt link DECK REF REF...; kg-ppt unlink DECK REF: a shared value scale
// (link with a workbook and a range is the Excel link, cmd_excel.cpp).
#include <charconv>
#include <cmath>
#include <map>

#include "base/number_text.h"
#include "tools/cli/cli.h"
#include "tools/kg-ppt/deck_file.h"
#include "tools/kg-ppt/excel_link_cmds.h"
#include "src-pptx-com-addin/src/native/chart_copies.h"
#include "src-pptx-com-addin/src/native/chart_edits.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/text_edits.h"
#include "src-pptx-com-addin/src/native/refit.h"
#include "src-pptx-com-addin/src/native/scale_links.h"

namespace kg::cli {
namespace {

using addin::OpError;

Error edit_failure(const OpError& e) { return Error{e.code, e.message}; }

// "A,B,..." of `n` finite numbers (at most 1e6 in size).
std::optional<std::vector<double>> parse_numbers(const std::string& s, std::size_t n) {
    std::vector<double> v;
    std::size_t at = 0;
    while (v.size() < n) {
        std::size_t comma = s.find(',', at);
        if (comma == std::string::npos) comma = s.size();
        auto d = parse_double(std::string_view(s).substr(at, comma - at));
        if (!d || !std::isfinite(*d) || std::fabs(*d) > 1e6) return std::nullopt;
        v.push_back(*d);
        at = comma + 1;
        if (comma == s.size()) break;
    }
    if (v.size() != n || at != s.size() + 1) return std::nullopt;
    return v;
}

// The deck's chart group of a chart_ref, as the model holds it: the group
// the add-in's own lookup picks, so that the user's stretch, ungroup or
// duplicate lands on no other shape. A malformed ref, or a deck whose
// groups lost their chart tags (as a deck saved by another program has),
// is refused with the lookup's code and message.
Result<sim::ppt::ShapePtr> model_group(const Deck& deck, const std::string& ref) {
    auto app = deck.app->application();
    auto found = addin::resolve_chart_ref(app.get(), ref);
    if (!found) return edit_failure(found.error());
    // Other programs write slides where shapes share an id: of those, the
    // group carrying the chart's id tag is the chart.
    const std::string chart_id = ref.substr(ref.find(':') + 1);
    sim::ppt::ShapePtr first;
    for (const auto& slide : deck.presentation->slides)
        if (slide->slide_id == found->key.slide_id)
            for (const auto& s : slide->shapes)
                if (s->id == found->key.shape_id) {
                    if (s->tags.get("KGNATIVEID") == chart_id) return s;
                    if (!first) first = s;
                }
    if (first) return first;
    return Error{"not_found", "no chart " + ref + " in the open presentations"};
}

std::size_t slide_number_of(const Deck& deck, const sim::ppt::ShapePtr& shape) {
    for (std::size_t i = 0; i < deck.presentation->slides.size(); ++i)
        if (deck.presentation->slides[i].get() == shape->slide) return i + 1;
    return 0;
}

// The text typed into the target's shape of the chart, as the user types it
// in place before the edit is committed; nothing when the text is not drawn.
void type_in_place(const Deck& deck, const std::string& ref, const std::string& target, const std::string& text) {
    auto found = model_group(deck, ref);
    if (!found) return;
    const sim::ppt::ShapePtr group = *found;
    auto doc = addin::parse_stored_document(group->tags.get("KGNATIVEDOC"));
    if (!doc) return;
    auto element = addin::element_id_of_text_target(*doc, target);
    if (!element) return;
    for (const auto& item : group->items)
        if (item->name == *element && item->text && !item->text->runs.empty()) {
            item->text->runs.resize(1);
            item->text->runs[0].text = text;
        }
}

int save_and_print(const Deck& deck, const std::string& path, const Json& out) {
    if (auto saved = save_deck(*deck.presentation, path); !saved) return fail(saved.error());
    return print_json(out);
}

int cmd_text(Args args) {
    std::vector<std::string> operands;
    std::vector<addin::TextStyleEdit> styles;
    bool store = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--store") {
            store = true;
        } else if (args[i] == "--style" && i + 1 < args.size()) {
            const std::string& e = args[++i];
            const std::size_t eq = e.find('=');
            if (eq == std::string::npos || eq == 0) return usage_error("--style takes KEY=JSON");
            auto value = parse_json(std::string_view(e).substr(eq + 1));
            if (!value) return usage_error("--style: the value of " + e.substr(0, eq) + " is not JSON");
            styles.push_back({e.substr(0, eq), std::move(*value)});
        } else {
            operands.push_back(args[i]);
        }
    }
    if (operands.size() != 4) return usage_error("text needs DECK.pptx, a chart ref, a text target and the text");
    auto deck = open_deck(operands[0]);
    if (!deck) return fail(deck.error());
    auto app = deck->app->application();
    if (store) {
        auto r = addin::store_chart_text_edit(app.get(), operands[1], operands[2], operands[3], styles);
        if (!r) return fail(edit_failure(r.error()));
        return save_and_print(*deck, operands[0], Json{{"chart_ref", operands[1]}, {"stored", true}});
    }
    type_in_place(*deck, operands[1], operands[2], operands[3]);
    auto r = addin::commit_chart_text_edit(app.get(), operands[1], operands[2], operands[3], styles);
    if (!r) return fail(edit_failure(r.error()));
    return save_and_print(*deck, operands[0], addin::native_draw_report_json(*r));
}

int cmd_series(Args args) {
    if (args.size() != 3) return usage_error("series needs DECK.pptx, a chart ref and the series data as JSON");
    auto data = parse_json(args[2]);
    if (!data) return usage_error("series: the data is not JSON: " + data.error().message);
    auto deck = open_deck(args[0]);
    if (!deck) return fail(deck.error());
    auto app = deck->app->application();
    auto r = addin::set_native_chart_series_data(app.get(), args[1], std::move(*data));
    if (!r) return fail(edit_failure(r.error()));
    return save_and_print(*deck, args[0], addin::native_draw_report_json(*r));
}

int cmd_resize(Args args) {
    if (args.size() != 3) return usage_error("resize needs DECK.pptx, a chart ref and W,H in points");
    auto size = parse_numbers(args[2], 2);
    if (!size || !((*size)[0] > 0) || !((*size)[1] > 0)) return usage_error("resize takes W,H in points (positive)");
    auto deck = open_deck(args[0]);
    if (!deck) return fail(deck.error());
    auto found = model_group(*deck, args[1]);
    if (!found) return fail(found.error());
    const sim::ppt::ShapePtr group = *found;
    auto app = deck->app->application();
    // A chart the refit would not lay out anew (a format this add-in does not
    // draw, or a group carrying only a chart id) is refused before the
    // stretch, so a refused resize leaves the deck as it was.
    auto refittable = addin::chart_is_refittable(deck->app->object_of(group).get());
    if (!refittable) return fail(edit_failure(refittable.error()));
    if (!*refittable) return fail(Error{"not_editable", "the chart has no editable document; it was not resized"});
    // The user's stretch: the group and every element scale as a picture.
    deck->app->user_resize(group, float((*size)[0]), float((*size)[1]));
    auto r = addin::refit_native_chart(app.get(), deck->app->object_of(group).get(), std::nullopt);
    if (!r) return fail(edit_failure(r.error()));
    return save_and_print(*deck, args[0], *r);
}

int cmd_refit(Args args) {
    if (args.size() < 3 || args.size() % 2 == 0)
        return usage_error("refit needs DECK.pptx and pairs of a chart ref and X,Y,W,H");
    std::vector<addin::RefitEntry> entries;
    for (std::size_t i = 1; i + 1 < args.size(); i += 2) {
        auto f = parse_numbers(args[i + 1], 4);
        if (!f) return usage_error("refit takes X,Y,W,H in points");
        entries.push_back({args[i], {(*f)[0], (*f)[1], (*f)[2], (*f)[3]}});
    }
    auto deck = open_deck(args[0]);
    if (!deck) return fail(deck.error());
    auto app = deck->app->application();
    auto r = addin::refit_resized_native_charts(app.get(), entries, true);
    if (!r) return fail(edit_failure(r.error()));
    return save_and_print(*deck, args[0], *r);
}

int cmd_repair(Args args) {
    std::vector<std::string> operands;
    std::string damage, element;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--ungroup") damage = "ungroup";
        else if (args[i] == "--delete" && i + 1 < args.size()) damage = "delete", element = args[++i];
        else operands.push_back(args[i]);
    }
    if (operands.size() != 2 || damage.empty())
        return usage_error("repair needs DECK.pptx, a chart ref and --ungroup or --delete ELEMENT");
    auto deck = open_deck(operands[0]);
    if (!deck) return fail(deck.error());
    auto found = model_group(*deck, operands[1]);
    if (!found) return fail(found.error());
    const sim::ppt::ShapePtr group = *found;
    deck->presentation->view_slide = std::int32_t(slide_number_of(*deck, group));
    if (damage == "ungroup") {
        auto loose = deck->app->user_ungroup(group);
        deck->app->user_select(*deck->presentation, loose);
    } else {
        sim::ppt::ShapePtr victim;
        for (const auto& s : group->items)
            if (s->name == element) victim = s;
        if (!victim) return fail(Error{"not_found", "the chart has no element " + element});
        deck->app->user_delete({victim});
        deck->app->user_select(*deck->presentation, {group});
    }
    auto app = deck->app->application();
    auto r = addin::repair_selected_chart(app.get());
    if (!r) return fail(Error{"not_repaired", "the repair found nothing to do (see the add-in log)"});
    return save_and_print(*deck, operands[0], *r);
}

int cmd_copy(Args args) {
    auto split = split_option(args, "--to-slide");
    if (!split) return usage_error(split.error().message);
    int slide = 0;
    if (split->operands.size() != 2 || !split->value) return usage_error("copy needs DECK.pptx, a chart ref and --to-slide N");
    auto [end, ec] = std::from_chars(split->value->data(), split->value->data() + split->value->size(), slide);
    if (ec != std::errc{} || end != split->value->data() + split->value->size() || slide < 1)
        return usage_error("--to-slide counts from 1");
    auto deck = open_deck(split->operands[0]);
    if (!deck) return fail(deck.error());
    if (std::size_t(slide) > deck->presentation->slides.size())
        return fail(Error{"no_slide", "the presentation has " + std::to_string(deck->presentation->slides.size()) + " slides"});
    auto app = deck->app->application();
    if (auto c = addin::copy_native_chart(app.get(), split->operands[1]); !c) return fail(edit_failure(c.error()));
    deck->presentation->view_slide = slide;
    auto pasted = addin::paste_native_charts(app.get());
    if (!pasted) return fail(edit_failure(pasted.error()));
    Json refs = Json::array();
    for (const auto& p : *pasted) refs.push_back(p.chart_ref ? Json(*p.chart_ref) : Json());
    return save_and_print(*deck, split->operands[0], Json{{"pasted", std::move(refs)}});
}

// "--by DX,DY" of a command, or none.
Result<std::optional<std::pair<double, double>>> offset_option(const std::optional<std::string>& value) {
    if (!value) return std::optional<std::pair<double, double>>{};
    auto v = parse_numbers(*value, 2);
    if (!v) return Error{"usage", "--by takes DX,DY in points"};
    return std::optional{std::pair{(*v)[0], (*v)[1]}};
}

int cmd_move(Args args) {
    auto split = split_option(args, "--by");
    if (!split) return usage_error(split.error().message);
    auto by = offset_option(split->value);
    if (!by) return usage_error(by.error().message);
    if (split->operands.size() < 2 || !*by) return usage_error("move needs DECK.pptx, chart refs and --by DX,DY");
    auto deck = open_deck(split->operands[0]);
    if (!deck) return fail(deck.error());
    auto app = deck->app->application();
    auto r = addin::move_native_charts(app.get(), std::vector<std::string>(split->operands.begin() + 1, split->operands.end()),
                                       (*by)->first, (*by)->second);
    if (!r) return fail(edit_failure(r.error()));
    return save_and_print(*deck, split->operands[0], *r);
}

int cmd_duplicate(Args args) {
    auto split = split_option(args, "--by");
    if (!split) return usage_error(split.error().message);
    auto by = offset_option(split->value);
    if (!by) return usage_error(by.error().message);
    if (*by) {
        // The add-in's own duplicate: copies at an offset, each with its id.
        if (split->operands.size() < 2) return usage_error("duplicate needs DECK.pptx and chart refs");
        auto deck = open_deck(split->operands[0]);
        if (!deck) return fail(deck.error());
        auto app = deck->app->application();
        auto r = addin::duplicate_native_chart(
            app.get(), std::vector<std::string>(split->operands.begin() + 1, split->operands.end()), (*by)->first,
            (*by)->second);
        if (!r) return fail(edit_failure(r.error()));
        return save_and_print(*deck, split->operands[0], *r);
    }
    args = split->operands;
    if (args.size() != 2) return usage_error("duplicate needs DECK.pptx and a chart ref");
    auto deck = open_deck(args[0]);
    if (!deck) return fail(deck.error());
    auto found = model_group(*deck, args[1]);
    if (!found) return fail(found.error());
    const sim::ppt::ShapePtr group = *found;
    // The host's own duplicate (Ctrl+D): a second group carrying the same id.
    deck->app->start_undo_entry();
    auto copy = deck->app->duplicate_shape(group);
    // The chart map sees two groups with one id and renews the copy's.
    auto app = deck->app->application();
    auto slide = deck->app->object_of(deck->presentation->slides[slide_number_of(*deck, copy) - 1]);
    auto shapes = addin::dispatch_get_object(slide.get(), "Shapes");
    if (!shapes) return fail(Error{"powerpoint", shapes.error().message});
    auto ref = addin::renew_copied_chart_id(app.get(), shapes->get(), copy->id, double(copy->left - group->left),
                                            double(copy->top - group->top));
    if (!ref) return fail(edit_failure(ref.error()));
    return save_and_print(*deck, args[0], Json{{"source", args[1]}, {"copy", *ref}});
}

int cmd_link(Args args) {
    if (is_excel_link_request(args)) return cmd_excel_link(std::move(args));
    if (args.size() < 3) return usage_error("link needs DECK.pptx and two or more chart refs");
    auto deck = open_deck(args[0]);
    if (!deck) return fail(deck.error());
    auto app = deck->app->application();
    auto r = addin::link_chart_scales(app.get(), std::vector<std::string>(args.begin() + 1, args.end()));
    if (!r) return fail(edit_failure(r.error()));
    return save_and_print(*deck, args[0], *r);
}

int cmd_unlink(Args args) {
    if (args.size() != 2) return usage_error("unlink needs DECK.pptx and a chart ref");
    auto deck = open_deck(args[0]);
    if (!deck) return fail(deck.error());
    auto app = deck->app->application();
    auto r = addin::unlink_chart_scale(app.get(), args[1]);
    if (!r) return fail(edit_failure(r.error()));
    return save_and_print(*deck, args[0], *r);
}

}  // namespace
}  // namespace kg::cli

KG_TOOL_COMMAND("text", "DECK.pptx REF TARGET TEXT [--style KEY=JSON]... [--store]",
                "edit a chart text in place (title, subtitle, footnote, axes.<side>.axisTitle, multilines.<i>.text) "
                "and lay the chart out again around it; --store writes the document alone",
                kg::cli::cmd_text)
KG_TOOL_COMMAND("series", "DECK.pptx REF JSON", "give a native chart new series data and draw it again",
                kg::cli::cmd_series)
KG_TOOL_COMMAND("resize", "DECK.pptx REF W,H",
                "stretch a chart's group as a user does and refit the chart to its new size", kg::cli::cmd_resize)
KG_TOOL_COMMAND("refit", "DECK.pptx REF X,Y,W,H [REF X,Y,W,H]...",
                "lay charts out anew for given frames, in one undo entry", kg::cli::cmd_refit)
KG_TOOL_COMMAND("repair", "DECK.pptx REF (--ungroup | --delete ELEMENT)",
                "break a chart as a user does (ungroup it, delete one of its shapes) and repair it", kg::cli::cmd_repair)
KG_TOOL_COMMAND("copy", "DECK.pptx REF --to-slide N",
                "copy a chart and paste it onto a slide; the pasted chart gets a new id", kg::cli::cmd_copy)
KG_TOOL_COMMAND("duplicate", "DECK.pptx REF [REF... --by DX,DY]",
                "duplicate a chart in the presentation application (the copy is given its own id when seen), or "
                "with --by the add-in's duplicate of charts at an offset",
                kg::cli::cmd_duplicate)
KG_TOOL_COMMAND("move", "DECK.pptx REF... --by DX,DY",
                "move charts by an offset; a legend placed outside a chart stays where it is on the slide",
                kg::cli::cmd_move)
KG_TOOL_COMMAND("link", "DECK.pptx REF REF... | DECK.pptx REF BOOK.xlsx SHEET!RANGE [--orientation rows|columns]",
                "give charts of one slide one shared value scale, or feed a chart from a workbook range",
                kg::cli::cmd_link)
KG_TOOL_COMMAND("unlink", "DECK.pptx REF", "take a chart out of its shared value scale", kg::cli::cmd_unlink)
