// Application, Presentations, Presentation, Slides, Slide, windows,
// selection, theme and add-in list of the simulated application.
#include <array>
#include <cctype>
#include <cmath>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "base/ascii_text.h"
#include "platform/com/bstr.h"
#include "sim/ppt/app_windows.h"
#include "sim/ppt/objects_util.h"
#include "sim/ppt/text_editing.h"
#include "sim/ppt/pptx/pptx.h"

namespace kg::sim::ppt {

using namespace kg::platform::com;

namespace {

using App = std::shared_ptr<SimApp>;
using M = Members<Bag>;

// Builds the shared index error: E_INVALIDARG plus a text that names the allowed range. For i = 5
// and n = 3 it says "5 is not in the valid range of 1 to 3". Here n is the upper bound of the
// argument, which isn't always the list's size: Slides.Add passes size + 1.
HRESULT out_of_range(const SimObject& o, std::string_view member, std::int64_t i, std::size_t n) {
    return o.fail(E_INVALIDARG, member,
                  "Integer out of range. " + std::to_string(i) + " is not in the valid range of 1 to " +
                      std::to_string(n) + ".");
}

// Marks a slide and its whole shape tree as dead. Scripts can hold objects over these shared
// pointers long after the slide has left its list, so the flags, not the memory, tell those
// objects that their target is gone. Taking the slide out of its presentation is left to the
// caller.
void kill_slide(Slide& s) {
    s.alive = false;
    // A std::function rather than a plain lambda, because the body has to call itself by name. It
    // goes down through items, so a shape inside a nested group is marked at any depth.
    std::function<void(Shape&)> dead = [&](Shape& x) {
        x.alive = false;
        for (auto& c : x.items) dead(*c);
    };
    for (auto& sh : s.shapes) dead(*sh);
}

// The vector is taken by value and captured, so a range is a snapshot: slides added, moved or
// deleted later don't change its Count or order. The range has no liveness check of its own; a
// slide taken from it answers for itself through SlideObj::alive.
VARIANT slide_range_variant(const App& app, std::vector<SlidePtr> slides) {
    return bag(app, "SlideRange", {}, [app, slides](M& m) {
        m.get("Count", [slides](Bag&, const Args&, VARIANT* r) { return ret_i4(r, std::int32_t(slides.size())); });
        m.get("Item", [app, slides](Bag& o, const Args& a, VARIANT* r) {
             std::int32_t i = a.i4(0);
             // Script indexes start at 1. The test comes before the cast to size_t, where a zero
             // or negative index would wrap to a huge position.
             if (i < 1 || i > std::int32_t(slides.size())) return out_of_range(o, "Item", i, slides.size());
             return ret(r, slide_variant(app, slides[std::size_t(i - 1)]));
         }, {p_i4()}).as_default();
        // These five members make a one-slide range usable like the slide itself, as Duplicate's
        // result often is. Each one looks up the member of the same name on a Slide object and
        // passes its value on. The captured pointer refers to a string literal, which lives as
        // long as the program.
        for (const char* name : {"SlideID", "SlideIndex", "Shapes", "Tags", "Name"})
            m.get(name, [app, slides, name](Bag& o, const Args&, VARIANT* r) -> HRESULT {
                // An empty range fails here just as one with several slides does, so slides[0]
                // below always exists.
                if (slides.size() != 1) return o.fail(E_FAIL, name, "This member can only be accessed for a single slide.");
                Variant s(slide_variant(app, slides[0]));
                // Must stay in scope until GetIDsOfNames returns, since names[] points into this
                // string's buffer.
                std::u16string n = utf8_to_utf16(name);
                const char16_t* names[] = {n.c_str()};
                DISPID id;
                if (HRESULT hr = s->pdispVal->GetIDsOfNames(IID_NULL, names, 1, 0, &id); FAILED(hr)) return hr;
                DISPPARAMS none;
                // The value goes straight into the caller's result. The last two pointers are
                // null, so a failing member reports its HRESULT here without error details.
                return s->pdispVal->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, r, nullptr, nullptr);
            });
    });
}

// Declared ahead because master_variant, which comes before the definition, hands out the theme.
VARIANT theme_variant(const App& app, PresentationPtr p);

constexpr const char* kDesignName = "Office Theme";

// The master's layouts, as a new deck of the host has them, and the one a
// slide's layout number (ppLayout) stands for.
constexpr std::array<std::string_view, 11> kLayoutNames = {
    "Title Slide", "Title and Content", "Section Header", "Two Content", "Comparison", "Title Only", "Blank",
    "Content with Caption", "Picture with Caption", "Title and Vertical Text", "Vertical Title and Text"};

// Turns a layout number into its name, for example 33 into kLayoutNames[2], "Section Header".
// Number 2 and every number not listed fall to "Title and Content". layout_number_of does the
// reverse from its own table, so a change to the names or their order has to be made in both.
std::string_view layout_name(std::int32_t pp_layout) {
    switch (pp_layout) {
        case 1: return kLayoutNames[0];
        case 3: return kLayoutNames[3];
        case 11: return kLayoutNames[5];
        case 12: return kLayoutNames[6];
        case 29: return kLayoutNames[4];
        case 33: return kLayoutNames[2];
        case 34: return kLayoutNames[7];
        case 35: return kLayoutNames[8];
        case 9: return kLayoutNames[9];
        case 25: return kLayoutNames[10];
        default: return kLayoutNames[1];
    }
}

// The placeholders of a slide's layout, as the host's default design places
// them on a 960 x 540 slide (scaled to the slide's size): type
// (ppPlaceholder*) and box in points.
struct LayoutPlaceholder {
    // The code below treats 1 and 3 as titles, 4 as a subtitle and any other type as content.
    std::int32_t type;
    float left, top, width, height;
};
// The order of the boxes is part of the result: the slide's shapes are created in it, and
// Placeholders.Item counts by it. Layout 1 has its own pair, 11 has a title alone, 12 has nothing,
// and every other number gets a title over one content box.
std::vector<LayoutPlaceholder> layout_placeholders(std::int32_t pp_layout) {
    // The boxes are centred on the 960 wide slide: 66 + 828 = 894, which leaves 66 on the right
    // too. The title ends at 29 + 105 = 134, ten points above the content.
    constexpr LayoutPlaceholder kTitle{1, 66, 29, 828, 105}, kContent{7, 66, 144, 828, 343};
    switch (pp_layout) {
        case 1: return {{3, 120, 88, 720, 188}, {4, 120, 283, 720, 130}};
        case 11: return {kTitle};
        case 12: return {};
        default: return {kTitle, kContent};
    }
}

// A new slide's placeholders, as its layout places them (empty texts).
void add_layout_placeholders(SimApp& app, Slide& s) {
    // The slide's layout must be set before this call, as the boxes are chosen by it. A slide
    // without a presentation uses a scale of 1.
    const Presentation* p = s.presentation;
    // Width and height scale on their own. On a 720 x 540 slide sx is 0.75 and sy is 1, so the
    // title box starts at 49.5 and is 621 wide, with its top and height unchanged.
    const float sx = p ? p->slide_width / 960 : 1, sy = p ? p->slide_height / 540 : 1;
    for (const LayoutPlaceholder& ph : layout_placeholders(s.layout)) {
        // The shape is made through the application, and the id it then carries is needed for the
        // name below.
        ShapePtr sh = app.add_shape(s, msoPlaceholder, ph.left * sx, ph.top * sy, ph.width * sx, ph.height * sy);
        sh->placeholder_type = ph.type;
        const bool title = ph.type == 1 || ph.type == 3;
        // The number in the name is one less than the shape's id, so a title with id 2 is named
        // "Title 1".
        sh->name = std::string(title ? "Title " : ph.type == 4 ? "Subtitle " : "Content Placeholder ") + std::to_string(sh->id - 1);
        sh->fill.visible = false;
        sh->line.visible = false;
        // Creates the text frame even though there is no text yet; the lines below write through
        // it.
        sh->text = TextFrameData{};
        // The empty run records the font the placeholder starts with: 44 points for both title
        // types, 28 for the rest, subtitles included.
        sh->text->runs.push_back(TextRun{"", FontFormat{title ? "Calibri Light" : "Calibri", title ? 44.0f : 28.0f}});
        // Only types 3 and 4, the pair of layout 1, change the alignment; other types keep the
        // default of TextFrameData. The vertical anchor is likewise changed for titles only, with
        // one value for type 3 and another for type 1.
        if (ph.type == 3 || ph.type == 4) sh->text->alignment = 2;
        if (title) sh->text->vertical_anchor = ph.type == 3 ? 4 : 3;
    }
}

// The shapes of a slide's layout, not those on the slide. They are worked out from the layout
// table, so moving or deleting a placeholder on the slide changes nothing here. The objects offer
// getters only and live as long as the slide does.
VARIANT layout_shapes_variant(const App& app, const SlidePtr& s) {
    return bag(app, "Shapes", [s] { return s->alive; }, [app, s](M& m) {
        m.get("Placeholders", [app, s](Bag&, const Args&, VARIANT* r) {
            return ret(r, bag(app, "Placeholders", [s] { return s->alive; }, [app, s](M& c) {
                // Read once for this collection, so Count and Item agree with each other even if
                // the slide's layout number changes afterwards.
                const auto list = layout_placeholders(s->layout);
                c.get("Count", [list](Bag&, const Args&, VARIANT* r) { return ret_i4(r, std::int32_t(list.size())); });
                c.get("Item", [app, s, list](Bag& o, const Args& a, VARIANT* r) {
                     const std::int32_t i = a.i4(0);
                     if (i < 1 || i > std::int32_t(list.size())) return out_of_range(o, "Item", i, list.size());
                     const LayoutPlaceholder ph = list[std::size_t(i - 1)];
                     const Presentation* p = s->presentation;
                     // The same scaling as in add_layout_placeholders. The two must stay alike, or
                     // a layout's box would no longer match the placeholder that a new slide gets
                     // from it.
                     const float sx = p ? p->slide_width / 960 : 1, sy = p ? p->slide_height / 540 : 1;
                     return ret(r, bag(app, "Shape", [s] { return s->alive; }, [ph, sx, sy, app, s](M& l) {
                         // The scaled value is computed when the getter is made and kept in it. A
                         // later change of the slide size shows only in a Shape fetched anew.
                         l.get("Left", [v = ph.left * sx](Bag&, const Args&, VARIANT* r) { return ret_r4(r, v); });
                         l.get("Top", [v = ph.top * sy](Bag&, const Args&, VARIANT* r) { return ret_r4(r, v); });
                         l.get("Width", [v = ph.width * sx](Bag&, const Args&, VARIANT* r) { return ret_r4(r, v); });
                         l.get("Height", [v = ph.height * sy](Bag&, const Args&, VARIANT* r) { return ret_r4(r, v); });
                         l.get("PlaceholderFormat", [app, s, type = ph.type](Bag&, const Args&, VARIANT* r) {
                             return ret(r, bag(app, "PlaceholderFormat", [s] { return s->alive; }, [type](M& f) {
                                 f.get("Type", [type](Bag&, const Args&, VARIANT* r) { return ret_i4(r, type); });
                             }));
                         });
                     }));
                 }, {p_i4()}).as_default();
            }));
        });
    });
}

// The layout number of a layout object (CustomLayout), by its Name; a
// name this stand-in does not know is Title and Content.
std::int32_t layout_number_of(IDispatch* layout) {
    // Runs parallel to kLayoutNames: the number at each position belongs to the name at the same
    // position. "Blank" is at index 6, so it gives 12, the number that layout_name turns back into
    // "Blank".
    static constexpr std::int32_t kNumbers[11] = {1, 2, 33, 3, 29, 11, 12, 34, 35, 9, 25};
    const char16_t* names[] = {u"Name"};
    DISPID id = 0;
    // The null test comes first, so the call is never made on a null pointer. An object without a
    // Name isn't an error either; it gives 2 like an unknown name.
    if (!layout || layout->GetIDsOfNames(IID_NULL, names, 1, 0, &id) != S_OK) return 2;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    Variant name;
    // The layout is read through IDispatch alone, so any object with a Name property will do,
    // whether it came from the master's CustomLayouts or from another slide's CustomLayout. A Name
    // that isn't a string gives 2.
    if (layout->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, name.get(), nullptr, nullptr) != S_OK ||
        name->vt != VT_BSTR)
        return 2;
    const std::string text = utf16_to_utf8(bstr_view(name->bstrVal));
    // The comparison is exact, so a name in other letter case counts as unknown.
    for (std::size_t i = 0; i < kLayoutNames.size(); ++i)
        if (kLayoutNames[i] == text) return kNumbers[i];
    return 2;
}

// The master has no data of its own: its name and layouts are constants and its theme is the
// presentation's. The nested objects capture the presentation's shared pointer, so it stays in
// memory while a script holds one of them, and its alive flag tells them when it has been closed.
VARIANT master_variant(const App& app, const PresentationPtr& p) {
    return bag(app, "Master", [p] { return p->alive; }, [app, p](M& m) {
        m.get("Name", [](Bag&, const Args&, VARIANT* r) { return ret_text(r, kDesignName); });
        m.get("Theme", [app, p](Bag&, const Args&, VARIANT* r) { return ret(r, theme_variant(app, p)); });
        m.get("CustomLayouts", [app, p](Bag&, const Args&, VARIANT* r) {
            return ret(r, bag(app, "CustomLayouts", [p] { return p->alive; }, [app, p](M& c) {
                c.get("Count", [](Bag&, const Args&, VARIANT* r) { return ret_i4(r, std::int32_t(kLayoutNames.size())); });
                c.get("Item", [app, p](Bag& o, const Args& a, VARIANT* r) {
                     const std::int32_t i = a.i4(0);
                     if (i < 1 || i > std::int32_t(kLayoutNames.size())) return out_of_range(o, "Item", i, kLayoutNames.size());
                     // A CustomLayout made here carries nothing but its name, and that is enough:
                     // AddSlide reads the name back and derives the number. Item(7) is "Blank",
                     // which becomes layout 12 on the new slide.
                     const std::string name(kLayoutNames[std::size_t(i - 1)]);
                     return ret(r, bag(app, "CustomLayout", [p] { return p->alive; }, [name](M& l) {
                         l.get("Name", [name](Bag&, const Args&, VARIANT* r) { return ret_text(r, name); });
                     }));
                 }, {p_i4()}).as_default();
            }));
        });
    });
}

// A thin handle on a shared Slide. It keeps no state beyond the pointer, so several handles on one
// slide see each other's changes at once. Members that need the slide's position look it up anew
// through index() instead of storing it.
class SlideObj final : public SimObject {
public:
    SlideObj(App app, SlidePtr s) : SimObject(std::move(app)), s_(std::move(s)) {}
    std::string_view type_name() const override { return "Slide"; }
    // The order matters. Closing a presentation runs kill_slide on its slides, so the first test
    // already fails and the plain back pointer isn't followed. The null test guards a slide that
    // belongs to no presentation.
    bool alive() const override { return s_->alive && s_->presentation && s_->presentation->alive; }
    const MemberTable& members() const override {
        using O = SlideObj;
        // Built on the first call and then shared by every Slide object. The handlers therefore
        // capture nothing and work only on the object passed to them as o.
        static const MemberTable t =
            Members<O>()
                .get("SlideID", [](O& o, const Args&, VARIANT* r) { return ret_i4(r, std::int32_t(o.s_->slide_id)); })
                .get("Parent", [](O& o, const Args&, VARIANT* r) {
                    // The slide holds only a plain pointer to its presentation, while the script
                    // object needs shared ownership. The matching shared pointer is found in the
                    // application's list; a presentation that isn't in it makes the member fail.
                    for (const PresentationPtr& p : o.app_ptr()->presentations)
                        if (p.get() == o.s_->presentation) return ret(r, presentation_variant(o.app_ptr(), p));
                    return o.fail(E_FAIL, "Parent", "The object does not exist.");
                })
                .get("SlideIndex", [](O& o, const Args&, VARIANT* r) {
                    // Searched on each read, so the number follows moves, insertions and
                    // deletions.
                    return ret_i4(r, std::int32_t(o.index()));
                })
                .get("Name", [](O& o, const Args&, VARIANT* r) { return ret_text(r, o.s_->name); })
                .put("Name", p_bstr(), [](O& o, const Args& a, VARIANT*) {
                    o.s_->name = a.text(0);
                    return S_OK;
                })
                .get("Layout", [](O& o, const Args&, VARIANT* r) { return ret_i4(r, o.s_->layout); })
                .get("CustomLayout", [](O& o, const Args&, VARIANT* r) {
                    // The name is fixed when CustomLayout is read. Shapes, by contrast, holds the
                    // slide and takes its layout number when asked.
                    const std::string name(layout_name(o.s_->layout));
                    SlidePtr s = o.s_;
                    App app = o.app_ptr();
                    return ret(r, bag(app, "CustomLayout", [s] { return s->alive; }, [name, app, s](M& m) {
                        m.get("Name", [name](Bag&, const Args&, VARIANT* r) { return ret_text(r, name); });
                        m.get("Shapes", [app, s](Bag&, const Args&, VARIANT* r) {
                            return ret(r, layout_shapes_variant(app, s));
                        });
                    }));
                })
                .get("Design", [](O& o, const Args&, VARIANT* r) {
                    SlidePtr s = o.s_;
                    return ret(r, bag(o.app_ptr(), "Design", [s] { return s->alive; }, [](M& m) {
                        m.get("Name", [](Bag&, const Args&, VARIANT* r) { return ret_text(r, kDesignName); });
                    }));
                })
                .get("SlideShowTransition", [](O& o, const Args&, VARIANT* r) {
                    return ret(r, transition_variant(o.app_ptr(), o.s_));
                })
                .get("FollowMasterBackground", [](O& o, const Args&, VARIANT* r) {
                    return ret_tri(r, o.s_->follow_master_background);
                })
                .put("FollowMasterBackground", p_i4(), [](O& o, const Args& a, VARIANT*) {
                    // Any nonzero value counts as true, so both 1 and the -1 that Office uses for
                    // true switch it on.
                    o.s_->follow_master_background = a.i4(0) != 0;
                    if (o.s_->presentation) o.s_->presentation->saved = false;
                    return S_OK;
                })
                .get("Background", [](O& o, const Args&, VARIANT* r) { return ret(r, background_variant(o.app_ptr(), o.s_)); })
                .get("TimeLine", [](O& o, const Args&, VARIANT* r) { return ret(r, timeline_variant(o.app_ptr(), o.s_)); })
                .get("NotesPage", [](O& o, const Args&, VARIANT* r) { return ret(r, notes_page_variant(o.app_ptr(), o.s_)); })
                .get("Shapes", [](O& o, const Args&, VARIANT* r) { return ret(r, shapes_variant(o.app_ptr(), o.s_)); })
                .get("Tags", [](O& o, const Args&, VARIANT* r) {
                    // The two plain pointers lead into the slide itself, so the slide's shared
                    // pointer is passed with them as the owner that keeps them valid.
                    return ret(r, tags_variant(o.app_ptr(), o.s_, &o.s_->tags, &o.s_->alive));
                })
                .method("Duplicate", {}, [](O& o, const Args&, VARIANT* r) {
                    // Clones the whole deck and keeps one slide of the clone. The rest of the
                    // clone goes away at the end of the handler, so everything that ties the kept
                    // slide to it has to be replaced before that.
                    Presentation& p = *o.s_->presentation;
                    auto copy = clone_presentation(p);  // clones slides with links; take ours
                    // The clone lists its slides in the same order, so this slide's own position
                    // finds its twin.
                    SlidePtr c = copy->slides[o.index() - 1];
                    // Without this the new slide would point at the temporary clone, which is
                    // about to be destroyed.
                    c->presentation = &p;
                    // A fresh id, since the clone may carry the original's and FindBySlideID
                    // returns the first slide that matches.
                    c->slide_id = p.next_slide_id++;
                    // The one-based index serves as a zero-based offset here, which is one further
                    // on, so the copy lands right behind the original: for slide 2 it is inserted
                    // at offset 2 and becomes slide 3.
                    p.slides.insert(p.slides.begin() + std::ptrdiff_t(o.index()), c);
                    return ret(r, slide_range_variant(o.app_ptr(), {c}));
                })
                // Export(FileName, FilterName, ScaleWidth, ScaleHeight): PNG pictures only.
                .method("Export", {p_bstr(), p_bstr(), p_i4(true), p_i4(true)}, [](O& o, const Args& a, VARIANT*) {
                    // Upper-cased first, so "png" and "Png" are accepted too.
                    const std::string filter = ascii_upper(a.text(1));
                    if (filter != "PNG") return o.fail(E_FAIL, "Export", "This picture format can't be written here.");
                    const Presentation& p = *o.s_->presentation;
                    // A size left out is taken from the slide, with points turned into pixels at
                    // 96 to the inch. A 960 x 540 slide gives 1280 x 720. Width and height default
                    // separately, so giving only one of them doesn't keep the proportions.
                    const std::int32_t w = a.present(2) ? a.i4(2) : std::int32_t(std::lround(p.slide_width * 96 / 72));
                    const std::int32_t h = a.present(3) ? a.i4(3) : std::int32_t(std::lround(p.slide_height * 96 / 72));
                    // Also covers the computed defaults, so what reaches the renderer is between 1
                    // and 8192 on each side.
                    if (w < 1 || h < 1 || w > 8192 || h > 8192)
                        return o.fail(E_INVALIDARG, "Export", "The specified value is out of range.");
                    // The renderer is a callback that the application may not have set, so it is
                    // tested before the call.
                    if (!o.app().slide_picture) return o.fail(E_FAIL, "Export", "This slide can't be exported as a picture.");
                    auto png = o.app().slide_picture(*o.s_, w, h);
                    if (!png) return o.fail(E_FAIL, "Export", png.error().message);
                    // The picture is complete in memory before the file is touched, so a failed
                    // rendering writes nothing.
                    auto done = o.app().files->write(a.text(0), *png);
                    if (!done) return o.fail(E_FAIL, "Export", done.error().message);
                    return S_OK;
                })
                .method("Delete", {}, [](O& o, const Args&, VARIANT*) {
                    Presentation& p = *o.s_->presentation;
                    // The position is looked up while the slide is still in the list; after the
                    // erase index() would return 0. The handle's own pointer keeps the slide in
                    // memory for kill_slide below.
                    p.slides.erase(p.slides.begin() + std::ptrdiff_t(o.index() - 1));
                    kill_slide(*o.s_);
                    // The selection may hold shapes of the slide that has just gone.
                    p.selection.clear();
                    // Keeps the viewed slide inside the shorter list. With slide 3 of 3 in view,
                    // deleting one gives min(3, 2) = 2. When the last slide goes, the result is 0,
                    // which means that no slide is in view.
                    p.view_slide = std::min<std::int32_t>(std::max(p.view_slide, 1), std::int32_t(p.slides.size()));
                    return S_OK;
                })
                .method("MoveTo", {p_i4()}, [](O& o, const Args& a, VARIANT*) {
                    auto& list = o.s_->presentation->slides;
                    const std::int32_t to = a.i4(0);
                    // Checked against the length before the removal, which makes the last position
                    // valid.
                    if (to < 1 || to > std::int32_t(list.size())) return out_of_range(o, "MoveTo", to, list.size());
                    SlidePtr s = o.s_;
                    // Remove first, then insert, so that the target is the slide's final position.
                    // Moving A in A B C D to 3 leaves B C D, and inserting at offset 2 gives B C A
                    // D. For the last position the offset equals the shortened length, which
                    // inserts at the end.
                    list.erase(list.begin() + std::ptrdiff_t(o.index() - 1));
                    list.insert(list.begin() + std::ptrdiff_t(to - 1), s);
                    s->presentation->saved = false;
                    return S_OK;
                })
                .method("Select", {}, [](O& o, const Args&, VARIANT*) {
                    // Selecting a slide means viewing it with no shape selected. With no text
                    // being edited, Selection.Type then reports 1.
                    o.s_->presentation->view_slide = std::int32_t(o.index());
                    o.s_->presentation->selection.clear();
                    return S_OK;
                })
                .build();
        return t;
    }

private:
    // The one-based position by a search on pointer identity, or 0 when the slide isn't in the
    // list. Callers that subtract 1 rely on the slide being there; Delete keeps that rule by
    // clearing the alive flag along with the removal.
    std::size_t index() const {
        auto& list = s_->presentation->slides;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == s_) return i + 1;
        return 0;
    }
    SlidePtr s_;
};

// The live slide list of a presentation. Unlike a SlideRange it copies nothing, so Count and Item
// reflect the list at the moment of the call.
class SlidesObj final : public SimObject {
public:
    SlidesObj(App app, PresentationPtr p) : SimObject(std::move(app)), p_(std::move(p)) {}
    std::string_view type_name() const override { return "Slides"; }
    bool alive() const override { return p_->alive; }
    const MemberTable& members() const override {
        using O = SlidesObj;
        static const MemberTable t =
            Members<O>()
                .get("Count", [](O& o, const Args&, VARIANT* r) { return ret_i4(r, std::int32_t(o.p_->slides.size())); })
                .get("Item", [](O& o, const Args& a, VARIANT* r) {
                    std::int64_t i = 0;
                    // An argument that reads as a number is a position; anything else is taken as
                    // a slide name. Names compare without regard to ASCII case, and the first
                    // match in slide order wins.
                    if (!index_number(a[0], &i)) {
                        std::string name = a.text(0);
                        for (const auto& s : o.p_->slides)
                            if (equal_ignoring_ascii_case(s->name, name)) return ret(r, slide_variant(o.app_ptr(), s));
                        return o.fail(E_INVALIDARG, "Item", "The item with the specified name wasn't found.");
                    }
                    if (i < 1 || i > std::int64_t(o.p_->slides.size())) return out_of_range(o, "Item", i, o.p_->slides.size());
                    return ret(r, slide_variant(o.app_ptr(), o.p_->slides[std::size_t(i - 1)]));
                }, {p_any()})
                .as_default()
                .method("Add", {p_i4(), p_i4()}, [](O& o, const Args& a, VARIANT* r) {
                    std::int32_t i = a.i4(0);
                    // One more than the count is allowed, because a new slide may go behind the
                    // last one. In an empty deck 1 is the only valid index.
                    if (i < 1 || i > std::int32_t(o.p_->slides.size()) + 1)
                        return out_of_range(o, "Add", i, o.p_->slides.size() + 1);
                    SlidePtr s = o.app().add_slide(*o.p_, std::size_t(i));
                    // The layout has to be stored between the two calls: add_layout_placeholders
                    // picks the boxes by it. The number is kept as given, and one without a
                    // special case gets a title and a content box.
                    s->layout = a.i4(1);
                    add_layout_placeholders(o.app(), *s);
                    return ret(r, slide_variant(o.app_ptr(), s));
                })
                // AddSlide(index, layout): the layout given as a CustomLayout object.
                .method("AddSlide", {p_i4(), p_any()}, [](O& o, const Args& a, VARIANT* r) {
                    std::int32_t i = a.i4(0);
                    if (i < 1 || i > std::int32_t(o.p_->slides.size()) + 1)
                        return out_of_range(o, "AddSlide", i, o.p_->slides.size() + 1);
                    const VARIANT& layout = a[1];
                    // Tested before the slide is added, so a wrong argument leaves the deck as it
                    // was. An object whose name isn't known passes this test and gets layout 2.
                    if (layout.vt != VT_DISPATCH || !layout.pdispVal) return o.fail(E_INVALIDARG, "AddSlide", "Invalid request.");
                    SlidePtr s = o.app().add_slide(*o.p_, std::size_t(i));
                    s->layout = layout_number_of(layout.pdispVal);
                    add_layout_placeholders(o.app(), *s);
                    return ret(r, slide_variant(o.app_ptr(), s));
                })
                .method("FindBySlideID", {p_i4()}, [](O& o, const Args& a, VARIANT* r) {
                    // Goes by the id, which stays with a slide when it is moved, unlike its index.
                    for (const auto& s : o.p_->slides)
                        if (s->slide_id == a.i4(0)) return ret(r, slide_variant(o.app_ptr(), s));
                    return o.fail(E_INVALIDARG, "FindBySlideID", "Integer out of range. " + std::to_string(a.i4(0)) +
                                                                    " is not a valid slide ID.");
                })
                .method("Range", {p_any(true)}, [](O& o, const Args& a, VARIANT* r) {
                    // Without an argument the range copies the current list of all slides. With
                    // one it holds a single slide by number; names, which Item accepts, are
                    // refused here.
                    if (!a.present(0)) return ret(r, slide_range_variant(o.app_ptr(), o.p_->slides));
                    std::int64_t i = 0;
                    if (!index_number(a[0], &i) || i < 1 || i > std::int64_t(o.p_->slides.size()))
                        return out_of_range(o, "Range", i, o.p_->slides.size());
                    return ret(r, slide_range_variant(o.app_ptr(), {o.p_->slides[std::size_t(i - 1)]}));
                })
                .build();
        return t;
    }

private:
    PresentationPtr p_;
};

// Nested views on the theme inside the presentation. Nothing is copied on the way down: each leaf
// keeps the presentation and an index or member pointer, so it reads the current value and writes
// in place, and two ThemeColor objects for one index agree. All levels share one liveness check,
// the presentation's.
VARIANT theme_variant(const App& app, PresentationPtr p) {
    auto alive = [p] { return p->alive; };
    return bag(app, "OfficeTheme", alive, [app, p, alive](M& m) {
        m.get("ThemeColorScheme", [app, p, alive](Bag&, const Args&, VARIANT* r) {
            return ret(r, bag(app, "ThemeColorScheme", alive, [app, p, alive](M& s) {
                s.get("Count", [p](Bag&, const Args&, VARIANT* r) { return ret_i4(r, std::int32_t(p->theme.colors.size())); });
                s.method("Colors", {p_i4()}, [app, p, alive](Bag& o, const Args& a, VARIANT* r) {
                    std::int32_t i = a.i4(0);
                    // The index is checked once, when the ThemeColor is made. Its getter and
                    // setter then use i - 1 directly.
                    if (i < 1 || i > std::int32_t(p->theme.colors.size())) return out_of_range(o, "Colors", i, p->theme.colors.size());
                    return ret(r, bag(app, "ThemeColor", alive, [p, i](M& c) {
                        c.get("RGB", [p, i](Bag&, const Args&, VARIANT* r) { return ret_i4(r, p->theme.colors[std::size_t(i - 1)]); })
                            .as_default();
                        c.put("RGB", p_i4(), [p, i](Bag&, const Args& a, VARIANT*) {
                            p->theme.colors[std::size_t(i - 1)] = a.i4(0);
                            return S_OK;
                        });
                    }));
                });
            }));
        });
        m.get("ThemeFontScheme", [app, p, alive](Bag&, const Args&, VARIANT* r) {
            return ret(r, bag(app, "ThemeFontScheme", alive, [app, p, alive](M& s) {
                // The major and minor font differ only in the Theme member they name, so a pointer
                // to that member picks the field and one block of code serves both.
                for (auto [name, field] : {std::pair{"MajorFont", &Theme::major_font}, std::pair{"MinorFont", &Theme::minor_font}})
                    s.get(name, [app, p, alive, field = field](Bag&, const Args&, VARIANT* r) {
                        return ret(r, bag(app, "ThemeFonts", alive, [app, p, alive, field](M& f) {
                            // The index is required but not looked at: every value leads to the
                            // one font name that the theme keeps for this kind.
                            f.get("Item", [app, p, alive, field](Bag&, const Args&, VARIANT* r) {
                                 return ret(r, bag(app, "ThemeFont", alive, [p, field](M& n) {
                                     n.get("Name", [p, field](Bag&, const Args&, VARIANT* r) { return ret_text(r, p->theme.*field); })
                                         .as_default();
                                     n.put("Name", p_bstr(), [p, field](Bag&, const Args& a, VARIANT*) {
                                         p->theme.*field = a.text(0);
                                         return S_OK;
                                     });
                                 }));
                             }, {p_i4()}).as_default();
                        }));
                    });
            }));
        });
    });
}

// The window's Selection (also the argument of WindowSelectionChange).
VARIANT selection_variant(const App& app, PresentationPtr p) {
    auto alive = [p] { return p->alive; };
    return bag(app, "Selection", alive, [app, p](M& s) {
        // ppSelectionText 3 while the user edits a text (text_editing.h).
        s.get("Type", [p](Bag&, const Args&, VARIANT* r) {
            // The order sets the priority: an edited text wins over selected shapes, and shapes
            // win over the slide in view. 0 is left for a view without a slide.
            if (live_text_editing(*p)) return ret_i4(r, 3);
            return ret_i4(r, !p->selection.empty() ? 2 : p->view_slide > 0 ? 1 : 0);
        });
        s.get("TextRange", [app, p](Bag& o, const Args&, VARIANT* r) {
            const TextEditing* e = live_text_editing(*p);
            if (!e) return o.fail(E_FAIL, "TextRange", "Invalid request.  Nothing appropriate is currently selected.");
            // The caret may stand before or after the anchor, depending on the direction of
            // selecting. Anchor 8 and caret 3 give a start of 3 and a length of 5; when both are
            // equal the range is empty and marks the insertion point.
            const std::size_t from = std::min(e->anchor, e->caret), to = std::max(e->anchor, e->caret);
            return ret(r, text_range_variant(app, e->shape, from, to - from));
        });
        s.get("ChildShapeRange", [app, p](Bag& o, const Args&, VARIANT* r) {
            const TextEditing* e = live_text_editing(*p);
            // A child range exists only while the text of a shape inside a group is being edited,
            // since parent is set for such a shape. HasChildShapeRange below uses the same
            // condition, so a true answer there means this member succeeds.
            if (!e || !e->shape->parent)
                return o.fail(E_FAIL, "ChildShapeRange", "Invalid request.  Nothing appropriate is currently selected.");
            return ret(r, shape_range_variant(app, {e->shape}));
        });
        s.get("ShapeRange", [app, p](Bag& o, const Args&, VARIANT* r) {
            if (p->selection.empty())
                return o.fail(E_FAIL, "ShapeRange", "Invalid request.  Nothing appropriate is currently selected.");
            return ret(r, shape_range_variant(app, p->selection));
        });
        s.get("SlideRange", [app, p](Bag& o, const Args&, VARIANT* r) {
            if (p->view_slide < 1) return o.fail(E_FAIL, "SlideRange", "Invalid request.  Nothing appropriate is currently selected.");
            return ret(r, slide_range_variant(app, {p->slides[std::size_t(p->view_slide - 1)]}));
        });
        s.get("HasChildShapeRange", [p](Bag&, const Args&, VARIANT* r) {
            const TextEditing* e = live_text_editing(*p);
            return ret_tri(r, e && e->shape->parent);
        });
        s.method("Unselect", {}, [p](Bag&, const Args&, VARIANT*) {
            // Both have to go, as Type looks at the edited text and at the selected shapes.
            p->selection.clear();
            p->text_editing.reset();
            return S_OK;
        });
        // The selected shapes to the clipboard; Cut deletes them too.
        for (const bool cut : {false, true})
            s.method(cut ? "Cut" : "Copy", {}, [app, p, cut](Bag& o, const Args&, VARIANT*) {
                if (p->selection.empty())
                    return o.fail(E_FAIL, cut ? "Cut" : "Copy", "Invalid request.  Nothing appropriate is currently selected.");
                // A copy, because the loop below must not depend on p->selection, which may change
                // while shapes are being deleted. It also keeps the shapes in memory until the
                // handler ends.
                const std::vector<ShapePtr> shapes = p->selection;
                app->copy_shapes(shapes);
                if (cut) {
                    // Deletes only after copy_shapes has run, so the shapes are still whole when
                    // they are copied.
                    for (const ShapePtr& shape : shapes) app->delete_shape(shape);
                    p->selection.clear();
                }
                return S_OK;
            });
    });
}

// The window of a presentation; each presentation has exactly one, made on demand with no state of
// its own. The slide in view and the selection belong to the presentation, while zoom and pane
// splits belong to the application and so are common to all windows.
VARIANT window_variant(const App& app, PresentationPtr p) {
    auto alive = [p] { return p->alive; };
    return bag(app, "DocumentWindow", alive, [app, p, alive](M& m) {
        m.get("Presentation", [app, p](Bag&, const Args&, VARIANT* r) { return ret(r, presentation_variant(app, p)); });
        // Compares the pointers, so only the window of the application's active presentation
        // answers true.
        m.get("Active", [app, p](Bag&, const Args&, VARIANT* r) { return ret_tri(r, app->active_presentation() == p); });
        m.get("Caption", [p](Bag&, const Args&, VARIANT* r) { return ret_text(r, p->name); });
        m.get("ViewType", [](Bag&, const Args&, VARIANT* r) { return ret_i4(r, 9); });  // ppViewNormal
        m.get("SplitHorizontal", [app](Bag&, const Args&, VARIANT* r) { return ret_i4(r, std::int32_t(app->view_split_horizontal)); });
        m.get("SplitVertical", [app](Bag&, const Args&, VARIANT* r) { return ret_i4(r, std::int32_t(app->view_split_vertical)); });
        // The normal view's three panes (thumbnails, slide, notes); activating one changes nothing here.
        m.get("Panes", [app, alive](Bag& o, const Args& a, VARIANT* r) {
            if (a.i4(0) < 1 || a.i4(0) > 3) return out_of_range(o, "Panes", a.i4(0), 3);
            return ret(r, bag(app, "Pane", alive, [](M& pane) {
                pane.method("Activate", {}, [](Bag&, const Args&, VARIANT*) { return S_OK; });
            }));
        }, {p_i4()});
        // Screen pixels of a slide point in the view (app_windows.h).
        m.method("PointsToScreenPixelsX", {p_r4()}, [app](Bag&, const Args& a, VARIANT* r) {
            // The mapping is fetched on each call, so the result follows a changed view. The point
            // is scaled and then shifted: with an origin of 200 and a scale of 1.5, point 100
            // lands on pixel 350.
            const ViewMapping v = view_mapping(*app);
            return ret_r4(r, float(v.origin_x + a.r8(0) * v.scale_x));
        });
        m.method("PointsToScreenPixelsY", {p_r4()}, [app](Bag&, const Args& a, VARIANT* r) {
            const ViewMapping v = view_mapping(*app);
            return ret_r4(r, float(v.origin_y + a.r8(0) * v.scale_y));
        });
        m.get("View", [app, p, alive](Bag&, const Args&, VARIANT* r) {
            return ret(r, bag(app, "View", alive, [app, p](M& v) {
                v.get("Type", [](Bag&, const Args&, VARIANT* r) { return ret_i4(r, 9); });  // ppViewNormal
                v.get("Zoom", [app](Bag&, const Args&, VARIANT* r) { return ret_i4(r, std::int32_t(app->view_zoom)); });
                v.put("Zoom", p_i4(), [app](Bag& o, const Args& a, VARIANT*) {
                    // Both limits are allowed. The zoom is stored only after the check, so a
                    // refused value leaves the old one in place.
                    if (a.i4(0) < 10 || a.i4(0) > 400) return o.fail(E_INVALIDARG, "Zoom", "The specified value is out of range.");
                    app->view_zoom = a.i4(0);
                    return S_OK;
                });
                v.get("Slide", [app, p](Bag& o, const Args&, VARIANT* r) {
                    // view_slide is 0 in a deck without slides, and the upper test keeps the
                    // access below inside the list.
                    if (p->view_slide < 1 || p->view_slide > std::int32_t(p->slides.size()))
                        return o.fail(E_FAIL, "Slide", "Invalid request. There is no slide in this view.");
                    return ret(r, slide_variant(app, p->slides[std::size_t(p->view_slide - 1)]));
                });
                v.method("GotoSlide", {p_i4()}, [p](Bag& o, const Args& a, VARIANT*) {
                    if (a.i4(0) < 1 || a.i4(0) > std::int32_t(p->slides.size()))
                        return out_of_range(o, "GotoSlide", a.i4(0), p->slides.size());
                    // The selection and the text being edited belong to the slide viewed before,
                    // so both are dropped with the change. A number out of range returns earlier
                    // and keeps them.
                    p->view_slide = a.i4(0);
                    p->selection.clear();
                    p->text_editing.reset();
                    return S_OK;
                });
            }));
        });
        m.get("Selection", [app, p](Bag&, const Args&, VARIANT* r) { return ret(r, selection_variant(app, p)); });
    });
}

// A handle on a shared presentation, like SlideObj on a slide. The save members share check_format
// and write_file; those only test and write, and each member decides for itself which of the
// presentation's flags and names change afterwards.
class PresentationObj final : public SimObject {
public:
    PresentationObj(App app, PresentationPtr p) : SimObject(std::move(app)), p_(std::move(p)) {}
    std::string_view type_name() const override { return "Presentation"; }
    bool alive() const override { return p_->alive; }
    const MemberTable& members() const override {
        using O = PresentationObj;
        static const MemberTable t =
            Members<O>()
                .get("Slides", [](O& o, const Args&, VARIANT* r) { return ret(r, object_variant<SlidesObj>(o.app_ptr(), o.p_)); })
                .get("PageSetup", [](O& o, const Args&, VARIANT* r) {
                    PresentationPtr p = o.p_;
                    return ret(r, bag(o.app_ptr(), "PageSetup", [p] { return p->alive; }, [p](M& m) {
                        // One loop defines both sizes through a pointer to the field. Setting a
                        // size stores the number alone and moves no shapes here, but it changes
                        // the scale that add_layout_placeholders applies to slides added later.
                        for (auto [name, field] : {std::pair{"SlideWidth", &Presentation::slide_width},
                                                   std::pair{"SlideHeight", &Presentation::slide_height}}) {
                            m.get(name, [p, field = field](Bag&, const Args&, VARIANT* r) { return ret_r4(r, (*p).*field); });
                            m.put(name, p_r4(), [p, field = field, name = name](Bag& o, const Args& a, VARIANT*) {
                                // Written as a negated range so that a NaN is refused too, since
                                // it fails every comparison. GridDistance below tests in the same
                                // way.
                                if (!(a.r8(0) >= 1 && a.r8(0) <= 4032)) return o.fail(E_INVALIDARG, name, "The specified value is out of range.");
                                (*p).*field = float(a.r8(0));
                                return S_OK;
                            });
                        }
                    }));
                })
                .get("SnapToGrid", [](O& o, const Args&, VARIANT* r) { return ret_tri(r, o.p_->snap_to_grid); })
                .put("SnapToGrid", p_i4(), [](O& o, const Args& a, VARIANT*) {
                    o.p_->snap_to_grid = a.i4(0) != 0;
                    return S_OK;
                })
                .get("GridDistance", [](O& o, const Args&, VARIANT* r) { return ret_r4(r, o.p_->grid_distance); })
                .put("GridDistance", p_r4(), [](O& o, const Args& a, VARIANT*) {
                    if (!(a.r8(0) >= 1 && a.r8(0) <= 144)) return o.fail(E_INVALIDARG, "GridDistance", "The specified value is out of range.");
                    o.p_->grid_distance = float(a.r8(0));
                    return S_OK;
                })
                .get("FullName", [](O& o, const Args&, VARIANT* r) { return ret_text(r, o.p_->full_name()); })
                .get("Name", [](O& o, const Args&, VARIANT* r) { return ret_text(r, o.p_->name); })
                .get("Path", [](O& o, const Args&, VARIANT* r) { return ret_text(r, o.p_->path); })
                .get("Saved", [](O& o, const Args&, VARIANT* r) { return ret_tri(r, o.p_->saved); })
                .put("Saved", p_i4(), [](O& o, const Args& a, VARIANT*) {
                    o.p_->saved = a.i4(0) != 0;
                    return S_OK;
                })
                .get("ReadOnly", [](O& o, const Args&, VARIANT* r) { return ret_tri(r, o.p_->read_only); })
                .get("Final", [](O& o, const Args&, VARIANT* r) { return ret(r, make_bool(o.p_->final)); })
                .put("Final", p_bool(), [](O& o, const Args& a, VARIANT*) {
                    o.p_->final = a.boolean(0);
                    return S_OK;
                })
                .get("Tags", [](O& o, const Args&, VARIANT* r) {
                    return ret(r, tags_variant(o.app_ptr(), o.p_, &o.p_->tags, &o.p_->alive));
                })
                .get("SlideMaster", [](O& o, const Args&, VARIANT* r) { return ret(r, master_variant(o.app_ptr(), o.p_)); })
                // One design with one master, as a new deck of the host has.
                .get("Designs", [](O& o, const Args&, VARIANT* r) {
                    App app = o.app_ptr();
                    PresentationPtr p = o.p_;
                    return ret(r, bag(app, "Designs", [p] { return p->alive; }, [app, p](M& m) {
                        m.get("Count", [](Bag&, const Args&, VARIANT* r) { return ret_i4(r, 1); });
                        m.get("Item", [app, p](Bag& o, const Args& a, VARIANT* r) {
                             if (a.i4(0) != 1) return out_of_range(o, "Item", a.i4(0), 1);
                             return ret(r, bag(app, "Design", [p] { return p->alive; }, [app, p](M& d) {
                                 d.get("Name", [](Bag&, const Args&, VARIANT* r) { return ret_text(r, kDesignName); });
                                 d.get("SlideMaster", [app, p](Bag&, const Args&, VARIANT* r) { return ret(r, master_variant(app, p)); });
                             }));
                         }, {p_i4()}).as_default();
                    }));
                })
                .get("Windows", [](O& o, const Args&, VARIANT* r) {
                    App app = o.app_ptr();
                    PresentationPtr p = o.p_;
                    return ret(r, bag(app, "DocumentWindows", [p] { return p->alive; }, [app, p](M& m) {
                        // Fixed at 1, as each presentation has one window. Application.Windows
                        // counts one for each open presentation instead.
                        m.get("Count", [](Bag&, const Args&, VARIANT* r) { return ret_i4(r, 1); });
                        m.get("Item", [app, p](Bag& o, const Args& a, VARIANT* r) {
                             if (a.i4(0) != 1) return out_of_range(o, "Item", a.i4(0), 1);
                             return ret(r, window_variant(app, p));
                         }, {p_i4()}).as_default();
                    }));
                })
                .method("Save", {}, [](O& o, const Args&, VARIANT*) {
                    // The steps run from refusal to success: a read-only presentation fails first,
                    // and a failed write returns before saved is set. A presentation that has no
                    // folder yet has no file to write to, so it is only marked as saved.
                    if (o.p_->read_only) return o.fail(E_FAIL, "Save", "Presentation is read-only.");
                    if (!o.p_->path.empty())
                        if (HRESULT hr = o.write_file("Save", o.p_->full_name()); FAILED(hr)) return hr;
                    o.p_->saved = true;
                    return S_OK;
                })
                .method("SaveAs", {p_bstr(), p_i4(true), p_i4(true)}, [](O& o, const Args& a, VARIANT*) {
                    if (HRESULT hr = o.check_format("SaveAs", a); FAILED(hr)) return hr;
                    std::filesystem::path path(a.text(0));
                    // Catches a path that ends in a separator, which names a folder and leaves no
                    // file name.
                    if (path.filename().empty()) return o.fail(E_FAIL, "SaveAs", "The file name is not valid.");
                    if (HRESULT hr = o.write_file("SaveAs", a.text(0)); FAILED(hr)) return hr;
                    // Name, folder and flags change only after the write has succeeded, so a
                    // failed SaveAs leaves the presentation tied to its old file.
                    // "C:\decks\a.pptx" is split into "C:\decks" and "a.pptx", which full_name
                    // puts together again for Save. The presentation is no longer read-only, as it
                    // now belongs to the file just written.
                    o.p_->path = path.parent_path().string();
                    o.p_->name = path.filename().string();
                    o.p_->read_only = false;
                    o.p_->saved = true;
                    return S_OK;
                })
                .method("SaveCopyAs", {p_bstr(), p_i4(true), p_i4(true)}, [](O& o, const Args& a, VARIANT*) {
                    if (HRESULT hr = o.check_format("SaveCopyAs", a); FAILED(hr)) return hr;
                    if (std::filesystem::path(a.text(0)).filename().empty())
                        return o.fail(E_FAIL, "SaveCopyAs", "The file name is not valid.");
                    // Unlike SaveAs, this touches neither the name and folder nor the saved flag:
                    // the presentation stays with its own file, and unsaved changes still count as
                    // unsaved.
                    return o.write_file("SaveCopyAs", a.text(0));
                })
                // A close by a program: no PresentationBeforeClose to refuse
                // it, PresentationClose as it goes.
                .method("Close", {}, [](O& o, const Args&, VARIANT*) {
                    // A copy of its own, so the presentation stays in memory through the event and
                    // the close, whatever the handlers release. The event comes first, while the
                    // presentation is still alive and its members can be read.
                    const PresentationPtr p = o.p_;
                    (void)o.app().fire_presentation_event(2004, p, false);
                    o.app().close_presentation(p);
                    return S_OK;
                })
                .build();
        return t;
    }

private:
    // This stand-in writes presentations only (ppSaveAsDefault 11 or
    // ppSaveAsOpenXMLPresentation 24): PDF and the other formats fail.
    HRESULT check_format(std::string_view member, const Args& a) {
        // A format that is left out passes as the default.
        if (!a.present(1) || a.i4(1) == 11 || a.i4(1) == 24) return S_OK;
        return fail(E_FAIL, member, "This file format (" + std::to_string(a.i4(1)) + ") can't be written here.");
    }
    // Makes the whole file in memory before anything goes to disk, so a presentation that can't be
    // written leaves an existing file as it was. Errors from both steps carry the name of the
    // calling member, which is why it is passed in.
    HRESULT write_file(std::string_view member, const std::string& path) {
        auto bytes = write_pptx(*p_);
        if (!bytes) return fail(E_FAIL, member, "PowerPoint can't save " + path + ": " + bytes.error().message);
        auto done = app().files->write(path, *bytes);
        if (!done) return fail(E_FAIL, member, done.error().message);
        return S_OK;
    }
    PresentationPtr p_;
};

// The application's list of open presentations, read live. It has no liveness check of its own,
// since it belongs to the application and not to one presentation.
class PresentationsObj final : public SimObject {
public:
    explicit PresentationsObj(App app) : SimObject(std::move(app)) {}
    std::string_view type_name() const override { return "Presentations"; }
    const MemberTable& members() const override {
        using O = PresentationsObj;
        static const MemberTable t =
            Members<O>()
                .get("Count", [](O& o, const Args&, VARIANT* r) { return ret_i4(r, std::int32_t(o.app().presentations.size())); })
                .get("Item", [](O& o, const Args& a, VARIANT* r) {
                    auto& list = o.app().presentations;
                    std::int64_t i = 0;
                    if (!index_number(a[0], &i)) {
                        std::string name = a.text(0);
                        for (const auto& p : list)
                            if (equal_ignoring_ascii_case(p->name, name) || p->full_name() == name)
                                return ret(r, presentation_variant(o.app_ptr(), p));
                        return o.fail(E_INVALIDARG, "Item", "The item with the specified name wasn't found.");
                    }
                    if (i < 1 || i > std::int64_t(list.size())) return out_of_range(o, "Item", i, list.size());
                    return ret(r, presentation_variant(o.app_ptr(), list[std::size_t(i - 1)]));
                }, {p_any()})
                .as_default()
                .method("Add", {p_i4(true)}, [](O& o, const Args&, VARIANT* r) {
                    // The optional argument is accepted so that calls which pass it work, but it
                    // isn't read.
                    return ret(r, presentation_variant(o.app_ptr(), o.app().add_presentation()));
                })
                .method("Open", {p_bstr(), p_i4(true), p_i4(true), p_i4(true)}, [](O& o, const Args& a, VARIANT* r) {
                    SimApp& app = o.app();
                    const std::string file = a.text(0);
                    // Reading and parsing both finish before the application's list is touched, so
                    // a file that fails at any step leaves the open presentations and the active
                    // one unchanged.
                    auto bytes = app.files->read(file);
                    if (!bytes)
                        return o.fail(E_FAIL, "Open", "PowerPoint can't open this type of file (" + file + ").");
                    auto read = read_pptx(*bytes);
                    // Tested ahead of the general failure, so the user learns that a password is
                    // missing and isn't told the content is damaged.
                    if (!read && read.error().code == "password_protected")
                        return o.fail(E_FAIL, "Open", file + " is password-protected: it opens only with its password.");
                    if (!read)
                        return o.fail(E_FAIL, "Open", "PowerPoint found a problem with content in " + file +
                                                          " and can't read it: " + read.error().message);
                    PresentationPtr p = std::move(*read);
                    std::filesystem::path path(file);
                    p->path = path.parent_path().string();
                    p->name = path.filename().string();
                    // Read-only is opt-in: an argument left out means that the presentation can be
                    // written. The third and fourth arguments are accepted but not read.
                    p->read_only = a.present(1) && a.i4(1) != 0;
                    p->saved = true;
                    app.presentations.push_back(p);
                    // The opened presentation becomes the active one. active is a position in the
                    // list, so it is set after the push: with two already open, the new one is at
                    // index 2.
                    app.active = app.presentations.size() - 1;
                    return ret(r, presentation_variant(o.app_ptr(), p));
                })
                .build();
        return t;
    }
};

// The root of the object model. What it returns is either an object made on demand over the
// application's state or a constant, and the lists it gives out read that state at each call.
class ApplicationObj final : public SimObject {
public:
    explicit ApplicationObj(App app) : SimObject(std::move(app)) {}
    std::string_view type_name() const override { return "Application"; }
    // The application events come through a container of connection points
    // (a separate object, as PowerPoint's is reached by QueryInterface).
    HRESULT QueryInterface(const GUID& iid, void** out) override {
        // Only this interface is answered by a separate object that wraps application_events.
        // Every other request, and a null out pointer, goes on to the base class.
        if (out && iid == platform::com::IID_IConnectionPointContainer) {
            *out = platform::com::make_connection_point_container({app().application_events});
            return S_OK;
        }
        return SimObject::QueryInterface(iid, out);
    }
    const MemberTable& members() const override {
        using O = ApplicationObj;
        static const MemberTable t =
            Members<O>()
                .get("Name", [](O&, const Args&, VARIANT* r) { return ret_text(r, "Microsoft PowerPoint"); })
                .as_default()
                .get("Version", [](O&, const Args&, VARIANT* r) { return ret_text(r, "16.0"); })
                .get("Visible", [](O&, const Args&, VARIANT* r) { return ret_tri(r, true); })
                .get("Presentations", [](O& o, const Args&, VARIANT* r) {
                    return ret(r, object_variant<PresentationsObj>(o.app_ptr()));
                })
                .get("ActivePresentation", [](O& o, const Args&, VARIANT* r) {
                    auto p = o.app().active_presentation();
                    // With no presentation open there is nothing to return, so this fails with a
                    // message in place of an empty result. ActiveWindow does the same, as a window
                    // exists only with its presentation.
                    if (!p) return o.fail(E_FAIL, "ActivePresentation", "Invalid request. There is no active presentation.");
                    return ret(r, presentation_variant(o.app_ptr(), p));
                })
                .get("ActiveWindow", [](O& o, const Args&, VARIANT* r) {
                    auto p = o.app().active_presentation();
                    if (!p) return o.fail(E_FAIL, "ActiveWindow", "Invalid request. There is no currently active document window.");
                    return ret(r, window_variant(o.app_ptr(), p));
                })
                .get("Windows", [](O& o, const Args&, VARIANT* r) {
                    App app = o.app_ptr();
                    return ret(r, bag(app, "DocumentWindows", {}, [app](M& m) {
                        // One window for each open presentation, in the order of the presentations
                        // list, so Windows(2) belongs to Presentations(2).
                        m.get("Count", [app](Bag&, const Args&, VARIANT* r) { return ret_i4(r, std::int32_t(app->presentations.size())); });
                        m.get("Item", [app](Bag& o, const Args& a, VARIANT* r) {
                             std::int32_t i = a.i4(0);
                             if (i < 1 || i > std::int32_t(app->presentations.size()))
                                 return out_of_range(o, "Item", i, app->presentations.size());
                             return ret(r, window_variant(app, app->presentations[std::size_t(i - 1)]));
                         }, {p_i4()}).as_default();
                    }));
                })
                .get("SlideShowWindows", [](O& o, const Args&, VARIANT* r) {
                    App app = o.app_ptr();
                    return ret(r, bag(app, "SlideShowWindows", {}, [app](M& m) {
                        m.get("Count", [app](Bag&, const Args&, VARIANT* r) { return ret_i4(r, app->slide_shows); });
                    }));
                })
                .method("StartNewUndoEntry", {}, [](O& o, const Args&, VARIANT*) {
                    o.app().start_undo_entry();
                    return S_OK;
                })
                // The ribbon's commands by their ids, of which the stand-in
                // knows "Undo" and "Redo". Undo: enabled while an undo entry
                // is left, and run as the user's Ctrl+Z is (inside an edited
                // text its last run of typing). Redo: enabled while the last
                // Undo's state is left and no text is edited in place, and
                // run as Ctrl+Y is. Any other id fails, as an unknown id
                // does in the host.
                .get("CommandBars", [](O& o, const Args&, VARIANT* r) {
                    App app = o.app_ptr();
                    return ret(r, bag(app, "CommandBars", {}, [app](M& m) {
                        // Has three outcomes: no value for an unknown id, false for a known
                        // command that can't run now, and true for one that can. Both methods
                        // below ask it, so they agree on what is known and enabled. Ids are
                        // matched exactly, with letter case.
                        auto enabled = [app](const std::string& id) -> std::optional<bool> {
                            if (id == "Undo") return app->can_undo();
                            if (id != "Redo") return std::nullopt;
                            return app->can_redo() && user_redo_allowed(app->active_presentation().get());
                        };
                        m.method("GetEnabledMso", {p_bstr()}, [enabled](Bag& o, const Args& a, VARIANT* r) {
                            const std::optional<bool> on = enabled(a.text(0));
                            if (!on) return o.fail(E_INVALIDARG, "GetEnabledMso", "The value is out of range.");
                            return ret(r, platform::com::make_bool(*on));
                        });
                        m.method("ExecuteMso", {p_bstr()}, [app, enabled](Bag& o, const Args& a, VARIANT*) {
                            // Asked again at the moment of running, as the state may have changed
                            // since a script called GetEnabledMso. An unknown id and a disabled
                            // command give different error codes.
                            const std::optional<bool> on = enabled(a.text(0));
                            if (!on) return o.fail(E_INVALIDARG, "ExecuteMso", "The value is out of range.");
                            if (!*on) return o.fail(E_FAIL, "ExecuteMso", "The command is not available.");
                            // Only "Undo" and "Redo" get past the checks above, so the other
                            // branch always means Undo.
                            if (a.text(0) == "Redo") app->redo();
                            else user_undo(*app, app->active_presentation().get());
                            return S_OK;
                        });
                    }));
                })
                .method("Quit", {}, [](O& o, const Args&, VARIANT*) {
                    // Just counts the request. Nothing is closed here, and the presentations stay
                    // usable after the call.
                    ++o.app().quit_requests;
                    return S_OK;
                })
                .get("COMAddIns", [](O& o, const Args&, VARIANT* r) {
                    App app = o.app_ptr();
                    return ret(r, bag(app, "COMAddIns", {}, [app](M& m) {
                        m.get("Count", [app](Bag&, const Args&, VARIANT* r) { return ret_i4(r, std::int32_t(app->com_addins.size())); });
                        m.get("Item", [app](Bag& o, const Args& a, VARIANT* r) {
                             std::int64_t i = 0;
                             // Starts at the size, which no valid position has, and so stands for
                             // "not found". With two add-ins Item(3) leaves it at 2 and fails
                             // below; Item(2) sets it to 1.
                             std::size_t at = app->com_addins.size();
                             if (index_number(a[0], &i)) {
                                 if (i >= 1 && i <= std::int64_t(at)) at = std::size_t(i - 1);
                             } else {
                                 for (std::size_t k = 0; k < app->com_addins.size(); ++k)
                                     if (equal_ignoring_ascii_case(app->com_addins[k].first, a.text(0))) at = k;
                             }
                             if (at >= app->com_addins.size())
                                 return o.fail(E_INVALIDARG, "Item", "The item with the specified name wasn't found.");
                             // The object remembers the position and not the entry. com_addins and
                             // com_addin_connected are used with the same index, so they must stay
                             // equally long and in the same order, and entries must not move while
                             // scripts hold such objects.
                             return ret(r, bag(app, "COMAddIn", {}, [app, at](M& c) {
                                 c.get("ProgId", [app, at](Bag&, const Args&, VARIANT* r) { return ret_text(r, app->com_addins[at].first); });
                                 c.get("Connect", [app, at](Bag&, const Args&, VARIANT* r) {
                                     return ret(r, make_bool(app->com_addin_connected[at]));
                                 });
                                 c.put("Connect", p_bool(), [app, at](Bag&, const Args& a, VARIANT*) {
                                     // Records the flag only; this setter doesn't load or unload
                                     // the add-in.
                                     app->com_addin_connected[at] = a.boolean(0);
                                     return S_OK;
                                 });
                                 c.get("Object", [app, at](Bag&, const Args&, VARIANT* r) {
                                     auto& obj = app->com_addins[at].second;
                                     // An add-in that has set no object gives an empty VARIANT and
                                     // not an error, so a script can test for it.
                                     return obj ? ret(r, make_dispatch(obj.get())) : ret(r, VARIANT{});
                                 });
                                 c.put("Object", p_any(), [app, at](Bag& o, const Args& a, VARIANT*) {
                                     if (a[0].vt != VT_DISPATCH) return o.fail(DISP_E_TYPEMISMATCH, "Object", "Type mismatch.");
                                     // share takes a reference of its own, because the one in the
                                     // argument still belongs to the caller. A reference held
                                     // before is replaced.
                                     app->com_addins[at].second = ComPtr<IDispatch>::share(a[0].pdispVal);
                                     return S_OK;
                                 });
                             }));
                         }, {p_any()}).as_default();
                    }));
                })
                .build();
        return t;
    }
};

}  // namespace

// Defined out here, after the classes are complete, because object_variant needs the full type,
// while the code above uses these functions much earlier.
VARIANT slide_variant(const App& app, SlidePtr slide) { return object_variant<SlideObj>(app, std::move(slide)); }
VARIANT presentation_variant(const App& app, PresentationPtr p) { return object_variant<PresentationObj>(app, std::move(p)); }

namespace {
// Takes over the reference the VARIANT already holds and adds none, so the VARIANT must not be
// cleared afterwards. It has to hold an object, since the type isn't checked.
ComPtr<IDispatch> adopt(VARIANT v) { return ComPtr<IDispatch>::adopt(v.pdispVal); }
}  // namespace

// shared_from_this needs the application to be owned by a shared_ptr; otherwise it throws. The
// same goes for the other members below that make objects.
ComPtr<IDispatch> SimApp::object_of(const ShapePtr& s) { return adopt(shape_variant(shared_from_this(), s)); }
ComPtr<IDispatch> SimApp::object_of(const SlidePtr& s) { return adopt(slide_variant(shared_from_this(), s)); }
ComPtr<IDispatch> SimApp::object_of(const PresentationPtr& p) { return adopt(presentation_variant(shared_from_this(), p)); }

// Finds the owning pointer for a presentation known only by reference. It returns null when the
// presentation isn't among the open ones, as after a close.
PresentationPtr SimApp::pointer_of(const Presentation& p) const {
    for (const PresentationPtr& open : presentations)
        if (open.get() == &p) return open;
    return nullptr;
}

void SimApp::fire_selection_change(const Presentation& p) {
    std::vector<VARIANT> args;
    // A presentation that is no longer open still raises the event, but without an argument. The
    // Selection passed is a live view, so a handler that keeps it sees later selections too.
    if (const PresentationPtr open = pointer_of(p)) args.push_back(selection_variant(shared_from_this(), open));
    fire_application_event(2001, std::move(args));
}

// Raises an event about a presentation and returns whether a handler asked to cancel. Without
// cancellable no such argument is passed and the result is always false, which is why callers
// discard it in that case.
bool SimApp::fire_presentation_event(platform::com::DISPID id, const PresentationPtr& p, bool cancellable) {
    // On the wire the last argument comes first: Cancel, then Pres.
    VARIANT_BOOL cancel = VARIANT_FALSE;
    std::vector<VARIANT> args;
    // Handlers write straight into the local variable through this reference, so the event has to
    // be fully delivered before the function returns.
    if (cancellable) args.push_back(make_bool_ref(&cancel));
    args.push_back(presentation_variant(shared_from_this(), p));
    fire_application_event(id, std::move(args));
    return cancel != VARIANT_FALSE;
}

// Window events carry the window and its presentation, in reverse order as above. With a null
// presentation the event goes out without arguments.
void SimApp::fire_window_event(platform::com::DISPID id, const PresentationPtr& p) {
    std::vector<VARIANT> args;
    if (p) {
        args.push_back(window_variant(shared_from_this(), p));  // Wn
        args.push_back(presentation_variant(shared_from_this(), p));  // Pres
    }
    fire_application_event(id, std::move(args));
}

// Closes without asking and without raising events; those are up to the callers. Pass a pointer
// that isn't itself an element of presentations, since std::erase moves those elements while it
// compares them with p.
void SimApp::close_presentation(const PresentationPtr& p) {
    p->alive = false;
    // Slides and shapes have flags of their own, so marking the presentation alone wouldn't reach
    // the objects that scripts hold on them.
    for (auto& s : p->slides) kill_slide(*s);
    std::erase(presentations, p);
    // Keeps the position inside the shorter list: with three open and the last one active, closing
    // it gives min(2, 1) = 1. The empty case is separate because size() - 1 would wrap around to a
    // huge number.
    active = presentations.empty() ? 0 : std::min(active, presentations.size() - 1);
}

// The close as a user does it, which handlers may refuse. On a refusal it returns false with
// nothing changed and the second event isn't raised; otherwise that event goes out while the
// presentation is still alive, and then it is closed.
bool SimApp::user_close(const PresentationPtr& p) {
    if (fire_presentation_event(2025, p, true)) return false;
    (void)fire_presentation_event(2004, p, false);
    close_presentation(p);
    return true;
}

platform::com::ComPtr<IDispatch> SimApp::application() {
    // A new object starts with one reference, which adopt takes over. Each call makes another
    // Application object over the same shared state.
    return ComPtr<IDispatch>::adopt(new ApplicationObj(shared_from_this()));
}

}  // namespace kg::sim::ppt
