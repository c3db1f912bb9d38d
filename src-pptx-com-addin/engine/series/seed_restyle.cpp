/*
 * Takes the elements the layout produced and gives them their final look in a single pass.
 * restyle_seed_elements picks a helper by element kind; the helpers change an element in place,
 * except that text boxes may be dropped and data labels write to the output themselves, with a
 * background or leader line in front. SeedWalk carries the inputs the helpers share, including
 * copies of the segments taken before the pass begins. Elements otherwise keep their order.
 */
#include "src-pptx-com-addin/engine/series/seed_restyle.h"

#include <algorithm>
#include <cstddef>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "src-pptx-com-addin/engine/axis/axis_label_margins.h"
#include "src-pptx-com-addin/engine/blocks/chart_text_boxes.h"
#include "src-pptx-com-addin/engine/drawing/element_ids.h"
#include "src-pptx-com-addin/engine/markup/chart_text_markup.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/text_styles.h"
#include "src-pptx-com-addin/engine/series/element_bounds.h"
#include "src-pptx-com-addin/engine/series/segment_restyle.h"
#include "src-pptx-com-addin/engine/style/color.h"
#include "src-pptx-com-addin/engine/style/option_readers.h"
#include "src-pptx-com-addin/engine/style/text_style.h"
#include "src-pptx-com-addin/engine/text/text_wrap.h"

namespace kg::chart {
namespace {

constexpr double kTotalLabelCornerRadius = 1.5;  // points
constexpr double kTextBoxFontPx = 44.0 / 3;      // 11 pt

std::string joined_text_lines(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += '\n';
        out += lines[i];
    }
    return out;
}

// The inputs of one walk, read once.
struct SeedWalk {
    // These are references, so a walk must not outlive the call whose arguments it was built from.
    const ChartContext& context;
    const text::TextMetrics& metrics;
    const std::vector<FreeTextBox>& text_boxes;
    std::vector<DrawElement> segments;  // the seed's segments as the layout made them
    double corner_radius_pt = 0;
};

void restyle_total_label(const ChartContext& context, DrawElement& e) {
    // An element whose visibility is anything but 1 is left as it is.
    if (e.visible != 1) return;
    const std::optional<std::string>& color = context.model.totals.background_color;
    const auto fill = parse_fill_color(color ? std::string_view(*color) : std::string_view("transparent"));
    if (!fill) return;
    e.fill = fill->color;
    // The colour's own alpha is scaled down: 1 gives 0.75 and 0.5 gives 0.375. Opacity and
    // rounding are set together with a fill, not without one.
    e.fill_opacity = fill->alpha * 0.75;
    e.corner_radius = kTotalLabelCornerRadius;
}

// "dataLabel-{n}-total": n.
std::optional<std::uint32_t> total_label_category(std::string_view id) {
    constexpr std::string_view kPrefix = "dataLabel-", kSuffix = "-total";
    // Prefix and suffix take 10 and 6 characters. Shorter text such as "dataLabel-total" could
    // match both through a shared hyphen, and the length computed below would wrap around.
    // "dataLabel-12-total" gives 12.
    if (id.size() < 16 || !id.starts_with(kPrefix) || !id.ends_with(kSuffix)) return std::nullopt;
    return parse_id_number(id.substr(kPrefix.size(), id.size() - kPrefix.size() - kSuffix.size()));
}

bool label_inside_segment(const DrawElement& e, const DrawElement& box) {
    // Touching edges count as inside: a label from 30 to 40 fits a segment that ends at 40.
    return !(e.x < box.x || e.x + e.width > box.x + box.width || e.y < box.y || e.y + e.height > box.y + box.height);
}

// Appends the label, preceded by whatever belongs behind it. Outside pie-like charts the label's
// fill is taken off first, and it comes back as a separate background element when the label
// reaches beyond its segment. A label that fits inside, or whose segment is not found, ends up
// without a fill.
void add_data_label(const SeedWalk& walk, DrawElement e, std::vector<DrawElement>& out) {
    if (e.corner_radius || e.visible != 1) {
        out.push_back(std::move(e));
        return;
    }
    std::optional<PaletteColor> candidate;
    if (!walk.context.model.pie_like) candidate = std::exchange(e.fill, std::nullopt);

    // Points into walk.segments, which must not grow or shrink while labels are added.
    const DrawElement* segment = nullptr;
    std::uint64_t c = 0;
    std::string t;
    // A label lacking a series or category can still name a column total in its id: category 3
    // then looks for the segment "seg:3:total".
    const auto total = (!e.series || !e.category) ? total_label_category(e.id) : std::nullopt;
    if (total) {
        c = *total;
        t = "total";
        const std::string id = "seg:" + std::to_string(*total) + ":total";
        for (const DrawElement& s : walk.segments)
            if (s.id == id) {
                segment = &s;
                break;
            }
    } else if (e.series && e.category) {
        c = *e.category;
        t = std::to_string(*e.series);
        for (const DrawElement& s : walk.segments)
            if (s.series == e.series && s.category == e.category) {
                segment = &s;
                break;
            }
    }
    if (!segment) {
        out.push_back(std::move(e));
        return;
    }
    // Tested on the label's box as the layout placed it, against the segment before restyling.
    if (candidate && !label_inside_segment(e, *segment)) {
        DrawElement background;
        background.id = element_id::data_label_background(c, t);
        background.kind = ElementKind::Other;
        background.x = e.x;
        background.y = e.y;
        background.width = e.width;
        background.height = e.height;
        background.fill = std::move(candidate);
        out.push_back(std::move(background));
    }
    // Total labels without a series get no leader line.
    if (e.series) {
        const LeadlineOptions& l = walk.context.model.data_labels.leadline;
        // The option is in pixels and the boxes are in points: 18 px become 13.5.
        const double min_length = l.min_length.value_or(18) * kPointsPerPixel;
        const double right = segment->x + segment->width;
        const double d = e.x - right;
        // The label must sit to the right of the segment with a wide enough gap. With the segment
        // ending at 150 and the label starting at 165, the gap of 15 passes the default 13.5, and
        // the line runs from 150 to 165 at the segment's middle height.
        if (l.enabled && e.x + e.width / 2 > right && d >= min_length) {
            DrawElement line;
            line.id = "leadline-" + std::to_string(c) + "-" + std::to_string(*e.series);
            line.kind = ElementKind::Other;
            line.stroke = match_palette_color(l.color.value_or("#666666"));
            line.stroke_width = l.width.value_or(0.85) * kPointsPerPixel;
            line.x = right;
            line.y = segment->y + segment->height / 2;
            line.width = d;
            line.height = 0;
            out.push_back(std::move(line));
        }
    }
    out.push_back(std::move(e));
}

void restyle_axis_label(const ChartContext& context, DrawElement& e) {
    const ChartModel& model = context.model;
    if (model.horizontal || model.scatter_series || e.side != Side::Bottom) return;
    constexpr std::string_view kPrefix = "axisLabel-bottom-";
    std::optional<std::uint32_t> n;
    if (std::string_view(e.id).starts_with(kPrefix)) n = parse_id_number(std::string_view(e.id).substr(kPrefix.size()));
    // Overwrites the category even when the id holds no number, which clears it.
    e.category = n;
}

// The title block an element id names; none for another id.
const TextBlockOptions* title_block(const ChartModel& model, std::string_view id) {
    if (id == "title") return &model.title;
    if (id == "subtitle") return &model.subtitle;
    if (id == "footnote") return &model.footnote;
    return nullptr;
}

// Breaks the block's text into lines again, reads its font and sets the wrap width. An id that
// names no block is handled with empty options, kept static so that the reference stays valid.
void restyle_title(const SeedWalk& walk, DrawElement& e) {
    static const TextBlockOptions kNoBlock;
    const ChartContext& context = walk.context;
    const TextBlockOptions* found = title_block(context.model, e.id);
    const TextBlockOptions& block = found ? *found : kNoBlock;
    // The lines as the layout measured them, with the host's widths; a box
    // the layout shortened to the room a short canvas left it holds the
    // lines that fit it, and none leave the block out.
    const SizedWidth measure = host_or_estimate_width(walk.metrics.measurer);
    // Two levels can be empty: the pointer and the optional it points to. Both are tested before
    // the height is read.
    const std::optional<Rect>* measured = context.text_boxes.region(e.id);
    const double box_px = e.height / kPointsPerPixel;
    const ChartTextBoxes& regions = context.text_boxes;
    const std::optional<double>& text_height = e.id == "title"      ? regions.title_height
                                               : e.id == "subtitle" ? regions.subtitle_height
                                                                    : regions.footnote_height;
    // The box less the padding the measure added to the lines' height.
    const bool shortened = found && measured && *measured && text_height && box_px < (*measured)->height - 1e-9;
    // With a measured height of 40, of which 30 is text, the padding is 10, so a box cut to 25
    // leaves room for 15. An uncut box sets no limit.
    const double room = shortened ? box_px - ((*measured)->height - *text_height) : INFINITY;
    const std::vector<std::string> lines = title_block_lines_within(context, block, measure, room);
    if (shortened && lines.empty()) e.visible = 0;
    // Without lines the element keeps the text it came with. This must be read before e.text is
    // replaced below.
    std::string text = lines.empty() ? (e.text ? e.text->text : std::string()) : joined_text_lines(lines);
    const Json& style = title_block_style(context.model, e.id);
    e.text = read_font_style(std::move(text), text_options_with_markup_color(style), "left");
    e.text->wrap_width = title_block_width(context) * kPointsPerPixel;
}

// False when the element is dropped.
bool restyle_text_box(const SeedWalk& walk, DrawElement& e) {
    if (!e.key) return false;
    const FreeTextBox* box = nullptr;
    for (const FreeTextBox& b : walk.text_boxes)
        if (b.id == *e.key) {
            box = &b;
            break;
        }
    if (!box) return false;
    static const FreeTextBoxOptions kNoItem;
    static const Json kNoStyle = Json::object();
    const FreeTextBoxOptions* item = find_free_text_box(walk.context.model.free_text_boxes, box->id);
    const FreeTextBoxOptions& d = item ? *item : kNoItem;
    const Json& style = item ? free_text_style(walk.context.model, item->index) : kNoStyle;

    e.id = "textBox-" + box->id;
    e.x = box->box.x * kPointsPerPixel;
    e.y = box->box.y * kPointsPerPixel;
    e.width = box->box.width * kPointsPerPixel;
    e.height = box->box.height * kPointsPerPixel;
    const double f = d.font_size ? *d.font_size * 4 / 3 : kTextBoxFontPx;
    const std::string family = d.font_family.value_or("Arial");
    const text::WidthCallback measure = text::text_width_callback(walk.metrics, f, family);
    const std::vector<std::string> lines = text::textbox_paragraph_lines(box->lines, box->box.width, measure);
    // Line height is 15/11 of the font size, rounded to whole pixels: 14.67 px give 20.
    const double h = std::floor(0.5 + f * 15 / 11);
    const double needed = h * static_cast<double>(lines.size());
    // The box grows to hold its lines but does not shrink: four lines of 20 px in a box 50 px high
    // raise the height to 80 px, or 60 points.
    if (needed > box->box.height) e.height = needed * kPointsPerPixel;
    e.text = read_font_style(joined_text_lines(lines), style, d.text_align.value_or("left"));
    return true;
}

}  // namespace

// Accepts digits with one optional plus sign, which from_chars would not take itself. "+7" gives
// 7, while an empty text, "-1", "7a" and 4294967296, one past the 32-bit range, give none.
std::optional<std::uint32_t> parse_id_number(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    for (char ch : text)
        if (ch < '0' || ch > '9') return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void restyle_seed_elements(const ChartContext& context, const text::TextMetrics& metrics,
                           const std::vector<FreeTextBox>& text_boxes, std::vector<DrawElement> seed,
                           std::vector<DrawElement>& out) {
    SeedWalk walk{context, metrics, text_boxes, {}, 0};
    // Only data labels look their segments up: without any, the segments
    // are not copied.
    const bool labels =
        std::any_of(seed.begin(), seed.end(), [](const DrawElement& e) { return e.kind == ElementKind::DataLabel; });
    // Has to run before the pass, which restyles the segments and moves them out of the seed.
    if (labels)
        for (const DrawElement& e : seed)
            if (e.kind == ElementKind::Segment) walk.segments.push_back(e);
    walk.corner_radius_pt = context.model.bar_strokes.corner_radius.value_or(0) * 0.75;

    // Only data labels insert elements: without them, into an empty list,
    // the seed's own list is restyled where it stands and becomes the list.
    const bool in_place = !labels && out.empty();
    // A lower estimate, as a data label can add up to two elements of its own.
    if (!in_place) out.reserve(out.size() + seed.size());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < seed.size(); ++i) {
        DrawElement& e = seed[i];
        switch (e.kind) {
            case ElementKind::Annotation: continue;
            case ElementKind::Segment: restyle_segment(context, walk.corner_radius_pt, e); break;
            case ElementKind::TotalLabel: restyle_total_label(context, e); break;
            // The label moves away and add_data_label appends it, so the common step after the
            // switch must be skipped. This also rules out working in place.
            case ElementKind::DataLabel: add_data_label(walk, std::move(e), out); continue;
            case ElementKind::AxisLabel: restyle_axis_label(context, e); break;
            case ElementKind::Title:
            case ElementKind::Subtitle:
            case ElementKind::Footnote: restyle_title(walk, e); break;
            case ElementKind::LegendItem:
                if (e.id.starts_with("legendMarker-")) e.visible = 1;
                break;
            case ElementKind::Line:
                if (e.id.starts_with("legendLine-")) e.visible = 1;
                break;
            case ElementKind::TextBox:
                if (!restyle_text_box(walk, e)) continue;
                break;
            default: break;
        }
        if (!in_place) out.push_back(std::move(e));
        else if (kept++ != i) seed[kept - 1] = std::move(e);
    }
    if (in_place) {
        // Cuts off the leftover slots at the end, whose elements were dropped or moved forward.
        seed.erase(seed.begin() + static_cast<std::ptrdiff_t>(kept), seed.end());
        out = std::move(seed);
    }
}

}  // namespace kg::chart
