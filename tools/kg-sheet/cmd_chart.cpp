// kg-sheet chart BOOK.json OUT.png [--sheet NAME] [--chart N]: draws chart N
// (from 1, default 1) of the active sheet (or the named one) of a workbook,
// recalculated first, into a PNG through the toolkit's paint list: the
// drawing the window and printed pages paint. The picture has the chart's
// anchored size (480 x 288 when it has none). Prints {"path", "width",
// "height", "kind", "shapes"}. The texts are drawn in the fonts the
// scripts install: a face the chart keeps by its own name when installed,
// else the installed family of its kind (serif, monospace, Carlito for
// Calibri, else Liberation Sans), and a script none of them has in the
// machine's face for it.
#include <charconv>
#include <optional>
#include <string>

#include "base/file_replace.h"
#include "components/chart/chart_paint.h"
#include "components/chart/draw_chart.h"
#include "components/chart/series_resolve.h"
#include "components/engine/io/workbook_file.h"
#include "components/model/workbook/workbook.h"
#include "formats/pdf/pdf_writer.h"
#include "toolkit/image/image_files.h"
#include "tools/cli/cli.h"
#include "tools/kg-sheet/written_files.h"
#include "tools/kg-sheet/read_book.h"
#include "tools/kg-sheet/workbook_calc.h"

namespace kg::cli {
namespace {

using namespace kg::sheet;

// Pictures are bounded whatever the anchor says.
constexpr float kMaxSide = 4096;

// The installed families with the machine's faces for the scripts they lack
// after them, as the window's fonts have them (Japanese or Thai labels in the
// five alone drew as boxes); the five alone when the machine's font list
// does not name them.
Result<std::shared_ptr<toolkit::FontSet>> picture_fonts() {
    const std::vector<toolkit::FontFamilySpec> installed = toolkit::installed_font_families();
    std::vector<std::string> names;
    for (const toolkit::FontFamilySpec& family : installed) names.push_back(family.name);
    if (auto by_script = toolkit::FontSet::from_system(names); by_script.ok()) return by_script;
    return toolkit::FontSet::create(installed);
}

chart::ChartFamilies installed_families(std::shared_ptr<toolkit::FontSet> fonts) {
    return chart::ChartFamilies{{}, [fonts](std::string_view face, bool, bool) -> std::string {
                                    if (fonts->find_family(face)) return std::string(face);
                                    switch (formats::pdf::classify_font_family(face)) {
                                    case 1: return "Liberation Serif";
                                    case 2: return "Liberation Mono";
                                    default: break;
                                    }
                                    return face.starts_with("Calibri") ? "Carlito" : "Liberation Sans";
                                }};
}

// The kind's name as the chart's type and variant read ("columnStacked").
std::string_view kind_name(ChartKind kind) {
    static constexpr std::string_view names[] = {
        "columnClustered", "columnStacked", "columnStacked100", "barClustered", "barStacked", "barStacked100",
        "line", "lineMarkers", "lineStacked", "pie", "doughnut", "area", "areaStacked", "scatter", "scatterLines",
        "bubble", "radar", "histogram", "waterfall", "funnel", "treemap", "sunburst", "boxWhisker", "stock", "combo",
    };
    const auto at = static_cast<std::size_t>(kind);
    return at < std::size(names) ? names[at] : std::string_view("unknown");
}

int cmd_chart(Args args) {
    std::string book_path, out_path;
    std::optional<std::string> sheet_name;
    std::size_t number = 1;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--sheet") {
            if (i + 1 >= args.size()) return usage_error("--sheet needs a sheet name");
            sheet_name = args[++i];
        } else if (args[i] == "--chart") {
            if (i + 1 >= args.size()) return usage_error("--chart needs a chart number");
            const std::string& text = args[++i];
            const auto res = std::from_chars(text.data(), text.data() + text.size(), number);
            if (res.ec != std::errc() || res.ptr != text.data() + text.size() || number == 0)
                return usage_error("--chart takes a chart number from 1");
        } else if (book_path.empty()) {
            book_path = args[i];
        } else if (out_path.empty()) {
            out_path = args[i];
        } else {
            return usage_error("unexpected argument '" + args[i] + "'");
        }
    }
    if (book_path.empty() || out_path.empty())
        return usage_error("chart takes BOOK.json OUT.png [--sheet NAME] [--chart N]");
    if (auto allowed = check_output(out_path, OutputKind::binary); !allowed) return fail(allowed.error());
    auto read = read_book(book_path);
    if (!read.ok()) return fail(read.error());
    Workbook* wb = &read->workbook;
    recalculate_workbook(*wb);
    std::size_t sheet = std::min<std::size_t>(wb->active_sheet, wb->sheet_count() - 1);
    if (sheet_name) {
        const auto index = sheet_index_by_name(*wb, *sheet_name);
        if (!index) return fail(Error{"no_such_sheet", "no sheet named `" + *sheet_name + "`"});
        sheet = *index;
    }
    const auto& charts = wb->sheet(sheet).charts;
    if (number > charts.size())
        return fail(Error{"no_such_chart", "sheet `" + wb->sheet(sheet).name + "` has " +
                                               std::to_string(charts.size()) + " chart(s); no chart " +
                                               std::to_string(number)});
    const Chart& chart = charts[number - 1];
    float width = chart.anchor.width, height = chart.anchor.height;
    if (!(width >= 1 && height >= 1)) width = 480, height = 288;
    width = std::min(width, kMaxSide);
    height = std::min(height, kMaxSide);

    auto fonts = picture_fonts();
    if (!fonts.ok()) return fail(fonts.error());
    const chart::ChartFamilies families = installed_families(*fonts);
    const chart::PlotData plot = chart::resolve_chart_series(*wb, sheet, chart);
    auto picture = chart::draw_chart_picture(chart, plot, width, height, *fonts, families);
    if (!picture.ok()) return fail(picture.error());
    const toolkit::Image& image = picture->image;
    auto png = toolkit::write_png(image);
    if (!png.ok()) return fail(png.error());
    auto saved = write_output(out_path, *png, OutputKind::binary);
    if (!saved.ok()) return fail(write_failure(saved.error()));
    if (is_standard_output(out_path)) return 0;  // the picture is the output
    Json output{{"path", out_path},
                {"width", image.width},
                {"height", image.height},
                {"kind", kind_name(chart.kind)},
                {"shapes", picture->shapes.size()}};
    add_warnings(output, read->warnings);
    return print_json(output);
}

}  // namespace
}  // namespace kg::cli

KG_TOOL_COMMAND("chart", "BOOK.json OUT.png [--sheet NAME] [--chart N]",
                "draw a chart of a workbook (recalculated) to a PNG picture through the toolkit's paint list",
                kg::cli::cmd_chart)
