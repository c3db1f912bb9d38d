// The model as JSON with sorted keys, for golden tests and for people.
#include "platform/sim/ppt/model.h"

namespace kg::sim::ppt {
namespace {

// Starts from an object so that an empty list gives {} rather than null. Of two entries with the
// same name the later value stays.
Json tags_json(const TagList& tags) {
    Json j = Json::object();
    for (const auto& [k, v] : tags.entries) j[k] = v;
    return j;
}

// Both values are written, so colours with equal rgb but a different theme_color still dump
// differently.
Json color_json(const ColorValue& c) { return {{"rgb", c.rgb}, {"themeColor", c.theme_color}}; }

// Keys in the initializer are there for every shape; those added below appear only under their
// condition. Making one of them unconditional would change the dump of every shape that now lacks
// it, and the golden files with it.
Json shape_json(const Shape& s) {
    Json j = {{"id", s.id},
              {"name", s.name},
              {"type", s.type},
              {"autoShapeType", s.auto_shape_type},
              {"left", s.left},
              {"top", s.top},
              {"width", s.width},
              {"height", s.height},
              {"rotation", s.rotation},
              {"hFlip", s.hflip},
              {"vFlip", s.vflip},
              {"visible", s.visible},
              {"tags", tags_json(s.tags)}};
    // A group is dumped without a fill or line; the shapes inside it carry theirs.
    if (s.type != msoGroup) {
        j["fill"] = {{"visible", s.fill.visible}, {"color", color_json(s.fill.fore)}, {"transparency", s.fill.transparency}};
        // The fill's type is written for gradients only, so a fill without "type" is of some other
        // kind.
        if (s.fill.type == msoFillGradient) {
            j["fill"]["type"] = s.fill.type;
            j["fill"]["backColor"] = color_json(s.fill.back);
            j["fill"]["gradientAngle"] = s.fill.gradient_angle;
        }
        j["line"] = {{"visible", s.line.visible},
                     {"color", color_json(s.line.fore)},
                     {"weight", s.line.weight},
                     {"transparency", s.line.transparency},
                     {"dashStyle", s.line.dash_style}};
        // Both ends are written when either differs from 1: begin 1 with end 2 adds two keys, 1
        // with 1 adds none.
        if (s.line.begin_arrowhead != 1 || s.line.end_arrowhead != 1) {
            j["line"]["beginArrowhead"] = s.line.begin_arrowhead;
            j["line"]["endArrowhead"] = s.line.end_arrowhead;
        }
    }
    if (!s.adjustments.empty()) j["adjustments"] = s.adjustments;
    // No text and empty text stay distinct: without s.text the key is absent, without runs it
    // holds an empty "runs" array.
    if (s.text) {
        Json runs = Json::array();
        for (const auto& r : s.text->runs)
            runs.push_back({{"text", r.text},
                            {"font",
                             {{"name", r.font.name},
                              {"size", r.font.size},
                              {"bold", r.font.bold},
                              {"italic", r.font.italic},
                              {"underline", r.font.underline},
                              {"strike", r.font.strike},
                              {"color", color_json(r.font.color)}}}});
        j["text"] = {{"runs", runs},
                     {"alignment", s.text->alignment},
                     {"margins", {s.text->margin_left, s.text->margin_top, s.text->margin_right, s.text->margin_bottom}},
                     {"wordWrap", s.text->word_wrap},
                     {"autoSize", s.text->auto_size},
                     {"verticalAnchor", s.text->vertical_anchor},
                     {"orientation", s.text->orientation}};
    }
    if (!s.nodes.empty()) {
        Json nodes = Json::array();
        for (auto [x, y] : s.nodes) nodes.push_back({x, y});
        j["nodes"] = nodes;
        if (!s.node_segments.empty()) j["nodeSegments"] = s.node_segments;
    }
    if (!s.description.empty()) j["description"] = s.description;
    // The picture's bytes are counted, not dumped, so two pictures of one type and length look
    // alike here. Missing data counts as 0.
    if (s.type == msoPicture)
        j["picture"] = {{"contentType", s.picture_type}, {"bytes", s.picture_data ? s.picture_data->size() : 0}};
    // Recurses, so a group inside a group gives items within items, in stored order.
    if (s.type == msoGroup) {
        Json items = Json::array();
        for (const auto& c : s.items) items.push_back(shape_json(*c));
        j["items"] = items;
    }
    return j;
}

}  // namespace

// Walks presentations, slides and shapes in stored order. Keys are sorted but arrays are not, so
// reordering slides or shapes changes the dump.
Json SimApp::dump() const {
    Json list = Json::array();
    for (const auto& p : presentations) {
        Json slides = Json::array();
        for (const auto& s : p->slides) {
            Json shapes = Json::array();
            for (const auto& sh : s->shapes) shapes.push_back(shape_json(*sh));
            slides.push_back({{"slideId", s->slide_id},
                              {"name", s->name},
                              {"layout", s->layout},
                              {"tags", tags_json(s->tags)},
                              {"shapes", shapes}});
            if (s->hidden) slides.back()["hidden"] = true;  // only when set: older dumps stay as they were
        }
        // Selected shapes are named by id, in selection order, rather than dumped again in full.
        Json selection = Json::array();
        for (const auto& sh : p->selection) selection.push_back(sh->id);
        list.push_back({{"name", p->name},
                        {"path", p->path},
                        {"saved", p->saved},
                        {"readOnly", p->read_only},
                        {"final", p->final},
                        {"slideWidth", p->slide_width},
                        {"slideHeight", p->slide_height},
                        {"tags", tags_json(p->tags)},
                        {"viewSlide", p->view_slide},
                        {"selection", selection},
                        {"slides", slides}});
    }
    // With no active presentation the value is null, not an empty name; wrapping both branches in
    // Json gives the conditional one type.
    auto ap = active_presentation();
    return {{"presentations", list},
            {"active", ap ? Json(ap->name) : Json(nullptr)},
            {"slideShows", slide_shows},
            {"undoEntries", undo_entries_started}};
}

}  // namespace kg::sim::ppt
