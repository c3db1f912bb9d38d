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
#include "platform/window/clipboard.h"
#include "platform/window/message_box.h"
#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/engine/markup/chart_text_markup.h"
#include "src-pptx-com-addin/engine/markup/text_targets.h"
#include "src-pptx-com-addin/src/edits/checked_edits.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/host/modal_popup.h"
#include "src-pptx-com-addin/src/native/chart_edits.h"
#include "src-pptx-com-addin/src/native/checks.h"
#include "src-pptx-com-addin/src/native/chart_read.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/om_helpers.h"
#include "src-pptx-com-addin/src/native/text_edits.h"
#include "src-pptx-com-addin/src/native/text_formats.h"
#include "src-pptx-com-addin/src/native/text_styles.h"
#include "src-pptx-com-addin/src/overlay/chart_map.h"
#include "src-pptx-com-addin/src/overlay/controller_link.h"
#include "src-pptx-com-addin/src/overlay/slide_actions_com.h"
#include "src-pptx-com-addin/src/overlay/overlay_window.h"
#include "src-pptx-com-addin/src/overlay/present.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"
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
//
// The shape is left as it is until the user's first change of the text
// (or of its look) is seen: that change opened the host's undo entry of the
// typing, so the word wrap switched off and the box grown join it, and the
// host's Undo after the edit gives back the box with the text. An edit
// that changes nothing never touches the shape.
struct TextEditGrowth {
    RectPt start;
    bool word_wrap_before = true;
    bool wrap_off_due = false;  // word wrap goes off when growing begins
    bool begun = false;         // the shape has been prepared for growing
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

// The running edit's state: the user types into the element's own shape
// with the host's editing; this is what the add-in keeps beside it.
struct OverlayTextEdit {
    std::string chart_ref, key;
    // The double-click that began the edit, in slide points; none off the
    // slide pane or for an edit begun by a key.
    std::optional<std::pair<double, double>> press_pt;
    // That double-click in screen pixels and the slide pane it is handed
    // to as a plain press once the begin step selected the element's shape.
    std::optional<pw::Point> press_px;
    pw::Hwnd pane = 0;
    bool select_all = false;  // begun by a key: the whole text is selected
    RectPt live;              // the element's box, then the shape's as last seen
    bool live_seen = false;
    std::optional<double> empty_size;  // the font size while the text is blank
    TextLook look;
    std::optional<TextLook> start_look;  // the look first read from the shape
    ComPtr<IDispatch> shape;             // the element's shape (the begin step)
    std::optional<std::string> start_text, stored_before_close;
    bool store_anyway = false;  // the start text could not be read
    bool drawn_cut = false;     // the full text was put in for the edit
    // The host's undo entries the edit has opened so far: a run of typing
    // before each caret move and each press on the text bar, and each
    // press (the host makes a format change of an edited text an entry of
    // its own); the text as it was at the last of them (none: the start text).
    std::size_t host_entries = 0;
    std::optional<std::string> text_at_press;
    // The edit's mark on the chart's group (kTagTextEdit, a value no other
    // edit has), written when its first change is seen, before any later
    // key or press can open another entry of the host's: it joins the
    // host's first entry of the edit, so every state inside the edit holds
    // it and the state before the edit does not. The end walks the host's
    // Undo back to where it is gone. Empty until written.
    std::string mark;
    // The add-in's undo entries (undo_entry_count_tls) as the edit began:
    // another change made while the edit ran (the automation's, the data
    // sheet's, on another chart) opened one among the edit's entries (the
    // mark may even have joined it), which the walk back must not take.
    std::uint64_t entries_at_start = 0;
    bool undone_in_text = false;  // the user pressed the host's Undo in the text
    // The host's selection in the text and the text at the last look: a
    // caret moved with the text as it was (a press or a key the add-in did
    // not see) ends a run of typing too.
    std::optional<std::pair<std::int64_t, std::int64_t>> seen_selection;
    std::optional<std::string> seen_text;
    TextBoxTypingLayout text_box;
    std::optional<TextEditGrowth> growth;
    std::vector<TextStyleChange> style_changes;
    std::string path;  // the element's object in the document
    ComPtr<IDispatch> application;
    // The edited chart's deck, recorded at the begin: every lookup of the
    // edit looks there only, since a copy of the chart pasted into another
    // deck keeps its id. Null when it was not known (every deck, active first).
    ComPtr<IDispatch> presentation;
};

// The text an ending edit is storing: its store makes host calls, inside
// which the host may raise a save or a close.
struct StoringTextEdit {
    std::string chart_ref, key;
    ComPtr<IDispatch> application, presentation;
    const EditCommand& command;
    const std::string& typed;
};

struct OverlayTextEditCell {
    std::optional<OverlayTextEdit> edit;
    const StoringTextEdit* storing = nullptr;  // while an end stores its text
    // The format bar as last painted (screen pixels); presses hit it.
    std::optional<FormatBarLayout> bar;
};

OverlayTextEditCell& text_edit_cell() {
    thread_local OverlayTextEditCell c;
    return c;
}

// The tag that marks a chart whose text is edited (the edit's own value).
constexpr std::string_view kTagTextEdit = "KGTEXTEDIT";

// The edit's own lookups take the overlay's selection as it stands: the
// follower must not move the host's selection while its text is edited.
LookupContext in_edit_deck(const OverlayTextEdit& e) {
    LookupContext in_deck;
    in_deck.overlay = OverlayView::held;
    in_deck.presentation = e.presentation.get();
    return in_deck;
}

// The deck of the shown chart: the active window's presentation, which the
// overlay shows, when its FullName is the shown chart's; none otherwise.
ComPtr<IDispatch> shown_chart_presentation(const OverlayState& s) {
    if (!s.application || !s.model) return {};
    auto presentation = dispatch_get_path(s.application.get(), "ActiveWindow.Presentation");
    if (!presentation) return {};
    const auto name = dispatch_get_string(presentation->get(), "FullName");
    if (!name || *name != s.model->chart.presentation) return {};
    return std::move(*presentation);
}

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
                                                    std::string_view key, IDispatch* presentation) {
    LookupContext in_deck;
    in_deck.overlay = OverlayView::held;
    in_deck.presentation = presentation;
    auto chart = find_native_chart(application, chart_ref, in_deck);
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

namespace {
// The host's paragraph and line breaks (CR, VT) are the document's line breaks.
std::string document_line_breaks(std::string text) {
    std::replace(text.begin(), text.end(), '\r', '\n');
    std::replace(text.begin(), text.end(), '\v', '\n');
    return text;
}
}  // namespace

std::optional<std::string> read_shape_text(IDispatch* shape) {
    auto range = dispatch_get_path(shape, "TextFrame.TextRange");
    if (!range) return std::nullopt;
    auto text = dispatch_get_string(range->get(), "Text");
    if (!text) return std::nullopt;
    return *text;
}

namespace {
ComResult<bool> put_shape_text(IDispatch* shape, std::string_view text) {
    auto range = dispatch_get_path(shape, "TextFrame.TextRange");
    if (!range) return range.error();
    com::Variant v(com::make_bstr(host_line_breaks(text)));
    return dispatch_put(range->get(), "Text", *v);
}
}  // namespace

bool write_shape_text(IDispatch* shape, std::string_view text) { return bool(put_shape_text(shape, text)); }

std::optional<std::size_t> text_position_under(IDispatch* shape, double x_pt, double y_pt) {
    constexpr std::int32_t kMaxLines = 4096, kMaxLineUnits = 1 << 16;
    auto rotation = dispatch_get_f64(shape, "Rotation");
    if (!rotation || *rotation != 0) return std::nullopt;
    auto range = dispatch_get_path(shape, "TextFrame2.TextRange");
    if (!range) return std::nullopt;
    // The pressed line: the first whose bottom lies below the press, else
    // the last; past the last line the host answers an empty range.
    ComPtr<IDispatch> pressed;
    for (std::int32_t i = 1; i <= kMaxLines; ++i) {
        auto line = dispatch_call_object(range->get(), "Lines", {com::make_i4(i), com::make_i4(1)});
        if (!line) return std::nullopt;
        auto length = dispatch_get_f64(line->get(), "Length");
        if (!length) return std::nullopt;
        if (*length < 1 && i > 1) break;
        auto top = dispatch_get_f64(line->get(), "BoundTop"), height = dispatch_get_f64(line->get(), "BoundHeight");
        if (!top || !height) return std::nullopt;
        pressed = std::move(*line);
        if (*top + *height > y_pt) break;
    }
    auto start = dispatch_get_f64(pressed.get(), "Start");
    auto text = dispatch_get_string(pressed.get(), "Text");
    if (!start || !text) return std::nullopt;
    // The line's break at its end takes no caret place.
    std::size_t units = utf16_length(*text);
    while (!text->empty() && (text->back() == '\r' || text->back() == '\n' || text->back() == '\v')) {
        text->pop_back();
        --units;
    }
    const auto first = std::size_t(std::clamp(*start, 1.0, double(1 << 30))) - 1;
    units = std::min<std::size_t>(units, kMaxLineUnits);
    // Each character asked of the whole text, from the line's start.
    for (std::size_t i = 1; i <= units; ++i) {
        auto c = dispatch_call_object(range->get(), "Characters", {com::make_i4(std::int32_t(first + i)), com::make_i4(1)});
        if (!c) return std::nullopt;
        auto left = dispatch_get_f64(c->get(), "BoundLeft"), width = dispatch_get_f64(c->get(), "BoundWidth");
        if (!left || !width) return std::nullopt;
        if (*left + *width * 0.5 > x_pt) return first + i - 1;
    }
    return first + units;
}

namespace {

bool text_edit_put_f64(IDispatch* object, std::string_view member, double v) {
    return bool(dispatch_put(object, member, com::make_r8(v)));
}

// At the start: the shape's box, word wrap and alignment are kept, and
// whether word wrap is to go off once the user changes the text (unless the
// host wraps the text already), so that the shape then grows sideways.
// Nothing is written here.
std::optional<TextEditGrowth> prepare_growth(IDispatch* shape, std::string_view key, std::optional<double> wrap_width) {
    auto l = dispatch_get_f64(shape, "Left"), t = dispatch_get_f64(shape, "Top");
    auto w = dispatch_get_f64(shape, "Width"), h = dispatch_get_f64(shape, "Height");
    auto wrap = dispatch_get_path(shape, "TextFrame");
    const auto failed = [&]() -> std::optional<ComError> {
        for (const ComError* e : {l ? nullptr : &l.error(), t ? nullptr : &t.error(), w ? nullptr : &w.error(),
                                  h ? nullptr : &h.error(), wrap ? nullptr : &wrap.error()})
            if (e) return *e;
        return std::nullopt;
    }();
    if (failed) {
        write_log("WARN", "text edit: " + std::string(key) + " will not grow while typing: " + com_error_text(*failed));
        return std::nullopt;
    }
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
    // Word wrap goes off only while the host has wrapped nothing yet (no
    // more lines than paragraphs; a count that cannot be read counts 0): a
    // text it wraps already keeps its width and grows downwards.
    const auto wraps_nothing = [&] {
        auto range = dispatch_get_path(shape, "TextFrame2.TextRange");
        const auto count_of = [&](std::string_view unit) -> std::int64_t {
            auto part = range ? dispatch_call_object(range->get(), unit, {}) : ComResult<ComPtr<IDispatch>>(range.error());
            return part ? std::int64_t(dispatch_get_f64(part->get(), "Count").value_or(0)) : 0;
        };
        return count_of("Lines") <= count_of("Paragraphs");
    };
    g.wrap_off_due = g.word_wrap_before && wraps_nothing();
    return g;
}

// Growing begins: word wrap goes off when it is due.
void begin_growth(IDispatch* shape, std::string_view key, TextEditGrowth& g) {
    g.begun = true;
    if (!std::exchange(g.wrap_off_due, false)) return;
    auto frame = dispatch_get_path(shape, "TextFrame");
    const ComResult<bool> off = frame ? dispatch_put(frame->get(), "WordWrap", com::make_i4(0))
                                      : ComResult<bool>(frame.error());
    if (!off)
        write_log("WARN", "text edit: " + std::string(key) + " will not grow while typing: " + com_error_text(off.error()));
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

// The shape as it was before the edit: its box and word wrap (nothing to do
// when growing never began).
void restore_edited_shape(IDispatch* shape, const TextEditGrowth& g) {
    if (!g.begun) return;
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
    if (!write_editable_text(copy, e.key, text)) return std::nullopt;
    const Json* object = text_element_object(copy, e.key);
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

// The refusal of an edit that would grow the chart's document past what an
// edit stores (check_edited_document_size), asked before the store: the
// chart stays as it is and what was typed is kept. None when it fits.
std::optional<OpError> edit_outgrows_document(const Json& document, const EditCommand& command) {
    if (document.is_null()) return std::nullopt;
    Json edited = document;
    if (!apply_checked_edit_command(command, edited)) return std::nullopt;
    auto fits = check_edited_document_size(document_to_json_text(document).size(), document_to_json_text(edited));
    if (!fits) return std::move(fits).error();
    return std::nullopt;
}

// What was typed goes onto the clipboard, so that a text the chart could
// not take is not lost; false (logged) when the clipboard refused it.
bool put_typed_text_on_clipboard(const std::string& key, const std::string& typed, std::string_view why) {
    const std::optional<std::string> refused = pw::PutClipboardText(utf8_to_utf16(typed));
    if (refused)
        write_log("WARN", "text edit: the typed text of " + key + " could not be put on the clipboard: " + *refused);
    else
        write_log("INFO", "text edit: the typed text of " + key + " is on the clipboard; " + std::string(why));
    return !refused;
}

// A text the chart cannot hold is not lost: what was typed goes onto the
// clipboard, and the notice says so (or only that the text was put back
// when the clipboard refused it).
void keep_refused_text(const std::string& chart_ref, const std::string& key, const std::string& typed) {
    const bool kept = put_typed_text_on_clipboard(key, typed, "the chart cannot hold it");
    show_notice(chart_ref, kept ? kTextTooLargeClipboardNotice : kTextTooLargeNotice, pw::message_clock_now_ms());
}

// A text a save or close could not store in the chart: what was typed goes
// onto the clipboard (when it could be read), and the user is told. Before
// a save the notice shows on the chart, whose edit goes on (its end stores
// the text again); before a close in a message box, since the chart's
// window goes with the presentation.
// Before a close the host lets the add-in refuse (`can_refuse`), the box
// asks whether to close anyway; true when the user answered No, going back
// to the text.
bool tell_checkpoint_refused(const std::string& chart_ref, const std::string& key,
                             const std::optional<std::string>& typed, TextEditCheckpoint before, bool too_large,
                             bool can_refuse) {
    const bool closing = before == TextEditCheckpoint::close;
    const bool kept = typed && put_typed_text_on_clipboard(key, *typed, closing ? "the close could not store it"
                                                                                 : "the save could not store it");
    const std::string message = text_checkpoint_notice(closing, too_large, typed.has_value(), kept);
    if (!closing) {
        show_notice(chart_ref, message, pw::message_clock_now_ms());
        return false;
    }
    // The overlay and the module toolbar leave keys and presses to the box.
    const ModalPopupScope popup;
    if (!can_refuse) {
        (void)pw::MessageBox("Korvagraph: " + message, "Korvagraph", pw::MB_ICONWARNING);
        return false;
    }
    const int answer = pw::MessageBox("Korvagraph: " + message + std::string(kCloseWithoutTextQuestion), "Korvagraph",
                                      pw::MB_YESNO | pw::MB_ICONWARNING);
    return answer == pw::IDNO;
}

// Whether an event about `presentation` concerns an edit in `edited`: the
// same object, else the same FullName. When either is not known or its
// name cannot be read it may: the checkpoint runs rather than lose a text.
bool event_concerns_presentation(IDispatch* presentation, IDispatch* edited) {
    if (!presentation || !edited || presentation == edited) return true;
    const ComResult<std::string> event_name = dispatch_get_string(presentation, "FullName");
    const ComResult<std::string> edited_name = dispatch_get_string(edited, "FullName");
    return !event_name || !edited_name || *event_name == *edited_name;
}

void record_text_edit_outcome(std::string outcome, const OverlayTextEdit& e) {
    record_edit_outcome(outcome, e.chart_ref, e.key);
}


std::string text_box_rect_text(const chart::Rect& r) {
    char out[128];
    std::snprintf(out, sizeof out, "%.2f, %.2f, %.2f x %.2f", r.x, r.y, r.width, r.height);
    return out;
}

bool text_box_rect_moved(const chart::Rect& a, const chart::Rect& b, double by) {
    return std::abs(a.x - b.x) > by || std::abs(a.y - b.y) > by || std::abs(a.width - b.width) > by ||
           std::abs(a.height - b.height) > by;
}

// The edit's style changes as the document's style edits.
std::vector<TextStyleEdit> text_style_edits_of(const OverlayTextEdit& e) {
    std::vector<TextStyleEdit> out;
    for (const TextStyleChange& c : e.style_changes) out.push_back({c.property, c.value});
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
    std::string signature = style->text;
    signature.push_back('\0');
    signature += shown_format_signature(e.key, style->format);
    TextBoxTypingLayout& t = e.text_box;
    const double now = pw::message_clock_now_ms();
    const bool baseline = !t.signature;
    if (baseline) {
        write_log("INFO", "text edit: " + e.key + " follows its typing for the layout");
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
    const std::string& key = e.key;
    const std::string& ref = e.chart_ref;
    if (document.is_null()) {
        write_log("WARN", "text edit: " + key + " of " + ref + " could not be read to lay it out");
        return;
    }
    // A free text box is the target `multilines.<i>.text` of its document path.
    const std::string target = e.path + ".text";
    const std::vector<TextStyleEdit> edits = text_style_edits_of(e);
    if (!t.start_box) {
        // The layout of the start text: what the shapes show now.
        t.start_box = preview_text_box(document, target, e.start_text.value_or(std::string()), edits);
    }
    if (baseline || chart::is_whitespace_only(style->text)) return;
    write_log("INFO", "text edit: " + key + " of " + ref + " paused; laying it out");
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::pair<std::string, chart::Rect>> before, after;
    const bool laid_out_before =
        preview_text_box(document, target, e.start_text.value_or(std::string()), edits, &before).has_value();
    std::string typed = style->text;
    std::replace(typed.begin(), typed.end(), '\r', '\n');
    const std::optional<chart::Rect> box = preview_text_box(document, target, typed, edits, &after);
    if (!laid_out_before || !box || !t.start_box) {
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
    if (auto chart = find_native_chart(e.application.get(), ref, in_edit_deck(e)))
        if (auto group_items = dispatch_get_object(chart->group.get(), "GroupItems")) items = std::move(*group_items);
    if (!items) {
        write_log("WARN", "text edit: " + key + " of " + ref + " could not be laid out while typing: the chart's shapes are "
                          "not found (no_chart)");
        return;
    }
    std::map<std::string, chart::Rect> from;
    for (const auto& [id, b] : before) from.emplace(id, b);
    std::map<std::string, chart::Rect> to;
    for (const auto& [id, b] : after) to.emplace(id, b);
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

// A run of typing ends where the caret moves or the text bar is pressed:
// when the text changed since the last such point, that run was one undo
// entry of the host's.
void count_typing_run(OverlayTextEdit& e) {
    if (!e.application) return;
    const auto now = read_element_text(e.application.get(), e.chart_ref, e.key, e.presentation.get());
    const std::optional<std::string>& mark = e.text_at_press ? e.text_at_press : e.start_text;
    if (now && mark && *now != *mark) ++e.host_entries;
    if (now) e.text_at_press = now;
}

// The host's entries the edit opened, its last run of typing (up to the
// text `now`) counted.
std::size_t typed_entry_count(const OverlayTextEdit& e, const std::string& now) {
    std::size_t entries = e.host_entries;
    if (now != e.text_at_press.value_or(e.start_text.value_or(now))) ++entries;
    return entries;
}

// Whether an end was asked for the running edit (its watch is the
// selection follower's record).
bool text_edit_ending() {
    const auto record = text_edit_record();
    return !record || record->end != TextEditRecord::End::none;
}

// The look of the shape's text range: none when bold or italic cannot be
// read (the look kept stays).
std::optional<TextLook> read_shape_look(IDispatch* range) {
    auto font = dispatch_get_object(range, "Font");
    if (!font) return std::nullopt;
    auto bold = dispatch_get_f64(font->get(), "Bold"), italic = dispatch_get_f64(font->get(), "Italic");
    if (!bold || !italic) return std::nullopt;
    TextLook look;
    look.bold = *bold == -1;
    look.italic = *italic == -1;
    look.size = dispatch_get_f64(font->get(), "Size").value_or(12);
    if (auto colour = dispatch_get_path(font->get(), "Color"))
        if (auto rgb = dispatch_get_f64(colour->get(), "RGB")) {
            const auto bgr = std::uint32_t(std::int64_t(*rgb) & 0xFFFFFF);
            look.colour = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | (bgr >> 16);
        }
    look.alignment = 1;
    if (auto paragraph = dispatch_get_object(range, "ParagraphFormat"))
        look.alignment = std::int32_t(dispatch_get_f64(paragraph->get(), "Alignment").value_or(1));
    return look;
}

// The toolbar commands the user took back with the host's Undo: the text
// shows again what it showed before them, so they leave the edit's style
// changes (the stored chart shows what the user sees).
void drop_taken_back_styles(OverlayTextEdit& e, const TextLook& now) {
    if (!e.start_look) return;
    for (const TextStyleChange& c : drop_taken_back_changes(e.style_changes, *e.start_look, now))
        write_log("INFO", "text edit: toolbar change taken back (" + c.property + " = " + c.value.dump() + ")");
}

// The same from the look the shape shows now (read afresh: an Undo may
// have come since the last tick).
void drop_taken_back_styles(OverlayTextEdit& e, IDispatch* shape) {
    if (e.style_changes.empty() || !shape) return;
    auto range = dispatch_get_path(shape, "TextFrame.TextRange");
    if (!range) return;
    if (const std::optional<TextLook> look = read_shape_look(range->get())) drop_taken_back_styles(e, *look);
}

// The live look at the shape: its box as the slide shows it (a shape
// turned by a quarter keeps its centre with width and height swapped), the
// size of a blank text and the text's look. True when the overlay should
// be presented again.
bool follow_live_look(OverlayTextEdit& e) {
    IDispatch* shape = e.shape.get();
    auto left = dispatch_get_f64(shape, "Left"), top = dispatch_get_f64(shape, "Top");
    auto width = dispatch_get_f64(shape, "Width"), height = dispatch_get_f64(shape, "Height");
    auto rotation = dispatch_get_f64(shape, "Rotation");
    if (!left || !top || !width || !height || !rotation) return false;
    RectPt live{*left, *top, *width, *height};
    double turn = std::fmod(*rotation, 180.0);
    if (turn < 0) turn += 180;
    if (std::abs(turn - 90) < 1)
        live = RectPt{*left + *width / 2 - *height / 2, *top + *height / 2 - *width / 2, *height, *width};
    auto range = dispatch_get_path(shape, "TextFrame.TextRange");
    std::optional<double> empty = e.empty_size;
    std::optional<TextLook> look;
    if (range) {
        const auto text = dispatch_get_string(range->get(), "Text");
        if (text && chart::is_whitespace_only(*text)) {
            auto font = dispatch_get_object(range->get(), "Font");
            empty = font ? dispatch_get_f64(font->get(), "Size").value_or(12) : 12;
        } else if (text) {
            empty.reset();
        }
        look = read_shape_look(range->get());
    }
    const bool changed = !e.live_seen || !(live == e.live) || empty != e.empty_size ||
                         (look && (look->colour != e.look.colour || look->alignment != e.look.alignment ||
                                   look->bold != e.look.bold || look->italic != e.look.italic));
    e.live = live;
    e.live_seen = true;
    e.empty_size = empty;
    if (look) {
        e.look = *look;
        if (!e.start_look) e.start_look = *look;
        drop_taken_back_styles(e, *look);
    }
    return changed;
}

std::optional<std::pair<std::int64_t, std::int64_t>> host_text_selection(const OverlayTextEdit& e);

// Whether the user has changed the edited text or its look since the edit
// began (a start text that could not be read counts as changed).
bool edit_changed_shape(const OverlayTextEdit& e) {
    if (!e.start_text || !e.style_changes.empty()) return true;
    if (e.start_look && (e.look.bold != e.start_look->bold || e.look.italic != e.start_look->italic ||
                         e.look.size != e.start_look->size))
        return true;
    const std::optional<std::string> now = read_shape_text(e.shape.get());
    return now && document_line_breaks(*now) != *e.start_text;
}

// Marks the edit once its first change is seen (edit_changed_shape): the
// tag is written on the chart's group without an entry of its own, so it
// joins the host's entry that change opened. Asked before every key and
// press the host's editing takes, and at every look at the edit, so that
// no second entry opens unseen before it.
void mark_edit_entry(OverlayTextEdit& e) {
    if (!e.mark.empty() || !e.shape || !e.application || !edit_changed_shape(e)) return;
    auto chart = find_native_chart(e.application.get(), e.chart_ref, in_edit_deck(e));
    if (!chart) return;
    thread_local std::uint64_t edits = 0;
    const std::string value = e.chart_ref + "|" + e.key + "|" + std::to_string(++edits) + "|" +
                              std::to_string(std::llround(pw::message_clock_now_ms()));
    if (auto written = write_shape_tag(chart->group.get(), kTagTextEdit, value); !written) {
        write_log("WARN", "text edit: " + e.key + " of " + e.chart_ref +
                              " could not be marked; Undo after it may walk through its steps: " +
                              com_error_text(written.error()));
        return;
    }
    e.mark = value;
}

// One step of following the typing (each tick, once at the begin step and
// after each toolbar command): the shape grows once the user has changed
// it, free text boxes are laid out with the chart, and the live look is
// read; the overlay is presented again when the box, the blank size or the
// look changed.
void follow_text_edit_typing(OverlayTextEdit& e) {
    if (!e.shape) return;
    mark_edit_entry(e);
    // Looked at once the edit is marked: before its first change no run of
    // typing can end (and the look leaves the text's runs as they were).
    if (!e.mark.empty() && e.application) {
        const auto selection = host_text_selection(e);
        const auto text = read_shape_text(e.shape.get());
        if (selection && text && e.seen_selection && e.seen_text && *selection != *e.seen_selection && *text == *e.seen_text)
            count_typing_run(e);
        e.seen_selection = selection;
        e.seen_text = text;
    }
    if (e.growth && !e.growth->begun && edit_changed_shape(e)) begin_growth(e.shape.get(), e.key, *e.growth);
    if (e.growth && e.growth->begun) grow_edited_shape(e.shape.get(), *e.growth);
    if (e.key.starts_with("textBox-"))
        with_overlay_state([&](OverlayState& s) {
            follow_text_box_typing(e, e.shape.get(),
                                   s.model && s.model->model && s.model->chart_ref == e.chart_ref
                                       ? s.model->model->document
                                       : Json());
        });
    if (follow_live_look(e))
        with_overlay_state([](OverlayState& s) {
            s.painted_items.reset();
            present_overlay(s);
        });
}

// Selects characters [from, from + length) of the shape's text (1-based
// from, as the host counts): the host's caret or selection there.
bool select_shape_text(IDispatch* shape, std::int32_t from, std::int32_t length) {
    auto range = dispatch_get_path(shape, "TextFrame2.TextRange");
    if (!range) return false;
    auto part = dispatch_call_object(range->get(), "Characters", {com::make_i4(from), com::make_i4(length)});
    return part && bool(dispatch_invoke(part->get(), "Select", kCallFlags, {}));
}

// The shape's text length in the host's characters (UTF-16 units).
std::optional<std::int32_t> shape_text_length(IDispatch* shape) {
    auto range = dispatch_get_path(shape, "TextFrame2.TextRange");
    if (!range) return std::nullopt;
    auto n = dispatch_get_f64(range->get(), "Length");
    if (!n) return std::nullopt;
    return std::int32_t(std::clamp(std::trunc(*n), 0.0, 2147483646.0));
}

// The host's text selection when it lies in the edited shape: its start
// (0-based) and length in UTF-16 units.
std::optional<std::pair<std::int64_t, std::int64_t>> host_text_selection(const OverlayTextEdit& e) {
    if (!e.application) return std::nullopt;
    auto selection = dispatch_get_path(e.application.get(), "ActiveWindow.Selection");
    if (!selection || dispatch_get_f64(selection->get(), "Type").value_or(0) != 3) return std::nullopt;
    auto range = dispatch_get_object(selection->get(), "TextRange");
    if (!range) return std::nullopt;
    auto start = dispatch_get_f64(range->get(), "Start"), length = dispatch_get_f64(range->get(), "Length");
    if (!start || !length) return std::nullopt;
    return std::pair{std::int64_t(*start) - 1, std::int64_t(*length)};
}

// The look the shape showed when the edit began, put back after toolbar
// commands (a cancelled edit keeps the document's style).
void put_start_look_back(const OverlayTextEdit& e, IDispatch* shape) {
    if (e.style_changes.empty() || !e.start_look || !shape) return;
    auto range = dispatch_get_path(shape, "TextFrame.TextRange");
    if (!range) return;
    const TextLook& look = *e.start_look;
    if (auto font = dispatch_get_object(range->get(), "Font")) {
        (void)dispatch_put(font->get(), "Bold", com::make_i4(look.bold ? -1 : 0));
        (void)dispatch_put(font->get(), "Italic", com::make_i4(look.italic ? -1 : 0));
        (void)dispatch_put(font->get(), "Size", com::make_r8(look.size));
        if (look.colour)
            if (auto colour = dispatch_get_object(font->get(), "Color")) {
                const std::uint32_t rgb = *look.colour;
                (void)dispatch_put(colour->get(), "RGB",
                                   com::make_i4(std::int32_t(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16))));
            }
    }
    if (auto paragraph = dispatch_get_object(range->get(), "ParagraphFormat"))
        (void)dispatch_put(paragraph->get(), "Alignment", com::make_i4(look.alignment));
}

// The text the shape showed before the end, put back (a cancelled edit
// leaves the document's text in place).
void put_start_text_back(const OverlayTextEdit& e) {
    if (!e.start_text || !e.application) return;
    auto shape = element_text_shape(e.application.get(), e.chart_ref, e.key, e.presentation.get());
    if (!shape) return;
    const auto now = read_shape_text(shape->get());
    if (now && *now == host_line_breaks(*e.start_text)) return;
    if (!write_shape_text(shape->get(), *e.start_text))
        write_log("WARN", "text edit: the stored text of " + e.key + " could not be put back");
}


// The presentation of that FullName among the open ones; null when none.
ComPtr<IDispatch> open_presentation_named(IDispatch* application, const std::string& name) {
    auto list = dispatch_get_object(application, "Presentations");
    if (!list) return {};
    const std::int32_t n = std::clamp(om_count(collection_count(list->get()).value_or(0)), 0, 10000);
    for (std::int32_t i = 1; i <= n; ++i) {
        auto item = dispatch_call_object(list->get(), "Item", {com::make_i4(i)});
        if (!item) continue;
        if (auto full = dispatch_get_string(item->get(), "FullName"); full && *full == name) return std::move(*item);
    }
    return {};
}

// Whether the edited text shows its text and look of the edit's start.
bool edit_back_at_start(const OverlayTextEdit& e) {
    if (!e.start_text || !e.application) return false;
    auto shape = element_text_shape(e.application.get(), e.chart_ref, e.key, e.presentation.get());
    if (!shape) return false;
    const auto text = read_shape_text(shape->get());
    if (!text || document_line_breaks(*text) != *e.start_text) return false;
    if (!e.start_look) return true;
    auto range = dispatch_get_path(shape->get(), "TextFrame.TextRange");
    const std::optional<TextLook> look = range ? read_shape_look(range->get()) : std::nullopt;
    return look && look->bold == e.start_look->bold && look->italic == e.start_look->italic &&
           look->size == e.start_look->size && look->colour == e.start_look->colour &&
           look->alignment == e.start_look->alignment;
}

// The whole-text formats the host gave the edited text during the edit
// (its own Ctrl+B on the whole text, say), which the walk back through the
// host's entries takes off the shape: they join the edit's style changes,
// as a store would have taken them from the shape into the document.
void keep_host_formats(OverlayTextEdit& e, const Json& before) {
    const Json* was = before.is_null() ? nullptr : text_element_object(before, e.key);
    if (!was || !e.application) return;
    auto chart = find_native_chart(e.application.get(), e.chart_ref, in_edit_deck(e));
    if (!chart) return;
    auto taken = parse_native_chart_document(*chart);
    if (!taken) return;
    const Json* now = text_element_object(*taken, e.key);
    if (!now) return;
    for (const char* property : {"fontFamily", "fontSize", "fontWeight", "fontStyle", "textDecoration", "fontColor"}) {
        const auto it = now->find(property);
        if (it == now->end()) continue;
        const auto old = was->find(property);
        if (old != was->end() && *old == *it) continue;
        const bool made = std::any_of(e.style_changes.begin(), e.style_changes.end(), [&](const TextStyleChange& c) {
            return c.property == property;
        });
        if (made) continue;  // the bar's change stands for it
        write_log("INFO", "text edit: the host's format of " + e.key + " is kept (" + property + " = " + it->dump() + ")");
        e.style_changes.push_back(TextStyleChange{property, *it});
    }
}

// The edit's mark taken off the chart (nothing without one).
void unmark_edit(OverlayTextEdit& e) {
    if (e.mark.empty() || !e.application) return;
    if (auto chart = find_native_chart(e.application.get(), e.chart_ref, in_edit_deck(e)))
        if (auto tags = dispatch_get_object(chart->group.get(), "Tags")) {
            const com::Variant name(com::make_bstr(kTagTextEdit));
            if (auto deleted = dispatch_invoke(tags->get(), "Delete", kCallFlags, {*name}); !deleted)
                write_log("WARN", "text edit: the mark of " + e.key + " of " + e.chart_ref + " could not be taken off: " +
                                      com_error_text(deleted.error()));
        }
    e.mark.clear();
}

enum class WalkBack { none, done, stopped };

// The host's entries of the edit taken back with the host's own Undo, one
// after another, until the chart's mark is gone: the slide is then as it
// was before the edit and the edit has left no entry of its own, so that a
// store after it is one entry and the user's Undo never lands inside the
// edit. None without a mark. Stopped where the walk cannot go on (the
// chart or the host's Undo failed, the host kept too few entries, or the
// user's own Undo in the text took the edit's first entry back and the text
// shows its start), and before it starts when the add-in made a change
// while the edit ran (its entry lies among the edit's, and a walk would
// take it back for good): the mark is taken off and the slide is as the
// walk left it. The host's objects are new after each Undo: the deck is found
// again by its name.
WalkBack take_back_edit_entries(OverlayTextEdit& e, const std::string& deck_name) {
    if (e.mark.empty() || !e.application) return WalkBack::none;
    IDispatch* app = e.application.get();
    constexpr int kMaxSteps = 100;
    auto bars = dispatch_get_object(app, "CommandBars");
    const com::Variant undo_id(com::make_bstr("Undo"));
    std::string why;
    if (undo_entry_count_tls() != e.entries_at_start) {
        // Another change opened entries among the edit's: they stay, and so
        // do the edit's (an Undo after the store goes back through them one
        // by one, which loses nothing).
        write_log("INFO", "text edit: " + e.key + " of " + e.chart_ref +
                              ": other changes were made while it ran; the host's entries stay");
        unmark_edit(e);
        return WalkBack::stopped;
    }
    for (int steps = 0;; ++steps) {
        auto chart = find_native_chart(app, e.chart_ref, in_edit_deck(e));
        if (!chart) {
            why = "the chart is not found";
            break;
        }
        auto tag = read_shape_tag(chart->group.get(), kTagTextEdit);
        if (!tag) {
            why = "its mark could not be read: " + com_error_text(tag.error());
            break;
        }
        if (*tag != e.mark) {
            write_log("INFO", "text edit: " + e.key + " of " + e.chart_ref + ": " + std::to_string(steps) +
                                  " undo entries of the host's taken back");
            e.mark.clear();
            return WalkBack::done;
        }
        if (steps == kMaxSteps) {
            why = "more than " + std::to_string(kMaxSteps) + " entries";
            break;
        }
        if (e.undone_in_text && edit_back_at_start(e)) {
            // The user's own Undo in the text took the edit's first entry
            // back: the entries before this one are no longer the edit's.
            write_log("INFO", "text edit: " + e.key + " of " + e.chart_ref + ": " + std::to_string(steps) +
                                  " undo entries of the host's taken back, to the text it began with");
            unmark_edit(e);
            return WalkBack::stopped;
        }
        if (!bars) {
            why = com_error_text(bars.error());
            break;
        }
        auto enabled = dispatch_invoke(bars->get(), "GetEnabledMso", kCallFlags, {*undo_id});
        if (!enabled || (*enabled)->vt != com::VT_BOOL || !(*enabled)->boolVal) {
            why = "the host has no entry left to undo";
            break;
        }
        if (auto undone = dispatch_invoke(bars->get(), "ExecuteMso", kCallFlags, {*undo_id}); !undone) {
            why = com_error_text(undone.error());
            break;
        }
        // The host's Undo, for which it raises no event: an entry among the
        // edit's that the add-in did not count (another add-in's) may have
        // taken a chart with it.
        note_host_undo();
        if (!deck_name.empty()) e.presentation = open_presentation_named(app, deck_name);
    }
    write_log("WARN", "text edit: " + e.key + " of " + e.chart_ref + ": the host's entries of the edit were not all taken "
                      "back (" + why + ")");
    unmark_edit(e);
    return WalkBack::stopped;
}

}  // namespace

std::optional<std::string> read_element_text(IDispatch* application, std::string_view chart_ref, std::string_view key,
                                             IDispatch* presentation) {
    auto shape = element_text_shape(application, chart_ref, key, presentation);
    if (!shape) return std::nullopt;
    auto text = read_shape_text(shape->get());
    if (!text) return std::nullopt;
    return document_line_breaks(std::move(*text));
}

bool overlay_text_edit_running() { return text_edit_cell().edit.has_value(); }

std::optional<std::string> overlay_text_edit_chart() {
    const auto& edit = text_edit_cell().edit;
    if (!edit) return std::nullopt;
    return edit->chart_ref;
}

bool begin_overlay_text_edit(OverlayState& s, const std::string& element, std::optional<pw::Point> press_px) {
    if (text_edit_cell().edit || text_edit_active() || !s.model || !s.model->model) return false;
    const Json& document = s.model->model->document;
    const std::vector<std::string> texts = shown_chart_text_elements(document);
    if (std::find(texts.begin(), texts.end(), element) == texts.end()) return false;
    auto path = text_element_path(document, element);
    Json copy = document;
    const Json* object = text_element_object(copy, element);
    if (!path || !object) return false;
    OverlayTextEdit e;
    e.chart_ref = s.model->chart_ref;
    e.key = element;
    e.path = *path;
    e.application = s.application;
    e.presentation = shown_chart_presentation(s);
    e.look = element_text_look(*object);
    e.select_all = !press_px;
    e.entries_at_start = undo_entry_count_tls();
    for (const overlay::OverlayElement& el : s.model->model->elements)
        if (el.id == element) e.live = RectPt{el.x, el.y, el.width, el.height};
    if (press_px) e.press_pt = screen_to_slide_point(s.model->pane, *press_px);
    begin_text_edit_record(text_edit_start_record(e.chart_ref, element,
                                                  static_cast<std::uint64_t>(std::max(pw::message_clock_now_ms(), 0.0))));
    set_editing_chart(e.chart_ref);
    write_log("INFO", "text edit: " + element + " of " + e.chart_ref + (press_px ? " started (double-click)" : " begins"));
    s.selection = OverlaySelection{s.model->chart_ref, element};
    s.controller.hovered_element_id.reset();  // the pointer is the host's text's now
    s.controller.hover_since.reset();
    s.painted_items.reset();
    text_edit_cell().edit = std::move(e);
    // The double-click reaches the host as a plain press at the same point
    // once the begin step has selected the element's shape there.
    if (press_px && s.model->pane) {
        text_edit_cell().edit->press_px = press_px;
        text_edit_cell().edit->pane = s.model->pane;
    }
    pw::PostMessage(s.hwnd, kOverlayTextEditBegin, 0, 0);
    pw::SetWindowTimer(s.hwnd, kTextEditTimer, 100);
    return true;
}

void hand_press_to_host(const OverlayState& s, pw::Point p) {
    const auto& edit = text_edit_cell().edit;
    if (!edit || !s.model || !s.model->pane) return;
    // In the slack about the box the press only keeps the edit.
    const pw::Rect box = rect_pt_to_px(s.model->mapping, edit->live);
    if (p.x < box.left || p.x >= box.right || p.y < box.top || p.y >= box.bottom) return;
    note_text_edit_caret_move();
    if (const auto pane = pw::GetWindowRect(s.model->pane))
        pw::PostMessage(s.model->pane, pw::WM_LBUTTONDOWN, 1, pw::PackPoint(pw::Point{p.x - pane->left, p.y - pane->top}));
}

void run_text_edit_begin_step() {
    OverlayTextEdit* running = nullptr;
    std::optional<double> wrap_width;  // where the shown chart's drawing wraps the text
    const bool ran = with_overlay_state([&](OverlayState& s) {
        if (auto& edit = text_edit_cell().edit) {
            running = &*edit;
            if (s.model && s.model->model && s.model->chart_ref == edit->chart_ref && !edit->key.starts_with("textBox-"))
                wrap_width = drawn_wrap_width(s.model->model->document, edit->key);
        }
    });
    if (!ran) {
        // Busy: the step comes again once the state is free.
        if (pw::Hwnd h = overlay_hwnd()) pw::PostMessage(h, kOverlayTextEditBegin, 0, 0);
        return;
    }
    if (!running || text_edit_ending()) return;
    OverlayTextEdit& e = *running;
    IDispatch* app = e.application.get();
    IDispatch* deck = e.presentation.get();
    e.start_text = app ? read_element_text(app, e.chart_ref, e.key, deck) : std::nullopt;
    if (!e.start_text) {
        write_log("WARN", "text edit: could not read " + e.key + " of " + e.chart_ref +
                              " at the start; its text is stored at the end whatever it is");
        e.store_anyway = true;
    }
    std::optional<std::string> markup;
    if (auto chart = app ? find_native_chart(app, e.chart_ref, in_edit_deck(e)) : std::nullopt) {
        if (!deck) e.presentation = chart->presentation;
        if (auto shape = element_text_shape(app, e.chart_ref, e.key, e.presentation.get())) e.shape = std::move(*shape);
        if (auto document = parse_native_chart_document(*chart)) markup = chart::editable_text_value(*document, e.key);
    }
    // Begun by a double-click: the element's shape is selected in the host
    // (the follower emptied its selection when it took the chart over), so
    // that the plain press at the double-click reaches a selected text and
    // the host's own editing puts its caret under it. Posted before the
    // caret of a text shown in full, which comes last.
    if (e.press_px && e.pane) {
        if (e.shape) {
            if (auto selected = dispatch_invoke(e.shape.get(), "Select", kCallFlags, {com::make_bool(true)}); !selected)
                write_log("WARN", "text edit: " + e.key + " could not be selected for the press: " +
                                      selected.error().message);
        }
        if (const auto pane = pw::GetWindowRect(e.pane))
            pw::PostMessage(e.pane, pw::WM_LBUTTONDOWN, 1,
                            pw::PackPoint(pw::Point{e.press_px->x - pane->left, e.press_px->y - pane->top}));
    }
    // Drawn cut short or wrapped: the full text is edited, the caret where
    // the press was in the drawn text (the character under it, else the
    // drawn text's end) carried over to the full text.
    if (e.shape && markup && e.start_text && shape_needs_full_text(*e.start_text, *markup)) {
        std::optional<std::size_t> under;
        if (e.press_pt) under = text_position_under(e.shape.get(), e.press_pt->first, e.press_pt->second);
        const std::size_t drawn = under.value_or(utf16_length(*e.start_text));
        if (auto shown = put_shape_text(e.shape.get(), chart::chart_markup_to_edit_text(*markup))) {
            const std::size_t at = map_caret_to_stored(*e.start_text, *markup, drawn);
            write_log("INFO", "text edit: " + e.key + " of " + e.chart_ref +
                                  " was drawn cut short or wrapped; it is edited from its full text, the caret at " +
                                  std::to_string(at) + " (drawn at " + std::to_string(drawn) + ")");
            if (pw::Hwnd h = overlay_hwnd()) pw::PostMessage(h, kOverlayTextEditCaret, pw::WParam(at), 0);
            e.drawn_cut = true;
        } else {
            write_log("WARN", "text edit: " + e.key + " of " + e.chart_ref +
                                  " is drawn cut short or wrapped and its full text could not be shown: " +
                                  com_error_text(shown.error()));
        }
        e.start_text = read_element_text(app, e.chart_ref, e.key, e.presentation.get());
    }
    if (!e.shape) {
        write_log("WARN", "text edit: no shape for " + e.key + "; it will not grow while typing");
    } else {
        // Free text boxes keep their width and are laid out with the chart.
        if (!e.key.starts_with("textBox-"))
            e.growth = prepare_growth(e.shape.get(), e.key, wrap_width);
        // Begun by a key: the whole text is selected, typing replaces it.
        if (e.select_all && !select_shape_text(e.shape.get(), 1, shape_text_length(e.shape.get()).value_or(0)))
            write_log("WARN", "text edit: could not put the caret in " + e.key);
    }
    follow_text_edit_typing(e);
}

void put_text_edit_caret(std::size_t position) {
    auto& edit = text_edit_cell().edit;
    if (!edit || text_edit_ending()) return;
    const std::string& key = edit->key;
    if (!edit->shape || !select_shape_text(edit->shape.get(), std::int32_t(std::min<std::size_t>(position, 2147483646)) + 1, 0)) {
        write_log("WARN", "text edit: the caret in " + key + " could not be put at " + std::to_string(position) +
                              ": the text range did not take it");
        return;
    }
    write_log("INFO", "text edit: the caret in " + key + " is put at " + std::to_string(position) + ", where the press was");
}

void note_text_edit_caret_move() {
    auto& edit = text_edit_cell().edit;
    if (!edit || text_edit_ending()) return;
    mark_edit_entry(*edit);
    count_typing_run(*edit);
}

void note_text_edit_key(std::uint32_t vk, bool ctrl, bool host_undo) {
    auto& edit = text_edit_cell().edit;
    if (!edit || text_edit_ending()) return;
    // Page Up and Down, End, Home, the arrows and Ctrl+A move the caret.
    if ((vk >= 0x21 && vk <= 0x28) || (ctrl && vk == 'A')) {
        note_text_edit_caret_move();
        return;
    }
    mark_edit_entry(*edit);
    if (host_undo) edit->undone_in_text = true;
}

bool overlay_text_edit_passes_keys() {
    // While the edit runs with no end asked for, every key (Enter, a new
    // paragraph; Escape, leaving the text) is the host's own editing's.
    const auto record = text_edit_record();
    return record && record->end == TextEditRecord::End::none;
}

void request_overlay_text_edit_end(TextEditRecord::End kind, std::string_view reason) {
    if (!text_edit_active() || text_edit_ending()) return;
    set_text_edit_end_request(std::string(reason), kind);
    post_text_edit_end();
}

namespace {

// The end; `then_sync`: the overlay follows the chart after it (not when
// the overlay is going away).
void finish_overlay_text_edit(bool then_sync);

}  // namespace

void end_overlay_text_edit() { finish_overlay_text_edit(true); }

void end_overlay_text_edit_before_teardown() {
    if (!text_edit_cell().edit) return;
    // Kind by whether the host began editing the text (a request made
    // before stays).
    if (text_edit_active()) set_text_edit_end_request("the overlay went away");
    finish_overlay_text_edit(false);
}

namespace {

void finish_overlay_text_edit(bool then_sync) {
    if (!with_overlay_state([](OverlayState&) {})) {
        // Busy or absent: the end comes again.
        if (overlay_state_present()) post_text_edit_end();
        return;
    }
    if (pw::Hwnd h = overlay_hwnd()) pw::KillWindowTimer(h, kTextEditTimer);
    std::optional<OverlayTextEdit> taken = std::exchange(text_edit_cell().edit, std::nullopt);
    text_edit_cell().bar.reset();
    // The host's caret leaves the chart's text.
    if (taken && taken->application)
        if (auto selection = dispatch_get_path(taken->application.get(), "ActiveWindow.Selection"))
            if (dispatch_get_f64(selection->get(), "Type").value_or(0) == 3 && host_text_selection(*taken))
                (void)dispatch_invoke(selection->get(), "Unselect", kCallFlags, {});
    set_text_edit_end_request("the edit was ended");
    std::optional<TextEditRecord> record = take_text_edit_record();
    set_editing_chart(std::nullopt);
    if (!taken || !record) {
        with_overlay_state([](OverlayState& s) { s.text_edit_press.reset(); });
        return;
    }
    OverlayTextEdit& e = *taken;
    const std::string& key = e.key;
    const std::string& ref = e.chart_ref;
    const std::string& reason = record->end_reason;
    IDispatch* app = e.application.get();
    IDispatch* deck = e.presentation.get();
    // The edit's deck was closed meanwhile: nothing is left to store into,
    // and no other deck's copy of the chart takes the text.
    const ComResult<std::string> deck_name =
        deck ? dispatch_get_string(deck, "FullName") : ComResult<std::string>(std::string());
    const bool deck_closed = !deck_name;
    // A marked edit of several host entries is taken back through them
    // (what was typed and the style read first): the slide is as before the
    // edit, and a store is then the edit's one entry. One entry is joined
    // by the store instead (or put back by a cancel), and its mark taken off
    // inside it.
    std::optional<std::string> typed_before_walk;
    WalkBack walk = WalkBack::none;
    if (!deck_closed && !e.mark.empty()) {
        auto edited = element_text_shape(app, ref, key, deck);
        if (record->end != TextEditRecord::End::cancel) drop_taken_back_styles(e, edited ? edited->get() : nullptr);
        typed_before_walk = read_element_text(app, ref, key, deck);
    }
    if (typed_before_walk && typed_entry_count(e, *typed_before_walk) > 1) {
        if (record->end != TextEditRecord::End::cancel) {
            Json before;
            with_overlay_state([&](OverlayState& s) {
                if (s.model && s.model->model && s.model->chart_ref == ref) before = s.model->model->document;
            });
            keep_host_formats(e, before);
        }
        walk = take_back_edit_entries(e, *deck_name);
        deck = e.presentation.get();
    } else if (!deck_closed) {
        unmark_edit(e);
    }
    const bool walked = walk == WalkBack::done;
    std::optional<ComPtr<IDispatch>> shape =
        app && !deck_closed ? element_text_shape(app, ref, key, deck) : std::nullopt;
    if (shape) {
        auto frame = dispatch_get_path(shape->get(), "TextFrame");
        const ComResult<bool> fixed = frame ? dispatch_put(frame->get(), "AutoSize", com::make_i4(0))
                                            : ComResult<bool>(frame.error());
        if (!fixed) write_log("WARN", "text edit: " + key + " still sizes itself: " + com_error_text(fixed.error()));
    }
    bool stored_now = false;
    std::string outcome;
    if (deck_closed) {
        write_log("WARN", "text edit: " + key + " of " + ref + " failed: its presentation was closed (" + reason + ")");
        outcome = "failed";
    } else if (record->end == TextEditRecord::End::cancel) {
        if (!walked) {
            put_start_text_back(e);
            put_start_look_back(e, shape ? shape->get() : nullptr);
        }
        write_log("INFO", "text edit: " + key + " of " + ref + " cancelled: " + reason);
        outcome = "cancelled";
    } else {
        if (e.mark.empty() && walk == WalkBack::none) drop_taken_back_styles(e, shape ? shape->get() : nullptr);
        const std::optional<std::string> typed =
            typed_before_walk ? typed_before_walk : app ? read_element_text(app, ref, key, deck) : std::nullopt;
        // Presses that end where the text began (Bold twice) store nothing.
        if (e.start_look)
            for (const TextStyleChange& c : drop_changes_back_at_start(e.style_changes, *e.start_look))
                write_log("INFO", "text edit: toolbar change back where it began (" + c.property + " = " + c.value.dump() + ")");
        EditedTextClass cls = classify_edited_text(typed, e.start_text, e.stored_before_close, e.store_anyway);
        if (cls == EditedTextClass::unchanged && !e.style_changes.empty()) cls = EditedTextClass::changed;
        if (cls == EditedTextClass::unreadable) {
            if (e.stored_before_close) {
                write_log("INFO", "text edit: " + key + " of " + ref + " kept as stored before the close (" + reason + ")");
                outcome = "kept";
            } else {
                write_log("WARN", "text edit: " + key + " of " + ref + " failed: its text could not be read back (" +
                                      reason + ")");
                outcome = "failed";
            }
        } else if (cls == EditedTextClass::unchanged) {
            write_log("INFO", "text edit: " + key + " of " + ref + " unchanged (" + reason + ")");
            outcome = "unchanged";
        } else {
            Json document;
            // The shown chart's document when it is the edited one (in the
            // edit's deck: a copy in another deck shares its id).
            with_overlay_state([&](OverlayState& s) {
                if (s.model && s.model->model && s.model->chart_ref == ref &&
                    (!deck || s.model->chart.presentation == *deck_name))
                    document = s.model->model->document;
            });
            if (document.is_null())
                if (auto chart = find_native_chart(app, ref, in_edit_deck(e)))
                    if (auto parsed = parse_native_chart_document(*chart)) document = std::move(*parsed);
            auto command = text_store_command(document, e, *typed);
            OpResult<NativeDrawReport> stored = OpError{"no_chart", "the chart's text could not be found"};
            const std::optional<OpError> too_large = command ? edit_outgrows_document(document, *command) : std::nullopt;
            if (too_large) {
                stored = *too_large;
            } else if (command) {
                // A save or close the host raises inside the store takes
                // this text (the checkpoint finds it here).
                const StoringTextEdit storing{ref, key, e.application, e.presentation, *command, *typed};
                const StoringTextEdit* outer = std::exchange(text_edit_cell().storing, &storing);
                // A run of typing and a format change of the edited text
                // are the host's own undo entries. When the edit opened one,
                // the store joins it: one Undo takes the change and its
                // store back together (a store of its own left the typed
                // text or the new style on the slide over the document
                // before it). When it opened several, or the text was put in
                // full for the edit before the host's first entry began,
                // Undo would give back a state within the edit: the slide
                // is first put back as it was before the edit, and the
                // store is an entry of its own.
                // Taken back through the host's entries, the slide is as
                // before the edit and the store is an entry of its own; a
                // walk that stopped half way counts as several entries.
                std::size_t entries = typed_entry_count(e, *typed);
                if (walk == WalkBack::stopped) entries = std::max<std::size_t>(entries, 2);
                const bool joins = !walked && e.start_text && entries == 1 && !e.drawn_cut;
                // The walk back ends where the host's first entry of the
                // edit began: a text put in full for the edit before it
                // stays in full, and is drawn cut again from the document.
                if (walked && e.drawn_cut)
                    if (auto drawn = rebuild_native_chart(app, ref, deck); !drawn)
                        write_log("WARN", "text edit: " + ref + " could not be drawn as before the edit: " +
                                              drawn.error().message + " (" + drawn.error().code + ")");
                if (!walked && e.start_text && (entries > 1 || e.drawn_cut)) {
                    // The text, look and box as they were; a text shown in
                    // full, or shapes laid out beside it, drawn as the
                    // stored document has them (taking no format of the
                    // edit's into it).
                    put_start_text_back(e);
                    put_start_look_back(e, shape ? shape->get() : nullptr);
                    if (shape && e.growth) restore_edited_shape(shape->get(), *e.growth);
                    if (e.drawn_cut || e.text_box.moved_any)
                        if (auto drawn = rebuild_native_chart(app, ref, deck); !drawn)
                            write_log("WARN", "text edit: " + ref + " could not be drawn as before the edit: " +
                                                  drawn.error().message + " (" + drawn.error().code + ")");
                }
                stored = set_native_chart_property(app, ref, *command, joins, deck);
                text_edit_cell().storing = outer;
            }
            if (stored) {
                write_log("INFO", "text edit: " + key + " of " + ref + " stored (" +
                                      std::to_string(1 + e.style_changes.size()) + " writes; " + reason + ")");
                outcome = "stored";
                stored_now = true;
                // Under the ref the store left: a selected copy gets its own id.
                remember_stored_edit(stored->chart_ref, key);
            } else {
                write_log("WARN", "text edit: " + key + " of " + ref + " failed: " + stored.error().message + " (" +
                                      stored.error().code + "); the stored text is put back");
                ComSlideActions host(app, deck);
                if (!put_back_stored_text(host, ref, key)) put_start_text_back(e);
                outcome = "failed";
                if (too_large) keep_refused_text(ref, key, *typed);
                else show_text_put_back_notice(ref, pw::message_clock_now_ms());
            }
        }
    }
    record_text_edit_outcome(outcome, e);
    // A chart whose redraw waited for this edit (a linked scale moved while
    // the user typed) is drawn now, before the overlay syncs with it; a
    // stored text has just drawn it from its stored document.
    const bool linked_changed = take_chart_changed(ref);
    if (app && !stored_now && !deck_closed) {
        std::string why;
        if (linked_changed) {
            why = "a linked chart changed";
        } else {
            shape = element_text_shape(app, ref, key, deck);
            // The shape as it was before the edit, unless it is drawn anew
            // (or the walk back gave it back already).
            if (!walked && !e.drawn_cut && shape && e.growth) restore_edited_shape(shape->get(), *e.growth);
            if (e.drawn_cut) why = "its text is cut again";
            else if (e.text_box.moved_any && !walked) why = "shapes laid out beside it while typing";
            // A text PowerPoint shows in another format than the document's:
            // one formatted in part gets one format again, a whole-text
            // format is taken into the document by the redraw.
            else if (text_formats_need_reconcile(app, ref, deck)) why = "its formatting changed";
        }
        if (!why.empty()) {
            auto drawn = rebuild_native_chart(app, ref, deck);
            if (drawn)
                write_log("INFO", "text edit: " + ref + " drawn after the edit (" + std::to_string(drawn->writes) +
                                      " writes; " + why + ")");
            else
                write_log("WARN", "text edit: " + ref + " could not be drawn after the edit: " + drawn.error().message +
                                      " (" + drawn.error().code + ")");
        }
    }
    with_overlay_state([&](OverlayState& s) {
        s.painted_items.reset();
        // The overlay follows the selection as the edit left it: a press
        // beside the chart ended the edit and dropped the chart, which the
        // sync must not hand back to the overlay (a chart the host no longer
        // has selected would take the toolbar's commands).
        if (then_sync && !s.dragging) request_sync(s, std::nullopt, "text_edit");
    });
}

}  // namespace

void run_text_toolbar_command(std::uint64_t wparam) {
    const auto command = decode_toolbar_command(wparam);
    auto& edit = text_edit_cell().edit;
    if (!command || !edit || text_edit_ending() || !edit->shape || !edit->live_seen) return;
    const TextLook& look = edit->look;
    const TextStyleChange change = text_style_edit(*command, look);
    // Shown at once on the host's text range; stored with the text at the end.
    // A change before the press is in the host's entry now open; the
    // press opens one of its own.
    mark_edit_entry(*edit);
    auto range = dispatch_get_path(edit->shape.get(), "TextFrame.TextRange");
    ComResult<bool> done = range ? ComResult<bool>(true) : ComResult<bool>(range.error());
    if (range) {
        auto font = [&](std::string_view member, const com::VARIANT& v) -> ComResult<bool> {
            auto f = dispatch_get_object(range->get(), "Font");
            if (!f) return f.error();
            return dispatch_put(f->get(), member, v);
        };
        const TextLook after = apply_style_change(look, *command);
        switch (command->kind) {
            case ToolbarCommandKind::bold: done = font("Bold", com::make_i4(look.bold ? 0 : -1)); break;
            case ToolbarCommandKind::italic: done = font("Italic", com::make_i4(look.italic ? 0 : -1)); break;
            case ToolbarCommandKind::smaller:
            case ToolbarCommandKind::larger: done = font("Size", com::make_r8(after.size)); break;
            case ToolbarCommandKind::colour: {
                const std::uint32_t rgb = command->value & 0xFFFFFF;
                const std::uint32_t bgr = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16);
                auto colour = dispatch_get_path(range->get(), "Font.Color");
                done = colour ? dispatch_put(colour->get(), "RGB", com::make_i4(std::int32_t(bgr)))
                              : ComResult<bool>(colour.error());
                break;
            }
            case ToolbarCommandKind::align: {
                auto paragraph = dispatch_get_object(range->get(), "ParagraphFormat");
                done = paragraph ? dispatch_put(paragraph->get(), "Alignment", com::make_i4(std::int32_t(command->value)))
                                 : ComResult<bool>(paragraph.error());
                break;
            }
        }
    }
    if (!done) {
        write_log("WARN", "text edit: the toolbar's " + toolbar_command_name(*command) +
                              " could not be shown: " + done.error().message);
        return;
    }
    write_log("INFO", "text edit: toolbar " + toolbar_command_name(*command) + " (" + change.property + " = " +
                          change.value.dump() + ")");
    edit->style_changes.push_back(change);
    // The typing before the press was a host entry; the press is one.
    count_typing_run(*edit);
    ++edit->host_entries;
    follow_text_edit_typing(*edit);
    with_overlay_state([](OverlayState& s) {
        s.painted_items.reset();
        present_overlay(s);
    });
}

namespace {

// A save or close inside the store of an ending edit: the text being
// stored goes into the chart's document now, so that the host writes it.
void checkpoint_store_in_progress(const StoringTextEdit& storing, TextEditCheckpoint before) {
    const std::string key = storing.key, ref = storing.chart_ref;
    const std::string event_text = before == TextEditCheckpoint::save ? "a save" : "the close";
    const EditCommand command = storing.command;
    const std::string typed = storing.typed;
    auto stored = store_text_edit_checkpoint(storing.application.get(), storing.presentation.get(), ref,
                                             [&](Json& document) {
                                                 apply_edit_command(document, command);
                                                 return true;
                                             });
    if (stored) {
        write_log("INFO", "text edit: " + key + " of " + ref + " stored before " + event_text + " while its end stores it");
        return;
    }
    write_log("WARN", "text edit: " + key + " of " + ref + " could not be stored before " + event_text +
                          " while its end stores it: " + stored.error().message + " (" + stored.error().code + ")");
    // The end goes on storing it; the host writes or drops the deck without.
    (void)tell_checkpoint_refused(ref, key, typed, before, stored.error().code == "invalid_value", false);
}

}  // namespace

TextEditCheckpointOutcome text_edit_checkpoint(TextEditCheckpoint before, IDispatch* presentation, bool can_refuse) {
    auto& edit = text_edit_cell().edit;
    if (!edit) {
        if (const StoringTextEdit* storing = text_edit_cell().storing;
            storing && event_concerns_presentation(presentation, storing->presentation.get()))
            checkpoint_store_in_progress(*storing, before);
        return TextEditCheckpointOutcome::done;
    }
    const auto record = text_edit_record();
    // Nothing typed yet, or an end that puts the start text back.
    if (!edit->application || !record || record->end == TextEditRecord::End::cancel || record->start_state != 2)
        return TextEditCheckpointOutcome::done;
    // A save or close of another presentation leaves the edit alone.
    if (!event_concerns_presentation(presentation, edit->presentation.get())) return TextEditCheckpointOutcome::done;
    IDispatch* application = edit->application.get();
    const std::string key = edit->key, ref = edit->chart_ref;
    const std::string event_text = before == TextEditCheckpoint::save ? "a save" : "the close";
    // The user's answer to a refused close: No goes back to the edit.
    const auto refused = [&](const std::optional<std::string>& typed, bool too_large) {
        if (!tell_checkpoint_refused(ref, key, typed, before, too_large, can_refuse))
            return TextEditCheckpointOutcome::done;
        write_log("INFO", "text edit: " + event_text + " was refused; the edit of " + key + " of " + ref + " goes on");
        return TextEditCheckpointOutcome::back_to_edit;
    };
    // The chart is the one in the edit's deck: a copy in another deck may
    // share its id.
    IDispatch* deck = edit->presentation.get();
    drop_taken_back_styles(*edit, edit->shape.get());
    const auto typed = read_element_text(application, ref, key, deck);
    std::optional<EditCommand> command;
    if (typed)
        if (auto chart = find_native_chart(application, ref, in_edit_deck(*edit)))
            if (auto document = parse_native_chart_document(*chart))
                command = text_store_command(*document, *edit, *typed);
    if (!command) {
        write_log("WARN", "text edit: " + key + " of " + ref + " could not be " + (typed ? "stored" : "read") +
                              " before " + event_text);
        return refused(typed, false);
    }
    // Only the stored document changes: the shapes already show what was
    // typed, and the host's own edit of them goes on.
    auto stored = store_text_edit_checkpoint(application, deck, ref, [&](Json& document) {
        apply_edit_command(document, *command);
        return true;
    });
    if (!stored) {
        write_log("WARN", "text edit: " + key + " of " + ref + " could not be stored before " + event_text + ": " +
                              stored.error().message + " (" + stored.error().code + ")");
        // The store's one refusal of its own is the size a chart stores.
        return refused(typed, stored.error().code == "invalid_value");
    }
    write_log("INFO", "text edit: " + key + " of " + ref + " stored before " + event_text + ", still editing");
    if (text_edit_cell().edit) text_edit_cell().edit->stored_before_close = *typed;
    return TextEditCheckpointOutcome::done;
}

Json text_edit_report() {
    Json report{{"session", nullptr}, {"notice", nullptr}, {"toolbar", nullptr}, {"placeholder", nullptr},
                {"journal", edit_journal_snapshot()}};
    const auto& edit = text_edit_cell().edit;
    // A notice for the chart of the edit running, else of the last one ended.
    const Json& last = report["journal"]["last"];
    const std::string notice_chart = edit                  ? edit->chart_ref
                                     : last.is_object()    ? last.value("chart_ref", std::string())
                                                           : std::string();
    if (auto notice = notice_for(notice_chart, pw::message_clock_now_ms())) report["notice"] = *notice;
    if (!edit) return report;
    const auto record = text_edit_record();
    const bool running = record && record->end == TextEditRecord::End::none;
    if (running) {
        // What the host's own editing shows now: the shape's text and the
        // caret (the selection's end) and anchor, in the host's characters.
        const auto text = edit->application ? read_element_text(edit->application.get(), edit->chart_ref, edit->key,
                                                                edit->presentation.get())
                                            : std::nullopt;
        const auto selection = host_text_selection(*edit);
        report["session"] = Json{{"chart_ref", edit->chart_ref},
                                 {"key", edit->key},
                                 {"editing", record->start_state == 2},
                                 {"start_state", record->start_state},
                                 {"text", text ? Json(*text) : Json(nullptr)},
                                 {"caret", selection ? Json(selection->first + selection->second) : Json(nullptr)},
                                 {"anchor", selection ? Json(selection->first) : Json(nullptr)},
                                 {"style_changes", Json::array()},
                                 // The shape's box as last seen, and the width past which it wraps.
                                 {"box_pt", edit->live_seen ? Json::array({edit->live.left, edit->live.top,
                                                                           edit->live.width, edit->live.height})
                                                            : Json(nullptr)},
                                 {"max_width_pt", edit->growth && edit->growth->max_width ? Json(*edit->growth->max_width)
                                                                                          : Json(nullptr)},
                                 {"wrapped", edit->growth && edit->growth->wrapped_at_max}};
        for (const TextStyleChange& c : edit->style_changes)
            report["session"]["style_changes"].push_back(Json{{"property", c.property}, {"value", c.value}});
    }
    // The format bar's buttons as last painted: command name, kind, value,
    // screen box and whether it shows as active.
    report["toolbar"] = Json::array();
    if (const auto& bar = text_edit_cell().bar; bar && running) {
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
    if (edit->empty_size) report["placeholder"] = text_placeholder_prompt(edit->key);
    return report;
}


namespace {
// Whether a slide point lies on the edited text's box (until the first look
// at the shape, the element's box) widened by 2 points on every side.
bool on_edited_text(const OverlayTextEdit& edit, double x, double y) {
    const RectPt& box = edit.live;
    constexpr double kSlackPt = 2;
    return x >= box.left - kSlackPt && x <= box.left + box.width + kSlackPt && y >= box.top - kSlackPt &&
           y <= box.top + box.height + kSlackPt;
}
}  // namespace

bool press_inside_overlay_text_edit(const OverlayState& state, double x, double y) {
    const auto& edit = text_edit_cell().edit;
    if (!edit || !state.model || state.model->chart_ref != edit->chart_ref) return false;
    return on_edited_text(*edit, x, y);
}

PressAgainstTextEdit classify_press_against_text_edit(pw::Hwnd window, pw::Point p) {
    if (!text_edit_active()) return PressAgainstTextEdit::no_edit;
    const auto at = screen_to_slide_point(window, p);
    if (!at) return PressAgainstTextEdit::no_edit;
    const auto& edit = text_edit_cell().edit;
    if (!edit) return PressAgainstTextEdit::outside;
    return on_edited_text(*edit, at->first, at->second) ? PressAgainstTextEdit::inside : PressAgainstTextEdit::outside;
}

bool end_text_edit_for_host_press(pw::Hwnd window, pw::Point p, bool right) {
    const std::optional<std::string> edited = overlay_text_edit_chart();
    request_overlay_text_edit_end(TextEditRecord::End::none, "a press outside the text");
    // The overlay comes back for the press; the end step hides or shows it
    // afresh.
    bool kept = false;
    with_overlay_state([&](OverlayState& s) {
        if (s.hidden_reason == "editing") s.hidden_reason.clear();
        // On the edited chart the press waits for the edit's end: the stored
        // text may lay the chart out anew under it.
        const std::optional<ChartAtPoint> chart = chart_at_screen_point(window, p);
        if (!right && edited && chart && chart->chart_ref == *edited) {
            s.text_edit_press = stored_press_at(s, p);
            kept = true;
        }
    });
    return kept;
}

std::optional<overlay::TextEditPaintSnapshot> text_edit_paint_snapshot(const OverlayState& state) {
    const auto& edit = text_edit_cell().edit;
    if (!edit || text_edit_ending() || !state.model || state.model->chart_ref != edit->chart_ref) return std::nullopt;
    const ShownChart& shown = *state.model;
    const pw::Rect box = rect_pt_to_px(shown.mapping, edit->live);
    const pw::Rect& pane = shown.pane_rect;
    overlay::TextEditPaintSnapshot out;
    out.box = overlay::PaintRect{float(box.left), float(box.top), float(box.right), float(box.bottom)};
    out.px_per_pt = shown.mapping.scale_y > 0 ? shown.mapping.scale_y : 1.0;
    if (edit->empty_size) {
        out.prompt = text_placeholder_prompt(edit->key);
        out.prompt_size_pt = *edit->empty_size;
    }
    out.pane = overlay::PaintRect{float(pane.left), float(pane.top), float(pane.right), float(pane.bottom)};
    out.k = shown.ui_scale();
    out.bar = format_bar_state(edit->look);
    out.alone = state.hidden_reason == "editing";
    return out;
}

void store_text_edit_format_bar(FormatBarLayout bar) { text_edit_cell().bar = std::move(bar); }

std::optional<std::pair<std::uint32_t, std::uint32_t>> text_format_bar_at(pw::Point p) {
    const OverlayTextEditCell& c = text_edit_cell();
    if (!c.edit || text_edit_ending() || !c.bar) return std::nullopt;
    return format_bar_hit(c.bar->buttons, p.x + 0.5, p.y + 0.5);
}

bool text_format_bar_holds(pw::Point p) {
    const OverlayTextEditCell& c = text_edit_cell();
    if (!c.edit || text_edit_ending() || !c.bar) return false;
    const double x = p.x + 0.5, y = p.y + 0.5;
    return c.bar->panel.left <= x && x <= c.bar->panel.right && c.bar->panel.top <= y && y <= c.bar->panel.bottom;
}

bool press_text_format_bar_button(pw::Point p) {
    const auto hit = text_format_bar_at(p);
    if (!hit) return false;
    const std::uint64_t code = text_style_command_code(format_bar_command(hit->first, hit->second));
    if (pw::Hwnd h = overlay_hwnd()) pw::PostMessage(h, kOverlayTextToolbar, pw::WParam(code), 0);
    return true;
}

bool press_text_format_bar(pw::Point p) {
    if (!text_format_bar_holds(p)) return false;
    // A press on the panel between buttons keeps the edit and does nothing.
    (void)press_text_format_bar_button(p);
    return true;
}

void text_edit_tick() {
    if (!text_edit_cell().edit) {
        if (pw::Hwnd h = overlay_hwnd()) pw::KillWindowTimer(h, kTextEditTimer);
        return;
    }
    ComPtr<IDispatch> app;
    if (!with_overlay_state([&](OverlayState& s) { app = s.application; }) || !app) {
        write_log("INFO", "text edit: tick skipped, the overlay is busy");
        return;
    }
    // The follower's look at the host's selection: editing began, or the
    // text (or the chart, before editing began) was left.
    follow_selection(app.get(), false);
    if (!text_edit_ending()) {
        // Another program came to the front: the edit ends as it stands.
        if (const pw::Hwnd front = pw::GetForegroundWindow()) {
            const auto ids = pw::GetWindowThreadProcessId(front);
            if (ids && ids->first != 0 && ids->first != pw::GetCurrentProcessId())
                set_text_edit_end_request("PowerPoint went to the background");
        }
    }
    auto& edit = text_edit_cell().edit;
    if (edit && !text_edit_ending()) {
        follow_text_edit_typing(*edit);
        const auto record = text_edit_record();
        const double now = pw::message_clock_now_ms();
        if (edit && record && record->start_state != 2 && now - record->started_ms > 300) {
            if (record->start_state == 0) {
                // The host did not take the press: the caret goes after the
                // last character, and the host gets another 300 ms.
                note_text_edit_caret_by_hand(now);
                write_log("INFO", "text edit: PowerPoint did not take the press on " + edit->key +
                                      "; the caret is put in by hand");
                auto shape = element_text_shape(app.get(), edit->chart_ref, edit->key, edit->presentation.get());
                const auto length = shape ? shape_text_length(shape->get()) : std::nullopt;
                if (!length || !select_shape_text(shape->get(), *length + 1, 0))
                    write_log("WARN", "text edit: could not put the caret in " + edit->key);
            } else {
                set_text_edit_end_request("PowerPoint did not start editing", TextEditRecord::End::cancel);
            }
        }
    }
    if (text_edit_active() && text_edit_ending()) end_overlay_text_edit();
}

void install_overlay_text_edit_watch() {
    TextEditWatch& watch = text_edit_watch_tls();
    watch.chart_changed = [](std::string_view chart_ref) { note_chart_changed(chart_ref); };
    watch.stored_edit_targets = [](std::string_view chart_ref) { return stored_edit_targets(chart_ref); };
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
    watch.show_chart_notice = [](std::string_view chart_ref, std::string_view message) {
        show_notice(chart_ref, message, pw::message_clock_now_ms());
    };
}

void reset_overlay_text_edit() {
    text_edit_cell() = OverlayTextEditCell{};
    reset_edit_journal();
    text_edit_watch_tls() = TextEditWatch{};
}

}  // namespace kg::addin
