/*
 * Turns a ChartDrawing into JSON and reads one back, checking types and ranges on the way in.
 * Writing leaves absent optionals out, so reading finds them missing and restores them as absent.
 * Reading passes one error slot through nested Readers: the first failure fills it and later ones
 * leave it alone. The read functions carry on with placeholder values after a failure, and
 * drawing_from_json drops the partial result once the slot is filled. Readers only refer to the
 * JSON and the slot, so both must outlive them.
 */
#include "src-pptx-com-addin/engine/drawing/drawing_json.h"

#include <limits>
#include <string>

#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/style/color.h"

namespace kg::chart {

// [SECTION] Writing

namespace {

// All three members are written, so reading back keeps the stored palette tag and index instead of
// those of a fresh colour match.
Json color_json(const PaletteColor& c) {
    return Json{{"color", c.color}, {"palette", c.palette}, {"palette_index", c.palette_index}};
}

Json path_json(const std::vector<PathCommand>& path) {
    // Starts as an array, not as the default null: an empty path is written as [] and reads back
    // as present but empty, while null would read back as absent.
    Json out = Json::array();
    // Each step takes five numbers, unused operands included: line_to(10, 20) is written as [1,
    // 10, 20, 0, 0].
    for (const auto& p : path)
        out.push_back(Json::array({static_cast<std::uint64_t>(p.verb), p.a, p.b, p.c, p.d}));
    return out;
}

Json text_json(const TextStyle& t) {
    // These four are written even when empty or false; the members below only when set.
    Json out = {{"text", t.text}, {"bold", t.bold}, {"italic", t.italic}, {"underline", t.underline}};
    if (t.font_size) out["font_size"] = *t.font_size;
    if (t.rotation) out["rotation"] = *t.rotation;
    if (t.box_size) out["box_size"] = Json::array({t.box_size->first, t.box_size->second});
    if (t.wrap_width) out["wrap_width"] = *t.wrap_width;
    if (t.font_family) out["font_family"] = *t.font_family;
    if (t.font_color) out["font_color"] = *t.font_color;
    if (t.align) out["align"] = *t.align;
    return out;
}

}  // namespace

// The kind goes out as its number, which read_element accepts as well as a name. A new DrawElement
// field needs a line here and one in read_element, or it is lost in a round trip.
Json element_to_json(const DrawElement& e) {
    Json out = {{"id", e.id},
                {"kind", static_cast<unsigned>(e.kind)},
                {"x", e.x},
                {"y", e.y},
                {"width", e.width},
                {"height", e.height},
                {"visible", static_cast<unsigned>(e.visible)},
                {"rounded_end_radius", e.rounded_end_radius}};
    if (e.stroke_width) out["stroke_width"] = *e.stroke_width;
    if (e.corner_radius) out["corner_radius"] = *e.corner_radius;
    if (e.fill_opacity) out["fill_opacity"] = *e.fill_opacity;
    if (e.text) out["text"] = text_json(*e.text);
    if (e.key) out["key"] = *e.key;
    if (e.tag) out["tag"] = *e.tag;
    if (e.path) out["path"] = path_json(*e.path);
    if (e.dash) out["dash"] = *e.dash;
    if (e.spare_path) out["spare_path"] = path_json(*e.spare_path);
    if (e.gradient) out["gradient"] = Json::array({e.gradient->first, e.gradient->second});
    if (e.fill) out["fill"] = color_json(*e.fill);
    if (e.stroke) out["stroke"] = color_json(*e.stroke);
    if (e.series) out["series"] = *e.series;
    if (e.category) out["category"] = *e.category;
    if (e.rounded_end) out["rounded_end"] = drawing_side_code(*e.rounded_end);
    if (e.side) out["side"] = drawing_side_code(*e.side);
    // The reader takes a missing over_cap as false, so only true needs writing.
    if (e.over_cap) out["over_cap"] = true;
    return out;
}

Json drawing_to_json(const ChartDrawing& d) {
    Json elements = Json::array();
    for (const auto& e : d.elements) elements.push_back(element_to_json(e));
    Json passes = Json::array();
    // Each half becomes an object of name and number, even when its map is empty; the reader
    // rejects a half of another type.
    for (const auto& [first, second] : d.padding_passes) passes.push_back(Json::array({Json(first), Json(second)}));
    Json out = {{"id", d.id},
                {"generator", d.generator},
                {"elements", std::move(elements)},
                {"padding_passes", std::move(passes)},
                {"unserved_requests", d.unserved_requests},
                {"padding_unsettled", d.padding_unsettled},
                {"width", d.width},
                {"height", d.height},
                {"version", d.version}};
    if (d.padding_pass_count) out["padding_pass_count"] = *d.padding_pass_count;
    // Three states survive the round trip: absent, false and true. The test is for presence, so a
    // set false is written.
    if (d.padding_settled) out["padding_settled"] = *d.padding_settled;
    return out;
}

// [SECTION] Reading

namespace {

// Reads fields of one object, remembering the first error with its path.
class Reader {
public:
    // A value that is not an object fills the slot here, so whatever later lookups report about
    // its members is ignored.
    Reader(const Json& object, std::string path, std::optional<Error>& error)
        : object_(object), path_(std::move(path)), error_(error) {
        if (!object_.is_object()) fail("", "expected an object");
    }

    // The member `key`; a null member counts as missing.
    const Json* find(const char* key) const {
        // Thus "fill": null reads as no fill, and a required member that is null is reported as
        // missing.
        const Json* v = json_find(object_, key);
        return v && !v->is_null() ? v : nullptr;
    }

    void fail(const std::string& key, const std::string& what) {
        // The first error wins. First means in the order the code reads the fields, not in the
        // order of the JSON text.
        if (error_) return;
        // A bad colour in the third element gives "elements[2].fill.color: not a colour: ...". The
        // root's own path is empty, so an error about the root itself is reported under "drawing".
        std::string where = key.empty() ? path_ : join(path_, key);
        if (where.empty()) where = "drawing";
        where += ": ";
        where += what;
        error_ = Error{"invalid_drawing", std::move(where)};
    }

    std::string field(const char* key) const { return join(path_, key); }

    static std::string join(const std::string& path, std::string_view key) {
        std::string where = path;
        // No dot before the first part, so a member of the root is plain "width", not ".width".
        if (!where.empty()) where += '.';
        where += key;
        return where;
    }

    // Nullopt stands for a missing member and for one of the wrong type alike; only the error slot
    // tells them apart.
    std::optional<double> number(const char* key, bool required) {
        const Json* v = typed(key, required, &Json::is_number, "a number");
        return v ? std::optional<double>(v->get<double>()) : std::nullopt;
    }

    std::optional<std::string> text(const char* key, bool required) {
        const Json* v = typed(key, required, &Json::is_string, "a string");
        return v ? std::optional<std::string>(v->get<std::string>()) : std::nullopt;
    }

    std::optional<bool> boolean(const char* key) {
        const Json* v = typed(key, false, &Json::is_boolean, "a boolean");
        return v ? std::optional<bool>(v->get<bool>()) : std::nullopt;
    }

    // A whole number in [0, max].
    std::optional<std::uint64_t> whole(const char* key, std::uint64_t max) {
        const Json* v = find(key);
        if (!v) return std::nullopt;
        // The bound also keeps the callers' narrowing casts exact: each passes a maximum that its
        // target type can hold, such as 255 for the one-byte `visible`.
        if (const auto n = json_whole(*v); n && *n <= max) return n;
        fail(key, "expected a whole number from 0 to " + std::to_string(max));
        return std::nullopt;
    }

    std::optional<std::vector<double>> numbers(const char* key) {
        const Json* v = find(key);
        if (!v) return std::nullopt;
        std::vector<double> out;
        if (v->is_array()) {
            for (const Json& n : *v) {
                if (!n.is_number()) break;
                out.push_back(n.get<double>());
            }
            // The loop stops at the first entry that is not a number, which leaves `out` shorter
            // than the array: [2, "x", 1] yields one value of three and fails. An empty array
            // passes as an empty list.
            if (out.size() == v->size()) return out;
        }
        fail(key, "expected an array of numbers");
        return std::nullopt;
    }

    // False after a failure in any Reader that shares the slot, not just in this one.
    bool ok() const { return !error_; }

private:
    // The member `key` when it is of the kind `is_kind` tests; nullptr when it
    // is missing (an error only when required) or of another kind (an error).
    const Json* typed(const char* key, bool required, bool (Json::*is_kind)() const noexcept,
                      std::string_view kind) {
        const Json* v = find(key);
        if (!v) {
            if (required) fail(key, "missing");
            return nullptr;
        }
        // Calls the Json test handed in as a member pointer, for example Json::is_number, so one
        // function serves every simple type.
        if (!(v->*is_kind)()) {
            fail(key, "expected " + std::string(kind) + ", got " + std::string(json_type_name(*v)));
            return nullptr;
        }
        return v;
    }

    const Json& object_;
    std::string path_;
    std::optional<Error>& error_;
};

// Accepts a plain colour string or the object that color_json writes. With the string form,
// palette tag and index come from match_palette_color alone.
std::optional<PaletteColor> read_color(Reader& r, const char* key, std::optional<Error>& error) {
    const Json* v = r.find(key);
    if (!v) return std::nullopt;
    if (v->is_string()) {
        auto c = match_palette_color(v->get_ref<const std::string&>());
        if (!c) r.fail(key, "not a colour: " + v->get<std::string>());
        return c;
    }
    Reader c(*v, r.field(key), error);
    const auto color = c.text("color", true);
    // `color` is required, so its absence has filled the slot, and returning here keeps the
    // dereference below valid. An earlier error elsewhere also ends the read here, which costs
    // nothing because the drawing is rejected anyway.
    if (!c.ok()) return std::nullopt;
    auto canonical = match_palette_color(*color);
    if (!canonical) {
        c.fail("color", "not a colour: " + *color);
        return std::nullopt;
    }
    // An explicit palette tag is kept as given.
    if (const auto flag = c.whole("palette", 1)) canonical->palette = static_cast<std::uint32_t>(*flag);
    // When either palette member is missing, the value found by match_palette_color stays.
    if (const auto index = c.whole("palette_index", std::numeric_limits<std::uint32_t>::max()))
        canonical->palette_index = static_cast<std::uint32_t>(*index);
    return canonical;
}

std::optional<std::vector<PathCommand>> read_path(Reader& r, const char* key) {
    const Json* v = r.find(key);
    if (!v) return std::nullopt;
    if (!v->is_array()) {
        r.fail(key, "expected an array of path commands");
        return std::nullopt;
    }
    std::vector<PathCommand> out;
    for (std::size_t i = 0; i < v->size(); ++i) {
        const Json& cmd = (*v)[i];
        const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
        // The emptiness test must come before cmd[0] is touched, and the range test before the
        // cast to PathVerb. Trailing operands may be left off and stay 0, so [3] is a complete
        // close command.
        if (!cmd.is_array() || cmd.empty() || cmd.size() > 5 || !cmd[0].is_number_integer() ||
            cmd[0].get<std::int64_t>() < 0 || cmd[0].get<std::int64_t>() > 3) {
            r.fail(where, "expected [verb 0-3, a, b, c, d]");
            return std::nullopt;
        }
        PathCommand p;
        p.verb = static_cast<PathVerb>(cmd[0].get<std::int64_t>());
        // cmd[0] is the verb, so entry k fills slot k - 1. The size limit of 5 checked above keeps
        // that index within these four.
        double* operands[] = {&p.a, &p.b, &p.c, &p.d};
        for (std::size_t k = 1; k < cmd.size(); ++k) {
            if (!cmd[k].is_number()) {
                r.fail(where, "path operands must be numbers");
                return std::nullopt;
            }
            *operands[k - 1] = cmd[k].get<double>();
        }
        out.push_back(p);
    }
    return out;
}

std::optional<Side> read_side(Reader& r, const char* key) {
    const Json* v = r.find(key);
    if (!v) return std::nullopt;
    // A side may be given by name or by the number drawing_side_code writes; a number above 3 is
    // an error.
    if (v->is_string()) {
        const auto side = side_from_name(v->get_ref<const std::string&>());
        if (!side) r.fail(key, "unknown side " + v->get<std::string>());
        return side;
    }
    const auto n = r.whole(key, 3);
    if (!n) return std::nullopt;
    return side_from_drawing_code(*n);
}

std::optional<TextStyle> read_text(Reader& r, std::optional<Error>& error) {
    const Json* v = r.find("text");
    if (!v) return std::nullopt;
    // Extends the path and shares the slot, so a bad size inside is reported as
    // "elements[0].text.font_size".
    Reader t(*v, r.field("text"), error);
    TextStyle s;
    s.text = t.text("text", false).value_or("");
    s.font_size = t.number("font_size", false);
    s.rotation = t.number("rotation", false);
    if (const auto box = t.numbers("box_size")) {
        // numbers has already reported a value that is not a list of numbers; this catches a list
        // of the wrong length.
        if (box->size() != 2) t.fail("box_size", "expected [width, height]");
        else s.box_size = std::pair(box->at(0), box->at(1));
    }
    s.wrap_width = t.number("wrap_width", false);
    s.font_family = t.text("font_family", false);
    s.font_color = t.text("font_color", false);
    s.align = t.text("align", false);
    s.bold = t.boolean("bold").value_or(false);
    s.italic = t.boolean("italic").value_or(false);
    s.underline = t.boolean("underline").value_or(false);
    return s;
}

// Returns an element even after a failure, with 0 or an empty string for required members that
// could not be read. The caller must check `error` before using it.
DrawElement read_element(const Json& value, const std::string& where, std::optional<Error>& error) {
    Reader r(value, where, error);
    DrawElement e;
    e.id = r.text("id", true).value_or("");
    // A string must be in the name table, while a number is held only to the one-byte range of
    // ElementKind. A number without a name, such as 17, is therefore kept and written back
    // unchanged.
    if (const Json* kind = r.find("kind"); kind && kind->is_string()) {
        const auto k = element_kind_from_name(kind->get_ref<const std::string&>());
        if (!k) r.fail("kind", "unknown kind " + kind->get<std::string>());
        else e.kind = *k;
    } else if (const auto k = r.whole("kind", 255)) {
        e.kind = static_cast<ElementKind>(*k);
    } else {
        // Also reached when `whole` has just rejected the value. The slot is full by then, so
        // "missing" is recorded only when the kind really is absent.
        r.fail("kind", "missing");
    }
    e.x = r.number("x", true).value_or(0);
    e.y = r.number("y", true).value_or(0);
    e.width = r.number("width", true).value_or(0);
    e.height = r.number("height", true).value_or(0);
    e.visible = static_cast<std::uint8_t>(r.whole("visible", 255).value_or(1));
    e.rounded_end_radius = r.number("rounded_end_radius", false).value_or(0);
    e.stroke_width = r.number("stroke_width", false);
    e.corner_radius = r.number("corner_radius", false);
    e.fill_opacity = r.number("fill_opacity", false);
    e.text = read_text(r, error);
    e.key = r.text("key", false);
    e.tag = r.text("tag", false);
    e.path = read_path(r, "path");
    e.dash = r.numbers("dash");
    e.spare_path = read_path(r, "spare_path");
    // Both colours are kept as the strings given; unlike fill and stroke they are not matched to
    // the palette.
    if (const Json* g = r.find("gradient")) {
        if (g->is_array() && g->size() == 2 && (*g)[0].is_string() && (*g)[1].is_string())
            e.gradient = std::pair((*g)[0].get<std::string>(), (*g)[1].get<std::string>());
        else
            r.fail("gradient", "expected [top colour, bottom colour]");
    }
    e.fill = read_color(r, "fill", error);
    e.stroke = read_color(r, "stroke", error);
    if (const auto s = r.whole("series", std::numeric_limits<std::uint32_t>::max()))
        e.series = static_cast<std::uint32_t>(*s);
    if (const auto c = r.whole("category", std::numeric_limits<std::uint32_t>::max()))
        e.category = static_cast<std::uint32_t>(*c);
    e.rounded_end = read_side(r, "rounded_end");
    e.side = read_side(r, "side");
    e.over_cap = r.boolean("over_cap").value_or(false);
    return e;
}

}  // namespace

Result<ChartDrawing> drawing_from_json(const Json& value) {
    std::optional<Error> error;
    Reader r(value, "", error);
    ChartDrawing d;
    d.id = r.text("id", false).value_or("chart");
    d.generator = r.text("generator", false).value_or("");
    // Width and height are the only members required at this level; absent lists leave their
    // vectors empty.
    d.width = r.number("width", true).value_or(0);
    d.height = r.number("height", true).value_or(0);
    d.version = static_cast<std::uint32_t>(r.whole("version", std::numeric_limits<std::uint32_t>::max()).value_or(1));
    d.padding_unsettled = r.boolean("padding_unsettled").value_or(false);
    d.padding_settled = r.boolean("padding_settled");
    if (const auto n = r.whole("padding_pass_count", std::numeric_limits<std::uint32_t>::max()))
        d.padding_pass_count = static_cast<std::uint32_t>(*n);
    if (const Json* list = r.find("unserved_requests")) {
        if (!list->is_array()) r.fail("unserved_requests", "expected an array of strings");
        else
            for (const Json& s : *list) {
                if (!s.is_string()) {
                    r.fail("unserved_requests", "expected an array of strings");
                    break;
                }
                d.unserved_requests.push_back(s.get<std::string>());
            }
    }
    if (const Json* passes = r.find("padding_passes")) {
        // Once false this stays false, and every kind of malformed entry ends in the single
        // message below. Summaries collected before that go away with the rejected drawing.
        bool good = passes->is_array();
        if (good) {
            for (const Json& pass : *passes) {
                if (!pass.is_array() || pass.size() != 2) { good = false; break; }
                PaddingPassSummary summary;
                for (int half = 0; half < 2 && good; ++half) {
                    if (!pass[half].is_object()) { good = false; break; }
                    auto& map = half == 0 ? summary.first : summary.second;
                    for (const auto& [k, v] : pass[half].items()) {
                        if (!v.is_number()) { good = false; break; }
                        map[k] = v.get<double>();
                    }
                }
                d.padding_passes.push_back(std::move(summary));
            }
        }
        if (!good) r.fail("padding_passes", "expected an array of [{name: number}, {name: number}] pairs");
    }
    if (const Json* elements = r.find("elements")) {
        if (!elements->is_array()) {
            r.fail("elements", "expected an array");
        } else {
            d.elements.reserve(elements->size());
            // Stops after the first element that fails, and reads none if an earlier member has
            // already failed. The index goes into the path, as in "elements[7].width: missing".
            for (std::size_t i = 0; i < elements->size() && !error; ++i)
                d.elements.push_back(read_element((*elements)[i], "elements[" + std::to_string(i) + "]", error));
        }
    }
    // The caller gets either the whole drawing or the first error, never a drawing with
    // placeholder values in it.
    if (error) return *error;
    return d;
}

}  // namespace kg::chart
