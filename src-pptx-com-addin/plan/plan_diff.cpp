/*
 * Works out the edits that turn the shapes of an old plan into those of a new one. Records are
 * first paired by id; data labels whose text changed, or that found no partner, are then re-paired
 * by text, style and nearness. The final pairs are held in two maps, new_to_old and old_to_new,
 * which must mirror each other while labels are traded. From them come the deletes, the property
 * writes of each kept shape, the creates and the stacking order. The comparison helpers take the
 * old side first, and for colours that order matters.
 */
#include "src-pptx-com-addin/plan/plan_diff.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>

#include "base/ascii_text.h"
#include "src-pptx-com-addin/plan/plan_matching.h"
#include "src-pptx-com-addin/plan/shape_order.h"

namespace kg::addin::plan {

namespace {

using Tag = ShapeChangeTag;

ShapeChange number_change(Tag tag, double v) {
    ShapeChange c;
    c.tag = tag;
    c.number = v;
    return c;
}
ShapeChange flag_change(Tag tag, bool v) {
    ShapeChange c;
    c.tag = tag;
    c.present = v;
    return c;
}
ShapeChange index_change(Tag tag, std::uint64_t v) {
    ShapeChange c;
    c.tag = tag;
    c.index = v;
    return c;
}
ShapeChange text_change(Tag tag, std::string v) {
    ShapeChange c;
    c.tag = tag;
    c.text = std::move(v);
    return c;
}

// The bound itself still counts as equal: with 0.01, sizes 12 and 12.005 are the same and 12 and
// 12.02 differ.
bool differs(double a, double b, double by) { return std::fabs(a - b) > by; }

// Not symmetric: an old colour with a theme set never matches, even when its rgb equals the new
// one, so the colour is written again.
bool same_plain_color(const ShapeColor& old_color, const ShapeColor& new_color) {
    return old_color.theme == 0 && old_color.rgb == new_color.rgb;
}

// Two unfilled shapes agree whatever their colour fields hold.
bool fills_agree(const ShapeSpec& a, const ShapeSpec& b) {
    if (!a.fill_present) return !b.fill_present;
    return b.fill_present && same_plain_color(a.fill_color, b.fill_color);
}

bool is_label_box(const ShapeSpec& s) { return s.kind == ShapeKind::TextBox && s.id.starts_with("dataLabel-"); }

bool same_text(const ShapeSpec& a, const ShapeSpec& b) {
    if (a.text.has_value() != b.text.has_value()) return false;
    return !a.text || a.text->text == b.text->text;
}

std::string text_of(const ShapeSpec& s) { return s.text ? s.text->text : std::string(); }

void text_changes(const ShapeText& a, const ShapeText& b, std::vector<ShapeChange>& out) {
    if (a.text != b.text) out.push_back(text_change(Tag::Text, b.text));
    if (!ascii_iequals(a.font, b.font)) out.push_back(text_change(Tag::Font, b.font));
    if (differs(a.size, b.size, 0.01)) out.push_back(number_change(Tag::FontSize, b.size));
    if (a.bold != b.bold) out.push_back(flag_change(Tag::Bold, b.bold));
    if (a.italic != b.italic) out.push_back(flag_change(Tag::Italic, b.italic));
    if (a.underline != b.underline) out.push_back(flag_change(Tag::Underline, b.underline));
    if (!same_plain_color(a.color, b.color)) {
        ShapeChange c;
        c.tag = Tag::TextColor;
        c.color = b.color;
        out.push_back(c);
    }
    if (a.align != b.align) out.push_back(index_change(Tag::Align, b.align));
    if (a.word_wrap != b.word_wrap) out.push_back(flag_change(Tag::WordWrap, b.word_wrap));
    if (differs(a.rotation, b.rotation, 0.01)) out.push_back(number_change(Tag::Rotation, b.rotation));
    // Each margin is its own write, with the index telling which of the four it sets, so one
    // changed margin does not rewrite the others.
    for (std::uint64_t i = 0; i < 4; ++i)
        if (differs(a.margins[i], b.margins[i], 0.01)) {
            ShapeChange c = number_change(Tag::Margin, b.margins[i]);
            c.index = i;
            out.push_back(c);
        }
}

}  // namespace

std::string_view shape_change_name_for_tests(ShapeChangeTag tag) {
    // The names stand in the order of the tag values, since the tag is used directly as the index.
    // A new tag needs its name at the same place and a larger array; a value past the end reads as
    // "?".
    static constexpr std::array<std::string_view, 26> kNames = {
        "Left", "Top", "Width", "Height", "Fill", "Opacity", "TextBoxRounding", "Gradient", "Line",
        "Text", "Font", "FontSize", "Bold", "Italic", "Underline", "TextColor", "Align", "WordWrap",
        "SideRounding", "CornerRounding", "Dash", "Rotation", "Margins", "Margin", "TextFrame", "Rename"};
    const auto i = static_cast<std::size_t>(tag);
    return i < kNames.size() ? kNames[i] : std::string_view("?");
}

// The changes come out in a fixed order: look first, then text, then size, then position. An empty
// result means that the old shape can stay as it is.
std::vector<ShapeChange> shape_changes(const ShapeSpec& o, const ShapeSpec& n) {
    std::vector<ShapeChange> out;
    bool text_box_path = false;
    if (n.kind != ShapeKind::Line) {
        const bool fill_same = fills_agree(o, n);
        // A gradient the new look lacks goes with a solid fill (index 1).
        const bool gradient_dropped = o.gradient_present && !n.gradient_present && n.fill_present;
        // A dropped gradient forces a fill write even when the solid colours agree, because
        // otherwise nothing in the list would tell the host to replace the gradient.
        if (!fill_same || gradient_dropped) {
            ShapeChange c = flag_change(Tag::Fill, n.fill_present);
            c.color = n.fill_color;
            c.index = gradient_dropped ? 1 : 0;
            out.push_back(c);
        }
        // The look a shape's id suffixes name is written like any property:
        // shapes on slides keep their bare ids.
        if (n.gradient_present && (!o.gradient_present || o.gradient_from != n.gradient_from ||
                                   o.gradient_to != n.gradient_to)) {
            ShapeChange c;
            c.tag = Tag::Gradient;
            c.present = true;
            c.color = n.gradient_from;
            c.color2 = n.gradient_to;
            out.push_back(c);
        }
        if (n.kind != ShapeKind::TextBox && n.fill_present && differs(o.opacity, n.opacity, 0.005))
            out.push_back(number_change(Tag::Opacity, n.opacity));
        if (n.kind == ShapeKind::TextBox) {
            if (n.fill_present && differs(o.opacity, n.opacity, 0.005)) out.push_back(number_change(Tag::Opacity, n.opacity));
            // A text box that loses its rounding gets an explicit ratio of 0, so the old corners
            // do not stay. When both are rounded, only a ratio moving by more than 0.0001 is
            // written.
            if (o.rounding_present != n.rounding_present ||
                (o.rounding_present && differs(o.rounding_ratio, n.rounding_ratio, 0.0001)))
                out.push_back(number_change(Tag::TextBoxRounding, n.rounding_present ? n.rounding_ratio : 0));
            // Text boxes skip the block below, so no outline, dash, side or corner rounding change
            // is reported for them.
            text_box_path = true;
        }
    }
    if (!text_box_path) {
        if (n.rounding_present &&
            (!o.rounding_present || differs(o.rounding_angle, n.rounding_angle, 0.01) ||
             differs(o.rounding_ratio, n.rounding_ratio, 0.0001))) {
            if (n.kind == ShapeKind::RoundedRectangle) {
                out.push_back(number_change(Tag::CornerRounding, n.rounding_ratio));
            } else {
                // Angle and ratio travel in one change, so a difference in either writes both.
                ShapeChange c = number_change(Tag::SideRounding, n.rounding_angle);
                c.number2 = n.rounding_ratio;
                out.push_back(c);
            }
        }
        // Two shapes without a line are equal whatever their stored colour and weight; with a line
        // on both sides, colour and weight must agree.
        const bool line_same = o.line_present ? n.line_present && same_plain_color(o.line_color, n.line_color) &&
                                                    !differs(o.line_weight, n.line_weight, 0.01)
                                              : !n.line_present;
        if (!line_same) {
            ShapeChange c = flag_change(Tag::Line, n.line_present);
            c.color = n.line_color;
            c.number = n.line_weight;
            out.push_back(c);
        }
        if (n.line_present && o.dash != n.dash) out.push_back(index_change(Tag::Dash, n.dash));
        // A freeform stops here with no size or position writes. Pairs made by match_by_id passed
        // editable_in_place, which accepts a freeform only when its frame is the same to within
        // 0.001.
        if (n.kind == ShapeKind::Freeform) return out;
    }
    if (o.text && n.text) text_changes(*o.text, *n.text, out);
    const bool width = differs(o.w, n.w, 0.01), height = differs(o.h, n.h, 0.01);
    if (width) out.push_back(number_change(Tag::Width, n.w));
    if (height) out.push_back(number_change(Tag::Height, n.h));
    // When a rotated shape is resized, left and top are both written even if their values match,
    // so its final place does not depend on what the resize did to it. They follow the size writes
    // for the same reason.
    if ((width || height) && (shape_rotated(o) || shape_rotated(n))) {
        out.push_back(number_change(Tag::Left, n.x));
        out.push_back(number_change(Tag::Top, n.y));
    } else {
        if (differs(o.x, n.x, 0.01)) out.push_back(number_change(Tag::Left, n.x));
        if (differs(o.y, n.y, 0.01)) out.push_back(number_change(Tag::Top, n.y));
    }
    return out;
}

// The texts themselves are not compared, as callers pair labels by text beforehand. A record
// without text never matches, and the older record goes first because the colour test is
// one-sided.
bool text_styles_match(const ShapeSpec& a, const ShapeSpec& b) {
    if (!a.text || !b.text || !fills_agree(a, b)) return false;
    const ShapeText& s = *a.text;
    const ShapeText& t = *b.text;
    if (!ascii_iequals(s.font, t.font) || differs(s.size, t.size, 0.01)) return false;
    if (s.bold != t.bold || s.italic != t.italic || s.underline != t.underline || s.align != t.align) return false;
    if (!same_plain_color(s.color, t.color) || differs(s.rotation, t.rotation, 0.01)) return false;
    for (int i = 0; i < 4; ++i)
        if (differs(s.margins[i], t.margins[i], 0.01)) return false;
    return true;
}

PlanDiff diff_render_plans(const RenderPlan& old_plan, const RenderPlan& new_plan) {
    const std::size_t n_old = old_plan.size(), n_new = new_plan.size();
    PlanDiff diff;
    diff.old_count = n_old;
    const PlanIdIndex old_index = plan_id_index(old_plan);

    // Slot j of new_to_old holds the old position reused by new record j, and old_to_new is its
    // inverse. An empty slot in the first means a create.
    std::vector<std::optional<std::size_t>> new_to_old(n_new), old_to_new(n_old);
    std::vector<bool> taken(n_old, false);
    const std::vector<PlanIdMatch> by_id = match_by_id(new_plan, old_index, old_plan);
    // A record found by id but not editable in place stays unpaired, so its shape is deleted and
    // drawn anew.
    for (std::size_t j = 0; j < n_new; ++j)
        if (by_id[j].found && by_id[j].same_kind) new_to_old[j] = by_id[j].old;
    for (std::size_t j = 0; j < n_new; ++j)
        if (new_to_old[j]) old_to_new[*new_to_old[j]] = j;

    // Old data labels whose shape is free to be taken by a label of that text.
    std::map<std::string, std::vector<std::size_t>> by_text;
    for (std::size_t i = 0; i < n_old; ++i) {
        const ShapeSpec& o = old_plan[i];
        if (!is_label_box(o)) continue;
        // An old label already paired is offered only if its partner now shows another text. An
        // unpaired one is offered only if it is the first of its bare id; the lookup cannot fail,
        // as the index was built from this same plan.
        const bool free = old_to_new[i] ? !same_text(o, new_plan[*old_to_new[i]])
                                        : old_index.at(base_element_id(o.id)) == i;
        if (free) by_text[text_of(o)].push_back(i);
    }

    for (std::size_t j = 0; j < n_new; ++j) {
        const ShapeSpec& nj = new_plan[j];
        if (!is_label_box(nj)) continue;
        const std::optional<std::size_t> p = new_to_old[j];
        // A label whose shape was settled by an earlier trade, or already shows the right text,
        // keeps its pairing.
        if (p && (taken[*p] || same_text(old_plan[*p], nj))) continue;
        const auto candidates = by_text.find(text_of(nj));
        if (candidates == by_text.end()) continue;
        const CandidateState state{taken, p, text_styles_match, old_to_new, old_plan, new_plan, nj};
        const std::vector<std::size_t>& list = candidates->second;
        // nearest_candidate takes its start as acceptable without testing it, so a qualifying one
        // is found first. If there is none, the label keeps its pairing by id or is created.
        const auto first = std::find_if(list.begin(), list.end(),
                                        [&](std::size_t c) { return rematch_candidate_ok(c, state); });
        if (first == list.end()) continue;
        const std::size_t c = nearest_candidate(list, *first, state);
        // The two labels trade shapes. If old shapes 0 and 1 read "10" and "20" and the new labels
        // read "20" and "10", label 0 takes shape 1 and label 1 gets shape 0; both shapes keep
        // their text and are marked taken, so label 1 is then skipped.
        if (old_to_new[c] && p) {
            const std::size_t k = *old_to_new[c];
            new_to_old[k] = *p;
            old_to_new[*p] = k;
            taken[*p] = true;
        }
        new_to_old[j] = c;
        old_to_new[c] = j;
        taken[c] = true;
    }

    // Rebuilt from the final pairs, since the trades above may have changed who holds which shape.
    std::vector<bool> referenced(n_old, false);
    for (const auto& i : new_to_old)
        if (i) referenced[*i] = true;
    diff.deletes = free_positions(referenced, 0, n_old);

    for (std::size_t k = 0; k < n_new; ++k) {
        if (const auto i = new_to_old[k]) {
            diff.order.push_back(*i);
            std::vector<ShapeChange> changes = shape_changes(old_plan[*i], new_plan[k]);
            // Look suffixes aside: a shape keeps its name while only its look changes.
            if (base_element_id(old_plan[*i].id) != base_element_id(new_plan[k].id)) {
                // The rename goes first, yet the update still names the shape by its old id, the
                // one it carries until then. It is recorded even when no other property changes.
                changes.insert(changes.begin(), text_change(Tag::Rename, new_plan[k].id));
                diff.updates.push_back({old_plan[*i].id, std::move(changes)});
            } else if (!changes.empty()) {
                diff.updates.push_back({old_plan[*i].id, std::move(changes)});
            }
        } else {
            // The count is read before the push: with 5 old records, the first created shape is 5
            // and the second 6.
            diff.order.push_back(n_old + diff.creates.size());
            diff.creates.push_back(clone_shape_spec(new_plan[k]));
        }
    }
    return diff;
}

}  // namespace kg::addin::plan
