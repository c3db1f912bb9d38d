/*
 * Converts a slide's transition, solid background, notes text and entrance animations between the
 * model and PresentationML trees. The writers build new elements for the caller to place, and the
 * readers take what they recognise from a parsed tree and leave the rest at the model's defaults.
 * Durations and delays are seconds in the model and whole milliseconds in the XML. Animations are
 * a flat list in the model but a nested tree in the file: timing_xml rebuilds the click groups and
 * steps from the triggers, and read_timing flattens them again.
 */
#include "sim/ppt/pptx/slide_show_xml.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "sim/ppt/pptx/format.h"
#include "sim/ppt/pptx/shape_xml.h"

namespace kg::sim::ppt::pptx {

namespace {

constexpr const char* kShowNsMc = "http://schemas.openxmlformats.org/markup-compatibility/2006";
constexpr const char* kShowNsP14 = "http://schemas.microsoft.com/office/powerpoint/2010/main";

// Rounds instead of truncating because the model's times are floats: 0.7f is slightly below 0.7,
// so truncation would give 699 where this gives 700.
std::string show_ms(double seconds) { return std::to_string(std::llround(seconds * 1000.0)); }

// Gives 0 for a missing attribute, for text integer_of finds no number in, for a negative number
// and for more than 86400000 ms (24 hours). "1500" gives 1.5.
double show_seconds_of(std::optional<std::string_view> ms) {
    if (!ms) return 0;
    const auto v = integer_of(*ms);
    return v && *v >= 0 && *v <= 86400000 ? double(*v) / 1000.0 : 0;
}

// with_duration may be set only where an enclosing element declares the p14 prefix, since p14:dur
// would otherwise be an undeclared name.
XmlNode show_transition_node(const SlideTransition& t, bool with_duration) {
    XmlNode n = make("p:transition");
    const double d = t.duration;
    // The speed is a coarse form of the duration for readers without p14:dur: 0.5 s gives fast,
    // 0.75 s med and 2 s slow.
    if (d > 0) n.set_attribute("spd", d <= 0.6 ? "fast" : d <= 0.9 ? "med" : "slow");
    if (with_duration && d > 0) n.set_attribute("p14:dur", show_ms(d));
    // Written only when clicking is off; the reader leaves the default in place when the attribute
    // is absent.
    if (!t.advance_on_click) n.set_attribute("advClick", "0");
    if (t.advance_on_time) n.set_attribute("advTm", show_ms(t.advance_time));
    if (t.entry_effect == 257) add(n, "p:cut");
    else if (t.entry_effect == 3849) add(n, "p:fade");
    return n;
}

// Changes only the fields the element speaks about, so t must come in holding the defaults. An
// effect other than cut or fade leaves entry_effect as it was.
void show_read_transition_node(const XmlNode& n, SlideTransition& t) {
    if (n.child("p:cut")) t.entry_effect = 257;
    else if (n.child("p:fade")) t.entry_effect = 3849;
    // The exact duration wins over the speed. When p14:dur is present spd is not looked at, and
    // any speed other than slow or med counts as fast, 0.5 s.
    if (const auto dur = n.attribute("p14:dur")) {
        t.duration = float(show_seconds_of(dur));
    } else if (const auto spd = n.attribute("spd")) {
        t.duration = *spd == "slow" ? 1.0f : *spd == "med" ? 0.75f : 0.5f;
    }
    // An XML boolean may be spelt 0 or false, so both turn the click off.
    if (const auto click = n.attribute("advClick")) t.advance_on_click = !(*click == "0" || *click == "false");
    // The presence of advTm is itself the switch for timed advance; advTm="0" means advance at
    // once, not no advance.
    if (const auto tm = n.attribute("advTm")) {
        t.advance_on_time = true;
        t.advance_time = float(show_seconds_of(tm));
    }
}

// Ids of the timing tree's nodes, counted as they are written.
struct ShowIds {
    // One counter serves the whole tree, as ids must be unique within it. For a single fade the
    // root gets 1, the main sequence 2, the click group 3, the step 4, the effect 5, its
    // visibility change 6 and the fade itself 7.
    int next = 1;
    std::string take() { return std::to_string(next++); }
};

// Takes the next id and then appends attrs without looking for duplicates, so callers must not
// pass an id of their own.
XmlNode& show_ctn(XmlNode& parent, ShowIds& ids, std::initializer_list<std::pair<const char*, std::string>> attrs) {
    XmlNode& c = add(parent, "p:cTn", {{"id", ids.take()}});
    for (const auto& [k, v] : attrs) c.attributes.emplace_back(k, v);
    return c;
}

void show_cond(XmlNode& ctn, const std::string& delay) {
    add(add(ctn, "p:stCondLst"), "p:cond", {{"delay", delay}});
}

// Builds the part the animation elements share: how long, on which shape and, unless attr_name is
// null, which property. The children are added in the order the schema asks for: p:cTn, p:tgtEl,
// p:attrNameLst.
XmlNode& show_behaviour(XmlNode& parent, ShowIds& ids, std::int64_t spid, const std::string& dur,
                        const char* attr_name) {
    XmlNode& b = add(parent, "p:cBhvr");
    XmlNode& c = show_ctn(b, ids, {{"dur", dur}, {"fill", "hold"}});
    (void)c;
    add(add(b, "p:tgtEl"), "p:spTgt", {{"spid", std::to_string(spid)}});
    if (attr_name)
        add(add(b, "p:attrNameLst"), "p:attrName").children.push_back(XmlNode::text_node(attr_name));
    return b;
}

// Moves one property in a straight line between two formulas. In these, #ppt_y and its like stand
// for the shape's own final value, so an effect that ends there leaves the shape where the slide
// puts it.
void show_anim(XmlNode& list, ShowIds& ids, std::int64_t spid, const std::string& dur, const char* attr,
               const char* from, const char* to) {
    XmlNode& a = add(list, "p:anim", {{"calcmode", "lin"}, {"valueType", "num"}});
    XmlNode& b = show_behaviour(a, ids, spid, dur, attr);
    // Set before p:tavLst is appended to a, because b refers to a child of a and growing that list
    // could move it.
    b.set_attribute("additive", "base");
    XmlNode& tav = add(a, "p:tavLst");
    // tm is a share of the duration in thousandths of a percent, so 0 is the start and 100000 the
    // end.
    add(add(add(tav, "p:tav", {{"tm", "0"}}), "p:val"), "p:strVal", {{"val", from}});
    add(add(add(tav, "p:tav", {{"tm", "100000"}}), "p:val"), "p:strVal", {{"val", to}});
}

// Writes one effect as a p:par whose p:cTn carries the preset, trigger and delay that read_timing
// looks for, and whose children do the visible work. The delay counts from the start of the
// enclosing step.
void show_effect(XmlNode& parent, ShowIds& ids, const AnimationEffect& e) {
    static const char* kNodeTypes[] = {"clickEffect", "withEffect", "afterEffect"};
    const std::string dur = show_ms(e.duration);
    const std::string spid = std::to_string(e.shape_id);
    XmlNode& par = add(parent, "p:par");
    XmlNode& ctn = show_ctn(par, ids, {{"presetID", std::to_string(e.effect)},
                                       {"presetClass", "entr"},
                                       {"presetSubtype", e.effect == 2 || e.effect == 22 ? "4" : "0"},
                                       {"fill", "hold"},
                                       {"nodeType", kNodeTypes[std::clamp(e.trigger, 1, 3) - 1]}});
    show_cond(ctn, show_ms(e.delay));
    XmlNode& kids = add(ctn, "p:childTnLst");
    // An entrance effect first makes the shape visible, then animates it. This change lasts 1 ms,
    // and read_timing leaves out durations of "1" so that it is not taken for the effect's length.
    XmlNode& set = add(kids, "p:set");
    XmlNode& sb = add(set, "p:cBhvr");
    XmlNode& sc = show_ctn(sb, ids, {{"dur", "1"}, {"fill", "hold"}});
    show_cond(sc, "0");
    add(add(sb, "p:tgtEl"), "p:spTgt", {{"spid", spid}});
    add(add(sb, "p:attrNameLst"), "p:attrName").children.push_back(XmlNode::text_node("style.visibility"));
    add(add(set, "p:to"), "p:strVal", {{"val", "visible"}});
    auto filter = [&](const char* name) {
        XmlNode& fx = add(kids, "p:animEffect", {{"transition", "in"}, {"filter", name}});
        show_behaviour(fx, ids, e.shape_id, dur, nullptr);
    };
    switch (e.effect) {
        case 2:
            show_anim(kids, ids, e.shape_id, dur, "ppt_x", "#ppt_x", "#ppt_x");
            // Vertical positions are those of the shape's centre as a fraction of the slide
            // height, so 1+#ppt_h/2 starts the shape just below the bottom edge.
            show_anim(kids, ids, e.shape_id, dur, "ppt_y", "1+#ppt_h/2", "#ppt_y");
            break;
        case 10: filter("fade"); break;
        case 22: filter("wipe(down)"); break;
        case 53:
            filter("fade");
            show_anim(kids, ids, e.shape_id, dur, "ppt_w", "0", "#ppt_w");
            show_anim(kids, ids, e.shape_id, dur, "ppt_h", "0", "#ppt_h");
            break;
        default: break;  // appear: the visibility alone
    }
}

}  // namespace

std::optional<XmlNode> transition_xml(const SlideTransition& t) {
    if (t == SlideTransition{}) return std::nullopt;
    // Without a duration there is nothing that needs p14, so the plain element is enough.
    if (t.duration <= 0) return show_transition_node(t, false);
    XmlNode alt = make("mc:AlternateContent", {{"xmlns:mc", kShowNsMc}});
    XmlNode& choice = add(alt, "mc:Choice", {{"xmlns:p14", kShowNsP14}, {"Requires", "p14"}});
    // Readers that know p14 take the choice with the exact time; others take the fallback, which
    // has only the speed. The p14 prefix is declared on the choice alone, so p14:dur cannot go in
    // the fallback.
    choice.children.push_back(show_transition_node(t, true));
    add(alt, "mc:Fallback").children.push_back(show_transition_node(t, false));
    return alt;
}

SlideTransition read_transition(const XmlNode& slide) {
    SlideTransition t;
    if (const XmlNode* n = slide.child("p:transition")) {
        show_read_transition_node(*n, t);
        return t;
    }
    // A slide may have several mc:AlternateContent elements for other purposes; those without a
    // p:transition are passed over. Branches are tried in document order and the first transition
    // found ends the search.
    for (const XmlNode* alt : slide.elements()) {
        if (alt->name != "mc:AlternateContent") continue;
        for (const XmlNode* branch : alt->elements())
            if (const XmlNode* n = branch->child("p:transition")) {
                show_read_transition_node(*n, t);
                return t;
            }
    }
    return t;
}

XmlNode background_xml(const FillFormat& fill) {
    XmlNode bg = make("p:bg");
    XmlNode& pr = add(bg, "p:bgPr");
    XmlNode& solid = add(pr, "a:solidFill");
    XmlNode& c = add(solid, "a:srgbClr", {{"val", hex_of(fill.fore.rgb)}});
    // The file stores opacity, the model transparency: 0.25 becomes an alpha of 75000. An opaque
    // colour needs no a:alpha.
    if (fill.transparency > 0)
        add(c, "a:alpha", {{"val", std::to_string(std::llround((1.0 - double(fill.transparency)) * 100000.0))}});
    add(pr, "a:effectLst");
    return bg;
}

std::optional<FillFormat> read_background(const XmlNode& common_slide_data, const Theme& theme) {
    const XmlNode* bg = common_slide_data.child("p:bg");
    const XmlNode* pr = bg ? bg->child("p:bgPr") : nullptr;
    const XmlNode* solid = pr ? pr->child("a:solidFill") : nullptr;
    // Gradients, pictures and references to a theme background all end here as none.
    if (!solid) return std::nullopt;
    FillFormat fill;
    fill.fore = ColorValue{0x00FFFFFF, 0};
    if (!read_color_of(solid, theme, &fill.fore, &fill.transparency)) return std::nullopt;
    return fill;
}

XmlNode notes_slide_xml(const TextFrameData& text) {
    XmlNode notes = root("p:notes");
    XmlNode& tree = add(add(notes, "p:cSld"), "p:spTree");
    XmlNode& nv = add(tree, "p:nvGrpSpPr");
    // The tree's own group takes id 1, so the placeholders below use 2 and 3 to keep ids unique on
    // the notes slide.
    add(nv, "p:cNvPr", {{"id", "1"}, {"name", ""}});
    add(nv, "p:cNvGrpSpPr");
    add(nv, "p:nvPr");
    add(tree, "p:grpSpPr");
    auto placeholder = [&](const char* id, const char* name, const char* type, const char* idx) -> XmlNode& {
        XmlNode& sp = add(tree, "p:sp");
        XmlNode& snv = add(sp, "p:nvSpPr");
        add(snv, "p:cNvPr", {{"id", id}, {"name", name}});
        add(add(snv, "p:cNvSpPr"), "a:spLocks", {{"noGrp", "1"}});
        XmlNode& ph = add(add(snv, "p:nvPr"), "p:ph", {{"type", type}});
        if (idx) ph.set_attribute("idx", idx);
        // Left empty so that the placeholder takes its position and size from the matching one on
        // the notes master.
        add(sp, "p:spPr");
        return sp;
    };
    placeholder("2", "Slide Image Placeholder 1", "sldImg", nullptr);
    XmlNode& body = add(placeholder("3", "Notes Placeholder 2", "body", "1"), "p:txBody");
    add(body, "a:bodyPr");
    add(body, "a:lstStyle");
    for (XmlNode& para : text_paragraphs(text)) body.children.push_back(std::move(para));
    add(add(notes, "p:clrMapOvr"), "a:masterClrMapping");
    return notes;
}

XmlNode* notes_body_text(XmlNode& notes) {
    XmlNode* csld = child_of(notes, "p:cSld");
    XmlNode* tree = csld ? child_of(*csld, "p:spTree") : nullptr;
    if (!tree) return nullptr;
    XmlNode* found = nullptr;
    // Only direct children of the tree are examined, not shapes inside groups. The loop does not
    // stop at a match, which is how the last body placeholder wins.
    for (XmlNode& sp : tree->children) {
        if (!sp.is_element() || sp.name != "p:sp") continue;
        const XmlNode* nv = sp.child("p:nvSpPr");
        const XmlNode* nvpr = nv ? nv->child("p:nvPr") : nullptr;
        const XmlNode* ph = nvpr ? nvpr->child("p:ph") : nullptr;
        if (ph && ph->attribute("type") == std::optional<std::string_view>("body")) found = &sp;
    }
    if (!found) return nullptr;
    // The new body has no paragraphs yet. The pointer returned below leads into notes and holds
    // only until its tree is changed around it.
    if (!child_of(*found, "p:txBody")) {
        XmlNode& body = add(*found, "p:txBody");
        add(body, "a:bodyPr");
        add(body, "a:lstStyle");
    }
    return child_of(*found, "p:txBody");
}

// Nests root, main sequence, click groups, steps and effects, walking the list once. List order
// matters, since each effect is placed relative to the ones before it.
std::optional<XmlNode> timing_xml(const std::vector<AnimationEffect>& effects) {
    if (effects.empty()) return std::nullopt;
    ShowIds ids;
    XmlNode timing = make("p:timing");
    XmlNode& root_par = add(add(timing, "p:tnLst"), "p:par");
    XmlNode& root_ctn = show_ctn(root_par, ids, {{"dur", "indefinite"}, {"restart", "never"}, {"nodeType", "tmRoot"}});
    XmlNode& seq = add(add(root_ctn, "p:childTnLst"), "p:seq", {{"concurrent", "1"}, {"nextAc", "seek"}});
    XmlNode& main_ctn = show_ctn(seq, ids, {{"dur", "indefinite"}, {"nodeType", "mainSeq"}});
    XmlNode& groups = add(main_ctn, "p:childTnLst");
    XmlNode* group_kids = nullptr;  // the current click group's steps
    XmlNode* step_kids = nullptr;   // the current step's effects
    double step_start = 0, step_end = 0;
    for (const AnimationEffect& e : effects) {
        // The first effect opens a group even when it is not on click. That group gets delay 0 and
        // starts by itself, while a click group waits with "indefinite".
        if (!group_kids || e.trigger == 1) {
            XmlNode& par = add(groups, "p:par");
            XmlNode& ctn = show_ctn(par, ids, {{"fill", "hold"}});
            show_cond(ctn, e.trigger == 1 || group_kids ? "indefinite" : "0");
            group_kids = &add(ctn, "p:childTnLst");
            // The old step belongs to the previous group; clearing it makes the next test open a
            // new step at time 0.
            step_kids = nullptr;
            step_start = step_end = 0;
        }
        if (!step_kids || e.trigger == 3) {
            // Step times count from the start of the group. After a 0.5 s click effect, an
            // after-previous effect with 0.25 s delay and 1 s duration gets a step at 500 ms and
            // moves step_end to 1.75 s.
            step_start = step_kids ? step_end : 0;
            XmlNode& par = add(*group_kids, "p:par");
            XmlNode& ctn = show_ctn(par, ids, {{"fill", "hold"}});
            show_cond(ctn, show_ms(step_start));
            step_kids = &add(ctn, "p:childTnLst");
        }
        show_effect(*step_kids, ids, e);
        // Effects in one step run side by side, so the step ends with whichever finishes last.
        step_end = std::max(step_end, step_start + double(e.delay) + double(e.duration));
    }
    auto slide_cond = [](XmlNode& list, const char* evt) {
        add(add(add(list, "p:cond", {{"evt", evt}, {"delay", "0"}}), "p:tgtEl"), "p:sldTgt");
    };
    // These let the slide's previous and next actions drive the sequence. They come after the
    // sequence's p:cTn, as the schema orders them.
    slide_cond(add(seq, "p:prevCondLst"), "onPrev");
    slide_cond(add(seq, "p:nextCondLst"), "onNext");
    return timing;
}

// Finds each p:cTn of the entrance class and gathers its fields from the subtree. Delays of the
// enclosing groups and steps are not read, because timing_xml derives them again from triggers and
// durations.
std::vector<AnimationEffect> read_timing(const XmlNode& slide, std::size_t limit) {
    std::vector<AnimationEffect> out;
    const XmlNode* timing = slide.child("p:timing");
    if (!timing) return out;
    // Depth-first over the tree (bounded by the parser's own nesting limit).
    std::function<void(const XmlNode&)> walk = [&](const XmlNode& n) {
        if (out.size() >= limit) return;
        if (n.name == "p:cTn" && n.attribute("presetClass") == std::optional<std::string_view>("entr")) {
            AnimationEffect e;
            e.effect = std::int32_t(integer_of(n.attribute("presetID").value_or("1")).value_or(1));
            const std::string_view type = n.attribute("nodeType").value_or("clickEffect");
            e.trigger = type == "withEffect" ? 2 : type == "afterEffect" ? 3 : 1;
            if (const XmlNode* st = n.child("p:stCondLst"))
                if (const XmlNode* c = st->child("p:cond")) e.delay = float(show_seconds_of(c->attribute("delay")));
            double longest = 0;
            std::function<void(const XmlNode&)> inner = [&](const XmlNode& m) {
                // The first target with a usable id names the shape for the whole effect.
                if (m.name == "p:spTgt" && e.shape_id == 0)
                    e.shape_id = integer_of(m.attribute("spid").value_or("0")).value_or(0);
                // Takes the longest duration below the effect node. A zoom of half a second holds
                // 1, 500, 500 and 500, which gives 0.5 s.
                if (m.name == "p:cTn" && &m != &n && m.attribute("dur") != std::optional<std::string_view>("1"))
                    longest = std::max(longest, show_seconds_of(m.attribute("dur")));
                for (const XmlNode* k : m.elements()) inner(*k);
            };
            inner(n);
            if (longest > 0) e.duration = float(longest);
            // An effect with no target shape is dropped.
            if (e.shape_id > 0) out.push_back(e);
            // Returning here keeps the walk out of the effect's own subtree, which inner has
            // already covered.
            return;
        }
        for (const XmlNode* k : n.elements()) walk(*k);
    };
    walk(*timing);
    return out;
}

}  // namespace kg::sim::ppt::pptx
