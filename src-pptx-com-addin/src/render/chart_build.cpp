// Stand-in for the engine's build driver: the drawing is made from the
// report of `kg-engine layout` (the settled plot rectangle, the value axis,
// the category bars and line points): a white frame, a caption with the
// chart type, horizontal gridlines with value labels, the bars, one
// polyline per line series and the points of scatter and bubble charts. Pie
// and donut charts get their wedges from the first data row. Everything is in points (layout pixels x 0.75).
#include "src/render/chart_build.h"

#include <cmath>
#include <numbers>

#include "base/number_text.h"
#include "engine/document/data_size.h"
#include "engine/drawing/draw_layer.h"
#include "engine/model/chart_model.h"
#include "engine/report/document_layout_json.h"
#include "engine/style/palette_color.h"

namespace kg::addin {

using engine::DrawElement;
using engine::ElementKind;

namespace {

constexpr double kPt = 0.75;

double number_at(const Json& j, const char* key, double fallback = 0) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : fallback;
}

engine::PaletteColor palette_colour(std::string color) {
    engine::PaletteColor c;
    c.color = std::move(color);
    for (std::size_t i = 0; i < engine::kSeriesPalette.size(); ++i)
        if (engine::kSeriesPalette[i] == c.color) {
            c.palette = 1;
            c.palette_index = static_cast<std::uint32_t>(i);
        }
    return c;
}

DrawElement text_element(std::string id, ElementKind kind, std::string text, double x, double y, double w, double h,
                         double size, const char* align) {
    DrawElement e;
    e.id = std::move(id);
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.width = w;
    e.height = h;
    engine::TextStyle t;
    t.text = std::move(text);
    t.font_size = size;
    t.font_family = "Arial";
    t.font_color = "#333333";
    t.align = align;
    e.text = std::move(t);
    return e;
}

void add_pie_wedges(const Json& document, double cx, double cy, double r, std::vector<DrawElement>& out) {
    auto data = document.find("seriesData");
    if (data == document.end() || !data->is_array() || data->size() < 2) return;
    std::vector<double> values;
    for (std::size_t row = 1; row < data->size() && row < 64; ++row) {
        const Json& cells = (*data)[row];
        if (cells.is_array() && cells.size() >= 2 && cells[1].is_number() && cells[1].get<double>() > 0)
            values.push_back(cells[1].get<double>());
    }
    double total = 0;
    for (double v : values) total += v;
    if (!(total > 0) || !std::isfinite(total)) return;
    double angle = -std::numbers::pi / 2;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double sweep = values[i] / total * 2 * std::numbers::pi;
        DrawElement e;
        e.id = "slice-" + std::to_string(i);
        e.kind = ElementKind::Segment;
        e.series = static_cast<std::uint32_t>(i);
        std::vector<engine::PathCommand> path{engine::PathCommand::move_to(cx, cy),
                                              engine::PathCommand::line_to(cx + r * std::cos(angle), cy + r * std::sin(angle))};
        const int steps = std::max(1, static_cast<int>(std::ceil(sweep / (std::numbers::pi / 8))));
        for (int k = 1; k <= steps; ++k) {
            const double a0 = angle + sweep * (k - 1) / steps, a1 = angle + sweep * k / steps, mid = (a0 + a1) / 2;
            const double reach = r / std::cos((a1 - a0) / 2);
            path.push_back(engine::PathCommand::quad_to(cx + reach * std::cos(mid), cy + reach * std::sin(mid),
                                                        cx + r * std::cos(a1), cy + r * std::sin(a1)));
        }
        path.push_back(engine::PathCommand::close());
        e.path = std::move(path);
        e.fill = palette_colour(std::string(engine::kSeriesPalette[i % engine::kSeriesPalette.size()]));
        e.stroke = palette_colour("#FFFFFF");
        e.stroke_width = 0.75;
        e.x = cx - r;
        e.y = cy - r;
        e.width = e.height = 2 * r;
        out.push_back(std::move(e));
        angle += sweep;
    }
}

// Scatter and bubble points: (x, y) from the first two numbers of each data
// row, a bubble's size from the third when it is above 1.
void add_scatter_points(const Json& document, const Json& x_axis, double ymin, double ymax, double pl, double pt,
                        double pw, double ph, std::vector<DrawElement>& out) {
    auto data = document.find("seriesData");
    const double xmin = number_at(x_axis, "niceMin"), xmax = number_at(x_axis, "niceMax", 1);
    if (data == document.end() || !data->is_array() || !(xmax > xmin) || !(ymax > ymin)) return;
    for (std::size_t row = 1; row < data->size() && row <= 2000; ++row) {
        const Json& cells = (*data)[row];
        if (!cells.is_array() || cells.size() < 3 || !cells[1].is_number() || !cells[2].is_number()) continue;
        const double x = pl + pw * (cells[1].get<double>() - xmin) / (xmax - xmin);
        const double y = pt + ph * (ymax - cells[2].get<double>()) / (ymax - ymin);
        double r = 4;  // a bubble's radius grows with the root of its size
        if (cells.size() > 3 && cells[3].is_number() && cells[3].get<double>() > 1)
            r = std::fmin(40.0, 3 + std::sqrt(cells[3].get<double>()) * 2);
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        DrawElement e;
        e.id = "point-" + std::to_string(row - 1);
        e.kind = ElementKind::Point;
        e.x = x - r;
        e.y = y - r;
        e.width = e.height = 2 * r;
        e.corner_radius = r;
        e.fill = palette_colour(std::string(engine::kSeriesPalette[4]));
        e.fill_opacity = 0.7;
        out.push_back(std::move(e));
    }
}

}  // namespace

Result<engine::ChartDrawing, std::string> build_chart_drawing(const Json& document) {
    if (!document.is_object()) return std::string("the chart document is not an object");
    if (auto size = engine::check_chart_data_size(document); !size) return size.error().message;
    auto model = engine::build_chart_model(document);
    if (!model) {
        auto type = document.find("chartType");
        return "a chart of type '" + std::string(type != document.end() && type->is_string() ? type->get<std::string>() : "") +
               "' cannot be drawn";
    }
    const Json layout = engine::document_layout_json(*model, std::nullopt);
    const Json canvas = document.value("canvas", Json::object());
    const double cw = number_at(canvas, "width", 800) * kPt, ch = number_at(canvas, "height", 450) * kPt;
    engine::ChartDrawing drawing =
        engine::ChartDrawing::make(engine::drawing_id_for_document(document), "korvagraph-addin-standin", cw, ch);
    std::vector<DrawElement>& els = drawing.elements;

    DrawElement frame;
    frame.id = "frame";
    frame.key = "frame";
    frame.kind = ElementKind::Other;
    frame.width = cw;
    frame.height = ch;
    frame.fill = palette_colour("#FFFFFF");
    els.push_back(frame);

    const std::string type = document.value("chartType", std::string());
    els.push_back(text_element("title", ElementKind::Title, type, 0, 2, cw, 18, 12, "center"));

    const Json* plot = nullptr;
    if (auto p = layout.find("plot"); p != layout.end()) {
        if (auto r = p->find("rect"); r != p->end() && r->is_object()) plot = &*r;
    }
    if (!plot) {
        add_pie_wedges(document, cw / 2, ch / 2 + 10, std::fmax(10.0, std::fmin(cw, ch) / 2 - 30), els);
        return drawing;
    }
    const double pl = number_at(*plot, "left") * kPt, pt = number_at(*plot, "top") * kPt + 14;
    const double pw = number_at(*plot, "width") * kPt, ph = std::fmax(1.0, number_at(*plot, "height") * kPt - 14);

    const Json& axis = layout.value("valueAxis", Json::object());
    const double vmin = number_at(axis, "min"), vmax = number_at(axis, "max", 1);
    if (auto ticks = axis.find("ticks"); ticks != axis.end() && ticks->is_array() && vmax > vmin) {
        std::size_t i = 0;
        for (const Json& t : *ticks) {
            if (!t.is_number() || i >= 200) continue;
            const double v = t.get<double>(), y = pt + ph * (vmax - v) / (vmax - vmin);
            DrawElement g = engine::make_line_element("gridline-" + std::to_string(i), pl / kPt, y / kPt, (pl + pw) / kPt,
                                                      y / kPt, "#D9D9D9", 1.0);
            g.kind = ElementKind::Gridline;
            els.push_back(std::move(g));
            els.push_back(text_element("axisLabel-left-" + std::to_string(i), ElementKind::AxisLabel, js_number_string(v),
                                       std::fmax(0.0, pl - 48), y - 7, 44, 14, 9, "right"));
            ++i;
        }
    }
    const Json cat = layout.value("categoryAxis", Json::object());
    const Json cat_plot = cat.value("plot", Json::object());
    const double sx = number_at(cat_plot, "width", 800), sy = number_at(cat_plot, "height", 450);
    auto map_x = [&](double x) { return pl + x / sx * pw; };
    auto map_y = [&](double y) { return pt + y / sy * ph; };
    if (auto bars = layout.find("bars"); bars != layout.end() && bars->is_array()) {
        for (const Json& b : *bars) {
            DrawElement e;
            const auto c = static_cast<std::uint64_t>(number_at(b, "category")), s = static_cast<std::uint64_t>(number_at(b, "series"));
            e.id = "segment-" + std::to_string(c) + "-" + std::to_string(s);
            e.kind = ElementKind::Segment;
            e.category = static_cast<std::uint32_t>(c);
            e.series = static_cast<std::uint32_t>(s);
            e.x = map_x(number_at(b, "x"));
            e.y = map_y(number_at(b, "y"));
            e.width = number_at(b, "width") / sx * pw;
            e.height = number_at(b, "height") / sy * ph;
            e.fill = palette_colour(b.value("color", std::string("#1E90FF")));
            els.push_back(std::move(e));
        }
    }
    if (auto lines = layout.find("linePoints"); lines != layout.end() && lines->is_array()) {
        for (const Json& line : *lines) {
            const auto s = static_cast<std::size_t>(number_at(line, "series"));
            const Json pts = line.value("points", Json::array());
            if (pts.size() < 2) continue;
            DrawElement e;
            e.id = "seriesLine-" + std::to_string(s);
            e.kind = ElementKind::Line;
            e.series = static_cast<std::uint32_t>(s);
            std::vector<engine::PathCommand> path;
            for (const Json& p : pts) {
                const double x = map_x(number_at(p, "x")), y = map_y(number_at(p, "y"));
                path.push_back(path.empty() ? engine::PathCommand::move_to(x, y) : engine::PathCommand::line_to(x, y));
            }
            e.path = std::move(path);
            e.stroke = palette_colour(std::string(engine::kSeriesPalette[s % engine::kSeriesPalette.size()]));
            e.stroke_width = 2;
            e.x = pl;
            e.y = pt;
            e.width = pw;
            e.height = ph;
            els.push_back(std::move(e));
        }
    }
    if (auto sp = layout["plot"].find("scatterAxis"); sp != layout["plot"].end() && sp->is_object())
        add_scatter_points(document, *sp, vmin, vmax, pl, pt, pw, ph, els);
    DrawElement axis_line = engine::make_line_element("axisLine-bottom", pl / kPt, (pt + ph) / kPt, (pl + pw) / kPt,
                                                      (pt + ph) / kPt, "#7F7F7F", 1.0);
    axis_line.key = "axisLine";
    els.push_back(std::move(axis_line));
    return drawing;
}

OpResult<engine::ChartDrawing> build_native_chart_drawing(const Json& document) {
    auto drawing = build_chart_drawing(document);
    if (!drawing) return op_error_new("unsupported_chart", drawing.error());
    return std::move(*drawing);
}

}  // namespace kg::addin
