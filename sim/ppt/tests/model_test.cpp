/*
 * Drives the simulated PowerPoint application from two sides and checks that they agree: through
 * IDispatch, the way a macro or automation client reaches it, and directly on the SimApp, Slide
 * and Shape structures. A SimModel test starts with one presentation, one slide and three shapes,
 * walks from the application object down to a collection or shape with model_call, and then
 * compares the answers with the plain fields of a, b and c. Undo and redo put other objects in the
 * presentation, so code that looks after one of them starts again from the application instead of
 * using a reference it already had. RecordingSink covers the opposite direction, in which the
 * application calls its client.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/com/bstr.h"
#include "platform/com/connection_point.h"
#include "platform/com/error_info.h"
#include "platform/com/safearray.h"
#include "sim/ppt/model.h"

namespace kg::sim::ppt {
namespace {

using namespace kg::platform::com;

// Owns what one call gave back. The value is released with the Call, so a nested
// model_call(model_call(...).obj(), ...) works because the inner temporary lives to the end of the
// full expression.
struct Call {
    HRESULT hr;
    Variant value;
    std::string error;  // the error object's description
    // Borrowed: no reference is added, so the pointer is good only while this Call lives. It is
    // null when the call failed or answered something other than an object.
    IDispatch* obj() const { return value->vt == VT_DISPATCH ? value->pdispVal : nullptr; }
};

// Makes a late-bound call: looks the member up by name, invokes the DISPID found, then collects
// the thread's error object. The default flags, 3, are method and property-get together, so one
// form serves both "Item" and "Name"; 4 is a property put. It takes ownership of args and clears
// them even when the lookup fails, so callers must not clear or reuse them.
Call model_call(IDispatch* d, const char* member, std::vector<VARIANT> args = {}, std::uint16_t flags = 3) {
    std::u16string n = utf8_to_utf16(member);
    const char16_t* names[] = {n.c_str()};
    DISPID id = 0;
    Call c{d->GetIDsOfNames(IID_NULL, names, 1, 0, &id), {}, {}};
    if (SUCCEEDED(c.hr)) {
        // DISPPARAMS holds arguments last first, so Item(name, value) travels as {value, name}.
        // These are bitwise copies that share the strings and arrays of args, which is why only
        // args is cleared below.
        std::vector<VARIANT> wire(args.rbegin(), args.rend());
        DISPID put = DISPID_PROPERTYPUT;
        DISPPARAMS p;
        p.rgvarg = wire.data();
        p.cArgs = std::uint32_t(wire.size());
        // A property put must name its new value with DISPID_PROPERTYPUT. That value is the last
        // argument in calling order, hence the first on the wire, where the named arguments go.
        if (flags == 4) {
            p.rgdispidNamedArgs = &put;
            p.cNamedArgs = 1;
        }
        c.hr = d->Invoke(id, IID_NULL, 0, flags, &p, c.value.get(), nullptr, nullptr);
    }
    // Clearing a VT_BYREF variant leaves what it points to alone, so variables passed by reference
    // stay with the caller.
    for (auto& a : args) VariantClear(&a);
    IErrorInfo* info = nullptr;
    // GetErrorInfo hands over the thread's error object and clears it, so an error read here can't
    // turn up as the error of the next call. With none set, error stays empty.
    if (GetErrorInfo(0, &info) == S_OK) {
        BSTR t = nullptr;
        info->GetDescription(&t);
        c.error = utf16_to_utf8(bstr_view(t));
        SysFreeString(t);
        info->Release();
    }
    return c;
}

// Starts each test with a, b and c on slide 1, back to front in that order. Their boxes differ in
// every coordinate but b's height and c's, so bounds and mixed values can be worked out from
// SetUp.
class SimModel : public ::testing::Test {
protected:
    void SetUp() override {
        pres = app->add_presentation();
        slide = app->add_slide(*pres, 1);
        a = app->add_shape(*slide, msoAutoShape, 10, 10, 20, 20);
        b = app->add_shape(*slide, msoAutoShape, 50, 40, 30, 10);
        c = app->add_shape(*slide, msoTextBox, 0, 100, 10, 10);
    }
    // The slide's Shapes collection through the object model.
    ComPtr<IDispatch> shapes_obj() {
        Call pr = model_call(app_obj.get(), "ActivePresentation");
        Call sl = model_call(pr.obj(), "Slides");
        Call it = model_call(sl.obj(), "Item", {make_i4(1)});
        Call sh = model_call(it.obj(), "Shapes");
        // Takes a reference of its own, because sh releases the one it holds when this returns.
        return ComPtr<IDispatch>::share(sh.obj());
    }
    // Declared before app_obj, whose initializer uses it; members are destroyed in reverse, so the
    // application object is let go first.
    std::shared_ptr<SimApp> app = SimApp::create();
    ComPtr<IDispatch> app_obj = app->application();
    PresentationPtr pres;
    SlidePtr slide;
    ShapePtr a, b, c;
};

TEST_F(SimModel, CallsFromAnotherThreadFail) {
    HRESULT hr = S_OK;
    // The thread is joined before hr is read, so there is no race on it. The call on the creating
    // thread afterwards shows that the refused one left the application usable.
    std::thread([&] { hr = model_call(app_obj.get(), "Name").hr; }).join();
    EXPECT_EQ(hr, RPC_E_WRONG_THREAD);
    EXPECT_EQ(model_call(app_obj.get(), "Name").hr, S_OK);
}

TEST_F(SimModel, ADeletedShapeFailsAtInvoke) {
    auto shapes = shapes_obj();
    Call first = model_call(shapes.get(), "Item", {make_i4(1)});
    ASSERT_EQ(model_call(first.obj(), "Delete").hr, S_OK);
    // The variant in first still holds the COM object, so the object outlives the shape it stands
    // for and has to notice that the shape is gone.
    Call again = model_call(first.obj(), "Name");
    EXPECT_EQ(again.hr, E_FAIL);
    EXPECT_EQ(again.error, "Shape.Name : Object does not exist.");
    // Ids are never reused: a new shape after the delete gets the next one.
    Call added = model_call(shapes.get(), "AddShape", {make_i4(1), make_r4(0), make_r4(0), make_r4(1), make_r4(1)});
    // The fixture's shapes took 2, 3 and 4, as id 1 belongs to the slide's shape tree. Filling the
    // gap left by the deleted shape would answer 2.
    EXPECT_EQ(model_call(added.obj(), "Id").value->lVal, 5);
}

TEST_F(SimModel, GroupTakesTheFrontmostSlotAndUngroupDropsItsTags) {
    ShapePtr g = app->group_shapes({a, c});
    ASSERT_TRUE(g);
    ASSERT_EQ(slide->shapes.size(), 2u);
    EXPECT_EQ(slide->shapes[0], b);  // c was frontmost: the group is on top
    EXPECT_EQ(slide->shapes[1], g);
    // The group's box is the union of its members': a spans 10 to 30 both ways, c spans 0 to 10
    // across and 100 to 110 down. That gives left 0, top 10, width 30 and height 110 - 10 = 100.
    EXPECT_EQ(g->left, 0);
    EXPECT_EQ(g->top, 10);
    EXPECT_EQ(g->width, 30);
    EXPECT_EQ(g->height, 100);
    g->tags.add("KGNATIVE", "1");
    // Moving the group moves its members; members report slide positions.
    app->move_shape(*g, 5, 0);
    // a started at 10 and the group moved by 5; a position relative to the group would not read
    // 15.
    EXPECT_EQ(a->left, 15);
    auto members = app->ungroup(g);
    EXPECT_FALSE(g->alive);
    // The members go back into the slot the group held, in their own order, so b stays behind
    // both.
    EXPECT_EQ(slide->shapes, (std::vector<ShapePtr>{b, a, c}));
    EXPECT_EQ(a->tags.get("KGNATIVE"), "");
}

// Regroup gives the group back its name, tags and id when its members are
// the ones it had; other members, or an id taken since, get a new id.
TEST_F(SimModel, RegroupGivesTheSameMembersTheirGroupsId) {
    ShapePtr g = app->group_shapes({a, b}, "Chart 7");
    g->tags.add("KGNATIVE", "1");
    const std::int64_t id = g->id;
    app->ungroup(g);
    // Named in the other order on purpose: which shapes they are decides the match, not how they
    // are listed.
    ShapePtr again = app->regroup({b, a});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->id, id);
    EXPECT_EQ(again->name, "Chart 7");
    EXPECT_EQ(again->tags.get("KGNATIVE"), "1");

    app->ungroup(again);
    // Not the members it had: one of them and a shape never in it, or all
    // of them and one more.
    for (const std::vector<ShapePtr>& members : {std::vector<ShapePtr>{a, c}, std::vector<ShapePtr>{a, b, c}}) {
        ShapePtr pair = app->group_shapes({a, b});
        app->ungroup(pair);
        ShapePtr other = app->regroup(members);
        ASSERT_TRUE(other);
        EXPECT_NE(other->id, pair->id);
        // Puts the shapes back at the top level, so the next round can group a and b again.
        app->ungroup(other);
    }
}

// The mutators take their shapes by value: handed an element of the very
// list they erase from (or the list itself), they read no freed memory and
// act on every shape they were given.
TEST_F(SimModel, MutatorsHandedTheirOwnListsElementsActOnThem) {
    // The argument is a reference into the vector that the call erases from.
    app->delete_shape(slide->shapes[0]);
    EXPECT_FALSE(a->alive);
    EXPECT_EQ(slide->shapes, (std::vector<ShapePtr>{b, c}));

    ShapePtr g = app->group_shapes({b, c}, "G");
    ASSERT_TRUE(g);
    auto members = app->user_ungroup(slide->shapes[0]);
    EXPECT_FALSE(g->alive);
    EXPECT_EQ(members, (std::vector<ShapePtr>{b, c}));
    // A user's ungroup leaves the group's name on its former members, while their parent link is
    // cleared.
    EXPECT_EQ(b->former_group, "G");
    EXPECT_EQ(b->parent, nullptr);

    ShapePtr copy = app->duplicate_shape(slide->shapes[1]);
    EXPECT_EQ(slide->shapes, (std::vector<ShapePtr>{b, c, copy}));
    EXPECT_EQ(copy->left, c->left + 10);

    app->copy_shapes(slide->shapes);
    // Here source and destination are the same list. Emptying the clipboard before reading the
    // argument would leave 0 shapes, not 3.
    app->copy_shapes(app->clipboard);
    EXPECT_EQ(app->clipboard.size(), 3u);

    pres->selection = slide->shapes;
    // Deleting also empties the selection, which is the very list passed in.
    app->user_delete(pres->selection);
    EXPECT_TRUE(slide->shapes.empty());
    EXPECT_FALSE(b->alive || c->alive || copy->alive);
    EXPECT_TRUE(pres->selection.empty());
}

TEST_F(SimModel, ShapeRangeFansOutWithMixedAnswers) {
    auto shapes = shapes_obj();
    VARIANT list{};
    list.vt = VT_ARRAY | VT_VARIANT;
    list.parray = SafeArrayCreateVector(VT_VARIANT, 0, 2);
    for (std::int32_t i = 0; i < 2; ++i) {
        VARIANT v = make_i4(i + 1);
        // SafeArrayPutElement stores a copy of v and takes the index by address.
        SafeArrayPutElement(list.parray, &i, &v);
    }
    // list, array included, now belongs to model_call, which destroys it; it must not be cleared
    // here.
    Call range = model_call(shapes.get(), "Range", {list});
    ASSERT_EQ(range.hr, S_OK);
    // a is at 10 and b at 50, so there is no common answer and the range gives the mixed marker.
    // Both are autoshapes, so Type below has one.
    EXPECT_EQ(model_call(range.obj(), "Left").value->lVal, msoTriStateMixed);
    EXPECT_EQ(model_call(range.obj(), "Type").value->lVal, msoAutoShape);
    ASSERT_EQ(model_call(range.obj(), "Top", {make_r8(7)}, 4).hr, S_OK);
    EXPECT_EQ(a->top, 7);
    EXPECT_EQ(b->top, 7);
    Call id = model_call(range.obj(), "Id");
    EXPECT_EQ(id.hr, E_FAIL);
    EXPECT_EQ(id.error, "ShapeRange.Id : This member can only be accessed for a single shape.");
}

TEST_F(SimModel, FaultsStrikeAtTheirStageAndAreLogged) {
    auto shapes = shapes_obj();
    auto rule = [](const char* member, FaultStage stage, FaultAction action) {
        FaultRule f;
        f.member = member;
        f.stage = stage;
        f.action = action;
        return f;
    };
    // Lookup: the name is not found.
    FaultRule lookup = rule("Count", FaultStage::lookup, FaultAction::fail);
    lookup.hr = DISP_E_UNKNOWNNAME;
    // Spent after one strike, so the second Count gets through and answers the three shapes.
    lookup.times = 1;
    app->faults.push_back(std::move(lookup));
    EXPECT_EQ(model_call(shapes.get(), "Count").hr, DISP_E_UNKNOWNNAME);
    EXPECT_EQ(model_call(shapes.get(), "Count").value->lVal, 3);
    // After: the write happened, the caller still sees a failure.
    FaultRule after = rule("Left", FaultStage::after, FaultAction::fail);
    after.object = "Shape";
    // Narrows the rule to one shape; a rule without object names applies by member alone, as the
    // lookup rule above does.
    after.object_name = a->name;
    after.description = "The shape is busy.";
    app->faults.push_back(std::move(after));
    Call first = model_call(shapes.get(), "Item", {make_i4(1)});
    Call put = model_call(first.obj(), "Left", {make_r4(33)}, 4);
    EXPECT_EQ(put.hr, E_FAIL);
    EXPECT_EQ(put.error, "Shape.Left : The shape is busy.");
    // The put reported E_FAIL, yet the value was stored: a caller can't take a failure to mean
    // that nothing changed.
    EXPECT_EQ(a->left, 33);
    // A perturbed write lands elsewhere; a wrong result answers something else.
    app->faults.clear();
    FaultRule perturb = rule("Width", FaultStage::invoke, FaultAction::perturb);
    perturb.perturb_by = 0.5;
    app->faults.push_back(std::move(perturb));
    FaultRule wrong = rule("Height", FaultStage::invoke, FaultAction::wrong_result);
    wrong.result = Variant(make_r4(999));
    app->faults.push_back(std::move(wrong));
    EXPECT_EQ(model_call(first.obj(), "Width", {make_r4(40)}, 4).hr, S_OK);
    // 40 written plus perturb_by 0.5. The call still reports S_OK, so only reading the width back
    // shows it.
    EXPECT_EQ(a->width, 40.5f);
    EXPECT_EQ(model_call(first.obj(), "Height").value->fltVal, 999.0f);
    // wrong_result replaces the answer only; the shape keeps its 20.
    EXPECT_EQ(a->height, 20);
    // The call that failed at lookup counts as well: one failed, one answered.
    EXPECT_EQ(app->call_counts["Shapes.Count"], 2u);
    EXPECT_EQ(app->calls.back().member, "Height");
}

// A sink of the application's events: each event's DISPID with the
// FullName of its Pres argument, and Cancel set at PresentationBeforeClose
// when asked to.
class RecordingSink final : public RefCounted<IDispatch> {
public:
    std::vector<std::string> heard;
    bool refuse_close = false;
    // Events arrive by DISPID, so no name lookup is needed.
    HRESULT GetIDsOfNames(const GUID&, const char16_t* const*, std::uint32_t, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, const GUID&, LCID, std::uint16_t, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                   std::uint32_t*) override {
        // Positional index 0 is the first argument as declared, whatever its place in the reversed
        // rgvarg.
        const VARIANT* pres = positional_argument(params, 0);
        const std::string name =
            pres && pres->vt == VT_DISPATCH ? utf16_to_utf8(bstr_view(model_call(pres->pdispVal, "FullName").value->bstrVal)) : "";
        heard.push_back(std::to_string(id) + " " + name);
        // Cancel is written through the caller's own variable. It is looked for on each event but
        // set only for 2025, the event before a close, and only when the test asks for a refusal.
        if (VARIANT_BOOL* cancel = bool_ref(positional_argument(params, 1)); cancel && id == 2025 && refuse_close)
            *cancel = VARIANT_TRUE;
        return S_OK;
    }

protected:
    // The sink admits to plain IDispatch only, and advise accepts it on that.
    bool offers(const GUID& iid) const override { return iid == IID_IDispatch; }
};

TEST_F(SimModel, TheUsersCloseAsksTheSinksWhichMayRefuseIt) {
    const PresentationPtr other = app->add_presentation();
    auto sink = ComPtr<RecordingSink>::adopt(new RecordingSink);
    std::uint32_t cookie = 0;
    ASSERT_EQ(app->application_events->advise(sink.get(), &cookie), S_OK);
    sink->refuse_close = true;
    // A refusal stops the close after the first event: 2025 was heard, and no 2004 follows because
    // nothing closed.
    EXPECT_FALSE(app->user_close(other));
    EXPECT_EQ(sink->heard, (std::vector<std::string>{"2025 Presentation2"}));
    EXPECT_EQ(app->pointer_of(*other), other) << "refused: still open";
    sink->refuse_close = false;
    sink->heard.clear();
    EXPECT_TRUE(app->user_close(other));
    EXPECT_EQ(sink->heard, (std::vector<std::string>{"2025 Presentation2", "2004 Presentation2"}));
    EXPECT_EQ(app->pointer_of(*other), nullptr);
    // With the second presentation gone, the fixture's own is active again, and the program's
    // Close below acts on it.
    EXPECT_EQ(app->active_presentation(), pres);
    // A program's Close: only PresentationClose.
    sink->heard.clear();
    ASSERT_EQ(model_call(model_call(app_obj.get(), "ActivePresentation").obj(), "Close").hr, S_OK);
    EXPECT_EQ(sink->heard, (std::vector<std::string>{"2004 Presentation1"}));
}

TEST_F(SimModel, QuitIsNotedAndTheApplicationStaysOpen) {
    ASSERT_EQ(model_call(app_obj.get(), "Quit").hr, S_OK);
    EXPECT_EQ(app->quit_requests, 1);
    EXPECT_EQ(model_call(app_obj.get(), "Version").hr, S_OK);
}

TEST_F(SimModel, UndoRestoresTheLastEntryAndKillsNewerReferences) {
    auto shapes = shapes_obj();
    ASSERT_EQ(model_call(app_obj.get(), "StartNewUndoEntry").hr, S_OK);
    Call first = model_call(shapes.get(), "Item", {make_i4(1)});
    // Comes after StartNewUndoEntry, so the entry has saved 10 and the 200 is what undo takes
    // back.
    model_call(first.obj(), "Left", {make_r4(200)}, 4);
    EXPECT_EQ(a->left, 200);
    ASSERT_TRUE(app->undo());
    EXPECT_EQ(model_call(first.obj(), "Left").hr, E_FAIL);
    // Walks down from the application again, since references taken before the undo are dead after
    // it.
    Call fresh = model_call(shapes_obj().get(), "Item", {make_i4(1)});
    EXPECT_EQ(model_call(fresh.obj(), "Left").value->fltVal, 10.0f);
    EXPECT_EQ(app->undo_entries_started, 1u);
}

// Only the last entries are kept: undoing goes back through them and no
// further, to the state the oldest kept entry saved.
TEST_F(SimModel, UndoKeepsTheLastEntries) {
    const std::size_t kept = SimApp::kMaxUndoEntries;
    // Each entry saves the state before its write: entry 0 saves 10, and entry i after it saves
    // left = i. Five more than the limit are started, so entries 0 to 4 drop out and the oldest
    // one kept, entry 5, holds left = 5, the value expected at the end.
    for (std::size_t i = 0; i < kept + 5; ++i) {
        app->start_undo_entry();
        a->left = float(i + 1);
    }
    for (std::size_t i = 0; i < kept; ++i) ASSERT_TRUE(app->undo()) << i;
    EXPECT_FALSE(app->undo());
    EXPECT_EQ(app->presentations[0]->slides[0]->shapes[0]->left, 5.0f);
}

// Redo goes forward to what each undo left, and undoes again; a new entry
// after an undo drops what there was to redo.
TEST_F(SimModel, RedoGivesBackWhatTheUndoLeftUntilTheNextEntry) {
    // Looks the shape up on each call, because an undo or redo puts a different one in its place.
    auto left = [&] { return app->presentations[0]->slides[0]->shapes[0]->left; };
    // The first entry saves 10 and the second saves 100, with 200 live at the end. Two undos
    // therefore step 200, 100, 10, and two redos go back up the same way.
    app->start_undo_entry();
    a->left = 100;
    app->start_undo_entry();
    app->presentations[0]->slides[0]->shapes[0]->left = 200;
    EXPECT_FALSE(app->redo());
    ASSERT_TRUE(app->undo());
    ASSERT_TRUE(app->undo());
    EXPECT_EQ(left(), 10.0f);
    ASSERT_TRUE(app->redo());
    EXPECT_EQ(left(), 100.0f);
    ASSERT_TRUE(app->redo());
    EXPECT_EQ(left(), 200.0f);
    EXPECT_FALSE(app->redo());
    ASSERT_TRUE(app->undo());
    EXPECT_EQ(left(), 100.0f);
    // Saves 100 and discards the 200 that could still be redone. The redo is then refused, and the
    // undo returns from 50 to 100.
    app->start_undo_entry();
    app->presentations[0]->slides[0]->shapes[0]->left = 50;
    EXPECT_FALSE(app->redo());
    ASSERT_TRUE(app->undo());
    EXPECT_EQ(left(), 100.0f);
    // Only redos that did something are counted; the three refused ones are not.
    EXPECT_EQ(app->redos, 2u);
}

TEST_F(SimModel, TagsAreCaseInsensitiveUpperCaseAndAbsentReadEmpty) {
    // Item takes a shape's name as well as its index.
    Call first = model_call(shapes_obj().get(), "Item", {make_bstr(a->name)});
    Call tags = model_call(first.obj(), "Tags");
    ASSERT_EQ(model_call(tags.obj(), "Add", {make_bstr("kgNative"), make_bstr("1")}).hr, S_OK);
    EXPECT_EQ(utf16_to_utf8(bstr_view(model_call(tags.obj(), "Item", {make_bstr("KGNATIVE")}).value->bstrVal)), "1");
    EXPECT_EQ(utf16_to_utf8(bstr_view(model_call(tags.obj(), "Name", {make_i4(1)}).value->bstrVal)), "KGNATIVE");
    // An absent tag answers a string, not an error or an empty variant, and the count of 1 below
    // shows that asking did not create it.
    EXPECT_EQ(model_call(tags.obj(), "Item", {make_bstr("none")}).value->vt, VT_BSTR);
    EXPECT_EQ(model_call(tags.obj(), "Count").value->lVal, 1);
}

TEST_F(SimModel, ArgumentsPassedByReferenceAreReadAsTheirValues) {
    // A macro passes its variables by reference: as the variable itself
    // (VT_VARIANT) or as a typed one; the caller keeps what they hold.
    Variant name(make_bstr(a->name)), key(make_bstr("kgNative")), left(make_r8(42.5)), ref(make_null());
    const auto by_ref = [](Variant& v) {
        VARIANT r{};
        r.vt = VT_VARIANT | VT_BYREF;
        r.pvarVal = v.get();
        return r;
    };
    VARIANT key_ref{}, left_ref{}, null_ref{};
    key_ref.vt = VT_BSTR | VT_BYREF;
    // Points into key's own storage, so key must outlive the call and stay unmodified by it; its
    // spelling is checked afterwards.
    key_ref.pbstrVal = &key.get()->bstrVal;
    left_ref.vt = VT_R8 | VT_BYREF;
    left_ref.pdblVal = &left.get()->dblVal;
    // The VARIANT was zeroed, so the type promises a reference while the pointer is null.
    null_ref.vt = VT_I4 | VT_BYREF;

    Call first = model_call(shapes_obj().get(), "Item", {by_ref(name)});
    ASSERT_EQ(first.hr, S_OK) << first.error;
    EXPECT_EQ(utf16_to_utf8(bstr_view(model_call(first.obj(), "Name").value->bstrVal)), a->name);
    Call tags = model_call(first.obj(), "Tags");
    ASSERT_EQ(model_call(tags.obj(), "Add", {key_ref, make_bstr("1")}).hr, S_OK);
    EXPECT_EQ(a->tags.get("KGNATIVE"), "1");
    ASSERT_EQ(model_call(first.obj(), "Left", {left_ref}, DISPATCH_PROPERTYPUT).hr, S_OK);
    EXPECT_FLOAT_EQ(a->left, 42.5f);
    EXPECT_EQ(utf16_to_utf8(bstr_view(key->bstrVal)), "kgNative");

    // A null reference, or a reference to a reference, is no value.
    *ref.get() = by_ref(name);
    for (const VARIANT& bad : {null_ref, by_ref(ref)})
        EXPECT_EQ(model_call(shapes_obj().get(), "Item", {bad}).hr, DISP_E_TYPEMISMATCH);
}

TEST_F(SimModel, TextRunsAnswerMixedFontsAndCollapseOnWrite) {
    // Two runs that differ in bold and size but not in font name, so Name has a single answer and
    // the other two are mixed.
    a->text->runs = {TextRun{"12", {}}, TextRun{".5", {}}};
    a->text->runs[1].font.bold = true;
    a->text->runs[1].font.size = 10;
    Call shape = model_call(shapes_obj().get(), "Item", {make_i4(1)});
    Call range = model_call(model_call(shape.obj(), "TextFrame").obj(), "TextRange");
    Call font = model_call(range.obj(), "Font");
    EXPECT_EQ(model_call(font.obj(), "Bold").value->lVal, msoTriStateMixed);
    EXPECT_EQ(model_call(font.obj(), "Name").value->vt, VT_BSTR);
    // Size is a float property, so the mixed marker comes back converted to float.
    EXPECT_EQ(model_call(font.obj(), "Size").value->fltVal, float(msoTriStateMixed));
    Call second = model_call(range.obj(), "Runs", {make_i4(2)});
    EXPECT_EQ(utf16_to_utf8(bstr_view(model_call(second.obj(), "Text").value->bstrVal)), ".5");
    EXPECT_EQ(model_call(model_call(second.obj(), "Font").obj(), "Bold").value->lVal, msoTrue);
    // Runs counts from 1 and there are two, so 3 is just past the end.
    EXPECT_EQ(model_call(range.obj(), "Runs", {make_i4(3)}).hr, E_INVALIDARG);
    ASSERT_EQ(model_call(range.obj(), "Text", {make_bstr("7")}, 4).hr, S_OK);
    ASSERT_EQ(a->text->runs.size(), 1u);
    EXPECT_EQ(a->text->runs[0].text, "7");
    EXPECT_FALSE(a->text->runs[0].font.bold);  // the first run's format stays
    // Lines carry no text frame.
    auto line = app->add_shape(*slide, msoLine, 0, 0, 5, 5);
    Call l = model_call(shapes_obj().get(), "Item", {make_bstr(line->name)});
    Call tf = model_call(l.obj(), "TextFrame");
    EXPECT_EQ(tf.hr, E_FAIL);
    EXPECT_EQ(tf.error, "Shape.TextFrame : This type of shape cannot have a text frame.");
}

TEST_F(SimModel, ThemeColoursFollowObjectThemeColor) {
    Call shape = model_call(shapes_obj().get(), "Item", {make_i4(2)});
    Call colour = model_call(model_call(shape.obj(), "Fill").obj(), "ForeColor");
    ASSERT_EQ(model_call(colour.obj(), "ObjectThemeColor", {make_i4(6)}, 4).hr, S_OK);  // accent 2
    // Colours keep red in the low byte: 0x317DED is red ED, green 7D, blue 31.
    EXPECT_EQ(b->fill.fore.rgb, 0x00317DED);
    ASSERT_EQ(model_call(colour.obj(), "RGB", {make_i4(0x0000FF)}, 4).hr, S_OK);
    // Writing a plain RGB breaks the link to the theme; 0 means no theme colour.
    EXPECT_EQ(b->fill.fore.theme_color, 0);
    // One past 0xFFFFFF, the largest value that fits three colour bytes.
    EXPECT_EQ(model_call(colour.obj(), "RGB", {make_i4(0x1000000)}, 4).hr, E_INVALIDARG);
}

// Ids as other programs write them: the tree's own 1 on a shape, a 0 twice,
// a group member repeating a top-level id. Each repeat after the first
// holder (the tree holds 1) gets the lowest free id from 2, and new shapes
// come after them all.
TEST(SimSlideIds, RepeatedIdsGetTheLowestFreeOnes) {
    Slide s;
    const auto shape = [](std::int64_t id) {
        auto x = std::make_shared<Shape>();
        x->id = id;
        return x;
    };
    auto group = shape(4);
    group->items = {shape(3), shape(7)};
    s.shapes = {shape(1), shape(0), shape(0), shape(3), group, shape(4)};
    // Walks the shapes in order, each group's members right after it, with 1, 0, 3, 4 and 7 taken.
    // The shape with 1 gets 2, the second 0 gets 5, the member repeating 3 gets 6, and the last 4
    // gets 8, because 7 is in use.
    give_repeated_shape_ids_fresh_ones(s);
    std::vector<std::int64_t> ids;
    for (const auto& x : s.shapes) ids.push_back(x->id);
    // Members are listed after the top-level shapes, so the 8 stands before the 6 that was given
    // out earlier.
    ids.insert(ids.end(), {group->items[0]->id, group->items[1]->id});
    EXPECT_EQ(ids, (std::vector<std::int64_t>{2, 0, 5, 3, 4, 8, 6, 7}));
    // One above the highest id on the slide, group members included.
    EXPECT_EQ(new_shape_id(s), 9);
}

}  // namespace
}  // namespace kg::sim::ppt
