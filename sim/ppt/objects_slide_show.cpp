// A slide's show settings and notes: SlideShowTransition (hidden flag,
// effect, duration, advance), Background (a shape whose fill is the
// slide's), TimeLine.MainSequence with its effects, and the NotesPage with
// its slide image and body placeholders.
#include <algorithm>
#include <cmath>

#include "platform/com/bstr.h"
#include "sim/ppt/objects_util.h"

namespace kg::sim::ppt {

using namespace kg::platform::com;

namespace {

using ShowApp = std::shared_ptr<SimApp>;
using ShowMembers = Members<Bag>;

void show_changed(const SlidePtr& s) {
    // Setters call this after their write, so a rejected value leaves the saved flag as it was. A
    // slide with no presentation has nothing to mark and is skipped.
    if (s->presentation) s->presentation->saved = false;
}

// The valid range is spelled out from 1 because callers index from 1. On an empty list n is 0, so
// asking for item 1 reports "1 is not in the valid range of 1 to 0."
HRESULT show_out_of_range(const SimObject& o, std::string_view member, std::int64_t i, std::size_t n) {
    return o.fail(E_INVALIDARG, member,
                  "Integer out of range. " + std::to_string(i) + " is not in the valid range of 1 to " +
                      std::to_string(n) + ".");
}

// A seconds value the host takes: finite and within 0 to 59 (0.01 to 59 for durations).
// Compared as the single-precision value the host stores.
bool show_seconds_ok(double v, double low) { return std::isfinite(v) && float(v) >= float(low) && v <= 59; }

// The Id of a Shape object given as an argument, by member name.
std::int64_t show_shape_id_of(IDispatch* shape) {
    // The shape is reached through late binding, by name and then by dispatch id, so nothing about
    // its concrete class is assumed. Every failure on the way returns 0, which the caller treats
    // as an id to look up like any other.
    const char16_t* names[] = {u"Id"};
    DISPID id = 0;
    if (!shape || shape->GetIDsOfNames(IID_NULL, names, 1, 0, &id) != S_OK) return 0;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    Variant out;
    if (shape->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, out.get(), nullptr, nullptr) != S_OK) return 0;
    double d = 0;
    // NaN has to be turned away before the clamp, which would pass it through to the integer cast.
    if (FAILED(VariantToDouble(*out.get(), &d)) || !std::isfinite(d)) return 0;
    // Clamping comes before the cast because converting an out-of-range double to an integer is
    // undefined. For example, -5 becomes 0 and 1e300 becomes 2147483647.
    return std::int64_t(std::clamp(d, 0.0, 2147483647.0));
}

VARIANT effect_variant(const ShowApp& app, const SlidePtr& s, std::size_t i) {
    // An effect object holds a position in the list, not the effect itself. The members below
    // index animations[i] with no check of their own, so this predicate is where the bound is
    // stated: with two effects left, position 2 no longer counts as alive.
    auto alive = [s, i] { return s->alive && i < s->animations.size(); };
    return bag(app, "Effect", alive, [app, s, i, alive](ShowMembers& m) {
        m.get("EffectType", [s, i](Bag&, const Args&, VARIANT* r) { return ret_i4(r, s->animations[i].effect); });
        m.get("Timing", [app, s, i, alive](Bag&, const Args&, VARIANT* r) {
            // Timing reuses the effect's own predicate, so both objects stop being alive together.
            // It holds no copy of the values and reads and writes the slide's list.
            return ret(r, bag(app, "Timing", alive, [s, i](ShowMembers& t) {
                t.get("Duration", [s, i](Bag&, const Args&, VARIANT* r) { return ret_r4(r, s->animations[i].duration); });
                t.put("Duration", p_r4(), [s, i](Bag& o, const Args& a, VARIANT*) {
                    // The lower limit is narrowed to float along with the value. A 0.01 that was
                    // held as a float widens to about 0.0099999998, which is below the double 0.01
                    // but still passes here.
                    if (!show_seconds_ok(a.r8(0), 0.01)) return o.fail(E_INVALIDARG, "Duration", "The specified value is out of range.");
                    s->animations[i].duration = float(a.r8(0));
                    show_changed(s);
                    return S_OK;
                });
                t.get("TriggerDelayTime", [s, i](Bag&, const Args&, VARIANT* r) { return ret_r4(r, s->animations[i].delay); });
                t.put("TriggerDelayTime", p_r4(), [s, i](Bag& o, const Args& a, VARIANT*) {
                    // A delay may be zero, unlike a duration, so the lower limit is 0; the upper
                    // limit stays 59.
                    if (!show_seconds_ok(a.r8(0), 0)) return o.fail(E_INVALIDARG, "TriggerDelayTime", "The specified value is out of range.");
                    s->animations[i].delay = float(a.r8(0));
                    show_changed(s);
                    return S_OK;
                });
            }));
        });
        m.method("Delete", {}, [s, i](Bag&, const Args&, VARIANT*) {
            s->animations.erase(s->animations.begin() + std::ptrdiff_t(i));
            show_changed(s);
            return S_OK;
        });
    });
}

// The host's animation effects this stand-in keeps.
bool show_known_effect(std::int32_t effect) {
    // AddEffect checks against this list before it stores anything, so an effect number has to be
    // added here before it can enter a sequence.
    return effect == 1 || effect == 2 || effect == 10 || effect == 22 || effect == 53;
}

}  // namespace

VARIANT transition_variant(const std::shared_ptr<SimApp>& app, SlidePtr s) {
    return bag(app, "SlideShowTransition", [s] { return s->alive; }, [s](ShowMembers& m) {
        m.get("Hidden", [s](Bag&, const Args&, VARIANT* r) { return ret_tri(r, s->hidden); });
        m.put("Hidden", p_i4(), [s](Bag&, const Args& a, VARIANT*) {
            // Any nonzero number hides the slide, so -1 (msoTrue) and 1 have the same result.
            s->hidden = a.i4(0) != 0;
            show_changed(s);
            return S_OK;
        });
        m.get("EntryEffect", [s](Bag&, const Args&, VARIANT* r) { return ret_i4(r, s->transition.entry_effect); });
        m.put("EntryEffect", p_i4(), [s](Bag& o, const Args& a, VARIANT*) {
            // Only negative numbers are refused; other values are stored as given and read back
            // unchanged.
            if (a.i4(0) < 0) return o.fail(E_INVALIDARG, "EntryEffect", "The specified value is out of range.");
            s->transition.entry_effect = a.i4(0);
            show_changed(s);
            return S_OK;
        });
        m.get("Duration", [s](Bag&, const Args&, VARIANT* r) { return ret_r4(r, s->transition.duration); });
        m.put("Duration", p_r4(), [s](Bag& o, const Args& a, VARIANT*) {
            if (!show_seconds_ok(a.r8(0), 0.01)) return o.fail(E_INVALIDARG, "Duration", "The specified value is out of range.");
            s->transition.duration = float(a.r8(0));
            show_changed(s);
            return S_OK;
        });
        // Both flags share one getter and one setter through a pointer to member. The init capture
        // "field = field" makes a plain copy, since a structured binding could not be captured
        // directly before C++20.
        for (auto [name, field] : {std::pair{"AdvanceOnClick", &SlideTransition::advance_on_click},
                                   std::pair{"AdvanceOnTime", &SlideTransition::advance_on_time}}) {
            m.get(name, [s, field = field](Bag&, const Args&, VARIANT* r) { return ret_tri(r, s->transition.*field); });
            m.put(name, p_i4(), [s, field = field](Bag&, const Args& a, VARIANT*) {
                s->transition.*field = a.i4(0) != 0;
                show_changed(s);
                return S_OK;
            });
        }
        m.get("AdvanceTime", [s](Bag&, const Args&, VARIANT* r) { return ret_r4(r, s->transition.advance_time); });
        m.put("AdvanceTime", p_r4(), [s](Bag& o, const Args& a, VARIANT*) {
            const double v = a.r8(0);
            // The range runs from 0 to 86400, so the duration check with its cap of 59 does not
            // fit here. The finite test is needed for NaN, which fails both comparisons and would
            // otherwise be accepted.
            if (!std::isfinite(v) || v < 0 || v > 86400)
                return o.fail(E_INVALIDARG, "AdvanceTime", "The specified value is out of range.");
            s->transition.advance_time = float(v);
            show_changed(s);
            return S_OK;
        });
    });
}

VARIANT background_variant(const std::shared_ptr<SimApp>& app, SlidePtr s) {
    // The background is handed out as an ordinary shape object, so its fill is reached through the
    // same members as that of any other shape.
    return shape_variant(app, background_shape(*s));
}

VARIANT timeline_variant(const std::shared_ptr<SimApp>& app, SlidePtr s) {
    return bag(app, "TimeLine", [s] { return s->alive; }, [app, s](ShowMembers& m) {
        m.get("MainSequence", [app, s](Bag&, const Args&, VARIANT* r) {
            // Each read of MainSequence builds a new object, but all of them work on the slide's
            // one animation list, so an effect added through one shows in the Count of another.
            return ret(r, bag(app, "Sequence", [s] { return s->alive; }, [app, s](ShowMembers& q) {
                q.get("Count", [s](Bag&, const Args&, VARIANT* r) { return ret_i4(r, std::int32_t(s->animations.size())); });
                q.get("Item", [app, s](Bag& o, const Args& a, VARIANT* r) {
                     const std::int32_t i = a.i4(0);
                     // Testing i < 1 first matters for zero: 0 would pass the size test, and i - 1
                     // would then wrap to a huge index.
                     if (i < 1 || std::size_t(i) > s->animations.size()) return show_out_of_range(o, "Item", i, s->animations.size());
                     return ret(r, effect_variant(app, s, std::size_t(i - 1)));
                 }, {p_i4()}).as_default();
                // AddEffect(Shape, effectId, Level, trigger): appended to the sequence.
                q.method("AddEffect", {p_any(), p_i4(), p_i4(true), p_i4(true)}, [app, s](Bag& o, const Args& a, VARIANT* r) {
                    const VARIANT& shape = a[0];
                    // An argument that is not an object gets id 0 and goes through the same lookup
                    // as a real id.
                    const std::int64_t id = shape.vt == VT_DISPATCH ? show_shape_id_of(shape.pdispVal) : 0;
                    bool on_slide = false;
                    for (const auto& sh : s->shapes) on_slide = on_slide || sh->id == id;
                    if (!on_slide) return o.fail(E_INVALIDARG, "AddEffect", "Invalid request.");
                    // The trigger is the fourth argument, after Level, hence index 3. Left out, it
                    // counts as 1.
                    const std::int32_t trigger = a.present(3) ? a.i4(3) : 1;
                    if (!show_known_effect(a.i4(1)) || trigger < 1 || trigger > 3)
                        return o.fail(E_INVALIDARG, "AddEffect", "The specified value is out of range.");
                    // All checks are done by now, so a refused call leaves the list untouched.
                    // Duration and delay are not passed and start at what AnimationEffect gives
                    // them.
                    s->animations.push_back(AnimationEffect{id, a.i4(1), trigger});
                    show_changed(s);
                    // The new effect is last, so its position is size() - 1; this must be taken
                    // after the push.
                    return ret(r, effect_variant(app, s, s->animations.size() - 1));
                });
            }));
        });
    });
}

VARIANT notes_page_variant(const std::shared_ptr<SimApp>& app, SlidePtr s) {
    // Every object under the notes page shares this predicate, so they all live exactly as long as
    // the slide does.
    auto alive = [s] { return s->alive; };
    return bag(app, "SlideRange", alive, [app, s, alive](ShowMembers& m) {
        m.get("Shapes", [app, s, alive](Bag&, const Args&, VARIANT* r) {
            return ret(r, bag(app, "Shapes", alive, [app, s, alive](ShowMembers& sh) {
                sh.get("Placeholders", [app, s, alive](Bag&, const Args&, VARIANT* r) {
                    return ret(r, bag(app, "Placeholders", alive, [app, s, alive](ShowMembers& ph) {
                        // The count is fixed and has to agree with the upper limit in Item below.
                        ph.get("Count", [](Bag&, const Args&, VARIANT* r) { return ret_i4(r, 2); });
                        ph.get("Item", [app, s, alive](Bag& o, const Args& a, VARIANT* r) {
                             const std::int32_t i = a.i4(0);
                             if (i < 1 || i > 2) return show_out_of_range(o, "Item", i, 2);
                             // 1: the slide's picture (ppPlaceholderTitle in the host's numbering), 2: the body.
                             const std::int32_t type = i == 1 ? 1 : 2;
                             return ret(r, bag(app, "Shape", alive, [app, s, type, alive](ShowMembers& p) {
                                 p.get("PlaceholderFormat", [app, type, alive](Bag&, const Args&, VARIANT* r) {
                                     return ret(r, bag(app, "PlaceholderFormat", alive, [type](ShowMembers& f) {
                                         f.get("Type", [type](Bag&, const Args&, VARIANT* r) { return ret_i4(r, type); });
                                     }));
                                 });
                                 // TextFrame is registered for the body only; the first
                                 // placeholder does not have the member at all, rather than having
                                 // an empty one.
                                 if (type == 2)
                                     p.get("TextFrame", [app, s](Bag&, const Args&, VARIANT* r) {
                                         // The notes body is looked up from the slide on each
                                         // read, not when the placeholder object is made.
                                         return ret(r, text_frame_variant(app, notes_body(*s)));
                                     });
                             }));
                         }, {p_i4()}).as_default();
                    }));
                });
            }));
        });
    });
}

}  // namespace kg::sim::ppt
