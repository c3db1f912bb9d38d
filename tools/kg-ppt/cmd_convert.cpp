// Charts of the think-cell add-in turned into native charts:
// kg-ppt convert DECK.pptx [--out FILE]: every think-cell chart of every
// slide read from the file's bytes, mapped onto a chart document, drawn as
// a native chart where the think-cell chart's shapes were, and those shapes
// deleted; the deck is saved to FILE (or in place). Prints one entry per
// chart: its type, reference and warnings, or the code and message of its
// refusal (also on standard error). The data object stays on the slide.
// When charts were refused and none converted, nothing is saved and the
// exit status is 1 (the output still lists the refusals).
#include <algorithm>
#include <cmath>
#include <set>

#include "tools/cli/cli.h"
#include "tools/kg-ppt/deck_file.h"
#include "src-pptx-com-addin/src/native/insert_chart.h"
#include "src-pptx-com-addin/tc/map_chart.h"
#include "src-pptx-com-addin/tc/read_chart.h"

namespace kg::cli {
namespace {

constexpr std::string_view kDataObjectTag = "thinkcellActiveDocDoNotDelete";

// Every shape of the list and of its groups, front to back as stored.
void tagged_shapes(const std::vector<sim::ppt::ShapePtr>& list, std::vector<sim::ppt::ShapePtr>& out) {
    for (const auto& s : list) {
        if (!s->alive) continue;
        if (!s->tags.get(std::string(tc::kShapeTag)).empty()) out.push_back(s);
        tagged_shapes(s->items, out);
    }
}

int cmd_convert(Args args) {
    std::string path, out_path;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out" && i + 1 < args.size()) out_path = args[++i];
        else if (path.empty()) path = args[i];
        else return usage_error("convert: unexpected argument '" + args[i] + "'");
    }
    if (path.empty()) return usage_error("convert needs DECK.pptx [--out FILE]");
    if (out_path.empty()) out_path = path;
    if (auto allowed = check_output(out_path, OutputKind::binary); !allowed) return fail(allowed.error());
    auto bytes = read_input(path);
    if (!bytes) return fail(bytes.error());
    auto deck = open_deck(path);
    if (!deck) return fail(deck.error());
    auto app = deck->app->application();
    Json charts = Json::array();
    std::size_t refused = 0, converted = 0;
    auto refuse = [&](std::size_t slide, const std::string& shape, const std::string& code, const std::string& message) {
        ++refused;
        charts.push_back(Json{{"slide", slide}, {"shape", shape}, {"code", code}, {"error", message}});
        warn(Error{code, "slide " + std::to_string(slide) + ", " + shape + ": " + message});
    };
    const std::size_t slide_count = deck->presentation->slides.size();
    for (std::size_t n = 1; n <= slide_count; ++n) {
        auto& slide = *deck->presentation->slides[n - 1];
        std::vector<sim::ppt::ShapePtr> shapes;
        tagged_shapes(slide.shapes, shapes);
        std::set<std::string> seen;
        for (const auto& shape : shapes) {
            const std::string name = shape->tags.get(std::string(tc::kShapeTag));
            if (name == kDataObjectTag || !seen.insert(name).second) continue;
            auto chart = tc::read_tc_chart(*bytes, n, name);
            if (!chart) {
                refuse(n, name, chart.error().code, chart.error().message);
                continue;
            }
            seen.insert(chart->shape_names.begin(), chart->shape_names.end());
            // The box the chart's shapes cover is where the new chart goes.
            std::vector<sim::ppt::ShapePtr> members;
            for (const auto& s : shapes)
                if (std::find(chart->shape_names.begin(), chart->shape_names.end(),
                              s->tags.get(std::string(tc::kShapeTag))) != chart->shape_names.end())
                    members.push_back(s);
            double left = 0, top = 0, width = 1, height = 1;
            if (!members.empty()) {
                double right = -HUGE_VAL, bottom = -HUGE_VAL;
                left = top = HUGE_VAL;
                for (const auto& s : members) {
                    left = std::min<double>(left, s->left);
                    top = std::min<double>(top, s->top);
                    right = std::max<double>(right, s->left + s->width);
                    bottom = std::max<double>(bottom, s->top + s->height);
                }
                width = std::max(right - left, 1.0);
                height = std::max(bottom - top, 1.0);
            }
            auto mapped = tc::map_tc_chart(*chart, width, height);
            if (!mapped) {
                refuse(n, name, mapped.error().code, mapped.error().message);
                continue;
            }
            addin::InsertOptions options;
            options.slide_index = static_cast<std::int32_t>(n);
            options.position = std::pair{left, top};
            options.document = std::move(mapped->document);
            auto report = addin::insert_native_chart(app.get(), options);
            if (!report) {
                refuse(n, name, report.error().code, report.error().message);
                continue;
            }
            Json deleted = Json::array();
            for (const auto& s : members) {
                deleted.push_back(s->tags.get(std::string(tc::kShapeTag)));
                deck->app->delete_shape(s);
            }
            ++converted;
            charts.push_back(Json{{"slide", n},
                                  {"shape", chart->chart_shape_name.value_or(name)},
                                  {"class", chart->class_name},
                                  {"chart_type", mapped->chart_type},
                                  {"chart_ref", report->chart_ref},
                                  {"deleted", std::move(deleted)},
                                  {"warnings", mapped->warnings},
                                  {"version", chart->version}});
        }
    }
    if (refused > 0 && converted == 0) {
        const int printed = print_json(Json{{"file", nullptr}, {"charts", std::move(charts)}});
        return printed == 0 ? 1 : printed;
    }
    if (auto saved = save_deck(*deck->presentation, out_path); !saved) return fail(saved.error());
    return print_json(Json{{"file", out_path}, {"charts", std::move(charts)}}, report_stream(out_path));
}

}  // namespace
}  // namespace kg::cli

KG_TOOL_COMMAND("convert", "DECK.pptx [--out FILE]",
                "convert the deck's think-cell charts into native charts in their place; prints each chart's type, "
                "reference and warnings, or why it was left as it is",
                kg::cli::cmd_convert)
