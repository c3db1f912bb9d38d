/*
 * Carries out edits on the in-memory tree of presentations, slides and shapes: adding, grouping,
 * moving, scaling, deleting, copying and undoing. The user_ actions that change shapes first call
 * start_undo_entry, which saves a deep copy through clone_presentation, and then run the shared
 * shape operation. A shape is owned by the list of its slide or group and points back with raw
 * pointers, so code that moves a shape between lists must update both sides. undo and redo swap
 * whole copies in and mark the replaced nodes dead, so a pointer kept across them refers to a node
 * outside the model. A group's frame is derived from its members, so moves, resizes and deletions
 * refresh the enclosing groups.
 */
#include "sim/ppt/model.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "base/ascii_text.h"
#include "platform/com/bstr.h"

namespace kg::sim::ppt {

// The usual path takes the counter and advances it. Once the counter has passed kMaxShapeId, the
// ids in use are searched instead: with 2, 3 and 5 taken the answer is 4. That path reserves
// nothing, so a caller must put the shape in the slide and give it the id before asking for
// another.
std::int64_t new_shape_id(Slide& s) {
    if (s.next_shape_id <= kMaxShapeId) return s.next_shape_id++;
    std::set<std::int64_t> used;
    std::function<void(const Shape&)> walk = [&](const Shape& x) {
        used.insert(x.id);
        for (const auto& m : x.items) walk(*m);
    };
    for (const auto& sh : s.shapes) walk(*sh);
    // Id 1 is the slide's shape tree's own (the writer gives it that id).
    std::int64_t id = 2;
    while (used.count(id)) ++id;
    return id;
}

// Works in two passes, because a fresh id must also avoid ids of shapes further on that have not
// been visited yet. Ids 1, 5, 5, 2 become 3, 5, 4, 2: the first clashes with the tree's own id, 2
// is held by the last shape, and the second 5 takes the next gap. The next id is then 6.
void give_repeated_shape_ids_fresh_ones(Slide& s) {
    std::set<std::int64_t> used = {1};  // the shape tree's own
    std::int64_t top = 1;
    std::function<void(const Shape&)> collect = [&](const Shape& x) {
        used.insert(x.id);
        top = std::max(top, x.id);
        for (const auto& m : x.items) collect(*m);
    };
    for (const auto& sh : s.shapes) collect(*sh);
    // The tree holds id 1 before any shape: a shape carrying it is renumbered.
    std::set<std::int64_t> met = {1};
    std::int64_t free_from = 2;  // ids given only fill gaps, so the search goes forward
    std::function<void(Shape&)> renumber = [&](Shape& x) {
        // insert reports false when the id was met earlier, so the first holder keeps its id and
        // later ones are renumbered.
        if (!met.insert(x.id).second) {
            while (used.count(free_from)) ++free_from;
            x.id = free_from;
            used.insert(x.id);
            met.insert(x.id);
            top = std::max(top, x.id);
        }
        for (const auto& m : x.items) renumber(*m);
    };
    for (const auto& sh : s.shapes) renumber(*sh);
    // This may be one past kMaxShapeId, which sends new_shape_id to its search for gaps.
    s.next_shape_id = top + 1;
}

// Takes the string by value, so the caller's name keeps its case while the copy is changed.
std::string TagList::key_of(std::string s) {
    ascii_upper_in_place(s);
    return s;
}

// Setting an existing name replaces the value in place, so the tag keeps its position; a new name
// goes to the end.
void TagList::add(const std::string& name, const std::string& value) {
    std::string key = key_of(name);
    for (auto& e : entries)
        if (e.first == key) {
            e.second = value;
            return;
        }
    entries.emplace_back(key, value);
}

// A tag stored with an empty value and a tag that is absent give the same answer here.
std::string TagList::get(const std::string& name) const {
    std::string key = key_of(name);
    for (const auto& e : entries)
        if (e.first == key) return e.second;
    return {};
}

bool TagList::remove(const std::string& name) {
    std::string key = key_of(name);
    auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == key; });
    if (it == entries.end()) return false;
    entries.erase(it);
    return true;
}

std::string TextFrameData::text() const {
    std::string t;
    for (const auto& r : runs) t += r.text;
    return t;
}

// The parent is tested first because a group's member has its slide set too, yet lives in the
// group's items and not in the slide's list. A shape with neither, such as a top-level clipboard
// copy, gives null. The pointer is into the owner, so it holds only as long as that owner does.
std::vector<ShapePtr>* owner_list(const Shape& s) {
    if (s.parent) return &s.parent->items;
    if (s.slide) return &s.slide->shapes;
    return nullptr;
}

// Compares addresses, not ids, so a clone with the same id is not found. The list's size means
// absent, and callers must rule that out before using the result as a position.
std::size_t index_in(const std::vector<ShapePtr>& list, const Shape* s) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == s) return i;
    return list.size();
}

std::shared_ptr<SimApp> SimApp::create(platform::Clock& clock) { return std::make_shared<SimApp>(clock); }

PresentationPtr SimApp::active_presentation() const {
    // The bounds test also covers an empty list, where active is 0.
    return active < presentations.size() ? presentations[active] : nullptr;
}

PresentationPtr SimApp::add_presentation() {
    auto p = std::make_shared<Presentation>();
    p->name = "Presentation" + std::to_string(next_presentation_number_++);
    p->theme.colors = {0x00000000, 0x00FFFFFF, 0x007A7A44, 0x00E1E7E7, 0x00C47244, 0x00317DED,
                       0x00A5A5A5, 0x0000C0FF, 0x00C69B5B, 0x0047AD70, 0x00C1630F, 0x0072204F};
    // 0 means no slide in view; add_slide turns it into 1 when the first slide arrives.
    p->view_slide = 0;
    presentations.push_back(p);
    active = presentations.size() - 1;
    return p;
}

SlidePtr SimApp::add_slide(Presentation& p, std::size_t index) {
    auto s = std::make_shared<Slide>();
    s->slide_id = p.next_slide_id++;
    s->name = "Slide" + std::to_string(s->slide_id);
    s->presentation = &p;
    // Positions out of range are pulled in: with three slides, 0 inserts at the front and 99
    // becomes 4, which appends. The lower bound also keeps index - 1 from wrapping around.
    index = std::clamp<std::size_t>(index, 1, p.slides.size() + 1);
    p.slides.insert(p.slides.begin() + std::ptrdiff_t(index - 1), s);
    if (p.view_slide == 0) p.view_slide = 1;
    p.saved = false;
    return s;
}

ShapePtr SimApp::add_shape(Slide& s, int type, float left, float top, float width, float height) {
    auto sh = std::make_shared<Shape>();
    sh->id = new_shape_id(s);
    sh->type = type;
    sh->left = left;
    sh->top = top;
    sh->width = width;
    sh->height = height;
    sh->slide = &s;
    const char* kind = "Rectangle";
    switch (type) {
        case msoLine: kind = "Straight Connector"; break;
        case msoTextBox: kind = "TextBox"; break;
        case msoFreeform: kind = "Freeform"; break;
        case msoPicture: kind = "Picture"; break;
        case msoGroup: kind = "Group"; break;
        case msoTable: kind = "Table"; break;
        default: break;
    }
    // The number trails the id by one because id 1 belongs to the shape tree: the first shape on a
    // new slide has id 2 and is called "Rectangle 1".
    sh->name = std::string(kind) + " " + std::to_string(sh->id - 1);
    if (type == msoAutoShape || type == msoTextBox || type == msoFreeform) {
        sh->text = TextFrameData{};
        // A single empty run gives the empty text a font, so there is formatting to read or change
        // before any character exists.
        sh->text->runs.push_back(TextRun{});
        if (type == msoTextBox) {
            // A text box starts without the fill and outline that a new Shape has by default, and
            // grows to fit its text.
            sh->fill.visible = false;
            sh->line.visible = false;
            sh->text->auto_size = 1;
        }
    }
    if (type != msoAutoShape) sh->auto_shape_type = msoShapeMixed;
    s.shapes.push_back(sh);  // new shapes go on top
    if (s.presentation) s.presentation->saved = false;
    return sh;
}

std::int32_t SimApp::theme_rgb(const Presentation& p, std::int32_t theme_color) const {
    // Object theme colours: 1 dark 1, 2 light 1, 3 dark 2, 4 light 2, 5..10
    // accents, 11 hyperlink, 12 followed, 13..16 text/background aliases.
    static const int map[] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 1, 2, 3};
    if (theme_color < 1 || theme_color > 16 || p.theme.colors.size() < 12) return 0;
    // The map turns the 1-based object colour into a scheme index, with slot 0 as padding. Colour
    // 5 maps to index 4, which is 0x00C47244 in a presentation made by add_presentation; 13 to 16
    // fold back onto the first four. Numbers out of range and short themes have already returned
    // 0, which is black.
    return p.theme.colors[std::size_t(map[theme_color])];
}

namespace {

// The flag is for holders of a shared pointer, which keeps the node in memory after it leaves the
// model; members are marked with their group.
void mark_dead(Shape& s) {
    s.alive = false;
    for (auto& c : s.items) mark_dead(*c);
}

}  // namespace

// Makes an independent copy with the given slide and parent as its links. Ids are copied
// unchanged, which undo snapshots rely on; a caller that adds the copy beside the original must
// renumber it.
ShapePtr clone_shape(const Shape& s, Slide* slide, Shape* parent) {
    auto c = std::make_shared<Shape>(s);
    // The copy constructor copied shared pointers, so at this point both shapes hold the same
    // members. They are dropped and cloned one by one, and table cells are replaced likewise, or
    // an edit to the copy would change the original. Picture bytes and file sources stay shared,
    // being const.
    c->items.clear();
    for (const auto& it : s.items) c->items.push_back(clone_shape(*it, slide, c.get()));
    if (c->table)
        for (auto& cell : c->table->cells) cell = clone_shape(*cell, slide, c.get());
    c->slide = slide;
    c->parent = parent;
    return c;
}

// Splits the table's current frame evenly: 3 rows in a height of 90 are 30 points each. The caller
// stores the result in the table. The cells hold a raw pointer to that table, so it must be the
// lasting Shape and not a temporary.
TableData new_table(Shape& table, std::size_t rows, std::size_t cols) {
    TableData t;
    t.row_heights.assign(rows, rows ? table.height / float(rows) : 0);
    t.column_widths.assign(cols, cols ? table.width / float(cols) : 0);
    t.spans.assign(rows * cols, TableCellSpan{});
    for (std::size_t i = 0; i < rows * cols; ++i) {
        auto cell = std::make_shared<Shape>();
        cell->type = msoAutoShape;
        cell->slide = table.slide;
        cell->parent = &table;
        cell->line.visible = false;
        cell->text = TextFrameData{};
        cell->text->runs.push_back(TextRun{});
        t.cells.push_back(std::move(cell));
    }
    return t;
}

std::shared_ptr<Shape> background_shape(Slide& slide) {
    if (!slide.background) {
        auto bg = std::make_shared<Shape>();
        bg->name = "Background";
        bg->slide = &slide;
        // Theme colour 0 makes this a fixed white; the default fill of a Shape refers to an accent
        // colour instead.
        bg->fill.fore = ColorValue{0x00FFFFFF, 0};
        bg->line.visible = false;
        slide.background = std::move(bg);
    }
    return slide.background;
}

std::shared_ptr<Shape> notes_body(Slide& slide) {
    if (!slide.notes) {
        auto body = std::make_shared<Shape>();
        // The body hangs on slide.notes and not in slide.shapes, so this fixed id is not seen by
        // the searches for free shape ids.
        body->id = 3;
        body->name = "Notes Placeholder 2";
        body->type = msoPlaceholder;
        body->placeholder_type = 2;
        body->left = 54;
        body->top = 360;
        body->width = 432;
        body->height = 324;
        body->slide = &slide;
        body->fill.visible = false;
        body->line.visible = false;
        body->text = TextFrameData{};
        body->text->runs.push_back(TextRun{"", FontFormat{"Calibri", 12}});
        slide.notes = std::move(body);
    }
    return slide.notes;
}

// Reads without creating: asking for the text of a slide that has no notes leaves it without a
// notes body.
std::string notes_text(const Slide& slide) {
    return slide.notes && slide.notes->text ? slide.notes->text->text() : std::string();
}

PresentationPtr clone_presentation(const Presentation& p) {
    auto c = std::make_shared<Presentation>(p);
    c->slides.clear();
    // The selection points at the original's shapes, so the copy starts with none; after an undo
    // or redo nothing is selected.
    c->selection.clear();
    for (const auto& s : p.slides) {
        auto sc = std::make_shared<Slide>(*s);
        sc->presentation = c.get();
        sc->shapes.clear();
        for (const auto& sh : s->shapes) sc->shapes.push_back(clone_shape(*sh, sc.get(), nullptr));
        // The Slide copy still shares its notes and background with the original, so both need
        // clones of their own, or later edits would reach into a saved undo state.
        if (s->notes) sc->notes = clone_shape(*s->notes, sc.get(), nullptr);
        if (s->background) sc->background = clone_shape(*s->background, sc.get(), nullptr);
        c->slides.push_back(sc);
    }
    return c;
}

SimApp::UndoEntry SimApp::snapshot() const {
    UndoEntry entry;
    for (const auto& p : presentations) entry.presentations.push_back(clone_presentation(*p));
    return entry;
}

// Must run before the edit, since it saves the presentations as they are at the call. Starting a
// new edit discards the redo states, which no longer follow from the current one. With 20 entries
// kept, the 21st pushes out the oldest.
void SimApp::start_undo_entry() {
    ++undo_entries_started;
    undo_stack_.push_back(snapshot());
    redo_stack_.clear();
    // Each entry holds every presentation as it was: unbounded, a session of
    // N edits kept N decks (2,000 inserted charts took gigabytes).
    if (undo_stack_.size() > kMaxUndoEntries) undo_stack_.erase(undo_stack_.begin());
}

void SimApp::start_typing_undo_entry(const ShapePtr& shape, std::size_t anchor, std::size_t caret) {
    start_undo_entry();
    UndoEntry& entry = undo_stack_.back();
    // A weak pointer, so the entry does not keep a removed shape in memory.
    entry.typed_in = shape;
    // A shape without text records no runs and the default left alignment.
    entry.typing = TypingUndo{shape->text ? shape->text->runs : std::vector<TextRun>{},
                              shape->text ? shape->text->alignment : 1, anchor, caret};
}

std::optional<SimApp::TypingUndo> SimApp::take_typing_undo(const ShapePtr& shape) {
    if (undo_stack_.empty() || !shape || !shape->alive || !shape->text) return std::nullopt;
    UndoEntry& entry = undo_stack_.back();
    // Any other edit since the typing has put its own entry on top, with typed_in empty; lock()
    // then gives null, which differs from the shape, and the caller falls back to a full undo.
    if (entry.typed_in.lock() != shape) return std::nullopt;
    // Moved out before the pop, because entry refers to the element that pop_back destroys.
    TypingUndo typing = std::move(entry.typing);
    undo_stack_.pop_back();
    // The text goes back inside its edit: no state is left to redo.
    redo_stack_.clear();
    ++undos;
    return typing;
}

void SimApp::restore(std::vector<PresentationPtr> state) {
    // Shape ids are never reused, not even those of shapes the undo removes.
    std::map<std::int64_t, std::int64_t> next_ids;
    for (auto& p : presentations)
        for (auto& s : p->slides) next_ids[s->slide_id] = s->next_shape_id;
    for (auto& p : state)
        for (auto& s : p->slides)
            if (auto it = next_ids.find(s->slide_id); it != next_ids.end())
                s->next_shape_id = std::max(s->next_shape_id, it->second);
    // The outgoing nodes are marked before the swap, while they can still be reached from
    // presentations; afterwards only outside holders have them.
    for (auto& p : presentations) {
        p->alive = false;
        for (auto& s : p->slides) {
            s->alive = false;
            for (auto& sh : s->shapes) mark_dead(*sh);
        }
    }
    presentations = std::move(state);
    // The restored state may hold fewer presentations: with active at 2 and two restored, it
    // becomes 1.
    if (active >= presentations.size()) active = presentations.empty() ? 0 : presentations.size() - 1;
}

bool SimApp::undo() {
    if (undo_stack_.empty()) return false;
    // The current state is saved before restore replaces it, so redo can return to it.
    redo_stack_.push_back(snapshot());
    restore(std::move(undo_stack_.back().presentations));
    undo_stack_.pop_back();
    ++undos;
    return true;
}

bool SimApp::redo() {
    if (redo_stack_.empty()) return false;
    // Pushed directly and not through start_undo_entry, which would clear the redo stack that the
    // next line reads from.
    undo_stack_.push_back(snapshot());
    restore(std::move(redo_stack_.back().presentations));
    redo_stack_.pop_back();
    ++redos;
    return true;
}

// Sets the group's frame to the box around its members, then climbs to the root, inner groups
// first because an outer box depends on them. Members at left 10, width 20 and left 50, width 30
// give left 10, width 70. Null does nothing, and an empty group keeps its frame, as it has no box
// to take.
void SimApp::refresh_group_frame(Shape* g) {
    for (; g; g = g->parent) {
        if (g->items.empty()) continue;
        float l = INFINITY, t = INFINITY, r = -INFINITY, b = -INFINITY;
        for (const auto& c : g->items) {
            l = std::fmin(l, c->left);
            t = std::fmin(t, c->top);
            r = std::fmax(r, c->left + c->width);
            b = std::fmax(b, c->top + c->height);
        }
        g->left = l;
        g->top = t;
        g->width = r - l;
        g->height = b - t;
    }
}

// Positions are absolute on the slide at every depth of grouping, so members must be shifted along
// with their group, and the groups above then get new frames.
void SimApp::move_shape(Shape& s, float dx, float dy) {
    // A freeform's nodes are on the slide: they move with it.
    std::function<void(Shape&)> shift = [&](Shape& x) {
        x.left += dx;
        x.top += dy;
        for (auto& [nx, ny] : x.nodes) {
            nx += dx;
            ny += dy;
        }
        for (auto& c : x.items) shift(*c);
    };
    shift(s);
    refresh_group_frame(s.parent);
}

namespace {
// Scales a freeform's nodes about a point, as its frame is scaled.
void scale_nodes(Shape& x, float ox, float oy, float sx, float sy) {
    // A node at 30 scaled by 2 about 10 lands at 50; a node on the origin stays where it is.
    for (auto& [nx, ny] : x.nodes) {
        nx = ox + (nx - ox) * sx;
        ny = oy + (ny - oy) * sy;
    }
}
}  // namespace

// The factors come from the old size, so nodes and members are scaled before the new width and
// height are stored. An old extent of 0 gives a factor of 1, which avoids dividing by zero and
// leaves that axis unscaled.
void SimApp::set_size(Shape& s, float width, float height) {
    if (!s.nodes.empty())
        scale_nodes(s, s.left, s.top, s.width != 0 ? width / s.width : 1, s.height != 0 ? height / s.height : 1);
    // A group scales its members about its top-left corner.
    if (!s.items.empty()) {
        const float sx = s.width != 0 ? width / s.width : 1, sy = s.height != 0 ? height / s.height : 1;
        std::function<void(Shape&)> scale = [&](Shape& x) {
            for (auto& c : x.items) {
                // Nested members are also measured from the outermost group's corner, because
                // their positions are absolute. With the group at left 100 and its width going
                // from 200 to 400, a member at 150 of width 40 moves to 200 and becomes 80 wide.
                c->left = s.left + (c->left - s.left) * sx;
                c->top = s.top + (c->top - s.top) * sy;
                c->width *= sx;
                c->height *= sy;
                scale_nodes(*c, s.left, s.top, sx, sy);
                scale(*c);
            }
        };
        scale(s);
    }
    s.width = width;
    s.height = height;
    refresh_group_frame(s.parent);
}

// Refuses with null, before changing anything, when there are fewer than two members, when they
// lie in different lists or slides, or when one is given twice. An id of 0 asks for a new one.
ShapePtr SimApp::group_shapes(const std::vector<ShapePtr>& members, const std::string& name, std::int64_t id) {
    if (members.size() < 2) return nullptr;
    Slide* slide = members[0]->slide;
    std::vector<ShapePtr>* list = owner_list(*members[0]);
    for (const auto& m : members)
        if (owner_list(*m) != list || m->slide != slide) return nullptr;
    // Members keep their back-to-front order; the group takes the slot of the
    // frontmost member.
    std::vector<std::size_t> at;
    for (const auto& m : members) at.push_back(index_in(*list, m.get()));
    std::vector<std::size_t> order(at.begin(), at.end());
    std::sort(order.begin(), order.end());
    order.erase(std::unique(order.begin(), order.end()), order.end());
    // Duplicates were removed from order, so a shorter order means that a member was listed more
    // than once.
    if (order.size() != members.size()) return nullptr;
    auto g = std::make_shared<Shape>();
    g->id = id ? id : new_shape_id(*slide);
    g->type = msoGroup;
    g->auto_shape_type = msoShapeMixed;
    g->name = name.empty() ? "Group " + std::to_string(g->id - 1) : name;
    g->slide = slide;
    g->parent = members[0]->parent;
    for (std::size_t i : order) g->items.push_back((*list)[i]);
    // Counts the frontmost member's slot after the others below it are gone. Grouping B and D in A
    // B C D E gives order 1, 3 and slot 2, and the list ends as A C group E.
    std::size_t slot = order.back() - (order.size() - 1);
    // Erases from the back so that the smaller indexes still to come stay valid; the group's items
    // already hold the members.
    for (std::size_t k = order.size(); k-- > 0;) list->erase(list->begin() + std::ptrdiff_t(order[k]));
    list->insert(list->begin() + std::ptrdiff_t(slot), g);
    for (auto& m : g->items) m->parent = g.get();
    refresh_group_frame(g.get());
    if (slide->presentation) slide->presentation->saved = false;
    return g;
}

// Puts the members in the group's slot in their order, and notes on each of them the group's name,
// tags, id and sorted member ids, which regroup reads back.
std::vector<ShapePtr> SimApp::ungroup(ShapePtr g) {
    std::vector<ShapePtr>* list = owner_list(*g);
    // Copied, because g's own list is emptied below while the members are still returned.
    std::vector<ShapePtr> members = g->items;
    if (!list) return {};
    std::size_t slot = index_in(*list, g.get());
    list->erase(list->begin() + std::ptrdiff_t(slot));
    list->insert(list->begin() + std::ptrdiff_t(slot), members.begin(), members.end());
    std::vector<std::int64_t> ids;
    for (const auto& m : members) ids.push_back(m->id);
    std::sort(ids.begin(), ids.end());
    for (auto& m : members) {
        m->parent = g->parent;
        m->former_group = g->name;
        m->former_tags = g->tags;
        m->former_group_id = g->id;
        m->former_members = ids;
    }
    g->items.clear();
    g->alive = false;  // the group and its tags are gone
    if (g->slide && g->slide->presentation) g->slide->presentation->saved = false;
    return members;
}

ShapePtr SimApp::regroup(const std::vector<ShapePtr>& members) {
    if (members.empty()) return nullptr;
    const Shape& first = *members[0];
    std::vector<std::int64_t> ids;
    for (const auto& m : members) ids.push_back(m->id);
    std::sort(ids.begin(), ids.end());
    // The old id is reused only if the ids match the former member list exactly. Of a group of 3,
    // 4 and 5, regrouping just 3 and 4 gets a new id, though still the old name and tags.
    bool same = first.former_group_id != 0 && first.former_members == ids;
    for (const auto& m : members) same = same && m->former_group_id == first.former_group_id;
    if (same && first.slide) {
        // Searches nested groups too, since ids are unique across the whole slide and not per
        // list.
        std::function<bool(const std::vector<ShapePtr>&)> taken = [&](const std::vector<ShapePtr>& list) {
            for (const auto& s : list)
                if (s->id == first.former_group_id || taken(s->items)) return true;
            return false;
        };
        same = !taken(first.slide->shapes);
    }
    auto g = group_shapes(members, first.former_group, same ? first.former_group_id : 0);
    if (g) g->tags = first.former_tags;
    return g;
}

void SimApp::delete_shape(ShapePtr s) {
    std::vector<ShapePtr>* list = owner_list(*s);
    if (list) {
        std::size_t i = index_in(*list, s.get());
        if (i < list->size()) list->erase(list->begin() + std::ptrdiff_t(i));
    }
    // Kept for the refresh: the group that held the shape must shrink to the members that remain.
    Shape* parent = s->parent;
    mark_dead(*s);
    refresh_group_frame(parent);
    for (auto& p : presentations)
        std::erase_if(p->selection, [&](const ShapePtr& x) { return !x->alive; });
}

// The copy goes to the front of the list its source is in, so duplicating a group's member adds to
// that group. The source must have an owner and a slide.
ShapePtr SimApp::duplicate_shape(ShapePtr s) {
    Slide* slide = s->slide;
    auto c = clone_shape(*s, slide, s->parent);
    // In the slide before it is renumbered, so that ids taken below the top
    // of the range see the copy's members already numbered.
    owner_list(*s)->push_back(c);
    std::function<void(Shape&)> renumber = [&](Shape& x) {
        x.id = new_shape_id(*slide);
        for (auto& it : x.items) renumber(*it);
    };
    renumber(*c);
    move_shape(*c, 10, 10);
    refresh_group_frame(c->parent);
    return c;
}

// The copies are detached from any slide, so later edits or deletion of the originals do not
// affect a paste. The by-value parameter keeps the shapes when the clipboard itself is passed in.
void SimApp::copy_shapes(std::vector<ShapePtr> shapes) {
    clipboard.clear();
    for (const auto& s : shapes) clipboard.push_back(clone_shape(*s, nullptr, nullptr));
}

std::vector<ShapePtr> SimApp::paste_shapes(Slide& slide) {
    std::vector<ShapePtr> pasted;
    for (const auto& s : clipboard) {
        // Cloned again for each paste, so the clipboard can be pasted repeatedly.
        auto c = clone_shape(*s, &slide, nullptr);
        std::function<void(Shape&)> renumber = [&](Shape& x) {
            x.id = new_shape_id(slide);
            x.slide = &slide;
            for (auto& it : x.items) renumber(*it);
        };
        // Added before renumbering, so that the search for free ids sees the numbers already given
        // to its members.
        slide.shapes.push_back(c);
        renumber(*c);
        pasted.push_back(c);
    }
    return pasted;
}

void SimApp::user_select(Presentation& p, const std::vector<ShapePtr>& shapes) {
    p.selection = shapes;
    // The selection is replaced and text editing ended before the event fires, so sinks find the
    // new state.
    p.text_editing.reset();
    fire_selection_change(p);
}

// The arguments are handed over: without sinks to pass them to, they are cleared here to release
// the strings and object references they may hold.
void SimApp::fire_application_event(platform::com::DISPID id, std::vector<platform::com::VARIANT> args) {
    if (application_events) application_events->fire(id, std::move(args));
    else
        for (platform::com::VARIANT& v : args) platform::com::VariantClear(&v);
}

void SimApp::user_move(const ShapePtr& s, float dx, float dy) {
    start_undo_entry();
    move_shape(*s, dx, dy);
}

void SimApp::user_resize(const ShapePtr& s, float width, float height) {
    start_undo_entry();
    set_size(*s, width, height);
}

// Taken by value, because delete_shape removes dead shapes from the selections, and the caller's
// list may be one of those.
void SimApp::user_delete(std::vector<ShapePtr> shapes) {
    start_undo_entry();
    for (const auto& s : shapes) delete_shape(s);
}

bool SimApp::user_clipboard_key(Presentation& p, std::uint32_t key) {
    if (key == 'C' || key == 'X') {
        if (p.selection.empty()) return false;
        const std::vector<ShapePtr> shapes = p.selection;
        copy_shapes(shapes);
        if (key == 'X') {
            user_delete(shapes);
            // delete_shape leaves the saved flag alone, so the cut clears it here.
            p.saved = false;
            user_select(p, {});
        }
        return true;
    }
    if (key == 'D') {
        // The host's duplicate: copies beside the selected shapes, tags and
        // all, selected in their place.
        if (p.selection.empty()) return false;
        start_undo_entry();
        std::vector<ShapePtr> copies;
        for (const ShapePtr& s : std::vector<ShapePtr>(p.selection)) copies.push_back(duplicate_shape(s));
        p.saved = false;
        user_select(p, copies);
        return true;
    }
    // Other keys end here too. view_slide counts from 1, so 0 means there is no slide to paste
    // onto. The checks precede the undo entry, so a refused key adds none and keeps the redo
    // states.
    if (key != 'V' || clipboard.empty() || p.view_slide < 1 || std::size_t(p.view_slide) > p.slides.size()) return false;
    start_undo_entry();
    std::vector<ShapePtr> pasted = paste_shapes(*p.slides[std::size_t(p.view_slide - 1)]);
    p.saved = false;
    user_select(p, pasted);
    return true;
}

ShapePtr SimApp::user_group(const std::vector<ShapePtr>& shapes) {
    start_undo_entry();
    return group_shapes(shapes);
}

std::vector<ShapePtr> SimApp::user_ungroup(ShapePtr group) {
    start_undo_entry();
    return ungroup(std::move(group));
}

}  // namespace kg::sim::ppt
