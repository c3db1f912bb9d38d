#include "engine/model/plot_regions.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/model/chart_context.h"
#include "engine/model/json_read.h"
#include "engine/util/unicode_text.h"

namespace kg::engine {

namespace {

double number_or_zero(const Json& value) { return json_number(value).value_or(0.0); }

// Chart texts are stored as simple markup: lines in div elements or split by
// br elements, tags dropped, six entities decoded.
// FIXME: fold into the shared chart-text markup reader once the engine has one.
std::string markup_to_plain_text(std::string_view text) {
    std::string untagged;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') {
            untagged += text[i];
            continue;
        }
        const std::size_t close = text.find('>', i + 1);
        if (close == std::string_view::npos) break;  // an unfinished tag ends the text
        untagged += ' ';
        i = close;
    }
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kEntities{{
        {"&nbsp;", " "}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}}};
    for (const auto& [entity, replacement] : kEntities) {
        std::string out;
        std::size_t from = 0;
        for (std::size_t at; (at = untagged.find(entity, from)) != std::string::npos; from = at + entity.size())
            out.append(untagged, from, at - from).append(replacement);
        out.append(untagged, from);
        untagged = std::move(out);
    }
    std::string plain;
    const std::vector<char32_t> chars = decode_utf8(untagged);
    bool pending_space = false;
    for (char32_t c : chars) {
        if (is_unicode_white_space(c)) {
            pending_space = !plain.empty();
            continue;
        }
        if (pending_space) plain += ' ';
        pending_space = false;
        append_utf8(plain, c);
    }
    return plain;
}

std::vector<std::string> markup_to_lines(std::string_view text) {
    const std::string lower = ascii_lower(text);
    std::vector<std::size_t> cuts{0};
    for (std::string_view pattern : {"<div", "</div", "<br"})
        for (std::size_t at = lower.find(pattern); at != std::string::npos; at = lower.find(pattern, at + pattern.size()))
            cuts.push_back(at);
    std::sort(cuts.begin(), cuts.end());
    cuts.push_back(text.size());
    std::vector<std::string> lines;
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        std::string line = markup_to_plain_text(text.substr(cuts[k], cuts[k + 1] - cuts[k]));
        if (!line.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace

const std::optional<RegionBox>* PlotRegions::region(std::string_view id) const {
    return const_cast<PlotRegions*>(this)->region(id);
}

std::optional<RegionBox>* PlotRegions::region(std::string_view id) {
    if (id == "title") return &title;
    if (id == "subtitle") return &subtitle;
    if (id == "footnote") return &footnote;
    if (id == "legend") return &legend;
    if (id == "axis:left") return &axis_left;
    if (id == "axis:bottom") return &axis_bottom;
    if (id == "axis:right") return &axis_right;
    if (id == "axis:top") return &axis_top;
    return nullptr;
}

PlotRegions read_plot_regions(const Json& layout) {
    PlotRegions regions;
    const Json& list = json_member(layout, "regions");
    if (list.is_array()) {
        for (const Json& entry : list) {
            const std::optional<std::string_view> id = json_text(json_member(entry, "id"));
            std::optional<RegionBox>* slot = id ? regions.region(*id) : nullptr;
            if (!slot) continue;
            const Json& box = json_member(entry, "box");
            *slot = RegionBox{number_or_zero(json_member(box, "x")), number_or_zero(json_member(box, "y")),
                              number_or_zero(json_member(box, "w")), number_or_zero(json_member(box, "h"))};
        }
    }
    const Json& plot = json_member(layout, "plotArea");
    if (plot.is_object())
        regions.plot_area = PlotArea{number_or_zero(json_member(plot, "x")), number_or_zero(json_member(plot, "y")),
                                     number_or_zero(json_member(plot, "width")),
                                     number_or_zero(json_member(plot, "height"))};
    return regions;
}

std::optional<FreeTextBox> free_text_box_geometry(const ChartContext& context, const PlotFrame& frame,
                                                  const Json& item) {
    const std::optional<std::string_view> id = json_text(json_member(item, "id"));
    const std::optional<double> fx = json_number(json_member(item, "leftXPercentage"));
    const std::optional<double> fy = json_number(json_member(item, "topYPercentage"));
    if (!id || !fx || !fy) return std::nullopt;

    FreeTextBox box;
    box.id = std::string(*id);
    if (json_text(json_member(item, "positionRelativeTo")) == "fullChart") {
        box.x = *fx * context.model.canvas_width;
        box.y = *fy * context.model.canvas_height;
    } else {
        box.x = frame.x + frame.width * *fx;
        box.y = frame.y + frame.height * *fy;
    }
    box.lines = markup_to_lines(json_text(json_member(item, "text")).value_or(""));

    const std::optional<double> font_size = json_number(json_member(item, "fontSize"));
    const double pixel_size = font_size ? *font_size * 4 / 3 : 44.0 / 3;
    const double line_height = std::floor(pixel_size * 1.3636363636363638 + 0.5);
    const auto measured = context.plot_regions.text_box_heights.find(box.id);
    if (measured != context.plot_regions.text_box_heights.end())
        box.height = measured->second;
    else
        box.height = line_height * static_cast<double>(std::max<std::size_t>(box.lines.size(), 1));
    box.width = json_number(json_member(item, "width")).value_or(720.0);
    return box;
}

}  // namespace kg::engine
