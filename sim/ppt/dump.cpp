// The model as JSON with sorted keys, for golden tests and for people.
#include <utility>

#include "sim/ppt/model.h"

namespace kg::sim::ppt {
namespace {

Json tags_json(const TagList& tags) {
    Json j = Json::object();
    for (const auto& [k, v] : tags.entries) j[k] = v;
    return j;
}

// Objects are built member by member: a braced list of pairs makes each
// pair a two-element array first, and a deck's dump holds thousands of
// members (the script's probes dump the deck after every step).
Json color_json(const ColorValue& c) {
    Json j = Json::object();
    j["rgb"] = c.rgb;
    j["themeColor"] = c.theme_color;
    return j;
}

Json shape_json(const Shape& s) {
    Json j = Json::object();
    j["id"] = s.id;
    j["name"] = s.name;
    j["type"] = s.type;
    j["autoShapeType"] = s.auto_shape_type;
    j["left"] = s.left;
    j["top"] = s.top;
    j["width"] = s.width;
    j["height"] = s.height;
    j["rotation"] = s.rotation;
    j["hFlip"] = s.hflip;
    j["vFlip"] = s.vflip;
    j["visible"] = s.visible;
    j["tags"] = tags_json(s.tags);
    if (s.type != msoGroup) {
        Json& fill = j["fill"];
        fill["visible"] = s.fill.visible;
        fill["color"] = color_json(s.fill.fore);
        fill["transparency"] = s.fill.transparency;
        if (s.fill.type == msoFillGradient) {
            fill["type"] = s.fill.type;
            fill["backColor"] = color_json(s.fill.back);
            fill["gradientAngle"] = s.fill.gradient_angle;
        }
        Json& line = j["line"];
        line["visible"] = s.line.visible;
        line["color"] = color_json(s.line.fore);
        line["weight"] = s.line.weight;
        line["transparency"] = s.line.transparency;
        line["dashStyle"] = s.line.dash_style;
        if (s.line.begin_arrowhead != 1 || s.line.end_arrowhead != 1) {
            line["beginArrowhead"] = s.line.begin_arrowhead;
            line["endArrowhead"] = s.line.end_arrowhead;
        }
    }
    if (!s.adjustments.empty()) j["adjustments"] = s.adjustments;
    if (s.text) {
        Json runs = Json::array();
        for (const auto& r : s.text->runs) {
            Json run = Json::object();
            run["text"] = r.text;
            Json& font = run["font"];
            font["name"] = r.font.name;
            font["size"] = r.font.size;
            font["bold"] = r.font.bold;
            font["italic"] = r.font.italic;
            font["underline"] = r.font.underline;
            font["strike"] = r.font.strike;
            font["color"] = color_json(r.font.color);
            runs.push_back(std::move(run));
        }
        Json& text = j["text"];
        text["runs"] = std::move(runs);
        text["alignment"] = s.text->alignment;
        text["margins"] = {s.text->margin_left, s.text->margin_top, s.text->margin_right, s.text->margin_bottom};
        text["wordWrap"] = s.text->word_wrap;
        text["autoSize"] = s.text->auto_size;
        text["verticalAnchor"] = s.text->vertical_anchor;
        text["orientation"] = s.text->orientation;
    }
    if (!s.nodes.empty()) {
        Json nodes = Json::array();
        for (auto [x, y] : s.nodes) nodes.push_back({x, y});
        j["nodes"] = std::move(nodes);
        if (!s.node_segments.empty()) j["nodeSegments"] = s.node_segments;
    }
    if (!s.description.empty()) j["description"] = s.description;
    if (s.type == msoPicture)
        j["picture"] = {{"contentType", s.picture_type}, {"bytes", s.picture_data ? s.picture_data->size() : 0}};
    if (s.table) {
        Json cells = Json::array();
        const std::size_t cols = s.table->cols();
        for (std::size_t r = 0; r < s.table->rows(); ++r) {
            Json row = Json::array();
            for (std::size_t c = 0; c < cols; ++c) {
                const std::size_t i = r * cols + c;
                const Shape& cell = *s.table->cells[i];
                const TableCellSpan& span = s.table->spans[i];
                Json j_cell = {{"text", cell.text ? cell.text->text() : std::string()}};
                const FillFormat d;
                if (!cell.fill.visible) j_cell["fill"] = "none";
                else if (cell.fill.fore != d.fore || cell.fill.type != d.type) j_cell["fill"] = color_json(cell.fill.fore);
                if (span.row_span > 1 || span.col_span > 1) j_cell["span"] = {span.row_span, span.col_span};
                if (span.h_merge || span.v_merge) j_cell["merged"] = true;
                row.push_back(std::move(j_cell));
            }
            cells.push_back(std::move(row));
        }
        const TableData& t = *s.table;
        j["table"] = {{"rowHeights", t.row_heights},
                      {"columnWidths", t.column_widths},
                      {"cells", std::move(cells)},
                      {"options",
                       {{"firstRow", t.first_row},
                        {"lastRow", t.last_row},
                        {"horizBanding", t.horiz_banding},
                        {"firstCol", t.first_col},
                        {"lastCol", t.last_col},
                        {"vertBanding", t.vert_banding}}}};
    }
    if (s.type == msoGroup) {
        Json items = Json::array();
        for (const auto& c : s.items) items.push_back(shape_json(*c));
        j["items"] = std::move(items);
    }
    return j;
}

}  // namespace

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
                              {"shapes", std::move(shapes)}});
            // Only when set: older dumps stay as they were.
            if (s->hidden) slides.back()["hidden"] = true;
            if (s->transition != SlideTransition{})
                slides.back()["transition"] = {{"entryEffect", s->transition.entry_effect},
                                               {"duration", s->transition.duration},
                                               {"advanceOnClick", s->transition.advance_on_click},
                                               {"advanceOnTime", s->transition.advance_on_time},
                                               {"advanceTime", s->transition.advance_time}};
            if (!s->follow_master_background && s->background)
                slides.back()["background"] = {{"color", color_json(s->background->fill.fore)},
                                               {"transparency", s->background->fill.transparency}};
            if (!s->animations.empty()) {
                Json effects = Json::array();
                for (const AnimationEffect& e : s->animations)
                    effects.push_back({{"shapeId", e.shape_id},
                                       {"effect", e.effect},
                                       {"trigger", e.trigger},
                                       {"duration", e.duration},
                                       {"delay", e.delay}});
                slides.back()["animations"] = std::move(effects);
            }
            if (const std::string notes = notes_text(*s); !notes.empty()) slides.back()["notes"] = notes;
        }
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
                        {"selection", std::move(selection)},
                        {"slides", std::move(slides)}});
    }
    auto ap = active_presentation();
    return {{"presentations", std::move(list)},
            {"active", ap ? Json(ap->name) : Json(nullptr)},
            {"slideShows", slide_shows},
            {"undoEntries", undo_entries_started}};
}

}  // namespace kg::sim::ppt
