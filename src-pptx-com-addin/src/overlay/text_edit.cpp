#include "src-pptx-com-addin/src/overlay/text_edit.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <cmath>
#include <thread>
#include <utility>

#include "base/utf8.h"
#include "platform/com/variant.h"
#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/engine/markup/chart_text_markup.h"
#include "src-pptx-com-addin/src/edits/checked_edits.h"
#include "src-pptx-com-addin/src/host/log.h"
#include "src-pptx-com-addin/src/native/chart_edits.h"
#include "src-pptx-com-addin/src/native/checks.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/om_helpers.h"
#include "src-pptx-com-addin/src/native/text_edits.h"
#include "src-pptx-com-addin/src/native/text_styles.h"
#include "src-pptx-com-addin/src/overlay/overlay_host_com.h"
#include "src-pptx-com-addin/src/overlay/overlay_window.h"
#include "src-pptx-com-addin/src/overlay/present.h"
#include "src-pptx-com-addin/src/overlay/slide_view.h"
#include "src-pptx-com-addin/src/overlay/sync_tick.h"
#include "src-pptx-com-addin/src/render/chart_build.h"
#include "src-pptx-com-addin/ui-model/popups/color_text.h"
#include "src-pptx-com-addin/ui-model/text_edit/edit_journal.h"
#include "src-pptx-com-addin/ui-model/text_edit/format_bar.h"
#include "src-pptx-com-addin/ui-model/text_edit/text_edit_state.h"
#include "toolkit/paint/renderer.h"

namespace kg::addin {

namespace pw = platform::window;
namespace com = platform::com;
namespace tk = toolkit;

namespace {

// How the edited shape grows while the user types (texts other than free
// text boxes): its box and word wrap at the start, its alignment (which
// way it grows: 1 left, 2 centre, 3 right) and whether it is turned by a
// quarter.
struct TextEditGrowth {
    RectPt start;
    bool word_wrap_before = true;
    std::int32_t alignment = 1;
    bool rotated = false;
    // Past this width (points) the shape wraps and sizes its height to the
    // text instead of growing sideways; none: it only grows.
    std::optional<double> max_width;
    bool wrapped_at_max = false;  // word wrap and autosize were switched on
};

// A free text box follows its typing with the chart's layout: after a
// pause of 150 ms the box is laid out anew for the typed text and its
// shape, with the chart's other shapes, placed as that layout has them
// until the edit ends (then the chart is drawn from its document).
struct TextBoxTypingLayout {
    std::optional<std::string> signature;  // text, NUL, font|size|bold|italic|underline|colour
    bool pending = false;
    double due_ms = 0;
    std::optional<chart::Rect> start_box, laid_out;  // the element's box (chart points)
    std::size_t beside = 0;  // other shapes moved beside it (the last layout)
    // What each shape (by element id) has been moved and resized by so far:
    // left, top, width and height differences from the start.
    std::map<std::string, chart::Rect> applied;
    bool moved_any = false;  // some shape was moved: the chart is drawn anew at the end
};

struct OverlayTextEdit {
    TextEditProgress watch;
    TextBoxTypingLayout text_box;
    std::optional<TextEditGrowth> growth;
    TextEditBuffer buffer;
    std::optional<std::string> start_text;           // the document's text at the start
    std::optional<std::string> shape_text;           // the shape's text at the start
    std::optional<std::string> stored_before_close;  // stored by a checkpoint
    std::vector<TextStyleChange> style_changes;
    TextLook look;
    std::optional<RectPt> live;  // the shape's box as last seen by the watch
    // The double-click that began the edit (screen pixels): the begin step
    // puts the caret there. None for an edit begun by a key.
    std::optional<pw::Point> press_px;
    std::string path;  // the element's object in the document
    ComPtr<IDispatch> application;
};

struct OverlayTextEditCell {
    std::optional<OverlayTextEdit> edit;
    // The format bar as last painted (screen pixels); presses hit it.
    std::optional<FormatBarLayout> bar;
    Json last_commit;  // {outcome, chart_ref, key}
};

OverlayTextEditCell& text_edit_cell() {
    thread_local OverlayTextEditCell c;
    return c;
}

std::optional<std::size_t> edited_text_position_at(const OverlayState& state, const OverlayTextEdit& edit,
                                                   platform::window::Point p);

// The document path of a text element's object; none for other elements.
std::optional<std::string> text_element_path(const Json& document, std::string_view element) {
    if (element == "title" || element == "subtitle" || element == "footnote") return std::string(element);
    constexpr std::string_view axis_title = "axisTitle-", text_box = "textBox-";
    if (element.starts_with(axis_title) && element.size() > axis_title.size())
        return "axes." + std::string(element.substr(axis_title.size())) + ".axisTitle";
    if (element.starts_with(text_box)) {
        auto items = document.find("multilines");
        if (items == document.end() || !items->is_array()) return std::nullopt;
        const std::string id(element.substr(text_box.size()));
        for (std::size_t i = 0; i < items->size(); ++i) {
            const Json& item = (*items)[i];
            if (item.is_object() && item.contains("id") && item["id"] == id) return "multilines." + std::to_string(i);
        }
    }
    return std::nullopt;
}

std::string element_lines_text(const Json& object) {
    const auto it = object.find("text");
    if (it == object.end() || !it->is_string()) return "";
    std::string out;
    for (const std::string& line : chart::html_text_to_lines(it->get_ref<const std::string&>())) {
        if (!out.empty()) out += '\n';
        out += line;
    }
    return out;
}

TextLook element_text_look(const Json& object) {
    TextLook look;
    auto text = [&](const char* key) {
        auto it = object.find(key);
        return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    look.bold = text("fontWeight") == "bold";
    look.italic = text("fontStyle") == "italic";
    if (auto it = object.find("fontSize"); it != object.end() && it->is_number()) look.size = it->get<double>();
    const std::string align = text("textAlign");
    look.alignment = align == "center" ? 2 : align == "right" ? 3 : 1;
    if (auto colour = popups::normalize_color_text(text("fontColor")))
        look.colour = std::uint32_t(std::stoul(colour->substr(1), nullptr, 16));
    return look;
}

}  // namespace

// The element's own shape in the chart group (its KGNATIVEEL tag is the
// element id); none when the chart or the shape is not found.
std::optional<ComPtr<IDispatch>> element_text_shape(IDispatch* application, std::string_view chart_ref,
                                               std::string_view key) {
    auto chart = find_native_chart(application, chart_ref);
    if (!chart) return std::nullopt;
    auto items = dispatch_get_object(chart->group.get(), "GroupItems");
    if (!items) return std::nullopt;
    const std::int32_t n = std::clamp(om_count(collection_count(items->get()).value_or(0)), 0, 10000);
    for (std::int32_t i = 1; i <= n; ++i) {
        auto shape = dispatch_call_object(items->get(), "Item", {com::make_i4(i)});
        if (!shape) continue;
        auto tag = read_shape_tag(shape->get(), kTagElement);
        if (tag && *tag == key) return std::move(*shape);
    }
    return std::nullopt;
}

// The host's line breaks inside a text range are CR.
std::string host_line_breaks(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '\n', '\r');
    return out;
}

std::optional<std::string> read_shape_text(IDispatch* shape) {
    auto range = dispatch_get_path(shape, "TextFrame.TextRange");
    if (!range) return std::nullopt;
    auto text = dispatch_get_string(range->get(), "Text");
    if (!text) return std::nullopt;
    return *text;
}

bool write_shape_text(IDispatch* shape, std::string_view text) {
    auto range = dispatch_get_path(shape, "TextFrame.TextRange");
    if (!range) return false;
    com::Variant v(com::make_bstr(host_line_breaks(text)));
    return bool(dispatch_put(range->get(), "Text", *v));
}

namespace {

// Shows the typed text in the element's shape (no undo entry: the host's
// own typing makes none either; the store at the end makes the one entry).
void show_typed_text(const OverlayTextEdit& e) {
    if (!e.application) return;
    if (auto shape = element_text_shape(e.application.get(), e.watch.chart_ref, e.watch.key))
        write_shape_text(shape->get(), e.buffer.text());
}

bool text_edit_put_f64(IDispatch* object, std::string_view member, double v) {
    return bool(dispatch_put(object, member, com::make_r8(v)));
}

// At the start: the shape's box, word wrap and alignment are kept, and word
// wrap is switched off so that the shape grows sideways as the user types.
std::optional<TextEditGrowth> prepare_growth(IDispatch* shape, std::optional<double> wrap_width) {
    auto l = dispatch_get_f64(shape, "Left"), t = dispatch_get_f64(shape, "Top");
    auto w = dispatch_get_f64(shape, "Width"), h = dispatch_get_f64(shape, "Height");
    auto wrap = dispatch_get_path(shape, "TextFrame");
    if (!l || !t || !w || !h || !wrap) return std::nullopt;
    TextEditGrowth g;
    g.start = RectPt{*l, *t, *w, *h};
    g.word_wrap_before = dispatch_get_f64(wrap->get(), "WordWrap").value_or(0) != 0;
    if (auto range = dispatch_get_path(shape, "TextFrame.TextRange.ParagraphFormat"))
        g.alignment = std::int32_t(dispatch_get_f64(range->get(), "Alignment").value_or(1));
    double turn = std::fmod(dispatch_get_f64(shape, "Rotation").value_or(0), 180.0);
    if (turn < 0) turn += 180;
    g.rotated = std::abs(turn - 90) < 1;
    // The width the chart wraps the text at, with the frame's margins.
    if (wrap_width)
        g.max_width = *wrap_width + dispatch_get_f64(wrap->get(), "MarginLeft").value_or(0) +
                      dispatch_get_f64(wrap->get(), "MarginRight").value_or(0);
    if (g.word_wrap_before && !dispatch_put(wrap->get(), "WordWrap", com::make_i4(0))) {
        write_log("WARN", "text edit: the shape will not grow while typing: its word wrap stays on");
        g.word_wrap_before = false;  // nothing to put back
    }
    return g;
}

// One step of following the typing: the shape grows to the text's extent
// plus its margins (never shrinks) and keeps its anchor: a centred text
// stays centred, a right-aligned one keeps its right edge, a turned shape
// its centre. Moves and sizes under half a point (a quarter for the place)
// are not written.
void grow_edited_shape(IDispatch* shape, TextEditGrowth& g) {
    auto frame = dispatch_get_path(shape, "TextFrame");
    auto range = dispatch_get_path(shape, "TextFrame.TextRange");
    if (!frame || !range) return;
    auto bw = dispatch_get_f64(range->get(), "BoundWidth"), bh = dispatch_get_f64(range->get(), "BoundHeight");
    auto w = dispatch_get_f64(shape, "Width"), h = dispatch_get_f64(shape, "Height");
    if (!bw || !bh || !w || !h) return;
    if (g.rotated) std::swap(*bw, *bh);
    const double need_w = *bw + dispatch_get_f64(frame->get(), "MarginLeft").value_or(0) +
                          dispatch_get_f64(frame->get(), "MarginRight").value_or(0);
    const double need_h = *bh + dispatch_get_f64(frame->get(), "MarginTop").value_or(0) +
                          dispatch_get_f64(frame->get(), "MarginBottom").value_or(0);
    const bool wrap = dispatch_get_f64(frame->get(), "WordWrap").value_or(0) != 0;
    if (!wrap && need_w > *w + 0.5 && g.max_width && need_w > *g.max_width) {
        // Wider than the chart wraps it: the shape wraps at that width and
        // the host sizes its height to the text from now on.
        if (*g.max_width > *w + 0.5) text_edit_put_f64(shape, "Width", *g.max_width);
        (void)dispatch_put(frame->get(), "WordWrap", com::make_i4(-1));
        (void)dispatch_put(frame->get(), "AutoSize", com::make_i4(1));
        g.wrapped_at_max = true;
    } else {
        if (!wrap && need_w > *w + 0.5) text_edit_put_f64(shape, "Width", need_w);
        if (need_h > *h + 0.5) text_edit_put_f64(shape, "Height", need_h);
    }
    // Re-anchoring against the box at the start.
    auto l = dispatch_get_f64(shape, "Left"), t = dispatch_get_f64(shape, "Top");
    w = dispatch_get_f64(shape, "Width");
    h = dispatch_get_f64(shape, "Height");
    if (!l || !t || !w || !h) return;
    const double dw = *w - g.start.width, dh = *h - g.start.height;
    if (std::abs(dw) < 0.25 && std::abs(dh) < 0.25) return;
    double left = g.start.left, top = g.start.top;
    if (g.rotated) {
        left -= dw / 2;
        top -= dh / 2;
    } else if (g.alignment == 2) {
        left -= dw / 2;
    } else if (g.alignment == 3) {
        left -= dw;
    }
    if (std::abs(*l - left) >= 0.25) text_edit_put_f64(shape, "Left", left);
    if (std::abs(*t - top) >= 0.25) text_edit_put_f64(shape, "Top", top);
}

// The shape as it was before the edit: its box and word wrap.
void restore_edited_shape(IDispatch* shape, const TextEditGrowth& g) {
    if (g.wrapped_at_max)
        if (auto frame = dispatch_get_path(shape, "TextFrame")) {
            (void)dispatch_put(frame->get(), "AutoSize", com::make_i4(0));
            if (!g.word_wrap_before) (void)dispatch_put(frame->get(), "WordWrap", com::make_i4(0));
        }
    text_edit_put_f64(shape, "Width", g.start.width);
    text_edit_put_f64(shape, "Height", g.start.height);
    text_edit_put_f64(shape, "Left", g.start.left);
    text_edit_put_f64(shape, "Top", g.start.top);
    if (g.word_wrap_before)
        if (auto frame = dispatch_get_path(shape, "TextFrame")) (void)dispatch_put(frame->get(), "WordWrap", com::make_i4(-1));
}

void post_text_edit_end() {
    if (pw::Hwnd h = overlay_hwnd()) pw::PostMessage(h, kOverlayTextEditEnd, 0, 0);
}

// The command that stores the text and the style changes at the element.
std::optional<EditCommand> text_store_command(const Json& document, const OverlayTextEdit& e, std::string text) {
    Json copy = document;
    if (!write_editable_text(copy, e.watch.key, text)) return std::nullopt;
    const Json* object = text_element_object(copy, e.watch.key);
    // A blank text removes its text box: the text boxes are written whole.
    if (!object && copy.is_object() && copy.contains("multilines"))
        return make_change_property_command("multilines", copy["multilines"]);
    if (!object || !object->contains("text")) return std::nullopt;
    std::vector<EditCommand> children;
    children.push_back(make_change_property_command(e.path + ".text", (*object)["text"]));
    // A blank title is hidden, its text kept.
    if (const auto visible = object->find("visible"); visible != object->end() && *visible == Json(false))
        children.push_back(make_change_property_command(e.path + ".visible", false));
    for (const TextStyleChange& c : e.style_changes)
        children.push_back(make_change_property_command(e.path + "." + c.property, c.value));
    // A colour written inline in the markup would hide the new one.
    const bool recoloured = std::any_of(e.style_changes.begin(), e.style_changes.end(),
                                        [](const TextStyleChange& c) { return c.property == "fontColor"; });
    if (recoloured && (*object)["text"].is_string())
        children.front() = make_change_property_command(e.path + ".text",
                                                        strip_inline_colors((*object)["text"].get<std::string>()));
    return make_composite_command(std::move(children));
}

// The byte offset of the code point at `position` in UTF-8 text.
std::size_t utf8_offset(std::string_view text, std::size_t position) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < position && at < text.size(); ++n) at += std::max<std::size_t>(1, utf8_sequence_length(text, at));
    return std::min(at, text.size());
}

// The x of a character boundary on its line (the line's end for one past
// it: a wrapped line's end is the next line's start).
double x_on_line(const toolkit::TextLine& line, std::size_t index) {
    for (std::size_t i = 0; i < line.stops.size() && i < line.stop_x.size(); ++i)
        if (line.stops[i] >= index) return line.stop_x[i];
    return line.x + line.width;
}

tk::Color text_edit_tk_colour(const overlay::PaintColour& c) {
    return tk::Color{c.r, c.g, c.b, c.a};
}

// The format bar's paint items as the toolkit's shapes: rounded rectangles
// (a stroke centred on the edge) and one-line texts centred on their x and
// in their box's height.
void add_format_bar_shapes(const std::vector<overlay::PaintItem>& items, tk::Renderer& painter, tk::PaintList& out) {
    for (const overlay::PaintItem& item : items) {
        if (const auto* r = std::get_if<overlay::RoundRectItem>(&item)) {
            std::optional<tk::Stroke> stroke;
            if (r->stroke) {
                stroke.emplace();
                stroke->color = text_edit_tk_colour(r->stroke_colour);
                stroke->width = r->stroke_width;
            }
            out.add(tk::RectShape{
                .rect = tk::Rect{r->rect.left, r->rect.top, double(r->rect.right) - r->rect.left,
                                 double(r->rect.bottom) - r->rect.top},
                .radii = tk::CornerRadii::all(r->radius),
                .fill = r->fill ? std::optional(text_edit_tk_colour(r->fill_colour)) : std::nullopt,
                .stroke = stroke});
        } else if (const auto* t = std::get_if<overlay::TextItem>(&item)) {
            tk::TextShape text;
            text.text = t->text;
            text.font.size = t->font_size;
            text.font.weight = int(t->weight);
            text.color = text_edit_tk_colour(t->colour);
            auto laid = painter.layout(text);
            if (!laid) continue;
            const auto size = (*laid)->size();
            text.origin = {t->centre_x ? t->x - size.width / 2 : t->x, t->y + (t->box_height - size.height) / 2};
            out.add(std::move(text));
        }
    }
}

// The width the chart's drawing wraps the element's text at; none when it
// does not wrap it (or the drawing cannot be built).
std::optional<double> drawn_wrap_width(const Json& document, std::string_view element) {
    auto drawing = build_native_chart_drawing(document);
    if (!drawing) return std::nullopt;
    for (const chart::DrawElement& e : drawing->elements)
        if (e.id == element && e.text && e.text->wrap_width && std::isfinite(*e.text->wrap_width) && *e.text->wrap_width > 0)
            return e.text->wrap_width;
    return std::nullopt;
}

void record_text_edit_outcome(std::string outcome, const OverlayTextEdit& e) {
    record_edit_outcome(outcome, e.watch.chart_ref, e.watch.key);
    text_edit_cell().last_commit = edit_journal_snapshot()["last"];
}

}  // namespace

bool overlay_text_edit_running() { return text_edit_cell().edit.has_value(); }

std::optional<std::string> overlay_text_edit_chart() {
    const auto& edit = text_edit_cell().edit;
    if (!edit) return std::nullopt;
    return edit->watch.chart_ref;
}

bool begin_overlay_text_edit(OverlayState& s, const std::string& element, std::optional<pw::Point> press_px) {
    if (text_edit_cell().edit || !s.model || !s.model->model) return false;
    const Json& document = s.model->model->document;
    const std::vector<std::string> texts = shown_chart_text_elements(document);
    if (std::find(texts.begin(), texts.end(), element) == texts.end()) return false;
    auto path = text_element_path(document, element);
    Json copy = document;
    const Json* object = text_element_object(copy, element);
    if (!path || !object) return false;
    OverlayTextEdit e;
    e.watch.chart_ref = s.model->chart_ref;
    e.watch.key = element;
    e.watch.started_ms = pw::message_clock_now_ms();
    e.watch.start_state = TextEditStart::editing;
    e.start_text = element_lines_text(*object);
    // Begun by a key, typing replaces the whole text; begun by a
    // double-click, the caret goes where the press was (the begin step),
    // after the last character until then.
    e.buffer = TextEditBuffer(*e.start_text);
    if (!press_px) e.buffer.select_all();
    e.press_px = press_px;
    e.look = element_text_look(*object);
    e.path = *path;
    e.application = s.application;
    if (auto shape = element_text_shape(s.application.get(), e.watch.chart_ref, element)) {
        e.shape_text = read_shape_text(shape->get());
        // Free text boxes keep their width and are laid out with the chart.
        if (!element.starts_with("textBox-")) e.growth = prepare_growth(shape->get(), drawn_wrap_width(document, element));
    }
    write_log("INFO", "text edit: " + element + " of " + e.watch.chart_ref + (press_px ? " started (double-click)" : " begins"));
    s.selection = OverlaySelection{s.model->chart_ref, element};
    s.painted_items.reset();
    set_editing_chart(e.watch.chart_ref);
    text_edit_cell().edit = std::move(e);
    pw::SetWindowTimer(s.hwnd, kTextEditTimer, 100);
    if (press_px) pw::PostMessage(s.hwnd, kOverlayTextEditBegin, 0, 0);
    return true;
}

void run_text_edit_begin_step() {
    std::optional<std::size_t> caret;
    const bool ran = with_overlay_state([&](OverlayState& s) {
        auto& edit = text_edit_cell().edit;
        if (!edit || edit->watch.end || !edit->press_px) return;
        caret = edited_text_position_at(s, *edit, *std::exchange(edit->press_px, std::nullopt));
    });
    if (!ran) {
        // Busy: the step comes again once the state is free.
        if (pw::Hwnd h = overlay_hwnd()) pw::PostMessage(h, kOverlayTextEditBegin, 0, 0);
        return;
    }
    if (caret)
        if (pw::Hwnd h = overlay_hwnd()) pw::PostMessage(h, kOverlayTextEditCaret, pw::WParam(*caret), 0);
    text_edit_tick();  // the shape's box and look seen once
}

void put_text_edit_caret(std::size_t position) {
    auto& edit = text_edit_cell().edit;
    if (!edit || edit->watch.end) return;
    const std::string& key = edit->watch.key;
    if (position > edit->buffer.length()) {
        write_log("WARN", "text edit: the caret in " + key + " could not be put at " + std::to_string(position) +
                              ": the text has " + std::to_string(edit->buffer.length()) + " characters");
        return;
    }
    edit->buffer.move_to(position, false);
    write_log("INFO", "text edit: the caret in " + key + " is put at " + std::to_string(position) + ", where the press was");
    with_overlay_state([](OverlayState& s) { present_overlay(s); });
}

std::optional<bool> overlay_text_edit_key(std::uint32_t key, bool pressed, KeyModifiers mods) {
    auto& edit = text_edit_cell().edit;
    if (!edit) return std::nullopt;
    if (edit->watch.end) return true;  // ending: nothing more reaches the host
    if (!pressed) return true;
    using O = TextEditBuffer::KeyOutcome;
    switch (edit->buffer.key(key, mods)) {
        case O::commit: request_overlay_text_edit_end(TextEditEndKind::commit, "Enter was pressed"); return true;
        case O::cancel: request_overlay_text_edit_end(TextEditEndKind::cancel, "Escape was pressed"); return true;
        case O::handled:
            show_typed_text(*edit);
            wake_overlay();
            return true;
        case O::not_handled:
            // Shortcuts with Ctrl or Alt (saving, say) stay the host's.
            return !(mods.ctrl || mods.alt);
    }
    return true;
}

bool overlay_text_edit_char(char32_t c) {
    auto& edit = text_edit_cell().edit;
    if (!edit || edit->watch.end) return edit.has_value();
    // Enter, Backspace, Tab and Escape arrive as keys.
    if (c < 0x20 || c == 0x7F || !is_scalar_value(c)) return true;
    std::string text;
    append_utf8(text, c);
    edit->buffer.type(text);
    show_typed_text(*edit);
    wake_overlay();
    return true;
}

void request_overlay_text_edit_end(std::optional<TextEditEndKind> kind, std::string_view reason) {
    auto& edit = text_edit_cell().edit;
    if (!edit) return;
    if (edit->watch.request_end(kind, reason)) post_text_edit_end();
}

void end_overlay_text_edit() {
    if (!text_edit_cell().edit) return;
    OverlayTextEdit e = std::move(*text_edit_cell().edit);
    text_edit_cell().edit.reset();
    text_edit_cell().bar.reset();
    set_editing_chart(std::nullopt);
    if (pw::Hwnd h = overlay_hwnd()) pw::KillWindowTimer(h, kTextEditTimer);
    if (!e.watch.end) e.watch.request_end(std::nullopt, "the edit was ended");
    const std::string& key = e.watch.key;
    const std::string& ref = e.watch.chart_ref;
    const std::string& reason = e.watch.end->reason;
    IDispatch* app = e.application.get();
    bool stored_now = false;
    auto put_back = [&] {
        if (!e.shape_text || !app) return;
        auto shape = element_text_shape(app, ref, key);
        if (!shape || !write_shape_text(shape->get(), *e.shape_text))
            write_log("WARN", "text edit: the stored text of " + key + " could not be put back");
        else if (e.growth)
            restore_edited_shape(shape->get(), *e.growth);
    };
    if (e.watch.end->kind == TextEditEndKind::cancel) {
        put_back();
        write_log("INFO", "text edit: " + key + " of " + ref + " cancelled: " + reason);
        record_text_edit_outcome("cancelled", e);
    } else {
        const std::string typed = e.buffer.text();
        const EditedTextClass cls = classify_edited_text(typed, e.start_text, e.stored_before_close, false);
        if (cls == EditedTextClass::unchanged && e.style_changes.empty()) {
            put_back();
            write_log("INFO", "text edit: " + key + " of " + ref + " unchanged (" + reason + ")");
            record_text_edit_outcome("unchanged", e);
        } else {
            Json document;
            with_overlay_state([&](OverlayState& s) {
                if (s.model && s.model->model && s.model->chart_ref == ref) document = s.model->model->document;
            });
            if (document.is_null())
                if (auto chart = find_native_chart(app, ref))
                    if (auto parsed = parse_native_chart_document(*chart)) document = std::move(*parsed);
            auto command = text_store_command(document, e, typed);
            OpResult<NativeDrawReport> stored = OpError{"no_chart", "the chart's text could not be found"};
            if (command && app) stored = set_native_chart_property(app, ref, *command, false);
            if (stored) {
                write_log("INFO", "text edit: " + key + " of " + ref + " stored (" +
                                      std::to_string(1 + e.style_changes.size()) + " writes; " + reason + ")");
                record_text_edit_outcome("stored", e);
                stored_now = true;
                remember_stored_edit(ref, key);
                take_deferred_redraw(ref);  // just drawn from its stored document
            } else {
                write_log("WARN", "text edit: " + key + " of " + ref + " failed: " + stored.error().message + " (" +
                                      stored.error().code + "); the stored text is put back");
                // The chart's stored text, in its own undo entry; the text
                // the shape showed at the start when the store left no
                // readable chart behind.
                ComOverlayHost host(app);
                if (!app || !put_back_stored_text(host, ref, key)) {
                    put_back();
                } else if (e.growth) {
                    if (auto shape = element_text_shape(app, ref, key)) restore_edited_shape(shape->get(), *e.growth);
                }
                record_text_edit_outcome("failed", e);
                show_text_put_back_notice(ref, pw::message_clock_now_ms());
            }
        }
    }
    // A text box laid out while typing moved the chart's shapes: unless the
    // store drew the chart already, it is drawn from its document again.
    if (app && e.text_box.moved_any && !stored_now) {
        auto drawn = rebuild_native_chart(app, ref);
        if (drawn)
            write_log("INFO", "text edit: " + ref + " drawn after the edit (" + std::to_string(drawn->writes) +
                                  " writes; shapes laid out beside it while typing)");
        else
            write_log("WARN", "text edit: " + ref + " could not be drawn after the edit: " + drawn.error().message + " (" +
                                  drawn.error().code + ")");
    }
    // Charts whose redraw waited for this edit (a linked scale moved while
    // the user typed) are drawn now, before the overlay syncs with them.
    if (app)
        for (const NativeDrawReport& drawn : redraw_deferred_charts(app))
            write_log("INFO", "text edit: " + drawn.chart_ref + " drawn after the edit (" + std::to_string(drawn.writes) +
                                  " writes; a linked chart changed)");
    with_overlay_state([&](OverlayState& s) {
        s.painted_items.reset();
        if (!s.dragging) request_sync(s, ref, "text_edit");
    });
}

void run_text_toolbar_command(std::uint64_t wparam) {
    const auto command = decode_toolbar_command(wparam);
    auto& edit = text_edit_cell().edit;
    if (!command || !edit || edit->watch.end) return;
    const TextStyleChange change = text_style_edit(*command, edit->look);
    edit->look = apply_style_change(edit->look, *command);
    edit->style_changes.push_back(change);
    write_log("INFO", "text edit: toolbar " + toolbar_command_name(*command) + " (" + change.property + " = " +
                          change.value.dump() + ")");
    with_overlay_state([](OverlayState& s) { s.painted_items.reset(); });
    wake_overlay();
}

void text_edit_checkpoint(IDispatch* application, std::string_view event_text) {
    auto& edit = text_edit_cell().edit;
    if (!edit || edit->watch.end || !application) return;
    const std::string typed = edit->buffer.text();
    const std::string key = edit->watch.key, ref = edit->watch.chart_ref;
    auto chart = find_native_chart(application, ref);
    std::optional<EditCommand> command;
    if (chart)
        if (auto document = parse_native_chart_document(*chart)) command = text_store_command(*document, *edit, typed);
    if (!command) {
        write_log("WARN", "text edit: " + key + " of " + ref + " could not be read before " + std::string(event_text));
        return;
    }
    // Only the stored document changes: the shapes already show what was
    // typed, and the host's own edit of them goes on.
    auto stored = store_text_edit_checkpoint(application, ref, [&](Json& document) {
        apply_edit_command(document, *command);
        return true;
    });
    if (!stored) {
        write_log("WARN", "text edit: " + key + " of " + ref + " could not be stored before " +
                              std::string(event_text) + ": " + stored.error().message + " (" + stored.error().code + ")");
        return;
    }
    write_log("INFO", "text edit: " + key + " of " + ref + " stored before " + std::string(event_text) +
                          ", still editing");
    if (text_edit_cell().edit) text_edit_cell().edit->stored_before_close = typed;
}

Json text_edit_report() {
    Json report{{"session", nullptr}, {"notice", nullptr}, {"toolbar", nullptr}, {"placeholder", nullptr},
                {"journal", edit_journal_snapshot()}};
    const auto& edit = text_edit_cell().edit;
    // A notice for the chart of the edit running, else of the last one ended.
    const Json& last = text_edit_cell().last_commit;
    const std::string notice_chart = edit                  ? edit->watch.chart_ref
                                     : last.is_object()    ? last.value("chart_ref", std::string())
                                                           : std::string();
    if (auto notice = notice_for(notice_chart, pw::message_clock_now_ms())) report["notice"] = *notice;
    if (!edit) return report;
    if (!edit->watch.end)
        report["session"] = Json{{"chart_ref", edit->watch.chart_ref},
                                 {"key", edit->watch.key},
                                 {"editing", edit->watch.start_state == TextEditStart::editing},
                                 {"text", edit->buffer.text()},
                                 {"caret", edit->buffer.caret()},
                                 {"anchor", edit->buffer.anchor()},
                                 {"style_changes", Json::array()},
                                 // The shape's box as last seen, and the width past which it wraps.
                                 {"box_pt", edit->live ? Json::array({edit->live->left, edit->live->top,
                                                                      edit->live->width, edit->live->height})
                                                       : Json(nullptr)},
                                 {"max_width_pt", edit->growth && edit->growth->max_width ? Json(*edit->growth->max_width)
                                                                                          : Json(nullptr)},
                                 {"wrapped", edit->growth && edit->growth->wrapped_at_max}};
    if (!edit->watch.end)
        for (const TextStyleChange& c : edit->style_changes)
            report["session"]["style_changes"].push_back(Json{{"property", c.property}, {"value", c.value}});
    // The format bar's buttons as last painted: command name, kind, value,
    // screen box and whether it shows as active.
    report["toolbar"] = Json::array();
    if (const auto& bar = text_edit_cell().bar; bar && !edit->watch.end) {
        const FormatBarState state = format_bar_state(edit->look);
        for (const FormatBarButton& b : bar->buttons) {
            const bool active = b.kind == kFormatBarBold     ? state.bold
                                : b.kind == kFormatBarItalic ? state.italic
                                : b.kind == kFormatBarSwatch ? state.colour_known && state.colour == b.value
                                : b.kind == kFormatBarAlign  ? state.alignment == b.value
                                                             : false;
            report["toolbar"].push_back(Json{{"button", toolbar_command_name(format_bar_command(b.kind, b.value))},
                                             {"kind", b.kind},
                                             {"value", b.value},
                                             {"active", active},
                                             {"px", Json::array({b.left, b.top, b.right, b.bottom})}});
        }
    }
    if (edit->buffer.length() == 0) report["placeholder"] = text_placeholder_prompt(edit->watch.key);
    return report;
}

Json last_text_edit_commit() { return text_edit_cell().last_commit; }

bool press_inside_overlay_text_edit(const OverlayState& state, double x, double y) {
    const auto& edit = text_edit_cell().edit;
    if (!edit || !state.model || !state.model->model || state.model->chart_ref != edit->watch.chart_ref) return false;
    std::optional<RectPt> box = edit->live;
    if (!box)
        for (const overlay::OverlayElement& e : state.model->model->elements)
            if (e.id == edit->watch.key) box = RectPt{e.x, e.y, e.width, e.height};
    if (!box) return false;
    constexpr double kSlackPt = 2;
    return x >= box->left - kSlackPt && x <= box->left + box->width + kSlackPt && y >= box->top - kSlackPt &&
           y <= box->top + box->height + kSlackPt;
}

namespace {

// The edited text as the overlay lays it out over the element: the text
// (or its prompt) in the element's look, wrapped at the box's width and
// centred in its height.
struct EditedTextPlacement {
    tk::TextShape text;
    const tk::TextLayout* layout = nullptr;
    tk::Rect area;
    pw::Rect box;
    double px_per_pt = 1;
};

std::optional<EditedTextPlacement> place_edited_text(const OverlayState& state, const OverlayTextEdit& edit) {
    if (!state.model || !state.model->model || !state.painter) return std::nullopt;
    const ShownChart& shown = *state.model;
    if (shown.chart_ref != edit.watch.chart_ref) return std::nullopt;
    const auto& elements = shown.model->elements;
    const auto element = std::find_if(elements.begin(), elements.end(),
                                      [&](const overlay::OverlayElement& e) { return e.id == edit.watch.key; });
    if (element == elements.end()) return std::nullopt;
    EditedTextPlacement out;
    out.box = rect_pt_to_px(shown.mapping,
                            edit.live.value_or(RectPt{element->x, element->y, element->width, element->height}));
    out.px_per_pt = shown.mapping.scale_y > 0 ? shown.mapping.scale_y : 1.0;
    const std::string typed = edit.buffer.text();
    tk::TextShape& text = out.text;
    text.text = typed.empty() ? text_placeholder_prompt(edit.watch.key) : typed;
    text.font.size = std::clamp(edit.look.size, 1.0, 400.0) * out.px_per_pt;
    text.font.weight = edit.look.bold ? 700 : 400;
    text.font.italic = edit.look.italic;
    text.layout.wrap = true;
    text.layout.align = edit.look.alignment == 2   ? tk::TextAlign::Center
                        : edit.look.alignment == 3 ? tk::TextAlign::Right
                                                   : tk::TextAlign::Left;
    text.color = typed.empty() ? tk::Color::rgb(0x9AA0A6) : tk::Color::rgb(edit.look.colour.value_or(0x000000));
    // The slide's shape grows sideways while the user types (its word wrap
    // is off until the text passes the chart's wrap width), and the styles
    // pressed on the bar (a bolder face) reach it only when the edit is
    // stored: the copy wraps where the shape will, not at its present
    // width, and its sheet widens about the text's anchor.
    double width = out.box.right - out.box.left;
    double left = out.box.left;
    if (edit.growth && !edit.growth->wrapped_at_max) {
        // No wrap width: it only grows (a layout without a width never wraps).
        const double limit = edit.growth->max_width ? std::max(width, *edit.growth->max_width * out.px_per_pt) : 0.0;
        text.layout.max_width = limit;
        auto wide = state.painter->layout(text);
        if (!wide || !*wide) return std::nullopt;
        const double needed = std::ceil((*wide)->size().width);
        if (needed > width) {
            left -= edit.look.alignment == 2 ? (needed - width) / 2 : edit.look.alignment == 3 ? needed - width : 0;
            width = needed;
        }
    }
    text.layout.max_width = std::max(1.0, width);
    auto laid = state.painter->layout(text);
    if (!laid || !*laid) return std::nullopt;
    out.layout = *laid;
    const double height = std::max<double>(out.box.bottom - out.box.top, out.layout->size().height);
    out.area = tk::Rect{left, double(out.box.top), width, height};
    text.origin = {out.area.x, out.area.y + (height - out.layout->size().height) / 2};
    return out;
}

// The character position (code points) under a screen point in the edited
// text as the overlay lays it out: before the first character whose middle
// lies right of the point on the line under it. None for an empty text.
std::optional<std::size_t> edited_text_position_at(const OverlayState& state, const OverlayTextEdit& edit, pw::Point p) {
    if (edit.buffer.length() == 0) return std::nullopt;
    const auto placed = place_edited_text(state, edit);
    if (!placed) return std::nullopt;
    const std::string& text = placed->text.text;
    const std::size_t byte = std::min(
        text.size(), placed->layout->index_at(tk::Point{p.x - placed->text.origin.x, p.y - placed->text.origin.y}));
    return utf8_to_utf32(std::string_view(text).substr(0, byte)).size();
}

}  // namespace

void add_text_edit_paint(const OverlayState& state, OverlayPaint& out) {
    const auto& edit = text_edit_cell().edit;
    if (!edit || edit->watch.end) return;
    auto placed = place_edited_text(state, *edit);
    if (!placed) return;
    const ShownChart& shown = *state.model;
    const pw::Rect& box = placed->box;
    const double px_per_pt = placed->px_per_pt;
    const std::string typed = edit->buffer.text();
    tk::TextShape& text = placed->text;
    const tk::TextLayout& layout = *placed->layout;
    const tk::Rect& area = placed->area;
    const double height = area.height;
    const double left = area.x;
    const double width = area.width;

    // A white sheet over the element's own shape, so that caret and
    // selection sit on the overlay's copy of the text.
    out.list.add(tk::RectShape{.rect = area, .radii = {}, .fill = tk::Color::rgb(0xFFFFFF), .stroke = std::nullopt});
    const std::size_t caret = typed.empty() ? 0 : utf8_offset(typed, edit->buffer.caret());
    const std::size_t anchor = typed.empty() ? 0 : utf8_offset(typed, edit->buffer.anchor());
    const std::size_t from = std::min(caret, anchor), to = std::max(caret, anchor);
    if (from < to)
        for (const tk::TextLine& line : layout.lines()) {
            if (line.end <= from || line.begin >= to) continue;
            const double x0 = x_on_line(line, std::max(from, line.begin));
            const double x1 = x_on_line(line, std::min(to, line.end));
            out.list.add(tk::RectShape{.rect = tk::Rect{text.origin.x + x0, text.origin.y + line.top, x1 - x0, line.height},
                                       .radii = {},
                                       .fill = tk::Color::rgb(0xB4D5FE),
                                       .stroke = std::nullopt});
        }
    out.list.add(text);
    if (from == to) {
        const tk::Point at = layout.point_of(caret);
        double line_height = text.font.size * 1.2;
        for (const tk::TextLine& line : layout.lines())
            if (line.top == at.y) line_height = line.height;
        const double x = std::round(text.origin.x + at.x) + 0.5;
        tk::Stroke stroke;
        stroke.color = tk::Color::rgb(0x000000);
        stroke.width = std::max(1.0, px_per_pt);
        out.list.add(tk::LineShape{.from = {x, text.origin.y + at.y}, .to = {x, text.origin.y + at.y + line_height},
                                   .stroke = stroke});
    }
    grow_paint_bounds(out.bounds, pw::Rect{std::int32_t(std::floor(left)) - 2, box.top - 2,
                                           std::int32_t(std::ceil(left + width)) + 2,
                                           box.top + std::int32_t(std::ceil(height)) + 2});

    // The format bar above the text (below it when the pane has no room).
    const double k = std::max(shown.dpi, 96) / 96.0;
    const pw::Rect& pane = shown.pane_rect;
    FormatBarLayout bar = format_bar_layout(
        overlay::PaintRect{float(area.x), float(area.y), float(area.x + area.width), float(area.y + area.height)},
        overlay::PaintRect{float(pane.left), float(pane.top), float(pane.right), float(pane.bottom)}, k,
        format_bar_state(edit->look));
    add_format_bar_shapes(format_bar_paint_items(bar.panel, bar.buttons, bar.state, k), *state.painter, out.list);
    const auto pad = std::int32_t(std::ceil(k));
    grow_paint_bounds(out.bounds, pw::Rect{std::int32_t(std::floor(bar.panel.left)) - pad,
                                           std::int32_t(std::floor(bar.panel.top)) - pad,
                                           std::int32_t(std::ceil(bar.panel.right)) + pad,
                                           std::int32_t(std::ceil(bar.panel.bottom)) + pad});
    text_edit_cell().bar = std::move(bar);
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> text_format_bar_at(pw::Point p) {
    const OverlayTextEditCell& c = text_edit_cell();
    if (!c.edit || c.edit->watch.end || !c.bar) return std::nullopt;
    return format_bar_hit(c.bar->buttons, p.x + 0.5, p.y + 0.5);
}

bool text_format_bar_holds(pw::Point p) {
    const OverlayTextEditCell& c = text_edit_cell();
    if (!c.edit || c.edit->watch.end || !c.bar) return false;
    const double x = p.x + 0.5, y = p.y + 0.5;
    return c.bar->panel.left <= x && x <= c.bar->panel.right && c.bar->panel.top <= y && y <= c.bar->panel.bottom;
}

bool press_text_format_bar(pw::Point p) {
    if (!text_format_bar_holds(p)) return false;
    // A press on the panel between buttons keeps the edit and does nothing.
    if (const auto hit = text_format_bar_at(p)) {
        const std::uint64_t code = text_style_command_code(format_bar_command(hit->first, hit->second));
        if (pw::Hwnd h = overlay_hwnd()) pw::PostMessage(h, kOverlayTextToolbar, pw::WParam(code), 0);
    }
    return true;
}

namespace {

std::string text_box_rect_text(const chart::Rect& r) {
    char out[128];
    std::snprintf(out, sizeof out, "%.2f, %.2f, %.2f x %.2f", r.x, r.y, r.width, r.height);
    return out;
}

bool text_box_rect_moved(const chart::Rect& a, const chart::Rect& b, double by) {
    return std::abs(a.x - b.x) > by || std::abs(a.y - b.y) > by || std::abs(a.width - b.width) > by ||
           std::abs(a.height - b.height) > by;
}

// The boxes (chart points) of the drawing's shown elements with the typed
// text written into a copy of the document; none when it does not draw.
std::optional<std::vector<std::pair<std::string, chart::Rect>>> text_box_layout_boxes(const Json& document,
                                                                                       std::string_view key,
                                                                                       std::string_view text) {
    Json copy = document;
    if (!write_editable_text(copy, key, text)) return std::nullopt;
    auto drawing = build_chart_drawing(copy);
    if (!drawing) return std::nullopt;
    std::vector<std::pair<std::string, chart::Rect>> out;
    for (const chart::DrawElement& e : drawing->elements)
        if (e.visible != 0) out.emplace_back(e.id, chart::Rect{e.x, e.y, e.width, e.height});
    return out;
}

// One look at a free text box being typed into (every tick): the typing
// signature debounced by 150 ms, then the layout for the typed text; the
// text shape and the chart's other shapes are moved by what the layout
// moved them by (from the layout of the start text).
void follow_text_box_typing(OverlayTextEdit& e, IDispatch* shape, const Json& document) {
    auto style = read_shape_text_style(shape);
    if (!style) {
        write_log("WARN", "text edit: the edited text could not be read to lay it out: " + style.error().message);
        return;
    }
    char tail[160];
    std::snprintf(tail, sizeof tail, "|%lld|%d|%d|%d|%d", static_cast<long long>(std::llround(style->size * 100)),
                  int(style->bold), int(style->italic), int(style->underline), int(style->rgb));
    std::string signature = style->text;
    signature.push_back('\0');
    signature += style->font_name + tail;
    TextBoxTypingLayout& t = e.text_box;
    const double now = pw::message_clock_now_ms();
    const bool baseline = !t.signature;
    if (baseline) {
        write_log("INFO", "text edit: " + e.watch.key + " follows its typing for the layout");
    } else if (signature != *t.signature) {
        t.pending = true;
        t.due_ms = now + 150;
        t.signature = std::move(signature);
        return;
    } else if (!t.pending || now < t.due_ms) {
        return;
    }
    t.signature = std::move(signature);
    t.pending = false;
    const std::string& key = e.watch.key;
    const std::string& ref = e.watch.chart_ref;
    if (document.is_null()) {
        write_log("WARN", "text edit: " + key + " of " + ref + " could not be read to lay it out");
        return;
    }
    if (!t.start_box) {
        // The layout of the start text: what the shapes show now.
        const auto start = text_box_layout_boxes(document, key, e.start_text.value_or(std::string()));
        if (start)
            for (const auto& [id, box] : *start)
                if (id == key) t.start_box = box;
    }
    if (baseline || chart::is_whitespace_only(style->text)) return;
    write_log("INFO", "text edit: " + key + " of " + ref + " paused; laying it out");
    const auto started = std::chrono::steady_clock::now();
    const auto before = text_box_layout_boxes(document, key, e.start_text.value_or(std::string()));
    std::string typed = style->text;
    std::replace(typed.begin(), typed.end(), '\r', '\n');
    const auto after = text_box_layout_boxes(document, key, typed);
    std::optional<chart::Rect> box;
    if (after)
        for (const auto& [id, b] : *after)
            if (id == key) box = b;
    if (!before || !box || !t.start_box) {
        write_log("WARN", "text edit: " + key + " of " + ref + " is not laid out with the typed text");
        return;
    }
    const chart::Rect was = t.laid_out.value_or(*t.start_box);
    write_log("INFO", "text edit: " + key + " laid out at " + text_box_rect_text(*box) + " (was " +
                          text_box_rect_text(was) + ")");
    t.laid_out = *box;
    if (!text_box_rect_moved(*box, was, 0.1)) return;
    // Every shape of the chart goes where the new layout has its element,
    // moved from where the layout of the start text put it.
    std::optional<ComPtr<IDispatch>> items;
    if (auto chart = find_native_chart(e.application.get(), ref))
        if (auto group_items = dispatch_get_object(chart->group.get(), "GroupItems")) items = std::move(*group_items);
    if (!items) {
        write_log("WARN", "text edit: " + key + " of " + ref + " could not be laid out while typing: the chart's shapes are "
                          "not found (no_chart)");
        return;
    }
    std::map<std::string, chart::Rect> from;
    for (const auto& [id, b] : *before) from.emplace(id, b);
    std::map<std::string, chart::Rect> to;
    for (const auto& [id, b] : *after) to.emplace(id, b);
    std::size_t beside = 0;
    const std::int32_t n = std::clamp(om_count(collection_count(items->get()).value_or(0)), 0, 10000);
    for (std::int32_t i = 1; i <= n; ++i) {
        auto item = dispatch_call_object(items->get(), "Item", {com::make_i4(i)});
        if (!item) continue;
        const auto tag = read_shape_tag(item->get(), kTagElement);
        if (!tag) continue;
        const auto a = from.find(*tag), b = to.find(*tag);
        if (a == from.end() || b == to.end() || !text_box_rect_moved(a->second, b->second, 0.1)) continue;
        auto l = dispatch_get_f64(item->get(), "Left"), tp = dispatch_get_f64(item->get(), "Top");
        auto w = dispatch_get_f64(item->get(), "Width"), h = dispatch_get_f64(item->get(), "Height");
        if (!l || !tp || !w || !h) continue;
        // Laid out from the start text's place: what an earlier layout moved
        // is taken back first.
        const chart::Rect wanted{b->second.x - a->second.x, b->second.y - a->second.y,
                                 b->second.width - a->second.width, b->second.height - a->second.height};
        const chart::Rect put = t.applied.contains(*tag) ? t.applied.at(*tag) : chart::Rect{0, 0, 0, 0};
        if (!text_box_rect_moved(wanted, put, 0.1)) continue;
        if (std::abs(wanted.width - put.width) > 0.1) text_edit_put_f64(item->get(), "Width", *w + wanted.width - put.width);
        if (std::abs(wanted.height - put.height) > 0.1)
            text_edit_put_f64(item->get(), "Height", *h + wanted.height - put.height);
        if (std::abs(wanted.x - put.x) > 0.1) text_edit_put_f64(item->get(), "Left", *l + wanted.x - put.x);
        if (std::abs(wanted.y - put.y) > 0.1) text_edit_put_f64(item->get(), "Top", *tp + wanted.y - put.y);
        t.applied[*tag] = wanted;
        t.moved_any = true;
        if (*tag != key) ++beside;
    }
    t.beside = beside;
    const double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    write_log("INFO", "text edit: " + key + " of " + ref + " laid out again while typing (" +
                          std::to_string(std::llround(elapsed)) + " ms, " + std::to_string(beside) +
                          " shapes beside it until the edit ends)");
    if (pw::Hwnd h = overlay_hwnd()) pw::PostMessage(h, kOverlayInput, 0, 0);
}

}  // namespace

void text_edit_tick() {
    auto& edit = text_edit_cell().edit;
    if (!edit) {
        if (pw::Hwnd h = overlay_hwnd()) pw::KillWindowTimer(h, kTextEditTimer);
        return;
    }
    if (edit->watch.end || !edit->application) return;
    // Another program came to the front: the edit ends as it stands.
    if (const pw::Hwnd front = pw::GetForegroundWindow()) {
        const auto ids = pw::GetWindowThreadProcessId(front);
        if (ids && ids->first != 0 && ids->first != pw::GetCurrentProcessId()) {
            request_overlay_text_edit_end(std::nullopt, "PowerPoint went to the background");
            return;
        }
    }
    const bool ran = with_overlay_state([&](OverlayState& s) {
        // The shape's box as the slide shows it now; a shape turned by a
        // quarter keeps its centre with width and height swapped.
        auto shape = element_text_shape(edit->application.get(), edit->watch.chart_ref, edit->watch.key);
        if (!shape) return;
        if (edit->growth) grow_edited_shape(shape->get(), *edit->growth);
        if (edit->watch.key.starts_with("textBox-"))
            follow_text_box_typing(*edit, shape->get(),
                                   s.model && s.model->model && s.model->chart_ref == edit->watch.chart_ref
                                       ? s.model->model->document
                                       : Json());
        auto left = dispatch_get_f64(shape->get(), "Left"), top = dispatch_get_f64(shape->get(), "Top");
        auto width = dispatch_get_f64(shape->get(), "Width"), height = dispatch_get_f64(shape->get(), "Height");
        auto rotation = dispatch_get_f64(shape->get(), "Rotation");
        if (!left || !top || !width || !height || !rotation) return;
        RectPt live{*left, *top, *width, *height};
        double turn = std::fmod(*rotation, 180.0);
        if (turn < 0) turn += 180;
        if (std::abs(turn - 90) < 1)
            live = RectPt{*left + *width / 2 - *height / 2, *top + *height / 2 - *width / 2, *height, *width};
        if (edit->live == live) return;
        edit->live = live;
        s.painted_items.reset();
        present_overlay(s);
    });
    if (!ran) write_log("INFO", "text edit: tick skipped, the overlay is busy");
}

void install_overlay_text_edit_watch() {
    TextEditWatch& watch = text_edit_watch_tls();
    watch.text_edit_open = [](std::string_view chart_ref) {
        const OverlayTextEditCell& c = text_edit_cell();
        return c.edit.has_value() && is_editing_chart(chart_ref, false);
    };
    // Held by the caller: the state cannot be taken once more.
    watch.overlay_state_in_use = [] { return overlay_state_present() && !with_overlay_state([](OverlayState&) {}); };
    watch.pump_messages_once = [] {
        if (pw::PumpMessages() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return true;
    };
}

void reset_overlay_text_edit() {
    text_edit_cell() = OverlayTextEditCell{};
    reset_edit_journal();
    text_edit_watch_tls() = TextEditWatch{};
}

}  // namespace kg::addin
