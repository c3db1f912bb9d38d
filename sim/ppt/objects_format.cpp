// ColorFormat, FillFormat, LineFormat, TextFrame, TextRange, Font and
// ParagraphFormat of the simulated application.
#include <cctype>
#include <cmath>
#include <functional>

#include "base/unicode_text.h"
#include "base/utf8.h"

#include "sim/ppt/objects_util.h"
#include "sim/ppt/text_editing.h"

namespace kg::sim::ppt {

using namespace kg::platform::com;

namespace {

using ColorTargets = std::function<std::vector<ColorValue*>()>;

// Gives null for a shape that is on no slide, so callers must test the result before using it.
const Presentation* presentation_of(const Shape& s) { return s.slide ? s.slide->presentation : nullptr; }

// The colour or colours behind one property, reached through a callable that lists them afresh on
// each access. Storing the ColorValue pointers would not do: colours of text live inside a vector
// of runs, and a split, insert or erase there moves them. One object may stand for several colours
// at once, as for a text range whose runs differ.
class ColorFormatObj final : public SimObject {
public:
    // `of_text`: the colour of characters of the shape's text (a change is a
    // change of the text's format, note_text_format_change).
    ColorFormatObj(std::shared_ptr<SimApp> app, ShapePtr s, ColorTargets targets, bool of_text = false)
        : SimObject(std::move(app)), s_(std::move(s)), targets_(std::move(targets)), of_text_(of_text) {}
    std::string_view type_name() const override { return "ColorFormat"; }
    bool alive() const override { return shape_alive(*s_); }
    const MemberTable& members() const override {
        using O = ColorFormatObj;
        // The table is built once and shared by the objects of this class. Its lambdas therefore
        // capture nothing of an object and get the one being called as `o`.
        static const MemberTable t =
            Members<O>()
                .get("RGB", [](O& o, const Args&, VARIANT* r) { return o.read(r, &ColorValue::rgb); })
                .as_default()
                .put("RGB", p_i4(), [](O& o, const Args& a, VARIANT*) {
                    // Three bytes of colour are the whole range, so 0xFFFFFF passes and 0x1000000
                    // is refused before anything has been changed.
                    if (a.i4(0) < 0 || a.i4(0) > 0xFFFFFF) return o.fail(E_INVALIDARG, "RGB", "The specified value is out of range.");
                    // The targets are fetched after this call, so the pointers written to are
                    // taken from the run list as it stands at that moment.
                    if (o.of_text_) note_text_format_change(o.app(), *o.s_);
                    // The second field, theme_color, goes back to 0. That ends a link to a theme
                    // colour, and Type then answers 1 again.
                    for (ColorValue* c : o.targets_()) *c = ColorValue{a.i4(0), 0};
                    return S_OK;
                })
                .get("ObjectThemeColor", [](O& o, const Args&, VARIANT* r) { return o.read(r, &ColorValue::theme_color); })
                .put("ObjectThemeColor", p_i4(), [](O& o, const Args& a, VARIANT*) {
                    std::int32_t tc = a.i4(0);
                    if (tc < 1 || tc > 16) return o.fail(E_INVALIDARG, "ObjectThemeColor", "The specified value is out of range.");
                    // The theme belongs to the presentation, so the number can be turned into a
                    // colour only when the shape is on a slide that has one.
                    const Presentation* p = presentation_of(*o.s_);
                    if (o.of_text_) note_text_format_change(o.app(), *o.s_);
                    // Both halves are stored: the resolved colour for readers of RGB and the theme
                    // number for ObjectThemeColor and Type. Without a presentation the colour is
                    // 0, but the theme number is still kept.
                    for (ColorValue* c : o.targets_()) *c = ColorValue{p ? o.app().theme_rgb(*p, tc) : 0, tc};
                    return S_OK;
                })
                .get("Type", [](O& o, const Args&, VARIANT* r) {
                    auto t = o.targets_();
                    // The first target decides for the whole set, and a set without targets
                    // answers 1. Unlike RGB and ObjectThemeColor, there is no mixed answer here.
                    return ret_i4(r, !t.empty() && t[0]->theme_color ? 2 : 1);  // msoColorTypeScheme / RGB
                })
                .build();
        return t;
    }

private:
    // Reads one field across the targets. If all agree, that value is the answer; one that differs
    // from the first gives msoTriStateMixed, and an empty set gives 0. Runs coloured 255, 255 and
    // 0 answer mixed, while 255 and 255 answer 255.
    HRESULT read(VARIANT* r, std::int32_t ColorValue::*field) {
        auto t = targets_();
        if (t.empty()) return ret_i4(r, 0);
        for (ColorValue* c : t)
            if (c->*field != t[0]->*field) return ret_i4(r, msoTriStateMixed);
        return ret_i4(r, t[0]->*field);
    }
    ShapePtr s_;
    ColorTargets targets_;
    // Set for colours of text runs and left false for fill and line colours, whose changes are not
    // reported as text format changes.
    bool of_text_ = false;
};

// Serves both the fill and the line of a shape. A pointer to member picks which part of the Shape
// is meant, and `if constexpr` adds the members that only one of the two has. Each instantiation
// has a static member table of its own, so fill members do not show up on a line.
template <class Format>
class FormatObj final : public SimObject {
public:
    // The name is kept as a bare pointer, so it must outlive the object. The callers at the end of
    // the file pass string literals.
    FormatObj(std::shared_ptr<SimApp> app, ShapePtr s, const char* name, Format Shape::*field)
        : SimObject(std::move(app)), s_(std::move(s)), name_(name), field_(field) {}
    std::string_view type_name() const override { return name_; }
    bool alive() const override { return shape_alive(*s_); }
    // Goes through the shape on each call instead of keeping a reference, so reads and writes meet
    // the shape's current data.
    Format& f() { return (*s_).*field_; }
    const MemberTable& members() const override {
        using O = FormatObj<Format>;
        static const MemberTable t = [] {
            Members<O> m;
            m.get("Visible", [](O& o, const Args&, VARIANT* r) { return ret_tri(r, o.f().visible); })
                .put("Visible", p_i4(), [](O& o, const Args& a, VARIANT*) {
                    o.f().visible = a.i4(0) != 0;
                    return S_OK;
                })
                .get("ForeColor", [](O& o, const Args&, VARIANT* r) {
                    // The shape and the member pointer are copied into locals so that the lambda
                    // owns them. Capturing `o` would tie the colour object to this format object,
                    // which a script may release first.
                    ShapePtr s = o.s_;
                    Format Shape::*field = o.field_;
                    return ret(r, object_variant<ColorFormatObj>(o.app_ptr(), s, [s, field] {
                        return std::vector<ColorValue*>{&((*s).*field).fore};
                    }));
                })
                .get("Transparency", [](O& o, const Args&, VARIANT* r) { return ret_r4(r, o.f().transparency); })
                .put("Transparency", p_r4(), [](O& o, const Args& a, VARIANT*) {
                    double v = a.r8(0);
                    // Written as a negated range test so that NaN, which fails every comparison,
                    // is refused too. Both 0 and 1 are allowed.
                    if (!(v >= 0 && v <= 1)) return o.fail(E_INVALIDARG, "Transparency", "The specified value is out of range.");
                    o.f().transparency = float(v);
                    return S_OK;
                });
            if constexpr (std::is_same_v<Format, FillFormat>) {
                m.method("Solid", {}, [](O& o, const Args&, VARIANT*) {
                     // Giving a fill a kind also makes it visible, otherwise Type would go on
                     // answering 0. TwoColorGradient does the same.
                     o.f().visible = true;
                     o.f().type = msoFillSolid;
                     // A hidden fill answers 0 whatever kind is stored. The stored kind stays, so
                     // making the fill visible again brings it back.
                     return S_OK;
                 }).get("Type", [](O& o, const Args&, VARIANT* r) { return ret_i4(r, o.f().visible ? o.f().type : 0); });
                m.get("BackColor", [](O& o, const Args&, VARIANT* r) {
                    ShapePtr s = o.s_;
                    return ret(r, object_variant<ColorFormatObj>(o.app_ptr(), s, [s] {
                        return std::vector<ColorValue*>{&s->fill.back};
                    }));
                });
                // Style: msoGradientHorizontal 1 (top to bottom), msoGradientVertical 2
                // (left to right), diagonal up 3, diagonal down 4; variant 2 reverses it.
                m.method("TwoColorGradient", {p_i4(), p_i4()}, [](O& o, const Args& a, VARIANT*) {
                    // Indexed by style minus 1, in degrees. The range check that follows must come
                    // before the lookup, as it keeps the index within 0 to 3.
                    static const float angles[] = {90, 0, 315, 45};
                    if (a.i4(0) < 1 || a.i4(0) > 4 || a.i4(1) < 1 || a.i4(1) > 2)
                        return o.fail(E_INVALIDARG, "TwoColorGradient", "The specified value is out of range.");
                    // Variant 2 turns the direction by half a circle. Style 3 with variant 2 gives
                    // 315 + 180 = 495, which the fmod below brings to 135; style 1 with variant 2
                    // gives 270.
                    float angle = angles[a.i4(0) - 1] + (a.i4(1) == 2 ? 180.0f : 0.0f);
                    o.f().visible = true;
                    o.f().type = msoFillGradient;
                    o.f().gradient_angle = std::fmod(angle, 360.0f);
                    return S_OK;
                });
                m.get("GradientAngle", [](O& o, const Args&, VARIANT* r) {
                    // The test is on the stored kind and not on visibility, so a hidden gradient
                    // still answers its angle. A solid fill has no angle to give and fails.
                    if (o.f().type != msoFillGradient) return o.fail(E_FAIL, "GradientAngle", "This fill is not a gradient.");
                    return ret_r4(r, o.f().gradient_angle);
                }).put("GradientAngle", p_r4(), [](O& o, const Args& a, VARIANT*) {
                    if (o.f().type != msoFillGradient) return o.fail(E_FAIL, "GradientAngle", "This fill is not a gradient.");
                    // std::fmod keeps the sign of its first argument, so a negative remainder
                    // needs a full turn added. 450 becomes 90, and -90 stays -90 here and becomes
                    // 270 on the next line.
                    double d = std::fmod(a.r8(0), 360.0);
                    o.f().gradient_angle = float(d < 0 ? d + 360 : d);
                    return S_OK;
                });
            } else {
                // Both arrowheads share one getter and setter, told apart by a pointer to member.
                // This branch is compiled for LineFormat alone, which is why naming that type here
                // is fine.
                for (auto [name, field] : {std::pair{"BeginArrowheadStyle", &LineFormat::begin_arrowhead},
                                           std::pair{"EndArrowheadStyle", &LineFormat::end_arrowhead}}) {
                    // The lambda goes into a static table that outlives the loop, so it needs its
                    // own copy of the member pointer. The init-capture is there because C++17 does
                    // not let a lambda capture a structured binding by name.
                    m.get(name, [field = field](O& o, const Args&, VARIANT* r) { return ret_i4(r, o.f().*field); })
                        .put(name, p_i4(), [field = field, name = name](O& o, const Args& a, VARIANT*) {
                            if (a.i4(0) < 1 || a.i4(0) > 6) return o.fail(E_INVALIDARG, name, "The specified value is out of range.");
                            o.f().*field = a.i4(0);
                            return S_OK;
                        });
                }
                m.get("Weight", [](O& o, const Args&, VARIANT* r) { return ret_r4(r, o.f().weight); })
                    .put("Weight", p_r4(), [](O& o, const Args& a, VARIANT*) {
                        if (a.r8(0) < 0) return o.fail(E_INVALIDARG, "Weight", "The specified value is out of range.");
                        o.f().weight = float(a.r8(0));
                        return S_OK;
                    })
                    .get("DashStyle", [](O& o, const Args&, VARIANT* r) { return ret_i4(r, o.f().dash_style); })
                    .put("DashStyle", p_i4(), [](O& o, const Args& a, VARIANT*) {
                        o.f().dash_style = a.i4(0);
                        return S_OK;
                    });
            }
            return m.build();
        }();
        return t;
    }

private:
    ShapePtr s_;
    const char* name_;
    Format Shape::*field_;
};

// A span of runs of a shape's text: [first, first + count), or all (count -1).
struct RunSpan {
    std::size_t first = 0;
    // A negative count means up to the last run at the time of use, so runs appended later are
    // covered as well.
    std::ptrdiff_t count = -1;
    // Resolves the indexes against the current runs and drops those beyond the end, so the result
    // may be shorter than count or empty. With three runs, {1, 5} gives the runs 1 and 2. The
    // pointers hold only until the vector of runs next grows or shrinks: use them at once and do
    // not store them.
    std::vector<TextRun*> runs(Shape& s) const {
        std::vector<TextRun*> out;
        auto& rs = s.text->runs;
        for (std::size_t i = first; i < rs.size() && (count < 0 || i < first + std::size_t(count)); ++i)
            out.push_back(&rs[i]);
        return out;
    }
};

// The font of a span of runs. A getter compares the runs and answers a mixed value when they
// differ; a setter writes to each run of the span. An empty span reads as an empty name, size 0
// and false, and setting it changes no run.
class FontObj final : public SimObject {
public:
    FontObj(std::shared_ptr<SimApp> app, ShapePtr s, RunSpan span) : SimObject(std::move(app)), s_(std::move(s)), span_(span) {}
    std::string_view type_name() const override { return "Font"; }
    // The members use s_->text without a test of their own, so a shape that has no text must count
    // as not alive here.
    bool alive() const override { return shape_alive(*s_) && s_->text; }
    const MemberTable& members() const override {
        using O = FontObj;
        static const MemberTable t = [] {
            Members<O> m;
            m.get("Name", [](O& o, const Args&, VARIANT* r) {
                 auto rs = o.span_.runs(*o.s_);
                 // With no runs the loop body is not entered, so rs[0] is not touched. Names that
                 // differ are answered as an empty string, since a string property has no room for
                 // the mixed number.
                 for (auto* run : rs)
                     if (run->font.name != rs[0]->font.name) return ret_text(r, "");
                 return ret_text(r, rs.empty() ? "" : rs[0]->font.name);
             }).put("Name", p_bstr(), [](O& o, const Args& a, VARIANT*) {
                note_text_format_change(o.app(), *o.s_);
                for (auto* run : o.span_.runs(*o.s_)) run->font.name = a.text(0);
                return S_OK;
            });
            m.get("Size", [](O& o, const Args&, VARIANT* r) {
                 auto rs = o.span_.runs(*o.s_);
                 for (auto* run : rs)
                     if (run->font.size != rs[0]->font.size) return ret_r4(r, float(msoTriStateMixed));
                 return ret_r4(r, rs.empty() ? 0 : rs[0]->font.size);
             }).put("Size", p_r4(), [](O& o, const Args& a, VARIANT*) {
                // The negated form refuses NaN as well. Sizes from 1 to 4000 pass, both ends
                // included.
                if (!(a.r8(0) >= 1 && a.r8(0) <= 4000)) return o.fail(E_INVALIDARG, "Size", "The specified value is out of range.");
                note_text_format_change(o.app(), *o.s_);
                // The runs are looked up after the note above, not before it, so the pointers
                // match the list as it is when the sizes are written.
                for (auto* run : o.span_.runs(*o.s_)) run->font.size = float(a.r8(0));
                return S_OK;
            });
            // The four flags share one pair of accessors through a pointer to member. A setter
            // takes any nonzero number as true, and a getter answers msoTriStateMixed when some
            // runs have the flag and others do not.
            for (auto [name, field] : {std::pair{"Bold", &FontFormat::bold}, std::pair{"Italic", &FontFormat::italic},
                                       std::pair{"Underline", &FontFormat::underline},
                                       std::pair{"Strike", &FontFormat::strike}}) {
                m.get(name, [field = field](O& o, const Args&, VARIANT* r) {
                     auto rs = o.span_.runs(*o.s_);
                     for (auto* run : rs)
                         if (run->font.*field != rs[0]->font.*field) return ret_i4(r, msoTriStateMixed);
                     return ret_tri(r, !rs.empty() && rs[0]->font.*field);
                 }).put(name, p_i4(), [field = field](O& o, const Args& a, VARIANT*) {
                    note_text_format_change(o.app(), *o.s_);
                    for (auto* run : o.span_.runs(*o.s_)) run->font.*field = a.i4(0) != 0;
                    return S_OK;
                });
            }
            m.get("Color", [](O& o, const Args&, VARIANT* r) { return ret(r, o.color()); });
            m.get("Fill", [](O& o, const Args&, VARIANT* r) {
                // Fill is answered by a second font object over the same span. Its ForeColor leads
                // to the same color() as Color does, so both routes change the same runs.
                return ret(r, object_variant<FontObj>(o.app_ptr(), o.s_, o.span_));  // Fill.ForeColor below
            });
            m.get("ForeColor", [](O& o, const Args&, VARIANT* r) { return ret(r, o.color()); });
            return m.build();
        }();
        return t;
    }

private:
    // The lambda captures copies of the shape and the span, not this object, so the colour stays
    // usable after the Font object is gone. It collects the runs anew on each access. The final
    // `true` marks the colour as one of text, which has its changes reported.
    VARIANT color() {
        ShapePtr s = s_;
        RunSpan span = span_;
        return object_variant<ColorFormatObj>(app_ptr(), s, [s, span] {
            std::vector<ColorValue*> out;
            for (auto* run : span.runs(*s)) out.push_back(&run->font.color);
            return out;
        }, true);
    }
    ShapePtr s_;
    RunSpan span_;
};

// Alignment is stored once for the shape's text, not per run or paragraph. The object therefore
// keeps no span, and setting it through a range of a few characters aligns the whole text.
class ParagraphFormatObj final : public SimObject {
public:
    ParagraphFormatObj(std::shared_ptr<SimApp> app, ShapePtr s) : SimObject(std::move(app)), s_(std::move(s)) {}
    std::string_view type_name() const override { return "ParagraphFormat"; }
    bool alive() const override { return shape_alive(*s_) && s_->text; }
    const MemberTable& members() const override {
        using O = ParagraphFormatObj;
        static const MemberTable t =
            Members<O>()
                .get("Alignment", [](O& o, const Args&, VARIANT* r) { return ret_i4(r, o.s_->text->alignment); })
                .put("Alignment", p_i4(), [](O& o, const Args& a, VARIANT*) {
                    if (a.i4(0) < 1 || a.i4(0) > 7) return o.fail(E_INVALIDARG, "Alignment", "The specified value is out of range.");
                    note_text_format_change(o.app(), *o.s_);
                    o.s_->text->alignment = a.i4(0);
                    return S_OK;
                })
                .build();
        return t;
    }

private:
    ShapePtr s_;
};

// UTF-16 positions in a shape's text, as the host counts characters.
std::size_t byte_of_utf16(const std::string& text, std::size_t units) {
    std::size_t pos = 0, seen = 0;
    while (pos < text.size() && seen < units) {
        const char32_t c = next_scalar(text, pos);
        seen += c > 0xFFFF ? 2 : 1;
    }
    return pos;
}

}  // namespace

// Makes a run begin at UTF-16 position `at` and returns its index, cutting a run in two if needed;
// the text itself stays the same. With the runs "Hello" and " world", position 5 returns 1 without
// a cut, and position 7 cuts the second into " w" and "orld" and returns 2. At or behind the end
// it returns the number of runs.
std::size_t split_runs_at(TextFrameData& t, std::size_t at) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < t.runs.size(); ++i) {
        // Tested before the cut, so a position on a boundary makes no empty run, and repeating a
        // split at the same place changes nothing.
        if (at == start) return i;
        const std::size_t length = utf16_length(t.runs[i].text);
        if (at < start + length) {
            const std::size_t bytes = byte_of_utf16(t.runs[i].text, at - start);
            // The tail must be copied before the resize below discards those bytes. It takes the
            // font along, so the cut does not show in the formatting.
            TextRun tail{t.runs[i].text.substr(bytes), t.runs[i].font};
            t.runs[i].text.resize(bytes);
            // The insert moves the runs behind it up by one and may reallocate the vector. TextRun
            // pointers taken earlier are invalid from here on.
            t.runs.insert(t.runs.begin() + std::ptrdiff_t(i + 1), std::move(tail));
            return i + 1;
        }
        start += length;
    }
    return t.runs.size();
}

namespace {

// Bytes from 0x80 up belong to non-ASCII characters in UTF-8 and count as parts of words, so é
// next to a match prevents a whole-word hit. The cast is needed because std::isalnum is undefined
// for negative char values.
bool word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || (static_cast<unsigned char>(c) & 0x80); }

// The stand-in's estimate of a text's extent (it draws no text): every
// character half its run's font size wide, every line 1.2 times the
// largest size of the range high; with word wrap on, lines break at the
// last space before the frame's width inside its margins (a word wider than
// that stays on a line of its own).
std::pair<float, float> sim_text_bounds(const Shape& s, const std::vector<TextRun*>& runs, bool to_text_end = true) {
    const TextFrameData& t = *s.text;
    bool ends_in_break = false;
    // A room of 0 means no wrapping. That covers word wrap being off as well as margins that leave
    // no width at all.
    const float room = t.word_wrap ? std::max(0.0f, float(s.width) - t.margin_left - t.margin_right) : 0.0f;
    float widest = 0, line = 0, word = 0, size = 0;
    int lines = 1;
    // Puts the pending word on the current line, or on a new one if it does not fit. The `line >
    // 0` test keeps a word that is too wide for the frame from leaving an empty line above itself.
    auto end_word = [&] {
        if (room > 0 && line > 0 && line + word > room) {
            ++lines;
            line = 0;
        }
        line += word;
        word = 0;
        widest = std::max(widest, line);
    };
    for (const TextRun* run : runs) {
        // The largest size counts for all the lines, including those that hold smaller text.
        // Without runs it stays 0, and so does the height.
        size = std::max(size, run->font.size);
        for (char32_t c : utf8_to_utf32(run->text)) {
            ends_in_break = c == U'\r' || c == U'\n' || c == U'\v';
            if (ends_in_break) {
                // The word before the break has to be placed first, as it may itself wrap and add
                // a line before the break adds its own.
                end_word();
                ++lines;
                line = 0;
                continue;
            }
            if (c == U' ') {
                end_word();
                // A space that ends a wrapped line takes no room on it.
                if (room <= 0 || line + run->font.size * 0.5f <= room) line += run->font.size * 0.5f;
                widest = std::max(widest, line);
                continue;
            }
            word += run->font.size * 0.5f;
        }
    }
    // The last word has no space or break behind it to place it, so it would be missing from the
    // width without this call.
    end_word();
    // A break that ends a range inside the text ends its last line; only at
    // the text's end does it open an empty line of its own.
    if (ends_in_break && !to_text_end) --lines;
    return {widest, float(lines) * size * 1.2f};
}

// AutoSize "shape to fit text" (1): the shape's height is fitted to its
// text when AutoSize or WordWrap is set (not on every text change).
void sim_fit_shape_to_text(Shape& s) {
    if (!s.text || s.text->auto_size != 1) return;
    std::vector<TextRun*> runs;
    for (TextRun& r : s.text->runs) runs.push_back(&r);
    // Only the height is changed; the width is an input, since it decides where lines wrap. The
    // runs are measured up to the end of the text, so a final break adds an empty line to the
    // height.
    s.height = sim_text_bounds(s, runs).second + s.text->margin_top + s.text->margin_bottom;
}

// A range of the shape's text, kept as a span of runs. Members that answer a part of it first cut
// the runs at the part's ends with split_runs_at, so a range can be described by run indexes
// alone. Reading through Lines or Characters may thus raise the number of runs while the text
// stays the same.
class TextRangeObj final : public SimObject {
public:
    TextRangeObj(std::shared_ptr<SimApp> app, ShapePtr s, RunSpan span) : SimObject(std::move(app)), s_(std::move(s)), span_(span) {}
    // A range of lines or paragraphs: its Count is how many it holds.
    TextRangeObj(std::shared_ptr<SimApp> app, ShapePtr s, RunSpan span, std::int32_t units)
        : SimObject(std::move(app)), s_(std::move(s)), span_(span), units_(units) {}
    std::pair<float, float> bounds() const {
        const auto runs = span_.runs(*s_);
        // The range reaches the text's end when its last run is the very last one, compared by
        // address. An empty range counts as reaching it, and testing that first keeps back() from
        // being called on an empty list.
        const bool to_end = runs.empty() || runs.back() == &s_->text->runs.back();
        return sim_text_bounds(*s_, runs, to_end);
    }
    std::string_view type_name() const override { return "TextRange"; }
    bool alive() const override { return shape_alive(*s_) && s_->text; }
    const MemberTable& members() const override {
        using O = TextRangeObj;
        static const MemberTable t =
            Members<O>()
                .get("Text", [](O& o, const Args&, VARIANT* r) { return ret_text(r, o.text()); })
                .as_default()
                .put("Text", p_bstr(), [](O& o, const Args& a, VARIANT*) {
                    auto& rs = o.s_->text->runs;
                    auto span = o.span_.runs(*o.s_);
                    // Without a run in the span there is none to hold the new text, and indexing
                    // at `first` could go past the end.
                    if (span.empty()) return o.fail(E_FAIL, "Text", "Invalid request.");
                    std::size_t first = o.span_.first, n = span.size();
                    // The new text goes into the first run of the span and so takes that run's
                    // font; the erase below then drops the other runs of the span. Over three
                    // runs, the first keeps its format and the second and third disappear.
                    rs[first].text = a.text(0);
                    rs.erase(rs.begin() + std::ptrdiff_t(first + 1), rs.begin() + std::ptrdiff_t(first + n));
                    return S_OK;
                })
                .get("Length", [](O& o, const Args&, VARIANT* r) {
                    // Counts UTF-16 units, so a character above U+FFFF adds 2. Start and
                    // Characters count in the same way.
                    std::u16string t = utf8_to_utf16(o.text());
                    return ret_i4(r, std::int32_t(t.size()));
                })
                .get("BoundWidth", [](O& o, const Args&, VARIANT* r) { return ret_r4(r, o.bounds().first); })
                .get("BoundHeight", [](O& o, const Args&, VARIANT* r) { return ret_r4(r, o.bounds().second); })
                // Where the range's first character stands on the slide, as
                // the stand-in lays the text out (text_lines).
                .get("BoundLeft", [](O& o, const Args&, VARIANT* r) { return ret_r4(r, float(o.first_place().first)); })
                .get("BoundTop", [](O& o, const Args&, VARIANT* r) { return ret_r4(r, float(o.first_place().second)); })
                // Lines(start, length): lines from 1 within the whole text, each
                // with its break character; past the last line an empty range
                // at the text's end.
                .method("Lines", {p_i4(true), p_i4(true)}, [](O& o, const Args& a, VARIANT* r) {
                    const std::vector<TextLineBox> lines = text_lines(*o.s_);
                    // Turns the 1-based start into an index; a start below 1 is taken as 1. An
                    // omitted length becomes the number of lines, which reaches the end from any
                    // start once it is clipped below.
                    const std::size_t first = std::size_t(std::max(a.i4(0, 1), 1)) - 1;
                    const std::size_t count = std::size_t(std::max(a.i4(1, std::int32_t(lines.size())), 0));
                    // Starts with the empty range at the text's end, the answer for a start past
                    // the last line. The call to back() relies on text_lines giving at least one
                    // line.
                    std::size_t from = lines.back().next, to = from;
                    if (first < lines.size()) {
                        from = to = lines[first].begin;
                        if (count > 0) to = lines[std::min(lines.size(), first + count) - 1].next;
                    }
                    // The number of lines really held, not the number asked for. Lines(2, 5) of
                    // three lines answers a Count of 2, and a start past the end answers 0.
                    const auto held = std::int32_t(first < lines.size() ? std::min(lines.size(), first + count) - first : 0);
                    auto& t = *o.s_->text;
                    // The lower position must be split first. A cut at `to` falls at or behind
                    // `begin` and leaves that index right, while a later cut at `from` would move
                    // the end index up by one.
                    const std::size_t begin = split_runs_at(t, from);
                    const std::size_t end = split_runs_at(t, to);
                    return ret(r, object_variant<TextRangeObj>(o.app_ptr(), o.s_, RunSpan{begin, std::ptrdiff_t(end - begin)}, held));
                })
                // Paragraphs(): the whole text, its Count the paragraphs (ended
                // by CR or LF; a vertical tab breaks a line inside one).
                .method("Paragraphs", {}, [](O& o, const Args&, VARIANT* r) {
                    // Starts at 1 because breaks separate paragraphs: "a\rb" has one break and two
                    // paragraphs, and an empty text counts as one.
                    std::int32_t n = 1;
                    for (char32_t c : utf8_to_utf32(o.s_->text->text())) n += c == U'\r' || c == U'\n' ? 1 : 0;
                    return ret(r, object_variant<TextRangeObj>(o.app_ptr(), o.s_, RunSpan{0, std::ptrdiff_t(o.s_->text->runs.size())}, n));
                })
                .get("Count", [](O& o, const Args&, VARIANT* r) {
                    // Ranges made by Lines and Paragraphs carry their own count. Other ranges
                    // answer how many runs they cover now.
                    return ret_i4(r, o.units_.value_or(std::int32_t(o.span_.runs(*o.s_).size())));
                })
                .get("Font", [](O& o, const Args&, VARIANT* r) { return ret(r, object_variant<FontObj>(o.app_ptr(), o.s_, o.span_)); })
                .get("ParagraphFormat", [](O& o, const Args&, VARIANT* r) {
                    return ret(r, object_variant<ParagraphFormatObj>(o.app_ptr(), o.s_));
                })
                .method("Runs", {p_i4(true), p_i4(true)}, [](O& o, const Args& a, VARIANT* r) {
                    auto all = o.span_.runs(*o.s_);
                    // Without an index the same span is returned, and its Count is then the number
                    // of runs. With one, the index is relative to this range: in a span that
                    // begins at run 2, Runs(2) is run 3 of the text.
                    if (!a.present(0)) return ret(r, object_variant<TextRangeObj>(o.app_ptr(), o.s_, o.span_));
                    std::int32_t i = a.i4(0), n = a.i4(1, 1);
                    if (i < 1 || i > std::int32_t(all.size()) || n < 1)
                        return o.fail(E_INVALIDARG, "Runs", "Integer out of range. " + std::to_string(i) +
                                                                " is not in the valid range of 1 to " +
                                                                std::to_string(all.size()) + ".");
                    return ret(r, object_variant<TextRangeObj>(o.app_ptr(), o.s_,
                                                               RunSpan{o.span_.first + std::size_t(i - 1), n}));
                })
                .get("Start", [](O& o, const Args&, VARIANT* r) { return ret_i4(r, std::int32_t(o.start() + 1)); })
                // Characters(start, length): start from 1 within this range; the
                // runs are split so that the characters are runs of their own.
                .method("Characters", {p_i4(true), p_i4(true)}, [](O& o, const Args& a, VARIANT* r) {
                    const std::size_t own = utf16_length(o.text());
                    const std::int32_t from = std::max(a.i4(0, 1), 1);
                    // Both values are clipped to this range. In "world", Characters(2, 3) gives
                    // first 1 and length 3, which is "orl"; Characters(9) gives first 5 and length
                    // 0, an empty range at the end. Clipping first before length also keeps `own -
                    // first` from wrapping below zero.
                    const std::size_t first = std::min<std::size_t>(std::size_t(from - 1), own);
                    const std::size_t length = std::min<std::size_t>(std::size_t(std::max(a.i4(1, std::int32_t(own)), 0)), own - first);
                    auto& t = *o.s_->text;
                    const std::size_t begin = split_runs_at(t, o.start() + first);
                    // start() gives the same value as one line before, because the first split
                    // cuts nothing ahead of span_.first.
                    const std::size_t end = split_runs_at(t, o.start() + first + length);
                    return ret(r, object_variant<TextRangeObj>(o.app_ptr(), o.s_, RunSpan{begin, std::ptrdiff_t(end - begin)}));
                })
                // Replace(find, replacement, after, match case, whole words): the
                // first match behind `after` (UTF-16 units into this range)
                // replaced, answered as the range of the new text; nothing
                // when there is no match. Case is compared for ASCII letters only.
                .method("Replace", {p_bstr(), p_bstr(), p_i4(true), p_i4(true), p_i4(true)}, [](O& o, const Args& a, VARIANT* r) {
                    const std::string find = a.text(0), replacement = a.text(1);
                    // An empty search text would be found at every position, so it is refused.
                    if (find.empty()) return o.fail(E_INVALIDARG, "Replace", "Invalid request.");
                    const bool match_case = a.i4(3) != 0, whole = a.i4(4) != 0;
                    const std::string text = o.text();
                    // A position found in `hay` is used below to cut `text`, so lowering must keep
                    // the byte length. Changing ASCII letters alone does.
                    const std::string hay = match_case ? text : ascii_lower(text);
                    const std::string needle = match_case ? find : ascii_lower(find);
                    std::size_t at = byte_of_utf16(text, std::size_t(std::max(a.i4(2), 0)));
                    for (;; ++at) {
                        at = hay.find(needle, at);
                        // No match is a success, and the result is left as it was passed in.
                        if (at == std::string::npos) return S_OK;
                        const std::size_t end = at + needle.size();
                        // A whole word has no word character on either side, and the range's own
                        // ends count as borders. Searching "cat" in "concat cat" rejects the match
                        // at 3 because of the "n" before it and accepts the one at 7.
                        if (!whole || ((at == 0 || !word_char(hay[at - 1])) && (end >= hay.size() || !word_char(hay[end])))) break;
                    }
                    auto& t = *o.s_->text;
                    // Turns the byte position in the range into UTF-16 units in the whole text,
                    // which is what split_runs_at expects. It is worked out before the splits, as
                    // they change the runs.
                    const std::size_t from = o.start() + utf16_length(std::string_view(text).substr(0, at));
                    const std::size_t begin = split_runs_at(t, from);
                    const std::size_t stop = split_runs_at(t, from + utf16_length(find));
                    if (begin < t.runs.size()) {
                        // The replacement goes into the first matched run and takes its font, even
                        // when the match covered several runs. With "Hel" and "lo w", replacing
                        // "Hello" gives begin 0 and stop 2: run 0 gets the new text, and run 1,
                        // now "lo", is erased.
                        t.runs[begin].text = replacement;
                        t.runs.erase(t.runs.begin() + std::ptrdiff_t(begin + 1), t.runs.begin() + std::ptrdiff_t(std::max(stop, begin + 1)));
                    }
                    return ret(r, object_variant<TextRangeObj>(o.app_ptr(), o.s_, RunSpan{begin, 1}));
                })
                // The user's caret or selection put here (text_editing.h).
                .method("Select", {}, [](O& o, const Args&, VARIANT*) {
                    Presentation* p = o.s_->slide ? o.s_->slide->presentation : nullptr;
                    if (!p) return o.fail(E_FAIL, "Select", "Invalid request.");
                    const std::size_t from = o.start();
                    // The ends are positions in the whole text, in UTF-16 units from 0 and not
                    // from 1 as Start answers. For an empty range both are equal.
                    begin_text_editing(o.app(), *p, o.s_, from, from + utf16_length(o.text()));
                    return S_OK;
                })
                .method("InsertAfter", {p_bstr()}, [](O& o, const Args& a, VARIANT* r) {
                    auto& rs = o.s_->text->runs;
                    // The font is copied into a separate run before the push, since push_back may
                    // reallocate the vector. The call to back() needs at least one run to be
                    // there.
                    TextRun run{a.text(0), rs.back().font};
                    rs.push_back(run);
                    return ret(r, object_variant<TextRangeObj>(o.app_ptr(), o.s_, RunSpan{rs.size() - 1, 1}));
                })
                .build();
        return t;
    }

private:
    std::string text() {
        std::string t;
        for (auto* run : span_.runs(*s_)) t += run->text;
        return t;
    }
    // The left and top (slide points) of the range's first character.
    std::pair<double, double> first_place() const {
        const std::size_t at = start();
        const std::vector<TextLineBox> lines = text_lines(*s_);
        for (const TextLineBox& line : lines)
            if (at < line.next || &line == &lines.back())
                return {line.lefts[std::min(at - std::min(at, line.begin), line.lefts.size() - 1)], line.top};
        return {0, 0};
    }
    // Where this range begins in the whole text, in UTF-16 units from 0.
    std::size_t start() const {
        std::size_t at = 0;
        for (std::size_t i = 0; i < span_.first && i < s_->text->runs.size(); ++i) at += utf16_length(s_->text->runs[i].text);
        return at;
    }
    ShapePtr s_;
    RunSpan span_;
    // Set for ranges of lines or paragraphs and empty for the others. It is fixed when the range
    // is made and does not follow later edits.
    std::optional<std::int32_t> units_;
};

class TextFrameObj final : public SimObject {
public:
    TextFrameObj(std::shared_ptr<SimApp> app, ShapePtr s) : SimObject(std::move(app)), s_(std::move(s)) {}
    std::string_view type_name() const override { return "TextFrame"; }
    bool alive() const override { return shape_alive(*s_) && s_->text; }
    const MemberTable& members() const override {
        using O = TextFrameObj;
        static const MemberTable t = [] {
            Members<O> m;
            m.get("TextRange", [](O& o, const Args&, VARIANT* r) {
                 // The default span has count -1, so this range covers the whole text, runs that
                 // are added later included.
                 return ret(r, object_variant<TextRangeObj>(o.app_ptr(), o.s_, RunSpan{}));
             }).get("HasText", [](O& o, const Args&, VARIANT* r) { return ret_tri(r, !o.s_->text->text().empty()); });
            for (auto [name, field] : {std::pair{"MarginLeft", &TextFrameData::margin_left},
                                       std::pair{"MarginRight", &TextFrameData::margin_right},
                                       std::pair{"MarginTop", &TextFrameData::margin_top},
                                       std::pair{"MarginBottom", &TextFrameData::margin_bottom}}) {
                m.get(name, [field = field](O& o, const Args&, VARIANT* r) { return ret_r4(r, (*o.s_->text).*field); })
                    .put(name, p_r4(), [field = field](O& o, const Args& a, VARIANT*) {
                        (*o.s_->text).*field = float(a.r8(0));
                        return S_OK;
                    });
            }
            for (auto [name, field] : {std::pair{"AutoSize", &TextFrameData::auto_size},
                                       std::pair{"VerticalAnchor", &TextFrameData::vertical_anchor},
                                       std::pair{"Orientation", &TextFrameData::orientation}}) {
                m.get(name, [field = field](O& o, const Args&, VARIANT* r) { return ret_i4(r, (*o.s_->text).*field); })
                    .put(name, p_i4(), [field = field](O& o, const Args& a, VARIANT*) {
                        (*o.s_->text).*field = a.i4(0);
                        // The three properties share this setter, so changing VerticalAnchor or
                        // Orientation refits the height too while AutoSize is 1. The value has to
                        // be stored first, because the fit reads auto_size.
                        sim_fit_shape_to_text(*o.s_);
                        return S_OK;
                    });
            }
            m.get("WordWrap", [](O& o, const Args&, VARIANT* r) { return ret_tri(r, o.s_->text->word_wrap); })
                .put("WordWrap", p_i4(), [](O& o, const Args& a, VARIANT*) {
                    o.s_->text->word_wrap = a.i4(0) != 0;
                    // Runs after the flag is stored, since wrapping decides the number of lines
                    // and with it the height.
                    sim_fit_shape_to_text(*o.s_);
                    return S_OK;
                });
            return m.build();
        }();
        return t;
    }

private:
    ShapePtr s_;
};

}  // namespace

VARIANT text_frame_variant(const std::shared_ptr<SimApp>& app, ShapePtr shape) {
    return object_variant<TextFrameObj>(app, std::move(shape));
}
// Makes a range from a UTF-16 position and length, counted from 0 in the whole text. The shape
// must have text. From 3 with length 4 it cuts at 3 and 7; positions past the end give a shorter
// or empty range.
VARIANT text_range_variant(const std::shared_ptr<SimApp>& app, ShapePtr shape, std::size_t from, std::size_t length) {
    auto& t = *shape->text;
    // Begin before end, as in Lines, so that the second cut cannot move the first index. Both must
    // be done before `shape` is moved away below, because `t` refers to text that is reached
    // through it.
    const std::size_t begin = split_runs_at(t, from);
    const std::size_t end = split_runs_at(t, from + length);
    return object_variant<TextRangeObj>(app, std::move(shape), RunSpan{begin, std::ptrdiff_t(end - begin)});
}
VARIANT fill_variant(const std::shared_ptr<SimApp>& app, ShapePtr shape) {
    // The member pointer fixes the template's part of the shape. It must fit the template
    // argument, as Shape::fill does for FillFormat and Shape::line for LineFormat below.
    return object_variant<FormatObj<FillFormat>>(app, std::move(shape), "FillFormat", &Shape::fill);
}
VARIANT line_variant(const std::shared_ptr<SimApp>& app, ShapePtr shape) {
    return object_variant<FormatObj<LineFormat>>(app, std::move(shape), "LineFormat", &Shape::line);
}

}  // namespace kg::sim::ppt
