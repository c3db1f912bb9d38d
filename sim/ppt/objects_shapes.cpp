// Shapes, Shape, ShapeRange, GroupItems, Tags, Adjustments and the freeform builder.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/com/bstr.h"
#include "sim/ppt/objects_util.h"

namespace kg::sim::ppt {

using namespace kg::platform::com;

// Gives a fresh adjustment list for an auto shape type: one value for a rounded rectangle, two for
// msoShapeRound2SameRectangle, and an empty list otherwise, so Adjustments.Count is 0 for the
// remaining types. AddShape and the AutoShapeType setter both take their starting values from
// here, so a new adjustable type is added in this one place.
std::vector<float> default_adjustments(int auto_shape_type) {
    if (auto_shape_type == msoShapeRoundedRectangle) return {0.16667f};
    if (auto_shape_type == msoShapeRound2SameRectangle) return {0.16667f, 0.0f};
    return {};
}

// Decides whether an index argument is a position or something else. Strings are turned away
// before the conversion, so a shape named "2" is looked up by its name and not taken as the second
// shape. Empty values, objects and arrays are refused too, and *out is written only when the
// answer is true.
bool index_number(const VARIANT& v, std::int64_t* out) {
    if (v.vt == VT_BSTR || v.vt == VT_EMPTY || v.vt == VT_DISPATCH || (v.vt & VT_ARRAY)) return false;
    double d = 0;
    // Infinity and NaN have no position, so they stop here. The clamp that follows keeps the value
    // well inside 64 bits, where the cast is defined. In the default rounding mode nearbyint sends
    // halves to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    if (FAILED(VariantToDouble(v, &d)) || !std::isfinite(d)) return false;
    *out = static_cast<std::int64_t>(std::nearbyint(std::clamp(d, -1e15, 1e15)));
    return true;
}

// The one lookup behind Item of Shapes, Placeholders, GroupItems and ShapeRange, and behind
// Shapes.Range. A number is taken as a 1-based position in the given list, a string as a shape
// name. On failure the error is raised on obj under the caller's member name and *out stays as it
// was.
HRESULT resolve_shape(const SimObject& obj, std::string_view member, const std::vector<ShapePtr>& list,
                      const VARIANT& index, ShapePtr* out) {
    std::int64_t n = 0;
    if (index_number(index, &n)) {
        // The size is cast to a signed type so that a negative n compares correctly. With three
        // shapes, 3 gives list[2], while 0 and 4 are refused; an empty list refuses every number.
        // This check must come before the n - 1 below.
        if (n < 1 || n > std::int64_t(list.size()))
            return obj.fail(E_INVALIDARG, member,
                            "Integer out of range. " + std::to_string(n) + " is not in the valid range of 1 to " +
                                std::to_string(list.size()) + ".");
        *out = list[std::size_t(n - 1)];
        return S_OK;
    }
    // What is neither a number nor a string by now, such as an empty value, an object or an array,
    // cannot name a shape.
    if (index.vt != VT_BSTR) return obj.fail(DISP_E_TYPEMISMATCH, member, "Type mismatch.");
    std::string name = utf16_to_utf8(bstr_view(index.bstrVal));
    // Names need not be unique, since the Name setter stores what it is given. The first match in
    // list order wins, so of two shapes called "Box" the one with the lower position is found.
    for (const auto& s : list)
        if (equal_ignoring_ascii_case(s->name, name)) {
            *out = s;
            return S_OK;
        }
    return obj.fail(E_INVALIDARG, member, "The item with the specified name wasn't found.");
}

// ---------------------------------------------------------------- Tags

class TagsObj final : public SimObject {
public:
    // The tag list and the alive flag are raw pointers into some owner, and keep must be what
    // holds that owner in memory. Shape.Tags passes the shape itself as keep together with the
    // addresses of its tags and alive fields.
    TagsObj(std::shared_ptr<SimApp> app, std::shared_ptr<void> keep, TagList* tags, const bool* alive)
        : SimObject(std::move(app)), keep_(std::move(keep)), tags_(tags), alive_(alive) {}
    std::string_view type_name() const override { return "Tags"; }
    // Reads the owner's flag through the pointer on each call, so a deletion is noticed by Tags
    // objects handed out earlier.
    bool alive() const override { return *alive_; }
    // The table is a function-level static, built on the first call and then shared by all objects
    // of this class. The handlers therefore get their object as the argument o and must not
    // capture this. The other classes here follow the same pattern.
    const MemberTable& members() const override {
        static const MemberTable t =
            Members<TagsObj>()
                .get("Count", [](TagsObj& o, const Args&, VARIANT* r) { return ret_i4(r, std::int32_t(o.tags_->entries.size())); })
                .get("Item", [](TagsObj& o, const Args& a, VARIANT* r) { return ret_text(r, o.tags_->get(a.text(0))); },
                     {p_bstr()})
                .as_default()
                .get("Name", [](TagsObj& o, const Args& a, VARIANT* r) { return o.at(a, r, true); }, {p_i4()})
                .get("Value", [](TagsObj& o, const Args& a, VARIANT* r) { return o.at(a, r, false); }, {p_i4()})
                .method("Add", {p_bstr(), p_bstr()},
                        [](TagsObj& o, const Args& a, VARIANT*) {
                            // An empty name is refused before the list is touched, so a failed Add
                            // leaves the tags unchanged.
                            if (a.text(0).empty()) return o.fail(E_INVALIDARG, "Add", "Invalid tag name.");
                            o.tags_->add(a.text(0), a.text(1));
                            return S_OK;
                        })
                .method("Delete", {p_bstr()},
                        [](TagsObj& o, const Args& a, VARIANT*) {
                            // The result of the removal is not reported: Delete answers S_OK
                            // whether or not a tag of that name was there.
                            o.tags_->remove(a.text(0));
                            return S_OK;
                        })
                .build();
        return t;
    }

private:
    // Serves both Name and Value: the flag picks which half of the stored pair is returned and
    // which member name goes into the error. Positions are 1-based; with two tags, 2 reads
    // entries[1] and 3 is refused.
    HRESULT at(const Args& a, VARIANT* r, bool name) {
        std::int32_t i = a.i4(0);
        if (i < 1 || i > std::int32_t(tags_->entries.size()))
            return fail(E_INVALIDARG, name ? "Name" : "Value",
                        "Integer out of range. " + std::to_string(i) + " is not in the valid range of 1 to " +
                            std::to_string(tags_->entries.size()) + ".");
        const auto& e = tags_->entries[std::size_t(i - 1)];
        return ret_text(r, name ? e.first : e.second);
    }
    // Not read anywhere in this class; it exists to keep tags_ and alive_ pointing at live memory.
    // The void type lets owners of different kinds be held the same way.
    std::shared_ptr<void> keep_;
    TagList* tags_;
    const bool* alive_;
};

VARIANT tags_variant(const std::shared_ptr<SimApp>& app, std::shared_ptr<void> keep, TagList* tags,
                     const bool* alive) {
    return object_variant<TagsObj>(app, std::move(keep), tags, alive);
}

// ---------------------------------------------------------------- Adjustments

class AdjustmentsObj final : public SimObject {
public:
    // Holds the shape and no copy of its values, so an Adjustments object obtained earlier sees
    // the new list after AutoShapeType has replaced it.
    AdjustmentsObj(std::shared_ptr<SimApp> app, ShapePtr s) : SimObject(std::move(app)), s_(std::move(s)) {}
    std::string_view type_name() const override { return "Adjustments"; }
    bool alive() const override { return shape_alive(*s_); }
    const MemberTable& members() const override {
        static const MemberTable t =
            Members<AdjustmentsObj>()
                .get("Count", [](AdjustmentsObj& o, const Args&, VARIANT* r) { return ret_i4(r, std::int32_t(o.s_->adjustments.size())); })
                .get("Item", [](AdjustmentsObj& o, const Args& a, VARIANT* r) {
                    // slot returns null for a bad index, which is what separates a real value of 0
                    // from a missing one.
                    float* v = o.slot(a.i4(0));
                    return v ? ret_r4(r, *v) : o.out_of_range(a.i4(0));
                }, {p_i4()})
                .as_default()
                .put("Item", p_r4(), [](AdjustmentsObj& o, const Args& a, VARIANT*) {
                    // For a put with an index, the index comes first in the arguments and the new
                    // value last, hence 0 for the position and 1 for the value.
                    float* v = o.slot(a.i4(0));
                    if (!v) return o.out_of_range(a.i4(0));
                    *v = static_cast<float>(a.r8(1));
                    return S_OK;
                }, {p_i4()})
                .build();
        return t;
    }

private:
    // Turns a 1-based index into a pointer into the shape's own vector, or null when out of range;
    // with an empty vector every index gives null. The pointer is good only until the vector is
    // replaced or resized, so callers use it at once and don't keep it.
    float* slot(std::int32_t i) {
        return i >= 1 && i <= std::int32_t(s_->adjustments.size()) ? &s_->adjustments[std::size_t(i - 1)] : nullptr;
    }
    HRESULT out_of_range(std::int32_t i) {
        return fail(E_INVALIDARG, "Item", "Index out of bounds: " + std::to_string(i) + ".");
    }
    ShapePtr s_;
};

// ---------------------------------------------------------------- Shape

class ShapeObj final : public SimObject {
public:
    // A thin wrapper: the state lives in the shared Shape, so several wrappers of one shape see
    // each other's changes. Holding the ShapePtr keeps the data readable even after the shape has
    // left its slide, and alive() is what tells the two situations apart.
    ShapeObj(std::shared_ptr<SimApp> app, ShapePtr s) : SimObject(std::move(app)), s_(std::move(s)) {}
    std::string_view type_name() const override { return "Shape"; }
    bool alive() const override { return shape_alive(*s_); }
    std::string selector_name() const override { return s_->name; }
    const ShapePtr& shape() const { return s_; }

    const MemberTable& members() const override {
        using O = ShapeObj;
        // The table is put together in a lambda that runs once, because it needs a local builder
        // before the static can be initialised. Handlers reach their shape through o.s_, since one
        // table serves all shapes.
        static const MemberTable t = [] {
            Members<O> m;
            m.get("Id", [](O& o, const Args&, VARIANT* r) { return ret_i4(r, std::int32_t(o.s_->id)); })
                .get("Name", [](O& o, const Args&, VARIANT* r) { return ret_text(r, o.s_->name); })
                .put("Name", p_bstr(), [](O& o, const Args& a, VARIANT*) {
                    // No check for duplicates: two shapes may end up with the same name, and
                    // resolve_shape then returns the first of them.
                    o.s_->name = a.text(0);
                    return S_OK;
                })
                .get("AlternativeText", [](O& o, const Args&, VARIANT* r) { return ret_text(r, o.s_->description); })
                .put("AlternativeText", p_bstr(), [](O& o, const Args& a, VARIANT*) {
                    o.s_->description = a.text(0);
                    return S_OK;
                })
                .get("Type", [](O& o, const Args&, VARIANT* r) { return ret_i4(r, o.s_->type); })
                .get("AutoShapeType", [](O& o, const Args&, VARIANT* r) { return ret_i4(r, o.s_->auto_shape_type); })
                .put("AutoShapeType", p_i4(), [](O& o, const Args& a, VARIANT*) {
                    // Pictures, lines, groups and other types are refused, so their
                    // auto_shape_type and adjustments cannot be changed through this setter.
                    if (o.s_->type != msoAutoShape && o.s_->type != msoTextBox)
                        return o.fail(E_FAIL, "AutoShapeType", "This shape is not an AutoShape.");
                    // The old type is compared before the next line overwrites it. Writing the
                    // type the shape already has keeps its adjusted values; a real change drops
                    // them, because the number of values depends on the type. Going from a rounded
                    // rectangle to msoShapeRound2SameRectangle, for example, changes the list from
                    // one value to two.
                    if (o.s_->auto_shape_type != a.i4(0)) o.s_->adjustments = default_adjustments(a.i4(0));
                    o.s_->auto_shape_type = a.i4(0);
                    return S_OK;
                })
                .get("Left", [](O& o, const Args&, VARIANT* r) { return ret_r4(r, o.s_->left); })
                .put("Left", p_r4(), [](O& o, const Args& a, VARIANT*) {
                    // move_shape takes a distance and not a position: with left at 100, setting
                    // 130 passes 30. The 0 leaves the other axis alone.
                    o.app().move_shape(*o.s_, float(a.r8(0)) - o.s_->left, 0);
                    return S_OK;
                })
                .get("Top", [](O& o, const Args&, VARIANT* r) { return ret_r4(r, o.s_->top); })
                .put("Top", p_r4(), [](O& o, const Args& a, VARIANT*) {
                    o.app().move_shape(*o.s_, 0, float(a.r8(0)) - o.s_->top);
                    return S_OK;
                })
                .get("Width", [](O& o, const Args&, VARIANT* r) { return ret_r4(r, o.s_->width); })
                .put("Width", p_r4(), [](O& o, const Args& a, VARIANT*) {
                    // Negative sizes are refused before anything changes, while 0 is accepted. The
                    // current height is passed along because set_size takes both sides at once.
                    if (a.r8(0) < 0) return o.fail(E_INVALIDARG, "Width", "The specified value is out of range.");
                    o.app().set_size(*o.s_, float(a.r8(0)), o.s_->height);
                    return S_OK;
                })
                .get("Height", [](O& o, const Args&, VARIANT* r) { return ret_r4(r, o.s_->height); })
                .put("Height", p_r4(), [](O& o, const Args& a, VARIANT*) {
                    if (a.r8(0) < 0) return o.fail(E_INVALIDARG, "Height", "The specified value is out of range.");
                    o.app().set_size(*o.s_, o.s_->width, float(a.r8(0)));
                    return S_OK;
                })
                .get("Rotation", [](O& o, const Args&, VARIANT* r) { return ret_r4(r, o.s_->rotation); })
                .put("Rotation", p_r4(), [](O& o, const Args& a, VARIANT*) {
                    // fmod keeps the sign of its argument, so a negative remainder needs one more
                    // turn added: 450 gives 90, -90 gives 270, and 720 gives 0.
                    double d = std::fmod(a.r8(0), 360.0);
                    o.s_->rotation = float(d < 0 ? d + 360 : d);
                    return S_OK;
                })
                .get("HorizontalFlip", [](O& o, const Args&, VARIANT* r) { return ret_tri(r, o.s_->hflip); })
                .get("VerticalFlip", [](O& o, const Args&, VARIANT* r) { return ret_tri(r, o.s_->vflip); })
                .method("Flip", {p_i4()}, [](O& o, const Args& a, VARIANT*) {
                    (a.i4(0) == 0 ? o.s_->hflip : o.s_->vflip) ^= true;
                    return S_OK;
                })
                .get("Visible", [](O& o, const Args&, VARIANT* r) { return ret_tri(r, o.s_->visible); })
                .put("Visible", p_i4(), [](O& o, const Args& a, VARIANT*) {
                    // Any non-zero number counts as true, so both -1 (msoTrue) and 1 show the
                    // shape.
                    o.s_->visible = a.i4(0) != 0;
                    return S_OK;
                })
                .get("ZOrderPosition", [](O& o, const Args&, VARIANT* r) {
                    // Only outermost shapes are in the slide's list, so the search climbs from a
                    // group item to its outermost group first. An item of a group stored at index
                    // 2 therefore reports 3, the same as the group itself. Without the climb the
                    // shape would be looked for in a list that does not hold it.
                    const Shape* top = o.s_.get();
                    while (top->parent) top = top->parent;
                    return ret_i4(r, std::int32_t(index_in(top->slide->shapes, top) + 1));
                })
                .method("ZOrder", {p_i4()}, [](O& o, const Args& a, VARIANT*) { return o.zorder(a.i4(0)); })
                .get("Fill", [](O& o, const Args&, VARIANT* r) { return o.formats(r, fill_variant(o.app_ptr(), o.s_)); })
                .get("Line", [](O& o, const Args&, VARIANT* r) { return o.formats(r, line_variant(o.app_ptr(), o.s_)); })
                .get("Adjustments", [](O& o, const Args&, VARIANT* r) {
                    return ret(r, object_variant<AdjustmentsObj>(o.app_ptr(), o.s_));
                })
                .get("HasTextFrame", [](O& o, const Args&, VARIANT* r) { return ret_tri(r, o.s_->text.has_value()); })
                .get("PlaceholderFormat", [](O& o, const Args&, VARIANT* r) {
                    // A placeholder_type of 0 marks an ordinary shape; Shapes.Placeholders filters
                    // by the same rule.
                    if (o.s_->placeholder_type == 0)
                        return o.fail(E_FAIL, "PlaceholderFormat", "This shape is not a placeholder.");
                    // The handlers of the returned object capture this copy of the pointer. They
                    // can be called long after the present wrapper is gone, so they must not refer
                    // to o.
                    ShapePtr s = o.s_;
                    return ret(r, bag(o.app_ptr(), "PlaceholderFormat", [s] { return shape_alive(*s); }, [s](Members<Bag>& f) {
                        f.get("Type", [s](Bag&, const Args&, VARIANT* r) { return ret_i4(r, s->placeholder_type); });
                    }));
                })
                .get("HasTable", [](O& o, const Args&, VARIANT* r) { return ret_tri(r, o.s_->table.has_value()); })
                .get("Table", [](O& o, const Args&, VARIANT* r) {
                    // Tests the same field as HasTable, so a caller that has checked HasTable
                    // first does not run into this error.
                    if (!o.s_->table) return o.fail(E_FAIL, "Table", "This member can only be accessed for a table.");
                    return ret(r, table_variant(o.app_ptr(), o.s_));
                })
                .get("TextFrame", [](O& o, const Args&, VARIANT* r) { return o.text_frame(r, "TextFrame"); })
                .get("TextFrame2", [](O& o, const Args&, VARIANT* r) { return o.text_frame(r, "TextFrame2"); })
                .get("GroupItems", [](O& o, const Args&, VARIANT* r) {
                    if (o.s_->type != msoGroup)
                        return o.fail(E_FAIL, "GroupItems", "This member can only be accessed for a group.");
                    return ret(r, group_items_variant(o.app_ptr(), o.s_));
                })
                .get("Application", [](O& o, const Args&, VARIANT* r) {
                    // The local pointer drops its reference when the handler returns, so the
                    // variant has to hold a reference of its own, which make_dispatch provides.
                    auto a = o.app_ptr()->application();
                    return ret(r, platform::com::make_dispatch(a.get()));
                })
                .get("Parent", [](O& o, const Args&, VARIANT* r) {
                    // The slide, also for a shape inside a group.
                    Slide* slide = o.s_->slide;
                    // The shape knows its slide by a raw pointer, but slide_variant needs the
                    // shared one. The loop finds it by comparing addresses in the presentation's
                    // list. A slide that is no longer in that list is not found, and the call
                    // fails as if the object did not exist.
                    if (slide && slide->presentation)
                        for (const auto& sp : slide->presentation->slides)
                            if (sp.get() == slide) return ret(r, slide_variant(o.app_ptr(), sp));
                    return o.fail(E_FAIL, "Parent", "The object does not exist.");
                })
                .get("ParentGroup", [](O& o, const Args&, VARIANT* r) {
                    // parent is null for a shape that sits directly on a slide. For nested groups
                    // this gives the innermost one, unlike ZOrderPosition, which climbs to the
                    // outermost.
                    if (!o.s_->parent)
                        return o.fail(E_FAIL, "ParentGroup", "This member can only be accessed for a group item.");
                    auto owner = o.owner_ptr(o.s_->parent);
                    return ret(r, shape_variant(o.app_ptr(), owner));
                })
                .get("Tags", [](O& o, const Args&, VARIANT* r) {
                    // The shape goes in as the owner that keeps the two addresses valid, so the
                    // Tags object may outlive this wrapper.
                    return ret(r, tags_variant(o.app_ptr(), o.s_, &o.s_->tags, &o.s_->alive));
                })
                .method("Delete", {}, [](O& o, const Args&, VARIANT*) {
                    o.app().delete_shape(o.s_);
                    return S_OK;
                })
                .method("Duplicate", {}, [](O& o, const Args&, VARIANT* r) {
                    // The copy comes back as a range of one shape, and such a range still answers
                    // single-shape members such as Name and Id.
                    return ret(r, shape_range_variant(o.app_ptr(), {o.app().duplicate_shape(o.s_)}));
                })
                // Export(PathName, Filter, ScaleWidth, ScaleHeight): ppShapeFormatPNG (2) only; the
                // sizes in pixels, the shape's own size at 96 dpi when not given.
                .method("Export", {p_bstr(), p_i4(), p_i4(true), p_i4(true)}, [](O& o, const Args& a, VARIANT*) {
                    if (a.i4(1) != 2) return o.fail(E_FAIL, "Export", "This picture format can't be written here.");
                    constexpr std::int32_t kMaxSide = 8192;
                    // Shape sizes are in points, 72 to the inch, so a width of 144 becomes 144 *
                    // 96 / 72 = 192 pixels. The two sides are settled separately: giving just the
                    // width leaves the height at the shape's own size, and the proportions are not
                    // kept.
                    const std::int32_t w = a.present(2) ? a.i4(2) : std::int32_t(std::lround(o.s_->width * 96 / 72));
                    const std::int32_t h = a.present(3) ? a.i4(3) : std::int32_t(std::lround(o.s_->height * 96 / 72));
                    // The check covers given and computed sizes alike. A level line has height 0,
                    // which gives 0 pixels, so it is refused unless a height is passed. The upper
                    // limit is tested before the picture is made, so that no oversized one is ever
                    // asked for.
                    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide)
                        return o.fail(E_INVALIDARG, "Export", "The specified value is out of range.");
                    // The renderer is a replaceable hook on the application and may be unset;
                    // calling it without this test would fail.
                    if (!o.app().shape_picture) return o.fail(E_FAIL, "Export", "This shape can't be exported as a picture.");
                    auto png = o.app().shape_picture(*o.s_, w, h);
                    if (!png) return o.fail(E_FAIL, "Export", png.error().message);
                    // The file is written only after the picture has been made, so a failed
                    // rendering leaves whatever is at the path untouched.
                    auto done = o.app().files->write(a.text(0), *png);
                    if (!done) return o.fail(E_FAIL, "Export", done.error().message);
                    return S_OK;
                })
                .method("Copy", {}, [](O& o, const Args&, VARIANT*) {
                    // Group items are refused here and in Cut; ShapeRange.Copy applies the same
                    // rule to each of its shapes.
                    if (o.s_->parent) return o.fail(E_FAIL, "Copy", "This member can only be accessed for a shape on a slide.");
                    o.app().copy_shapes({o.s_});
                    return S_OK;
                })
                .method("Cut", {}, [](O& o, const Args&, VARIANT*) {
                    if (o.s_->parent) return o.fail(E_FAIL, "Cut", "This member can only be accessed for a shape on a slide.");
                    // The copy comes first so that the clipboard is filled while the shape is
                    // still on its slide.
                    o.app().copy_shapes({o.s_});
                    o.app().delete_shape(o.s_);
                    return S_OK;
                })
                .method("Ungroup", {}, [](O& o, const Args&, VARIANT* r) {
                    if (o.s_->type != msoGroup) return o.fail(E_FAIL, "Ungroup", "This member can only be accessed for a group.");
                    return ret(r, shape_range_variant(o.app_ptr(), o.app().ungroup(o.s_)));
                })
                .method("Select", {p_i4(true)}, [](O& o, const Args& a, VARIANT*) {
                    // The selection belongs to the presentation, so selecting on one slide also
                    // replaces what was selected on another. Leaving the argument out or passing a
                    // non-zero value starts a new selection; passing 0 adds to the present one.
                    auto& sel = o.s_->slide->presentation->selection;
                    if (!a.present(0) || a.i4(0) != 0) sel.clear();
                    sel.push_back(o.s_);
                    return S_OK;
                });
            return m.build();
        }();
        return t;
    }

    // The shared pointer of a group node from its raw parent pointer.
    ShapePtr owner_ptr(Shape* g) const {
        // A shape refers to its group by a raw pointer, which must not be wrapped in a new shared
        // pointer, as that would create a second owner. The existing shared pointer is fetched
        // from the list that holds the group: the slide's shapes, or the items of an enclosing
        // group. The result is null if there is no such list.
        std::vector<ShapePtr>* list = owner_list(*g);
        return list ? (*list)[index_in(*list, g)] : nullptr;
    }

private:
    HRESULT formats(VARIANT* r, VARIANT v) { return ret(r, v); }
    // TextFrame and TextFrame2 lead to the same kind of object here; the member name serves the
    // error message. HasTextFrame tests the same field.
    HRESULT text_frame(VARIANT* r, const char* member) {
        if (!s_->text) return fail(E_FAIL, member, "This type of shape cannot have a text frame.");
        return ret(r, text_frame_variant(app_ptr(), s_));
    }
    // Reorders the shape within the list that holds it, which for a group item is the group's own
    // items, so it moves among its siblings and not across the slide. Lists run from back to
    // front. With A B C D, bringing B forward removes it from index 1, leaving A C D, and puts it
    // back at 2: A C B D.
    HRESULT zorder(std::int32_t cmd) {
        std::vector<ShapePtr>& list = *owner_list(*s_);
        std::size_t i = index_in(list, s_.get());
        // Taken before the erase, because afterwards list[i] is the next shape or lies past the
        // end.
        ShapePtr keep = list[i];
        list.erase(list.begin() + std::ptrdiff_t(i));
        std::size_t to = i;
        // The positions below are for the list without the shape, which is now one shorter. That
        // is why its size is the front position, and why the min leaves a shape that is already in
        // front where it was.
        switch (cmd) {
            case 0: to = list.size(); break;                 // msoBringToFront
            case 1: to = 0; break;                           // msoSendToBack
            case 2: to = std::min(i + 1, list.size()); break;  // msoBringForward
            case 3: to = i == 0 ? 0 : i - 1; break;          // msoSendBackward
            default:
                // The shape has already been taken out, so it must go back to its old place before
                // the error is returned; otherwise a bad command would drop it from the slide.
                list.insert(list.begin() + std::ptrdiff_t(i), keep);
                return fail(E_INVALIDARG, "ZOrder", "The specified value is out of range.");
        }
        list.insert(list.begin() + std::ptrdiff_t(to), keep);
        return S_OK;
    }
    ShapePtr s_;
};

VARIANT shape_variant(const std::shared_ptr<SimApp>& app, ShapePtr shape) {
    return object_variant<ShapeObj>(app, std::move(shape));
}

// Runs one member of a shape straight from its table, by name and kind, without going through
// Invoke. ShapeRange uses it so that ranges follow the same checks and conversions as single
// shapes. A name without an entry of that kind gives DISP_E_MEMBERNOTFOUND; writing Type is such a
// case, as it can only be read.
HRESULT call_shape_member(const std::shared_ptr<SimApp>& app, const ShapePtr& shape, const std::string& name,
                          MemberKind kind, const Args& args, VARIANT* result) {
    // adopt takes over the reference that new starts with, so the temporary wrapper is released
    // when the function returns. Objects handed back in result must hold the ShapePtr themselves
    // and not this wrapper.
    ComPtr<ShapeObj> obj = ComPtr<ShapeObj>::adopt(new ShapeObj(app, shape));
    const MemberTable& t = obj->members();
    const Member* m = t.entry(t.find(utf8_to_utf16(name)), kind);
    if (!m) return DISP_E_MEMBERNOTFOUND;
    return m->fn(*obj.get(), args, result);
}

// ---------------------------------------------------------------- GroupItems

class GroupItemsObj final : public SimObject {
public:
    // Reads the group's current items on every call instead of copying them, so Count and Item
    // follow later changes to the group.
    GroupItemsObj(std::shared_ptr<SimApp> app, ShapePtr g) : SimObject(std::move(app)), g_(std::move(g)) {}
    std::string_view type_name() const override { return "GroupShapes"; }
    bool alive() const override { return shape_alive(*g_); }
    const MemberTable& members() const override {
        static const MemberTable t =
            Members<GroupItemsObj>()
                .get("Count", [](GroupItemsObj& o, const Args&, VARIANT* r) { return ret_i4(r, std::int32_t(o.g_->items.size())); })
                .get("Item", [](GroupItemsObj& o, const Args& a, VARIANT* r) {
                    ShapePtr s;
                    // The index counts inside the group, starting at 1, and has nothing to do with
                    // positions on the slide.
                    if (HRESULT hr = resolve_shape(o, "Item", o.g_->items, a[0], &s); FAILED(hr)) return hr;
                    return ret(r, shape_variant(o.app_ptr(), s));
                }, {p_any()})
                .as_default()
                .build();
        return t;
    }

private:
    ShapePtr g_;
};

// ---------------------------------------------------------------- ShapeRange

// The format objects of a range of several shapes (Fill, Line, TextFrame,
// …): every call goes to each shape's own object in turn; objects that
// come back are fanned out again, other answers are the first shape's, or
// "mixed" when numbers differ.
class FanOutObj final : public RefCounted<IDispatch> {
public:
    // The list must not be empty, since both methods below use its first entry unchecked.
    // ShapeRangeObj::fan_out is reached only for more than one shape, and Invoke builds a new list
    // with one entry per item.
    explicit FanOutObj(std::vector<ComPtr<IDispatch>> items) : items_(std::move(items)) {}
    HRESULT GetIDsOfNames(const GUID& iid, const char16_t* const* names, std::uint32_t count, LCID lcid,
                          DISPID* ids) override {
        // Only the first item translates names, and the resulting numbers are then used on all
        // items. This relies on the items numbering their members alike, so objects of different
        // classes must not be mixed in one fan-out.
        return items_.front()->GetIDsOfNames(iid, names, count, lcid, ids);
    }
    HRESULT Invoke(DISPID id, const GUID& iid, LCID lcid, std::uint16_t flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excep, std::uint32_t* arg_err) override {
        // Answers are kept in owning Variants, so an early return frees those already collected.
        std::vector<Variant> answers;
        for (const auto& item : items_) {
            Variant r;
            // Each item gets the same parameters. The first failure ends the loop: earlier items
            // keep the effect of the call, later ones are not reached, and the error details are
            // those of the item that failed.
            HRESULT hr = item->Invoke(id, iid, lcid, flags, params, r.get(), excep, arg_err);
            if (FAILED(hr)) return hr;
            answers.push_back(std::move(r));
        }
        // A caller that wants no answer, as is usual for a property put, is done here, with the
        // calls already made.
        if (!result) return S_OK;
        // The first answer decides how the rest are treated. If it is an object, the others must
        // be non-null objects too, and they are wrapped together so that a chain of members keeps
        // reaching every shape.
        if (answers.front()->vt == VT_DISPATCH) {
            std::vector<ComPtr<IDispatch>> next;
            for (const Variant& a : answers) {
                if (a->vt != VT_DISPATCH || !a->pdispVal) return E_FAIL;
                // share adds a reference, because the Variant it is read from will still release
                // its own.
                next.push_back(ComPtr<IDispatch>::share(a->pdispVal));
            }
            // The new object starts with one reference and make_dispatch adds one for the variant.
            // The Release below gives up the first, leaving the variant as sole owner.
            IDispatch* fan = new FanOutObj(std::move(next));
            *result = make_dispatch(fan);
            fan->Release();
            return S_OK;
        }
        // Later answers are compared with the first: 12, 12, 18 gives "mixed", while 12, 12 gives
        // 12 in its original type. A pair that doesn't convert to numbers is not counted as
        // different, so differing texts yield the first one; fan_get treats that case the other
        // way round.
        double x = 0, y = 0;
        for (std::size_t i = 1; i < answers.size(); ++i)
            if (SUCCEEDED(VariantToDouble(*answers[0], &x)) && SUCCEEDED(VariantToDouble(*answers[i], &y)) && x != y)
                return (*result = make_i4(msoTriStateMixed), S_OK);
        *result = answers.front().release();
        return S_OK;
    }

protected:
    bool offers(const GUID& iid) const override { return iid == IID_IDispatch; }

private:
    std::vector<ComPtr<IDispatch>> items_;
};

// A fixed pick of shapes, in the order they were asked for; later additions to the slide do not
// join it. Its members fall into three groups: those that work on the range as a whole, those
// passed to every shape through call_shape_member, and those that need a single shape or, for
// format objects, are fanned out.
class ShapeRangeObj final : public SimObject {
public:
    ShapeRangeObj(std::shared_ptr<SimApp> app, std::vector<ShapePtr> shapes)
        : SimObject(std::move(app)), shapes_(std::move(shapes)) {}
    std::string_view type_name() const override { return "ShapeRange"; }
    bool alive() const override {
        // One dead shape makes the whole range dead. An empty range counts as alive, since all_of
        // is true for an empty list, so handlers that use shapes_[0] must guard against emptiness
        // themselves.
        return std::all_of(shapes_.begin(), shapes_.end(), [](const ShapePtr& s) { return shape_alive(*s); });
    }
    const MemberTable& members() const override {
        using O = ShapeRangeObj;
        static const MemberTable t = [] {
            Members<O> m;
            m.get("Count", [](O& o, const Args&, VARIANT* r) { return ret_i4(r, std::int32_t(o.shapes_.size())); })
                .get("Item", [](O& o, const Args& a, VARIANT* r) {
                    ShapePtr s;
                    // The index is the place inside the range: for a range made from shapes 3 and
                    // 1, Item(1) is shape 3.
                    if (HRESULT hr = resolve_shape(o, "Item", o.shapes_, a[0], &s); FAILED(hr)) return hr;
                    return ret(r, shape_variant(o.app_ptr(), s));
                }, {p_any()})
                .as_default()
                .method("Group", {}, [](O& o, const Args&, VARIANT* r) {
                    auto g = o.app().group_shapes(o.shapes_);
                    if (!g) return o.fail(E_FAIL, "Group", "This member can only be accessed for a group of shapes on one slide.");
                    return ret(r, shape_variant(o.app_ptr(), g));
                })
                .method("Regroup", {}, [](O& o, const Args&, VARIANT* r) {
                    auto g = o.app().regroup(o.shapes_);
                    if (!g) return o.fail(E_FAIL, "Regroup", "Invalid request.");
                    return ret(r, shape_variant(o.app_ptr(), g));
                })
                .method("Ungroup", {}, [](O& o, const Args&, VARIANT* r) {
                    std::vector<ShapePtr> all;
                    // All types are checked before the first group is taken apart, so one ordinary
                    // shape in the range makes the call fail with every group still whole.
                    for (const auto& s : o.shapes_) {
                        if (s->type != msoGroup) return o.fail(E_FAIL, "Ungroup", "This member can only be accessed for a group.");
                    }
                    for (const auto& s : o.shapes_) {
                        auto members = o.app().ungroup(s);
                        all.insert(all.end(), members.begin(), members.end());
                    }
                    return ret(r, shape_range_variant(o.app_ptr(), all));
                })
                // Align(edge, relative to the slide): msoAlignLefts 0, Centers 1,
                // Rights 2, Tops 3, Middles 4, Bottoms 5; against the slide (-1)
                // or the range's bounding box (0).
                .method("Align", {p_i4(), p_i4(true)}, [](O& o, const Args& a, VARIANT*) {
                    // The number carries two things: 0 to 2 are horizontal and 3 to 5 vertical,
                    // and the remainder by 3 gives near, middle or far. Rights is 2, so horizontal
                    // and far; Middles is 4, so vertical and middle.
                    const std::int32_t edge = a.i4(0);
                    if (edge < 0 || edge > 5 || o.shapes_.empty()) return o.fail(E_INVALIDARG, "Align", "Invalid request.");
                    const bool vertical = edge >= 3;
                    float lo, hi;
                    // With the flag left out, the range's own box is used. The slide's size comes
                    // from the first shape's presentation, and without one the box serves as the
                    // fallback.
                    if (a.i4(1, 0) != 0 && o.shapes_[0]->slide && o.shapes_[0]->slide->presentation) {
                        lo = 0;
                        hi = vertical ? o.shapes_[0]->slide->presentation->slide_height : o.shapes_[0]->slide->presentation->slide_width;
                    } else {
                        // The starting values lie far outside real positions and in reverse order,
                        // so the first shape replaces both and the box grows from there.
                        lo = 1e30f, hi = -1e30f;
                        for (const auto& sh : o.shapes_) {
                            const float start = vertical ? sh->top : sh->left, size = vertical ? sh->height : sh->width;
                            lo = std::min(lo, start), hi = std::max(hi, start + size);
                        }
                    }
                    // lo and hi are final before the first move, so moving one shape does not
                    // shift the target of the next.
                    for (const auto& sh : o.shapes_) {
                        const float start = vertical ? sh->top : sh->left, size = vertical ? sh->height : sh->width;
                        const int where = edge % 3;  // 0 near, 1 middle, 2 far
                        // With lo 100, hi 400 and a size of 60, near gives 100, middle (100 + 400
                        // - 60) / 2 = 220, and far 340. The middle case centres the shape and not
                        // its starting edge, hence the subtracted size.
                        const float to = where == 0 ? lo : where == 1 ? (lo + hi - size) / 2 : hi - size;
                        o.app().move_shape(*sh, vertical ? 0 : to - start, vertical ? to - start : 0);
                    }
                    return S_OK;
                })
                // Distribute(direction, relative to the slide): equal gaps, in
                // order of position, between the outer shapes or the slide's edges.
                .method("Distribute", {p_i4(), p_i4(true)}, [](O& o, const Args& a, VARIANT*) {
                    const bool vertical = a.i4(0) == 1;
                    // Sorting works on a copy, so the range keeps its own order and Item still
                    // returns the same shapes afterwards.
                    std::vector<ShapePtr> list = o.shapes_;
                    // Without the slide as frame, fewer than two shapes leave no gap to even out,
                    // and the call succeeds without moving anything. A single shape measured
                    // against the slide goes on and is centred below.
                    if (list.size() < 2 && a.i4(1, 0) == 0) return S_OK;
                    auto start = [&](const ShapePtr& sh) { return vertical ? sh->top : sh->left; };
                    auto size = [&](const ShapePtr& sh) { return vertical ? sh->height : sh->width; };
                    // The sort is stable, so shapes that start at the same position keep the order
                    // they have in the range.
                    std::stable_sort(list.begin(), list.end(), [&](const ShapePtr& x, const ShapePtr& y) { return start(x) < start(y); });
                    // By default the span runs from the start of the first shape in sorted order
                    // to the end of the one that starts last, so those two stay where they are.
                    float lo = start(list.front()), hi = start(list.back()) + size(list.back()), total = 0;
                    if (a.i4(1, 0) != 0 && list[0]->slide && list[0]->slide->presentation) {
                        lo = 0;
                        hi = vertical ? list[0]->slide->presentation->slide_height : list[0]->slide->presentation->slide_width;
                    }
                    for (const auto& sh : list) total += size(sh);
                    // What the shapes leave free is split evenly. Three shapes 100 wide starting
                    // at 0, 150 and 400 give a span of 500 and a total of 300, so the gap is 200 /
                    // 2 = 100 and the middle one moves to 200. If the shapes need more room than
                    // the span, the gap is negative and they overlap by equal amounts.
                    const float gap = list.size() > 1 ? (hi - lo - total) / float(list.size() - 1) : 0;
                    // A lone shape is centred: 160 wide on a 960 wide slide, it starts at 400.
                    float at = list.size() > 1 ? lo : (lo + hi - total) / 2;
                    for (const auto& sh : list) {
                        o.app().move_shape(*sh, vertical ? 0 : at - start(sh), vertical ? at - start(sh) : 0);
                        at += size(sh) + gap;
                    }
                    return S_OK;
                })
                .method("Delete", {}, [](O& o, const Args&, VARIANT*) {
                    // The range holds its own references, so the loop does not depend on the
                    // slide's list, which shrinks as it runs.
                    for (const auto& s : o.shapes_) o.app().delete_shape(s);
                    return S_OK;
                })
                .method("Copy", {}, [](O& o, const Args&, VARIANT*) {
                    if (o.shapes_.empty()) return o.fail(E_FAIL, "Copy", "Invalid request.");
                    // Checked for the whole range first, so a group item among the shapes leaves
                    // the clipboard as it was.
                    for (const auto& s : o.shapes_)
                        if (s->parent) return o.fail(E_FAIL, "Copy", "This member can only be accessed for shapes on a slide.");
                    o.app().copy_shapes(o.shapes_);
                    return S_OK;
                })
                .method("Duplicate", {}, [](O& o, const Args&, VARIANT* r) {
                    std::vector<ShapePtr> copies;
                    for (const auto& s : o.shapes_) copies.push_back(o.app().duplicate_shape(s));
                    return ret(r, shape_range_variant(o.app_ptr(), copies));
                })
                .method("Select", {p_i4(true)}, [](O& o, const Args& a, VARIANT*) {
                    // Must come before the next line, which finds the presentation through the
                    // first shape. Selecting an empty range therefore leaves the current selection
                    // standing.
                    if (o.shapes_.empty()) return S_OK;
                    auto& sel = o.shapes_[0]->slide->presentation->selection;
                    if (!a.present(0) || a.i4(0) != 0) sel.clear();
                    sel.insert(sel.end(), o.shapes_.begin(), o.shapes_.end());
                    return S_OK;
                });
            // Properties every shape answers: equal values come back as they
            // are, different ones as "mixed"; writes go to every shape.
            for (const char* name : {"Left", "Top", "Width", "Height", "Rotation", "Visible", "Type", "AutoShapeType",
                                     "HorizontalFlip", "VerticalFlip", "HasTextFrame"}) {
                // The handler captures just a pointer to the name. That works because the names
                // are string literals, which last as long as the static table; a pointer into a
                // temporary string would dangle.
                m.get(name, [name](O& o, const Args& a, VARIANT* r) { return o.fan_get(name, a, r); });
                m.put(name, p_any(), [name](O& o, const Args& a, VARIANT* r) {
                    // The same value goes to each shape in turn, so setting Left lines all of them
                    // up at that position. The first failure ends the loop, and shapes already
                    // written keep the new value. An empty range succeeds without doing anything.
                    for (const auto& s : o.shapes_)
                        if (HRESULT hr = call_shape_member(o.app_ptr(), s, name, MemberKind::put, a, r); FAILED(hr))
                            return hr;
                    return S_OK;
                });
            }
            for (const char* name : {"Flip", "ZOrder"})
                m.method(name, {p_i4()}, [name](O& o, const Args& a, VARIANT* r) {
                    // Shapes are handled in range order. Bringing A and B to the front of A B C D
                    // gives B C D A and then C D A B, so the last one of the range ends up on top.
                    for (const auto& s : o.shapes_)
                        if (HRESULT hr = call_shape_member(o.app_ptr(), s, name, MemberKind::method, a, r); FAILED(hr))
                            return hr;
                    return S_OK;
                });
            // Members of one shape: only for a range of exactly one.
            for (const char* name : {"Id", "Name", "Tags", "Fill", "Line", "TextFrame", "TextFrame2", "GroupItems",
                                     "ParentGroup", "Adjustments", "ZOrderPosition"}) {
                m.get(name, [name](O& o, const Args& a, VARIANT* r) {
                    // A string_view is made so that == compares the characters; two const char*
                    // would be compared by address.
                    const std::string_view n = name;
                    const bool fans = n == "Fill" || n == "Line" || n == "TextFrame" || n == "TextFrame2" || n == "Adjustments";
                    if (o.shapes_.size() > 1 && fans) return o.fan_out(name, a, r);
                    // Reached with several shapes only for members that can't be fanned out, such
                    // as Id or Name. An empty range fails here for every one of these names,
                    // format objects included.
                    if (o.shapes_.size() != 1)
                        return o.fail(E_FAIL, name, "This member can only be accessed for a single shape.");
                    return call_shape_member(o.app_ptr(), o.shapes_[0], name, MemberKind::get, a, r);
                });
            }
            // Name is the one member of the single-shape group that can also be written through
            // the range, so it gets its own setter with the same limit of exactly one shape.
            m.put("Name", p_bstr(), [](O& o, const Args& a, VARIANT* r) {
                if (o.shapes_.size() != 1) return o.fail(E_FAIL, "Name", "This member can only be accessed for a single shape.");
                return call_shape_member(o.app_ptr(), o.shapes_[0], "Name", MemberKind::put, a, r);
            });
            return m.build();
        }();
        return t;
    }

private:
    // Collects the named object from each shape and returns them wrapped as one. It is called for
    // two or more shapes, which gives FanOutObj the non-empty list it needs. If one shape has no
    // such object, for example no text frame, the whole call fails with that shape's error.
    HRESULT fan_out(const char* name, const Args& a, VARIANT* r) {
        std::vector<ComPtr<IDispatch>> items;
        for (const auto& s : shapes_) {
            // Declared inside the loop so that it releases its reference on every round; the entry
            // in items keeps a reference of its own through share.
            Variant v;
            if (HRESULT hr = call_shape_member(app_ptr(), s, name, MemberKind::get, a, v.get()); FAILED(hr)) return hr;
            if (v->vt != VT_DISPATCH || !v->pdispVal) return fail(E_FAIL, name, "Invalid request.");
            items.push_back(ComPtr<IDispatch>::share(v->pdispVal));
        }
        // References are handed over as in FanOutObj::Invoke: the variant gets its own, and the
        // Release gives up the one from new.
        IDispatch* fan = new FanOutObj(std::move(items));
        *r = make_dispatch(fan);
        fan->Release();
        return S_OK;
    }
    // Reads one property from the shapes and merges the answers. Left values of 10 and 10 come
    // back as the first answer in its own type; 10 and 20 give msoTriStateMixed as an integer. An
    // empty range has no first answer to return and is refused.
    HRESULT fan_get(const char* name, const Args& a, VARIANT* r) {
        if (shapes_.empty()) return fail(E_FAIL, name, "This member can only be accessed for a non-empty range.");
        Variant first;
        for (std::size_t i = 0; i < shapes_.size(); ++i) {
            Variant v;
            if (HRESULT hr = call_shape_member(app_ptr(), shapes_[i], name, MemberKind::get, a, v.get()); FAILED(hr))
                return hr;
            if (i == 0) {
                first = v;
                continue;
            }
            // The comparison is exact, without a tolerance, and a value that can't be read as a
            // number counts as different. The first difference settles the answer, so the
            // remaining shapes are not asked.
            double x = 0, y = 0;
            if (FAILED(VariantToDouble(*first, &x)) || FAILED(VariantToDouble(*v, &y)) || x != y)
                return ret_i4(r, msoTriStateMixed);
        }
        *r = first.release();
        return S_OK;
    }
    std::vector<ShapePtr> shapes_;
};

VARIANT shape_range_variant(const std::shared_ptr<SimApp>& app, std::vector<ShapePtr> shapes) {
    return object_variant<ShapeRangeObj>(app, std::move(shapes));
}

VARIANT group_items_variant(const std::shared_ptr<SimApp>& app, ShapePtr group) {
    return object_variant<GroupItemsObj>(app, std::move(group));
}

// ---------------------------------------------------------------- FreeformBuilder

class FreeformBuilderObj final : public SimObject {
public:
    // The starting point goes in as the first node, matching the single entry segments_ starts
    // with. From then on the two vectors must grow together, because segments_ is read per point.
    FreeformBuilderObj(std::shared_ptr<SimApp> app, SlidePtr slide, float x, float y)
        : SimObject(std::move(app)), slide_(std::move(slide)) {
        points_.emplace_back(x, y);
    }
    std::string_view type_name() const override { return "FreeformBuilder"; }
    bool alive() const override { return slide_->alive; }
    const MemberTable& members() const override {
        using O = FreeformBuilderObj;
        static const MemberTable t =
            Members<O>()
                .method("AddNodes", {p_i4(), p_i4(), p_r4(), p_r4(), p_r4(true), p_r4(true), p_r4(true), p_r4(true)},
                        [](O& o, const Args& a, VARIANT*) {
                            // A curve with its control points given (msoSegmentCurve,
                            // msoEditingCorner) keeps them as curve nodes.
                            const bool curve = a.i4(0) == msoSegmentCurve && a.i4(1) == msoEditingCorner &&
                                               a.present(4) && a.present(5) && a.present(6) && a.present(7);
                            // From argument 2 on, the values are x, y pairs: 2 and 3, 4 and 5, 6
                            // and 7. A pair left out is skipped, and each one present adds one
                            // point and one segment entry. A full curve adds three points marked
                            // as curve; with a control point missing, the given points become line
                            // nodes.
                            for (std::size_t i = 2; i + 1 < a.size(); i += 2)
                                if (a.present(i)) {
                                    o.points_.emplace_back(float(a.r8(i)), float(a.r8(i + 1)));
                                    o.segments_.push_back(curve ? msoSegmentCurve : msoSegmentLine);
                                }
                            return S_OK;
                        })
                .method("ConvertToShape", {}, [](O& o, const Args&, VARIANT* r) {
                    // The starting point alone is not enough, so AddNodes must have been called at
                    // least once.
                    if (o.points_.size() < 2) return o.fail(E_FAIL, "ConvertToShape", "A freeform needs at least two nodes.");
                    // The builder keeps its points, so it can be extended and converted again;
                    // each conversion adds another shape to the slide.
                    ShapePtr s = make_freeform(o.app(), *o.slide_, o.points_);
                    // Segment kinds are stored only if there is a curve among them; for a purely
                    // straight outline node_segments is left as add_shape set it.
                    if (std::find(o.segments_.begin(), o.segments_.end(), msoSegmentCurve) != o.segments_.end())
                        s->node_segments = o.segments_;
                    return ret(r, shape_variant(o.app_ptr(), s));
                })
                .build();
        return t;
    }
    // Builds the shape from the bounding box of its points: (10, 20) and (50, 5) give left 10, top
    // 5, width 40 and height 15. Curve control points count towards the box like other points. It
    // is static because AddPolyline uses it without a builder.
    static ShapePtr make_freeform(SimApp& app, Slide& slide, const std::vector<std::pair<float, float>>& pts) {
        // The infinite start values let the first point set all four edges. An empty list would
        // leave them infinite, so both callers insist on at least two points first.
        float l = INFINITY, t = INFINITY, r = -INFINITY, b = -INFINITY;
        for (auto [x, y] : pts) {
            l = std::fmin(l, x);
            t = std::fmin(t, y);
            r = std::fmax(r, x);
            b = std::fmax(b, y);
        }
        ShapePtr s = app.add_shape(slide, msoFreeform, l, t, r - l, b - t);
        // The nodes stay in the coordinates they were given in, not relative to the box computed
        // above.
        s->nodes = pts;
        return s;
    }

private:
    SlidePtr slide_;
    std::vector<std::pair<float, float>> points_;
    std::vector<std::uint8_t> segments_{msoSegmentLine};  // per point, as Shape::node_segments
};

// The content type of an image file from its first bytes ("" when it is none we take).
static std::string picture_content_type(std::string_view data) {
    // The format is judged by content, so a file's extension plays no part. None of these
    // signatures contains a zero byte; one that did would be cut off at that byte when turned into
    // a string_view and would need an explicit length.
    if (data.starts_with("\x89PNG\r\n\x1a\n")) return "image/png";
    if (data.starts_with("\xFF\xD8\xFF")) return "image/jpeg";
    if (data.starts_with("GIF87a") || data.starts_with("GIF89a")) return "image/gif";
    if (data.starts_with("BM")) return "image/bmp";
    return {};
}

// ---------------------------------------------------------------- Shapes

class ShapesObj final : public SimObject {
public:
    ShapesObj(std::shared_ptr<SimApp> app, SlidePtr slide) : SimObject(std::move(app)), slide_(std::move(slide)) {}
    std::string_view type_name() const override { return "Shapes"; }
    // The slide is asked first, then its presentation, so closing the presentation also
    // invalidates the Shapes objects of its slides.
    bool alive() const override { return slide_->alive && slide_->presentation->alive; }
    const MemberTable& members() const override {
        using O = ShapesObj;
        static const MemberTable t =
            Members<O>()
                .get("Placeholders", [](O& o, const Args&, VARIANT* r) {
                    // Copies for the handlers of the returned object, which may be called after
                    // this wrapper has gone.
                    SlidePtr slide = o.slide_;
                    std::shared_ptr<SimApp> app = o.app_ptr();
                    return ret(r, bag(app, "Placeholders", [slide] { return slide->alive; }, [app, slide](Members<Bag>& m) {
                        // The list is gathered anew for each Count and Item, so a Placeholders
                        // object kept by the caller follows shapes being added and removed.
                        auto list = [slide] {
                            std::vector<ShapePtr> out;
                            for (const auto& sh : slide->shapes)
                                if (sh->placeholder_type != 0) out.push_back(sh);
                            return out;
                        };
                        m.get("Count", [list](Bag&, const Args&, VARIANT* r) { return ret_i4(r, std::int32_t(list().size())); });
                        m.get("Item", [app, list](Bag& b, const Args& a, VARIANT* r) {
                             ShapePtr found;
                             // Positions count placeholders alone: on a slide holding a title, a
                             // picture and a body placeholder, Item(2) is the body.
                             if (HRESULT hr = resolve_shape(b, "Item", list(), a[0], &found); FAILED(hr)) return hr;
                             return ret(r, shape_variant(app, found));
                         }, {p_any()}).as_default();
                    }));
                })
                .get("Count", [](O& o, const Args&, VARIANT* r) { return ret_i4(r, std::int32_t(o.slide_->shapes.size())); })
                .get("Item", [](O& o, const Args& a, VARIANT* r) {
                    ShapePtr s;
                    if (HRESULT hr = resolve_shape(o, "Item", o.slide_->shapes, a[0], &s); FAILED(hr)) return hr;
                    return ret(r, shape_variant(o.app_ptr(), s));
                }, {p_any()})
                .as_default()
                .method("Range", {p_any(true)}, [](O& o, const Args& a, VARIANT* r) { return o.range(a, r); })
                .method("Paste", {}, [](O& o, const Args&, VARIANT* r) {
                    if (o.app().clipboard.empty())
                        return o.fail(E_FAIL, "Paste", "Shapes (unknown member) : Invalid request.  Clipboard is empty or contains data which may not be pasted here.");
                    return ret(r, shape_range_variant(o.app_ptr(), o.app().paste_shapes(*o.slide_)));
                })
                .method("AddShape", {p_i4(), p_r4(), p_r4(), p_r4(), p_r4()},
                        [](O& o, const Args& a, VARIANT* r) {
                            // The shape is created with the general type first; the particular
                            // auto shape type and its matching adjustments are filled in
                            // afterwards and have to agree with each other, as in the
                            // AutoShapeType setter.
                            ShapePtr s = o.app().add_shape(*o.slide_, msoAutoShape, float(a.r8(1)), float(a.r8(2)),
                                                           float(a.r8(3)), float(a.r8(4)));
                            s->auto_shape_type = a.i4(0);
                            s->adjustments = default_adjustments(a.i4(0));
                            return ret(r, shape_variant(o.app_ptr(), s));
                        })
                .method("AddLine", {p_r4(), p_r4(), p_r4(), p_r4()},
                        [](O& o, const Args& a, VARIANT* r) {
                            // A shape has a top left corner and a size that isn't negative, so the
                            // line's direction is kept in the flips. From (100, 50) to (40, 80)
                            // gives left 40, top 50, width 60 and height 30, flipped horizontally
                            // but not vertically.
                            float x1 = float(a.r8(0)), y1 = float(a.r8(1)), x2 = float(a.r8(2)), y2 = float(a.r8(3));
                            ShapePtr s = o.app().add_shape(*o.slide_, msoLine, std::fmin(x1, x2), std::fmin(y1, y2),
                                                           std::fabs(x2 - x1), std::fabs(y2 - y1));
                            s->hflip = x2 < x1;
                            s->vflip = y2 < y1;
                            s->fill.visible = false;
                            return ret(r, shape_variant(o.app_ptr(), s));
                        })
                .method("AddTextbox", {p_i4(), p_r4(), p_r4(), p_r4(), p_r4()},
                        [](O& o, const Args& a, VARIANT* r) {
                            ShapePtr s = o.app().add_shape(*o.slide_, msoTextBox, float(a.r8(1)), float(a.r8(2)),
                                                           float(a.r8(3)), float(a.r8(4)));
                            // Relies on add_shape having given the text box a text body; text is
                            // optional and is used here without a test.
                            s->text->orientation = a.i4(0);
                            return ret(r, shape_variant(o.app_ptr(), s));
                        })
                .method("AddTable", {p_i4(), p_i4(), p_r4(true), p_r4(true), p_r4(true), p_r4(true)},
                        [](O& o, const Args& a, VARIANT* r) {
                            const std::int32_t rows = a.i4(0), cols = a.i4(1);
                            // Both counts are checked before the shape is made, so a refused call
                            // leaves the slide unchanged.
                            if (rows < 1 || rows > 75 || cols < 1 || cols > 75)
                                return o.fail(E_INVALIDARG, "AddTable", "The specified value is out of range.");
                            auto given = [&](std::size_t i, double fallback) { return a.present(i) ? a.r8(i) : fallback; };
                            const Presentation* p = o.slide_->presentation;
                            const double sw = p ? p->slide_width : 960;
                            // Width comes before the left edge because the default left centres
                            // the table. On a 960 wide slide with nothing given, w is 768 and x is
                            // (960 - 768) / 2 = 96; with a width of 400 passed, x becomes 280.
                            // Four rows give a default height of 120.
                            const double w = given(4, sw * 0.8), h = given(5, 30.0 * rows);
                            const double x = given(2, (sw - w) / 2), y = given(3, 100);
                            ShapePtr s = add_table_shape(o.app(), *o.slide_, rows, cols, float(x), float(y), float(w), float(h));
                            return ret(r, shape_variant(o.app_ptr(), s));
                        })
                .method("AddPolyline", {p_any()}, [](O& o, const Args& a, VARIANT* r) { return o.polyline(a[0], r); })
                .method("BuildFreeform", {p_i4(), p_r4(), p_r4()},
                        [](O& o, const Args& a, VARIANT* r) {
                            // Nothing is added to the slide yet; the builder just remembers the
                            // slide and the starting point until ConvertToShape is called.
                            return ret(r, object_variant<FreeformBuilderObj>(o.app_ptr(), o.slide_, float(a.r8(1)),
                                                                             float(a.r8(2))));
                        })
                .method("AddPicture", {p_bstr(), p_i4(), p_i4(), p_r4(), p_r4(), p_r4(true), p_r4(true)},
                        [](O& o, const Args& a, VARIANT* r) {
                            // Reading the file and recognising its format come before add_shape,
                            // so a missing or unsupported file leaves no empty picture behind.
                            auto image = o.app().files->read(a.text(0));
                            if (!image) return o.fail(E_FAIL, "AddPicture", "The specified file wasn't found.");
                            const std::string type = picture_content_type(*image);
                            if (type.empty()) return o.fail(E_FAIL, "AddPicture", "This image format isn't supported.");
                            ShapePtr s = o.app().add_shape(*o.slide_, msoPicture, float(a.r8(3)), float(a.r8(4)),
                                                           float(a.r8(5, 100)), float(a.r8(6, 100)));
                            s->picture_file = a.text(0);
                            // The bytes are moved out of image here, so the content type has to be
                            // worked out before this line. Being constant and shared, they can be
                            // used by several holders without copying.
                            s->picture_data = std::make_shared<const std::string>(std::move(*image));
                            s->picture_type = type;
                            s->fill.visible = false;
                            s->line.visible = false;
                            return ret(r, shape_variant(o.app_ptr(), s));
                        })
                .build();
        return t;
    }

private:
    // Accepts nothing, one index or name, or an array of them, and returns a range in the order
    // asked for. A shape named twice is also in the range twice.
    HRESULT range(const Args& a, VARIANT* r) {
        std::vector<ShapePtr> picked;
        auto pick = [&](const VARIANT& v) {
            ShapePtr s;
            HRESULT hr = resolve_shape(*this, "Range", slide_->shapes, v, &s);
            if (SUCCEEDED(hr)) picked.push_back(s);
            return hr;
        };
        // Without an argument the range covers the whole slide, in its back to front order.
        if (!a.present(0)) {
            picked = slide_->shapes;
        } else if (a[0].vt & VT_ARRAY) {
            SAFEARRAY* sa = a[0].parray;
            // A null array must be caught before its fields are read; arrays of more than one
            // dimension are refused because the loop below runs over a single index.
            if (!sa || sa->cDims != 1) return fail(DISP_E_TYPEMISMATCH, "Range", "Type mismatch.");
            for (std::uint32_t i = 0; i < sa->rgsabound[0].cElements; ++i) {
                // Arrays need not start at 0: with a lower bound of 1 and three elements, the
                // indices asked for are 1, 2 and 3.
                std::int32_t idx = sa->rgsabound[0].lLbound + std::int32_t(i);
                Variant item;
                if (sa->vt == VT_VARIANT) SafeArrayGetElement(sa, &idx, item.get());
                else if (sa->vt == VT_I4) {
                    // Typed arrays hold bare values, so the number is wrapped in a variant to take
                    // the same path through resolve_shape as a single argument.
                    std::int32_t n = 0;
                    SafeArrayGetElement(sa, &idx, &n);
                    item = Variant(make_i4(n));
                } else if (sa->vt == VT_BSTR) {
                    BSTR s = nullptr;
                    SafeArrayGetElement(sa, &idx, &s);
                    // The text is labelled as a string, so an element "2" is looked up as a name
                    // and not as a position.
                    VARIANT v{};
                    v.vt = VT_BSTR;
                    v.bstrVal = s;
                    item = Variant(v);
                } else {
                    return fail(DISP_E_TYPEMISMATCH, "Range", "Type mismatch.");
                }
                // The first element that can't be resolved ends the call with its own error, and
                // no partial range is returned.
                if (HRESULT hr = pick(*item); FAILED(hr)) return hr;
            }
        } else if (HRESULT hr = pick(a[0]); FAILED(hr)) {
            return hr;
        }
        return ret(r, shape_range_variant(app_ptr(), picked));
    }

    // Expects a two-dimensional array with the points along the first bound and exactly two
    // coordinates along the second. Anything else is a type mismatch, including a value that is no
    // array, for which sa is null.
    HRESULT polyline(const VARIANT& v, VARIANT* r) {
        SAFEARRAY* sa = (v.vt & VT_ARRAY) ? v.parray : nullptr;
        if (!sa || sa->cDims != 2 || sa->rgsabound[1].cElements != 2)
            return fail(DISP_E_TYPEMISMATCH, "AddPolyline", "Type mismatch.");
        std::vector<std::pair<float, float>> pts;
        for (std::uint32_t i = 0; i < sa->rgsabound[0].cElements; ++i) {
            double xy[2] = {0, 0};
            for (int k = 0; k < 2; ++k) {
                // Both indices count from the lower bound of their own dimension. With bounds
                // starting at 1, the first point has x at (1, 1) and y at (1, 2).
                std::int32_t idx[2] = {sa->rgsabound[0].lLbound + std::int32_t(i), sa->rgsabound[1].lLbound + k};
                // SafeArrayGetElement writes an element in its stored size, so a 4-byte float has
                // to be read into a float and widened afterwards; reading it straight into the
                // double would give a wrong number.
                if (sa->vt == VT_R4) {
                    float f = 0;
                    SafeArrayGetElement(sa, idx, &f);
                    xy[k] = f;
                } else if (sa->vt == VT_R8) {
                    SafeArrayGetElement(sa, idx, &xy[k]);
                } else if (sa->vt == VT_VARIANT) {
                    Variant item;
                    SafeArrayGetElement(sa, idx, item.get());
                    VariantToDouble(*item, &xy[k]);
                } else {
                    return fail(DISP_E_TYPEMISMATCH, "AddPolyline", "Type mismatch.");
                }
            }
            pts.emplace_back(float(xy[0]), float(xy[1]));
        }
        // The same minimum as in ConvertToShape; it also protects make_freeform from an empty
        // list.
        if (pts.size() < 2) return fail(E_INVALIDARG, "AddPolyline", "The specified value is out of range.");
        return ret(r, shape_variant(app_ptr(), FreeformBuilderObj::make_freeform(app(), *slide_, pts)));
    }

    SlidePtr slide_;
};

VARIANT shapes_variant(const std::shared_ptr<SimApp>& app, SlidePtr slide) {
    return object_variant<ShapesObj>(app, std::move(slide));
}

}  // namespace kg::sim::ppt
