// Native charts in .pptx files, through the simulated application and the
// add-in's chart operations:
// kg-ppt insert DECK.pptx --slide N --type TYPE [--doc DOC.json] [--at X,Y,W,H]
// kg-ppt charts DECK.pptx: every stored chart's record and element list.
// kg-ppt redraw DECK.pptx REF [--doc DOC.json]: the chart drawn again in place.
// kg-ppt set DECK.pptx REF PATH=JSON... [--surface S]: a batch of property writes, checked against
// the settings registry, redrawn in place.
// kg-ppt chart-deck DECK.pptx [--types T,...]: a new deck, one slide per default chart type (or per
// type named).
#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/number_text.h"

#include "tools/cli/cli.h"
#include "tools/kg-ppt/addin_home.h"
#include "tools/kg-ppt/addin_log.h"
#include "tools/kg-ppt/deck_file.h"
#include "src-pptx-com-addin/engine/document/chart_document.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/src/native/chart_read.h"
#include "src-pptx-com-addin/src/native/insert_chart.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/edits/checked_edits.h"
#include "src-pptx-com-addin/src/native/property_edits.h"
#include "src-pptx-com-addin/src/native/redraw.h"
#include "src-pptx-com-addin/ui-model/settings/setting_checks.h"

namespace kg::cli {
namespace {

using addin::OpError;

Error op_failure(const OpError& e) { return Error{e.code, e.message}; }

Result<Json> read_document(const std::string& path) {
    auto text = read_input(path);
    if (!text) return text.error();
    auto doc = chart::parse_chart_document(*text);
    if (!doc) return Error{doc.error().code, path + ": " + doc.error().message};
    return Json(std::move(*doc));
}

bool parse_int(const std::string& s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size();
}

// "X,Y,W,H" in points; W and H positive.
std::optional<std::array<double, 4>> parse_frame(const std::string& s) {
    std::array<double, 4> v{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t comma = i < 3 ? s.find(',', at) : s.size();
        if (comma == std::string::npos) return std::nullopt;
        auto d = parse_double(std::string_view(s).substr(at, comma - at));
        if (!d || !std::isfinite(*d) || std::fabs(*d) > 1e6) return std::nullopt;
        v[i] = *d;
        at = comma + 1;
    }
    if (at != s.size() + 1 || !(v[2] > 0) || !(v[3] > 0)) return std::nullopt;
    return v;
}

// The chart type names, for help texts.
std::string type_list() {
    std::string out;
    for (std::string_view t : chart::default_document_type_names()) out += (out.empty() ? "" : ", ") + std::string(t);
    return out;
}

// The add-in's log over one command: its home folder made as the host makes
// it, so that what the chart operations log (a font drawn in another face, a
// text that could not be measured) reaches the user. Without a home folder
// the command runs on with an empty log.
class CommandLog {
public:
    CommandLog() {
        if (auto made = prepare_home(); made) {
            home_ = std::move(*made);
            reader_.emplace(home_->folder / "logs" / "pptx-com-addin.log");
            reader_->take();  // lines of earlier runs sharing the folder
        }
    }
    Json take() { return reader_ ? reader_->take() : Json::array(); }
    // A failed operation: its log lines ("kg-ppt: log: WARN ...") before the error.
    int fail(const Error& error) {
        for (const Json& line : take()) warn(Error{"log", line.get<std::string>()});
        return cli::fail(error);
    }

private:
    std::unique_ptr<AddinHome> home_;
    std::optional<LogReader> reader_;
};

// What insert, redraw and set print: the chart, where it is, the shapes
// written, the notes a user acts on and the add-in's log lines ("log", when
// it wrote any); with --report the whole draw report (counts of each kind of
// write, the timings of each phase).
int print_drawn(const addin::NativeDrawReport& report, const std::string& file, bool full, CommandLog& log) {
    Json out = full ? addin::native_draw_report_json(report)
                    : Json{{"chart_ref", report.chart_ref},
                           {"file", file},
                           {"shape_id", report.shape_id},
                           {"shapes", report.shapes},
                           {"slide_index", report.slide_index}};
    if (!full && !report.notes.empty()) out["notes"] = report.notes;
    if (Json lines = log.take(); !lines.empty()) out["log"] = std::move(lines);
    return print_json(out);
}

// Takes a "--report" flag out of the arguments.
bool take_report_flag(std::vector<std::string>& args) {
    const auto before = args.size();
    std::erase(args, std::string("--report"));
    return args.size() != before;
}

int cmd_insert(Args given) {
    std::vector<std::string> args(given.begin(), given.end());
    const bool full = take_report_flag(args);
    std::string path, type, doc_path, at;
    int slide = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool has_value = i + 1 < args.size();
        if (args[i] == "--slide" && has_value) {
            if (!parse_int(args[++i], slide) || slide < 1) return usage_error("--slide counts from 1");
        } else if (args[i] == "--type" && has_value) {
            type = args[++i];
        } else if (args[i] == "--doc" && has_value) {
            doc_path = args[++i];
        } else if (args[i] == "--at" && has_value) {
            at = args[++i];
        } else if (path.empty()) {
            path = args[i];
        } else {
            return usage_error("insert: unexpected argument '" + args[i] + "'");
        }
    }
    if (path.empty() || slide == 0 || type.empty()) return usage_error("insert needs DECK.pptx --slide N --type TYPE");
    std::optional<std::array<double, 4>> frame;
    if (!at.empty() && !(frame = parse_frame(at))) return usage_error("--at takes X,Y,W,H in points (W and H positive)");
    auto base = chart::default_document_for_type(type);
    if (!base) {
        const auto types = chart::default_document_type_names();
        return fail(Error{"unknown_type", "no chart type '" + type + "'" +
                                              nearest_note(std::vector<std::string>(types.begin(), types.end()), type)});
    }
    Json document = *base;
    if (!doc_path.empty()) {
        auto d = read_document(doc_path);
        if (!d) return fail(d.error());
        document = std::move(*d);
    }
    auto deck = open_deck(path);
    if (!deck) return fail(deck.error());
    if (std::size_t(slide) > deck->presentation->slides.size())
        return fail(Error{"no_slide", "the presentation has " + std::to_string(deck->presentation->slides.size()) + " slides"});
    addin::InsertOptions options;
    options.slide_index = slide;
    options.document = std::move(document);
    if (frame) {
        options.position = std::pair{(*frame)[0], (*frame)[1]};
        (*options.document)["canvas"] = Json{{"width", (*frame)[2] / 0.75}, {"height", (*frame)[3] / 0.75}};
    }
    CommandLog log;
    auto app = deck->app->application();
    auto report = addin::insert_native_chart(app.get(), options);
    if (!report) return log.fail(op_failure(report.error()));
    if (auto saved = save_deck(*deck->presentation, path); !saved) return fail(saved.error());
    return print_drawn(*report, path, full, log);
}

int cmd_charts(Args args) {
    if (args.size() != 1) return usage_error("charts needs one presentation file");
    auto deck = open_deck(args[0]);
    if (!deck) return fail(deck.error());
    auto app = deck->app->application();
    // One chart that cannot be read (a chart type this version does not draw,
    // a damaged document) does not hide the others: it is listed under
    // "failed" with its error, as much of its record as could be read, and a
    // line on standard error.
    Json charts = Json::array();
    Json failed = Json::array();
    auto report_failure = [&](const std::string& ref, Json entry, const OpError& e) {
        entry["chart_ref"] = ref;
        entry["error"] = Json{{"code", e.code}, {"message", e.message}};
        failed.push_back(std::move(entry));
        warn(Error{e.code, "chart " + ref + ": " + e.message});
    };
    std::vector<std::string> refs;
    for (const auto& slide : deck->presentation->slides) {
        auto slide_obj = deck->app->object_of(slide);
        auto ids = addin::read_slide_chart_ids(slide_obj.get());
        if (!ids) return fail(Error{"powerpoint", ids.error().message});
        for (const std::string& id : *ids) refs.push_back(addin::chart_ref_of_id(id));
    }
    auto listings = addin::read_native_chart_listings(app.get(), refs);
    for (std::size_t i = 0; i < refs.size(); ++i) {
        auto& listing = listings[i];
        if (!listing) {
            report_failure(refs[i], Json::object(), listing.error());
            continue;
        }
        if (listing->drawing_error) {
            report_failure(refs[i], std::move(listing->record), *listing->drawing_error);
            continue;
        }
        charts.push_back(std::move(listing->record));
    }
    Json out{{"charts", std::move(charts)}};
    if (!failed.empty()) out["failed"] = std::move(failed);
    return print_json(out);
}

int cmd_redraw(Args given) {
    std::vector<std::string> args(given.begin(), given.end());
    const bool full = take_report_flag(args);
    std::string path, ref, doc_path;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--doc" && i + 1 < args.size()) doc_path = args[++i];
        else if (path.empty()) path = args[i];
        else if (ref.empty()) ref = args[i];
        else return usage_error("redraw: unexpected argument '" + args[i] + "'");
    }
    if (path.empty() || ref.empty()) return usage_error("redraw needs DECK.pptx and a chart ref");
    std::optional<Json> document;
    if (!doc_path.empty()) {
        auto d = read_document(doc_path);
        if (!d) return fail(d.error());
        document = std::move(*d);
    }
    auto deck = open_deck(path);
    if (!deck) return fail(deck.error());
    CommandLog log;
    auto app = deck->app->application();
    auto report = addin::redraw_native_chart(app.get(), ref, document);
    if (!report) return log.fail(op_failure(report.error()));
    if (auto saved = save_deck(*deck->presentation, path); !saved) return fail(saved.error());
    return print_drawn(*report, path, full, log);
}

// The batch is the add-in's command check first: every write against the
// settings registry on the change surface (`ui` by default, as the add-in's
// toolbars and automation object check it); a refusal leaves the deck as it
// was.
int cmd_set(Args given) {
    std::vector<std::string> args(given.begin(), given.end());
    const bool full = take_report_flag(args);
    auto split = split_option(args, "--surface");
    if (!split) return usage_error(split.error().message);
    auto surface = addin::surface_option(split->value);
    if (!surface) return usage_error(surface.error().message);
    const std::vector<std::string>& operands = split->operands;
    if (operands.size() < 3) return usage_error("set needs DECK.pptx, a chart ref and PATH=JSON edits");
    std::vector<addin::PropertyEdit> edits;
    for (std::size_t i = 2; i < operands.size(); ++i) {
        const std::string& edit = operands[i];
        const std::size_t eq = edit.find('=');
        if (eq == std::string::npos || eq == 0) return usage_error("set: '" + edit + "' is not PATH=JSON");
        auto value = parse_json(std::string_view(edit).substr(eq + 1));
        if (!value) return usage_error("set: the value of " + edit.substr(0, eq) + " is not JSON: " + value.error().message);
        edits.push_back({edit.substr(0, eq), std::move(*value)});
    }
    auto deck = open_deck(operands[0]);
    if (!deck) return fail(deck.error());
    CommandLog log;
    auto app = deck->app->application();
    auto report = addin::set_checked_native_chart_properties(app.get(), operands[1], edits, *surface);
    if (!report) return log.fail(op_failure(report.error()));
    if (auto saved = save_deck(*deck->presentation, operands[0]); !saved) return fail(saved.error());
    return print_drawn(*report, operands[0], full, log);
}

// --types A,B,...: the default types named, in that order (each at most
// once); without it every default type.
Result<std::vector<std::string>> chart_deck_types(const std::string& list) {
    const auto known = chart::default_document_type_names();
    std::vector<std::string> types;
    if (list.empty()) return std::vector<std::string>(known.begin(), known.end());
    std::size_t at = 0;
    while (at <= list.size()) {
        const std::size_t comma = std::min(list.find(',', at), list.size());
        std::string type = list.substr(at, comma - at);
        at = comma + 1;
        if (std::find(known.begin(), known.end(), type) == known.end())
            return Error{"unknown_type", "no chart type '" + type + "'" +
                                             nearest_note(std::vector<std::string>(known.begin(), known.end()), type)};
        if (std::find(types.begin(), types.end(), type) != types.end())
            return Error{"usage", "--types names '" + type + "' twice"};
        types.push_back(std::move(type));
    }
    return types;
}

int cmd_chart_deck(Args args) {
    std::string path, type_names;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--types" && i + 1 < args.size()) {
            type_names = args[++i];
            if (type_names.empty()) return usage_error("--types takes TYPE[,TYPE...]");
        } else if (path.empty() && !args[i].starts_with("--")) {
            path = args[i];
        } else {
            return usage_error("chart-deck: unexpected argument '" + args[i] + "'");
        }
    }
    if (path.empty()) return usage_error("chart-deck needs one file name");
    auto types = chart_deck_types(type_names);
    if (!types) return types.error().code == "usage" ? usage_error(types.error().message) : fail(types.error());
    Deck deck{sim::ppt::SimApp::create(), nullptr};
    deck.presentation = deck.app->add_presentation();
    auto app = deck.app->application();
    Json reports = Json::array();
    std::size_t n = 0;
    for (std::string_view type : *types) {
        ++n;
        auto slide = deck.app->add_slide(*deck.presentation, n);
        // A caption naming the type, outside the chart.
        auto caption = deck.app->add_shape(*slide, sim::ppt::msoTextBox, 20, 8, 400, 28);
        caption->name = "Caption";
        caption->text->runs = {sim::ppt::TextRun{std::string(type), sim::ppt::FontFormat{"Arial", 20}}};
        addin::InsertOptions options;
        options.slide_index = static_cast<std::int32_t>(n);
        options.document = *chart::default_document_for_type(type);
        auto report = addin::insert_native_chart(app.get(), options);
        if (!report) return fail(Error{report.error().code, std::string(type) + ": " + report.error().message});
        reports.push_back(Json{{"type", type}, {"chart_ref", report->chart_ref}, {"shapes", report->shapes}});
    }
    if (auto saved = save_deck(*deck.presentation, path); !saved) return fail(saved.error());
    return print_json(Json{{"file", path}, {"charts", std::move(reports)}});
}

}  // namespace
}  // namespace kg::cli

KG_TOOL_COMMAND("insert", "DECK.pptx --slide N --type TYPE [--doc DOC.json] [--at X,Y,W,H] [--report]",
                "insert a native chart of a default type (or DOC) into a slide; prints the chart's reference, "
                "its shapes and notes (with --report the whole draw report)",
                kg::cli::cmd_insert)
KG_TOOL_HELP("insert", "examples:\n"
                       "  kg-ppt insert deck.pptx --slide 1 --type clusteredBar\n"
                       "  kg-ppt insert deck.pptx --slide=2 --type waterfall --at 100,50,600,337.5\n"
                       "types: " + kg::cli::type_list())
KG_TOOL_COMMAND("charts", "DECK.pptx", "the stored native charts: records, documents and element lists",
                kg::cli::cmd_charts)
KG_TOOL_COMMAND("redraw", "DECK.pptx REF [--doc DOC.json] [--report]",
                "draw a native chart again in place (from DOC when given); prints the chart and its shapes (with "
                "--report the whole draw report)",
                kg::cli::cmd_redraw)
KG_TOOL_COMMAND("set", "DECK.pptx REF PATH=JSON... [--surface ui|mcp|template|load] [--report]",
                "write values at document paths of a native chart (all or nothing, checked against the settings "
                "registry on the surface) and draw it again in place; prints the chart, its shapes and the notes "
                "(with --report the whole draw report)",
                kg::cli::cmd_set)
KG_TOOL_HELP("set", "examples:\n"
                    "  kg-ppt set deck.pptx REF title.text='\"Sales\"' legend.visible=false\n"
                    "  kg-ppt set deck.pptx REF bar.padding=0.4 --surface=mcp\n"
                    "REF is a chart_ref that insert or charts printed; a mistyped path is answered with the "
                    "nearest valid keys.")
KG_TOOL_COMMAND("chart-deck", "DECK.pptx [--types TYPE[,TYPE...]]",
                "a new deck with one native chart of each default type (or of the types named, in their order), "
                "one a slide",
                kg::cli::cmd_chart_deck)
KG_TOOL_HELP("chart-deck", "examples:\n"
                           "  kg-ppt chart-deck charts.pptx\n"
                           "  kg-ppt chart-deck bars.pptx --types clusteredBar,stackedBar\n"
                           "types: " + kg::cli::type_list())
