#include "src-pptx-com-addin/ui-model/overlay/paint_list/text_edit_layer.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "src-pptx-com-addin/ui-model/overlay/paint/overlay_shapes.h"

namespace kg::addin::overlay {

namespace {

constexpr PaintColour kPromptGrey{0x8A / 255.0f, 0x8A / 255.0f, 0x8A / 255.0f, 0.7f};

// The list's rounded rectangles stroke inside their edge; the editor's
// frame and the bar's outlines are centred on theirs: a stroke of its own
// on the rectangle grown by half its width keeps them where they were.
void add_centred_round_rect(const RoundRectItem& r, std::vector<PaintItem>& out) {
    if (r.fill) {
        RoundRectItem fill = r;
        fill.stroke = false;
        out.emplace_back(fill);
    }
    if (!r.stroke || !(r.stroke_width > 0)) return;
    const float h = r.stroke_width / 2;
    RoundRectItem line = r;
    line.fill = false;
    line.rect = PaintRect{r.rect.left - h, r.rect.top - h, r.rect.right + h, r.rect.bottom + h};
    line.radius = r.radius + h;
    out.emplace_back(line);
}

}  // namespace

TextEditLayer text_edit_layer(const TextEditPaintSnapshot& edit) {
    TextEditLayer layer;
    const PaintRect& box = edit.box;
    if (edit.prompt) {
        // Centred in the box, its line 1.2 times its size high.
        const double size = std::clamp(edit.prompt_size_pt, 1.0, 400.0) * edit.px_per_pt;
        TextItem prompt;
        prompt.text = *edit.prompt;
        prompt.colour = kPromptGrey;
        prompt.font_size = float(size);
        prompt.box_height = float(size * 1.2);
        prompt.x = float((double(box.left) + box.right) / 2);
        prompt.y = float((double(box.top) + box.bottom) / 2 - size * 0.6);
        prompt.centre_x = true;
        layer.items.emplace_back(std::move(prompt));
    }
    // The edited box glows in the accent: three faint rings outside it and
    // its own edge, each stroke centred on its ring, the outermost reaching
    // 6.75 × k outside the box.
    for (const PaintItem& ring : selection_glow_shapes(box.left, box.top, box.right, box.bottom, overlay_accent(),
                                                       float(edit.k)))
        if (const auto* r = std::get_if<RoundRectItem>(&ring)) add_centred_round_rect(*r, layer.items);
    layer.bar = format_bar_layout(box, edit.pane, edit.k, edit.bar);
    for (PaintItem& item : format_bar_paint_items(layer.bar.panel, layer.bar.buttons, layer.bar.state, edit.k)) {
        if (const auto* r = std::get_if<RoundRectItem>(&item)) add_centred_round_rect(*r, layer.items);
        else layer.items.push_back(std::move(item));
    }
    return layer;
}

}  // namespace kg::addin::overlay
