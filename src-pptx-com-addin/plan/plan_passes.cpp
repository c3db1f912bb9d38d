/*
 * Reduces and adjusts the shapes of a finished render plan so that neighbouring chart parts become
 * single shapes. Shapes are tied together purely by their ids: a fixed prefix tells the role, and
 * the text after it is the key that links a label to its background and its segment. Each pass
 * gathers copies, boxes or indices from the plan first, then edits specs or drops entries. The
 * passes share nothing but the plan itself, so the ids, fills and margins one pass leaves behind
 * decide what the next one picks up.
 */
#include "src-pptx-com-addin/plan/plan_passes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "src-pptx-com-addin/plan/plan_entries.h"
#include "src-pptx-com-addin/plan/plan_matching.h"

namespace kg::addin::plan {

namespace {

constexpr std::string_view kBackground = "dataLabelBackground-";
// The closing hyphen keeps the roles apart: an id starting with "dataLabelBackground-" does not
// start with "dataLabel-".
constexpr std::string_view kLabel = "dataLabel-";
constexpr std::string_view kSegment = "segment-";

// Coordinates come from floating-point sums, so edges and centres count as equal when they differ
// by less than 0.01.
bool near(double a, double b) { return std::fabs(a - b) < 0.01; }

// Accepts an unfilled, unturned text box with align 2 (centred) and zero margins. A label that has
// taken over a background is filled, so it is refused here and keeps its frame.
bool plain_centred_label(const ShapeSpec& s) {
    if (s.kind != ShapeKind::TextBox || s.fill_present || s.id.size() < kLabel.size() || !s.id.starts_with(kLabel))
        return false;
    if (!s.text || s.text->align != 2 || s.text->rotation != 0) return false;
    for (double m : s.text->margins)
        if (m != 0) return false;
    return true;
}

// The id needs at least one character after the prefix, and dash 1 is the solid style. An outline
// is accepted only when it is white around a fill, because merging drops the line and leaves a gap
// in its place.
bool mergeable(const ShapeSpec& s) {
    if (s.kind != ShapeKind::Rectangle || s.id.size() <= kSegment.size() || !s.id.starts_with(kSegment) || s.dash != 1)
        return false;
    return !s.line_present || (s.fill_present && s.line_color.rgb == 0xFFFFFF && s.line_color.theme == 0);
}

}  // namespace

void segment_boxes_by_key(std::unordered_map<std::string, PlanBox>& map, const RenderPlan& plan) {
    for (const ShapeSpec& s : plan)
        if (s.id.starts_with(kSegment)) map[s.id.substr(kSegment.size())] = {s.x, s.y, s.w, s.h};
}

// Maps "dataLabelBackground-2-North" to the label id "dataLabel-2-North". The spec is copied, so
// the pair stays valid while the plan changes.
std::optional<std::pair<std::string, ShapeSpec>> label_background_pair(const ShapeSpec& spec) {
    if (spec.id.size() < kBackground.size() || !spec.id.starts_with(kBackground)) return std::nullopt;
    return std::make_pair(std::string(kLabel) + spec.id.substr(kBackground.size()), clone_shape_spec(spec));
}

std::vector<std::pair<std::string, ShapeSpec>> label_background_pairs(const RenderPlan& plan) {
    std::vector<std::pair<std::string, ShapeSpec>> pairs;
    for (const ShapeSpec& s : plan)
        if (auto pair = label_background_pair(s)) pairs.push_back(std::move(*pair));
    return pairs;
}

std::vector<PlanBox> inner_boxes_of_specs(const RenderPlan& plan, const std::vector<std::size_t>& indices) {
    std::vector<PlanBox> out;
    out.reserve(indices.size());
    for (std::size_t i : indices) {
        if (i >= plan.size()) continue;  // not of this plan
        const ShapeSpec& s = plan[i];
        // The line straddles the edge, so half its weight lies inside the box. With x 10, w 20 and
        // weight 2 the inset is 1, giving x 11 and w 18.
        const double inset = s.line_present ? s.line_weight * 0.5 : 0;
        out.push_back({s.x + inset, s.y + inset, std::max(s.w - 2 * inset, 0.0), std::max(s.h - 2 * inset, 0.0)});
    }
    return out;
}

void pair_label_backgrounds(RenderPlan& plan) {
    std::vector<std::pair<std::string, ShapeSpec>> pairs = label_background_pairs(plan);
    std::unordered_set<std::string> remove;
    for (const auto& [label_id, background] : pairs) {
        ShapeSpec* label = nullptr;
        for (ShapeSpec& s : plan)
            if (s.id == label_id && s.kind == ShapeKind::TextBox) {
                label = &s;
                break;
            }
        if (!label) continue;
        // An unfilled background adds nothing to the label, so it is dropped and the label stays
        // as it was, still open to widening.
        if (!background.fill_present) {
            remove.insert(background.id);
            continue;
        }
        // Margins run along the box's own sides, so they can't stand in for the offset of a turned
        // label; both shapes are then kept.
        if (!label->text || label->text->rotation != 0) continue;
        const ShapeSpec& b = background;
        ShapeText& t = *label->text;
        // Margins are left, top, right, bottom, and must be computed before the label takes the
        // background's frame below. With label x 12, w 30 and background x 10, w 36, left is 2 and
        // right is 4. A label reaching past its background gets 0 on that side.
        t.margins[0] = std::fmax(label->x - b.x, 0.0);
        t.margins[1] = std::fmax(label->y - b.y, 0.0);
        t.margins[2] = std::fmax(b.x + b.w - label->x - label->w, 0.0);
        t.margins[3] = std::fmax(b.y + b.h - label->y - label->h, 0.0);
        label->x = b.x;
        label->y = b.y;
        label->w = b.w;
        label->h = b.h;
        label->fill_present = b.fill_present;
        label->fill_color = b.fill_color;
        remove.insert(background.id);
    }
    remove_plan_entries_in_hash_set(plan, remove);
}

std::vector<PlanBox> boxes_of_names(const std::vector<std::string>& names, std::string_view excluded,
                                    const std::unordered_map<std::string, PlanBox>& boxes) {
    std::vector<PlanBox> out;
    for (const std::string& name : names) {
        if (name == excluded) continue;
        if (const auto it = boxes.find(name); it != boxes.end()) out.push_back(it->second);
    }
    return out;
}

void widen_centered_data_labels(RenderPlan& plan) {
    std::unordered_map<std::string, PlanBox> boxes;
    segment_boxes_by_key(boxes, plan);
    std::unordered_map<std::string, std::vector<std::string>> by_prefix, by_suffix;
    for (const auto& [key, box] : boxes) {
        // The last hyphen splits the key: "2-North" is filed under prefix "2" and suffix "North".
        // The order within a list follows the hash map, which is harmless because the lists only
        // feed yes/no tests.
        const std::size_t dash = key.rfind('-');
        if (dash == std::string::npos) continue;
        by_prefix[key.substr(0, dash)].push_back(key);
        by_suffix[key.substr(dash + 1)].push_back(key);
    }
    for (ShapeSpec& label : plan) {
        if (!plain_centred_label(label)) continue;
        const std::string key = label.id.substr(kLabel.size());
        const auto own = boxes.find(key);
        const std::size_t dash = key.rfind('-');
        if (own == boxes.end() || dash == std::string::npos) continue;
        const PlanBox s = own->second;
        // The segments sharing the key's prefix (else its suffix), the key's own left out.
        auto others_of = [&](const std::unordered_map<std::string, std::vector<std::string>>& index,
                             const std::string& part) {
            const auto it = index.find(part);
            return it == index.end() ? std::vector<PlanBox>{} : boxes_of_names(it->second, key, boxes);
        };
        std::vector<PlanBox> others = others_of(by_prefix, key.substr(0, dash));
        if (others.empty()) others = others_of(by_suffix, key.substr(dash + 1));
        if (others.empty()) continue;
        // Another segment with the same x and width means a vertical stack; one with the same y
        // and height means a horizontal one. If both or neither turn up, the direction is unclear
        // and the label is left alone.
        bool column = false, row = false;
        for (const PlanBox& o : others) {
            column = column || (near(o.x, s.x) && near(o.w, s.w));
            row = row || (near(o.y, s.y) && near(o.h, s.h));
        }
        if (column && !row) {
            // The label only grows, and only about a shared centre, so centred text stays put: a
            // segment at x 100, w 40 and a label at x 110, w 20 both centre on 120.
            if (s.w >= label.w && near(label.x + label.w / 2, s.x + s.w / 2)) {
                label.x = s.x;
                label.w = s.w;
            }
        } else if (row && !column) {
            if (s.h >= label.h && near(label.y + label.h / 2, s.y + s.h / 2)) {
                label.y = s.y;
                label.h = s.h;
            }
        }
    }
}

void merge_segment_rectangles(RenderPlan& plan) {
    struct Group {
        std::string tail;
        bool fill_present = false;
        ShapeColor fill;
        std::vector<std::size_t> members;
    };
    std::vector<Group> groups;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const ShapeSpec& s = plan[i];
        if (!mergeable(s)) continue;
        // The prefix itself holds a hyphen, so rfind always succeeds; "segment-2-North" gives
        // "North".
        std::string tail = s.id.substr(s.id.rfind('-') + 1);
        Group* joined = nullptr;
        for (Group& g : groups)
            if (g.tail == tail && g.fill_present == s.fill_present && (!s.fill_present || g.fill == s.fill_color)) {
                joined = &g;
                break;
            }
        if (!joined) {
            groups.push_back({std::move(tail), s.fill_present, s.fill_color, {}});
            joined = &groups.back();
        }
        joined->members.push_back(i);
    }
    // The frame's corner is subtracted only for the hash, so moving the whole chart does not
    // change the merged id. Without a "frame" entry the origin is 0, 0.
    double ox = 0, oy = 0;
    for (const ShapeSpec& s : plan)
        if (s.id == "frame") {
            ox = s.x;
            oy = s.y;
            break;
        }
    std::unordered_map<std::string, int> counter;
    std::unordered_map<std::size_t, ShapeSpec> replacement;
    std::unordered_set<std::size_t> dropped;
    for (const Group& g : groups) {
        if (g.members.size() < 2) continue;
        // The segments inside their outlines, so that the merged path
        // covers what their fills cover.
        const std::vector<PlanBox> rects = inner_boxes_of_specs(plan, g.members);
        // One unbroken outline visits each rectangle from its top-left corner and returns there
        // before going on to the next.
        std::vector<PathSegment> path = {{0, rects[0].x, rects[0].y, 0, 0}};
        for (std::size_t k = 0; k < rects.size(); ++k) {
            const PlanBox& r = rects[k];
            if (k > 0) path.push_back({1, r.x, r.y, 0, 0});
            path.push_back({1, r.x + r.w, r.y, 0, 0});
            path.push_back({1, r.x + r.w, r.y + r.h, 0, 0});
            path.push_back({1, r.x, r.y + r.h, 0, 0});
            path.push_back({1, r.x, r.y, 0, 0});
        }
        // Walks back over the joining lines, so each is drawn both ways and encloses no area. With
        // three rectangles it visits corner 1, then corner 0, ending on the starting point.
        for (std::size_t k = rects.size() - 1; k-- > 0;) path.push_back({1, rects[k].x, rects[k].y, 0, 0});
        double l = rects[0].x, t = rects[0].y, r = rects[0].x + rects[0].w, b = rects[0].y + rects[0].h;
        for (const PlanBox& q : rects) {
            l = std::fmin(l, q.x);
            t = std::fmin(t, q.y);
            r = std::fmax(r, q.x + q.w);
            b = std::fmax(b, q.y + q.h);
        }
        std::vector<PathSegment> relative = path;
        for (PathSegment& p : relative) {
            p.x -= ox;
            p.y -= oy;
        }
        // Groups with the same tail but different fills are numbered 0, 1 and so on, which keeps
        // their ids apart.
        const int n = counter[g.tail]++;
        char hash[16];
        std::snprintf(hash, sizeof hash, "#%08x", path_geometry_hash(relative, 1));
        ShapeSpec merged = clone_shape_spec(plan[g.members[0]]);
        merged.id = "segments-" + g.tail + "-" + std::to_string(n) + hash;
        merged.path = std::move(path);
        merged.x = l;
        merged.y = t;
        merged.w = r - l;
        merged.h = b - t;
        merged.line_present = false;
        merged.kind = ShapeKind::Freeform;
        replacement.insert_or_assign(g.members[0], std::move(merged));
        for (std::size_t k = 1; k < g.members.size(); ++k) dropped.insert(g.members[k]);
    }
    // The first segment of each group becomes the merged path, the others go.
    plan = replace_by_index(std::move(plan), dropped, std::move(replacement));
}

// The order matters. Pairing fills labels that widening must then skip, and merging renames
// segments to "segments-...", which the widening pass would no longer find by prefix.
void clean_up_render_plan(RenderPlan& plan, const RenderPlanOptions& options) {
    if (options.pair_label_backgrounds) pair_label_backgrounds(plan);
    if (options.widen_centered_data_labels) widen_centered_data_labels(plan);
    if (options.merge_segment_rectangles) merge_segment_rectangles(plan);
}

}  // namespace kg::addin::plan
