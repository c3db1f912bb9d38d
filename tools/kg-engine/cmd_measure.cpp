#include <cmath>

#include "base/number_text.h"
#include "tools/cli/cli.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/text/default_oracle.h"
#include "src-pptx-com-addin/engine/text/line_metrics.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"
#include "src-pptx-com-addin/text/direct_write_measurer.h"
#include "src-pptx-com-addin/text/measurer_environment.h"

namespace kg::cli {

namespace {

const char* source_name(chart::text::WidthSource source) {
    switch (source) {
        case chart::text::WidthSource::Oracle: return "oracle";
        case chart::text::WidthSource::Host: return "host";
        case chart::text::WidthSource::Estimate: return "estimate";
    }
    return "estimate";
}

}  // namespace

// The width and line height the engine would use for a text, without a host
// measurer (as the MCP server measures): the recorded reference width when one
// matches, else the built-in estimate. --oracle FILE reads the recorded
// measurements from an oracle object (or a fixture holding one) instead of the
// built-in fixture. --host measures through the add-in's text measurer (the
// machine's fonts, Arial and the other Office faces through their
// metric-compatible substitutes) where the recorded widths do not answer, and
// lists the font substitutions it made.
int cmd_measure(Args args) {
    std::vector<std::string> positional;
    std::string oracle_file;
    bool host = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--host") {
            host = true;
        } else if (args[i] == "--oracle") {
            if (i + 1 >= args.size()) return usage_error("measure: --oracle needs a file name");
            oracle_file = args[++i];
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 3) return usage_error("measure takes TEXT FAMILY SIZE_PX");
    const std::optional<double> size = parse_double(positional[2]);
    if (!size || !std::isfinite(*size) || *size < 0)
        return usage_error("measure: SIZE_PX must be a number of pixels, 0 or more");

    Json oracle;
    if (oracle_file.empty()) {
        oracle = chart::text::default_fixture_oracle();
    } else {
        Result<Json> json = read_json_input(oracle_file);
        if (!json) return fail(json.error());
        oracle = json->is_object() && json->contains("oracle") ? (*json)["oracle"] : *json;
    }
    const chart::text::OracleMeasurements record = chart::text::load_oracle_measurements(oracle);

    chart::text::TextMetrics metrics;
    metrics.oracle = &record.lookup;
    std::unique_ptr<addin::text::DirectWriteMeasurer> measurer;
    if (host) {
        auto made = addin::text::DirectWriteMeasurer::create(addin::text::default_measurer_environment());
        if (!made) return fail(made.error());
        measurer = std::move(*made);
        metrics.measurer = measurer.get();
    }
    const std::string& text = positional[0];
    const std::string& family = positional[1];
    // The host measurer answers in points (the style's unit); its line
    // height is the one to print when it measured the width. A size it
    // refuses (0 px) is its error, not a question for the estimate.
    std::optional<double> host_height;
    if (measurer) {
        const chart::text::FontSpec style{family, *size * chart::kPointsPerPixel, 0, 0};
        auto sized = measurer->measure_text(text, style);
        if (!sized && !sized.error().is_font_missing()) return fail(Error{"measure_failed", sized.error().text});
        if (sized) host_height = sized->height / chart::kPointsPerPixel;
    }
    const auto measured = chart::text::measure_width_with_source(metrics, text, *size, family);
    const bool from_host = host_height && measured.source == chart::text::WidthSource::Host;
    Json out = {{"width", measured.width},
                {"height", from_host ? *host_height : chart::text::text_line_height(*size, family)},
                {"source", source_name(measured.source)}};
    if (const auto recorded = chart::text::oracle_width(record.lookup, text, family, *size))
        out["recorded_height"] = recorded->height;
    if (measurer) {
        Json pairs = Json::array();
        for (const auto& [face, used] : measurer->take_font_substitutions()) pairs.push_back({face, used});
        out["substitutions"] = pairs;
    }
    return print_json(out);
}

}  // namespace kg::cli

KG_TOOL_COMMAND("measure", "TEXT FAMILY SIZE_PX [--oracle FILE] [--host]",
                "print the width and line height (px) the engine would use for a text", kg::cli::cmd_measure)
