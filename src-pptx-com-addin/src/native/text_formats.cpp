/*
 * Compares the format PowerPoint shows on a chart's texts with the format the chart was drawn in,
 * and carries differences that hold for a whole text into the document. reconcile_text_formats
 * leads: it reads the shapes, turns each into a signature line and stops when the lines and the
 * document hash equal this thread's record for the group. Otherwise it compares each text with its
 * shape description, edits the document and, on request, puts the drawn value back over mixed
 * properties. Shown and drawn lines must be built alike, or the early stop is lost.
 */
#include "src-pptx-com-addin/src/native/text_formats.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "base/number_text.h"
#include "base/numbers.h"
#include "base/try.h"
#include "base/unicode_text.h"
#include "src-pptx-com-addin/com/om_args.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/src/native/checks.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/text_edits.h"
#include "src-pptx-com-addin/src/render/chart_build.h"
#include "src-pptx-com-addin/src/render/drawing_shapes.h"
#include "src-pptx-com-addin/host/thread_session.h"

namespace kg::addin {

using namespace kg::platform::com;

namespace {

// Both fields have to match together: the hash notices a changed document, the lines a format
// changed in the host.
struct DrawnTextFormats {
    std::uint64_t document_hash = 0;
    std::vector<std::string> signatures;
};

struct DrawnTextFormatTable {
    std::map<std::int64_t, DrawnTextFormats> groups;  // by group shape id
};

std::map<std::int64_t, DrawnTextFormats>& drawn_table() { return this_thread_part<DrawnTextFormatTable>().groups; }

// The mark for a missing value stands without quotes while font names are quoted, so a font really
// named ~ still differs from a mixed font.
template <class T, class F>
std::string part(const std::optional<T>& v, F text) {
    return v ? text(*v) : std::string("~");
}

// Gives the whole text the drawn value of each mixed property; the first
// refused call ends it for this shape.
void give_one_format(const TextShapeFormat& t, const ShapeText& drawn, const std::vector<std::string>& mixed) {
    auto fail = [&](const ComError& e) {
        write_log("WARN", "text format: " + t.element_id + " could not be given one format: " + e.message);
    };
    // This is the Font of the whole TextRange, so one put levels all the differing parts of the
    // text.
    auto font = dispatch_get_path(t.shape.get(), "TextFrame.TextRange.Font");
    if (!font) return fail(font.error());
    for (const std::string& m : mixed) {
        ComResult<bool> done = true;
        // The temporary Variant lives until the full expression ends, so its string is still valid
        // during the call. The flags below are put as -1 and 0, the two values tri_state reads
        // back as true and false.
        if (m == "font") done = dispatch_put(font->get(), "Name", *Variant(make_bstr(drawn.font)));
        else if (m == "size") done = dispatch_put(font->get(), "Size", *Variant(make_r4(float(drawn.size))));
        else if (m == "bold") done = dispatch_put(font->get(), "Bold", *Variant(make_i4(drawn.bold ? -1 : 0)));
        else if (m == "italic") done = dispatch_put(font->get(), "Italic", *Variant(make_i4(drawn.italic ? -1 : 0)));
        else if (m == "underline") done = dispatch_put(font->get(), "Underline", *Variant(make_i4(drawn.underline ? -1 : 0)));
        else if (m == "colour") {
            auto color = dispatch_get_object(font->get(), "Color");
            done = color ? dispatch_put(color->get(), "RGB", *Variant(make_i4(static_cast<std::int32_t>(drawn.color.rgb)))) : ComResult<bool>(color.error());
        }
        // Properties put before the refused one keep the drawn value; the later ones in the list
        // stay mixed.
        if (!done) return fail(done.error());
    }
}

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? std::string(sep) : std::string()) + parts[i];
    return out;
}

}  // namespace

TextStyleChanges text_style_changes(const DrawnTextStyle& drawn, const ShownTextFormat& shown) {
    TextStyleChanges out;
    // None means the parts differ, so there is no single value to write. Names that differ only in
    // ASCII case, such as "arial" and "Arial", count as equal and cause no write.
    if (!shown.font) {
        out.mixed.push_back("font");
    } else if (!ascii_iequals(*shown.font, drawn.font_family)) {
        out.writes.emplace_back("fontFamily", *shown.font);
    }
    if (!shown.size) {
        out.mixed.push_back("size");
    } else if (drawn.size > 0 && std::fabs(*shown.size - drawn.size) > 0.3) {
        // The drawn size can differ from the document's fontSize, so the shown size is scaled back
        // by the same ratio. With fontSize 14 drawn at 10.5, a shown 12 is written as 12 * 14 /
        // 10.5 = 16. Without a document size the base is the drawn size and the shown size is
        // written as it is. A difference of up to 0.3, such as 12.2 against 12, is left alone.
        const double base = drawn.document_size.value_or(drawn.size);
        out.writes.emplace_back("fontSize", std::round(*shown.size * base / drawn.size * 100) / 100);
    }
    // The name is what goes into the mixed list, the key is the document's property, and on and
    // off are the values written for it. A shape shown without the underline it was drawn with
    // gives textDecoration "none", not "normal".
    struct Flag {
        std::optional<bool> shown;
        bool drawn;
        const char *name, *key, *on, *off;
    };
    for (const Flag& f : {Flag{shown.bold, drawn.bold, "bold", "fontWeight", "bold", "normal"},
                          Flag{shown.italic, drawn.italic, "italic", "fontStyle", "italic", "normal"},
                          Flag{shown.underline, drawn.underline, "underline", "textDecoration", "underline", "none"}}) {
        if (!f.shown) {
            out.mixed.push_back(f.name);
        } else if (*f.shown != f.drawn) {
            out.writes.emplace_back(f.key, *f.shown ? f.on : f.off);
        }
    }
    // A value above 24 bits is treated like a missing one, so a number that is no colour does not
    // reach the document.
    if (!shown.rgb || *shown.rgb > 0xFFFFFF) {
        out.mixed.push_back("colour");
    } else if (*shown.rgb != drawn.colour) {
        out.writes.emplace_back("fontColor", hex_colour_text(*shown.rgb));
    }
    return out;
}

// A blank shape's format is left out of its line, so a change to that format alone does not break
// the match with the record.
std::string text_shape_signature(const TextShapeFormat& t) {
    return t.blank ? blank_text_signature(t.element_id) : shown_format_signature(t.element_id, t.shown);
}

// The result keeps the order of the ids. Signature lists are compared element by element, so
// another order would read as a change.
std::vector<TextShapeFormat> read_text_shape_formats(IDispatch* group, const std::vector<std::string>& element_ids) {
    std::vector<TextShapeFormat> out;
    auto items = dispatch_get_object(group, "GroupItems");
    if (!items) return out;
    for (const std::string& id : element_ids) {
        auto named = read_named_item_text_style(items->get(), id);
        if (!named) continue;
        const bool blank = trim_unicode_space(named->style.text).empty();
        out.push_back({id, std::move(named->item), std::move(named->style.format), blank});
    }
    return out;
}

// Arial at 12.5, bold, not italic, mixed underline and colour 255 on element "title" gives
// title:"Arial"|1250|true|false|~|255.
std::string shown_format_signature(std::string_view element_id, const ShownTextFormat& s) {
    auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
    auto quoted = [](const std::string& name) {
        std::string out = "\"";
        for (char c : name) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        return out + "\"";
    };
    auto hundredths = [](double size) { return std::to_string(saturating_cast<std::int64_t>(std::round(size * 100))); };
    auto decimal = [](std::int32_t rgb) { return std::to_string(rgb); };
    return std::string(element_id) + ":" + part(s.font, quoted) + "|" + part(s.size, hundredths) + "|" +
           part(s.bold, flag) + "|" + part(s.italic, flag) + "|" + part(s.underline, flag) + "|" + part(s.rgb, decimal);
}

std::string blank_text_signature(std::string_view element_id) { return std::string(element_id) + ":"; }

// A description without a text block gets the line of a default ShapeText, not the blank line;
// text_style_lines skips such descriptions before calling here.
std::string drawn_format_signature(const ShapeSpec& spec) {
    static const ShapeText kNoText;
    const ShapeText& t = spec.text ? *spec.text : kNoText;
    if (spec.text && trim_unicode_space(t.text).empty()) return blank_text_signature(spec.id);
    // The size goes through float because give_one_format puts it as a 4-byte real. Both sides
    // then carry the same precision before they are rounded to hundredths.
    ShownTextFormat as_drawn{t.font, double(float(t.size)), t.bold, t.italic, t.underline, static_cast<std::int32_t>(t.color.rgb)};
    return shown_format_signature(spec.id, as_drawn);
}

std::vector<std::string> text_style_lines(std::vector<std::string> element_ids, const std::vector<ShapeSpec>& specs) {
    std::vector<std::string> out;
    for (std::string& id : element_ids) {
        auto spec = std::find_if(specs.begin(), specs.end(), [&](const ShapeSpec& s) { return s.id == id; });
        if (spec != specs.end() && spec->text) out.push_back(drawn_format_signature(*spec));
    }
    element_ids.clear();
    return out;
}

std::vector<std::string> drawn_text_format_signatures(const Json& document, const std::vector<ShapeSpec>& specs) {
    return text_style_lines(list_chart_text_elements(document), specs);
}

// std::hash is only dependable within one run of the program, so this value belongs in the
// in-memory table and not in a file or tag.
std::uint64_t stored_text_hash(std::string_view document_text) { return std::hash<std::string_view>{}(document_text); }

bool drawn_text_formats_match(std::int64_t group_id, std::uint64_t document_hash, const std::vector<std::string>& signatures) {
    auto it = drawn_table().find(group_id);
    return it != drawn_table().end() && it->second.document_hash == document_hash && it->second.signatures == signatures;
}

void store_drawn_text_formats(std::int64_t group_id, std::uint64_t document_hash, std::vector<std::string> signatures) {
    auto& table = drawn_table();
    // The check comes before the insert, so the table holds at most 65 records. A dropped record
    // costs its group one full comparison, which stores it again if nothing differs.
    if (table.size() > 64) table.clear();
    table[group_id] = {document_hash, std::move(signatures)};
}

std::size_t drawn_text_format_records_for_tests() { return drawn_table().size(); }
void clear_drawn_text_formats_for_tests() { drawn_table().clear(); }

TextFormatOutcome reconcile_text_formats(IDispatch* group, Json& document, bool apply, const NativeShapes* built) {
    TextFormatOutcome outcome;
    auto id = dispatch_get_f64(group, "Id");
    if (!id) return outcome;
    const std::int64_t group_id = om_id(*id);
    // Taken before any edit below, so it describes the document as passed in.
    const std::uint64_t hash = stored_text_hash(document_to_json_text(document));
    const std::vector<TextShapeFormat> shown = read_text_shape_formats(group, list_chart_text_elements(document));
    std::vector<std::string> signatures;
    for (const TextShapeFormat& t : shown) signatures.push_back(text_shape_signature(t));
    if (drawn_text_formats_match(group_id, hash, signatures)) return outcome;

    // Owns the shapes built here; built points into it, so it has to outlive the loop below.
    std::optional<NativeShapes> own;
    if (!built) {
        auto shapes = build_native_shapes(document);
        // Nothing is recorded on this path, so the next call tries the comparison again.
        if (!shapes) return outcome;
        own = std::move(*shapes);
        built = &*own;
    }
    const std::vector<ShapeSpec>& specs = built->specs;
    std::vector<std::string> partial_notes;
    for (const TextShapeFormat& t : shown) {
        auto spec = std::find_if(specs.begin(), specs.end(), [&](const ShapeSpec& s) { return s.id == t.element_id; });
        if (spec == specs.end() || !spec->text) continue;
        const ShapeText& text = *spec->text;
        // The fields are filled by position and must follow the order in DrawnTextStyle;
        // document_size starts empty and is set only from a numeric fontSize.
        DrawnTextStyle drawn{text.font, text.size, static_cast<std::int32_t>(text.color.rgb), text.bold, text.italic,
                             text.underline, std::nullopt};
        if (const Json* object = text_element_object(document, t.element_id))
            if (auto size = object->find("fontSize"); size != object->end() && size->is_number())
                drawn.document_size = size->get<double>();
        const TextStyleChanges d = text_style_changes(drawn, t.shown);
        // Mixed properties and writes are independent: a text in one new font with a single bold
        // word is noted as partial and still has its font taken.
        if (!d.mixed.empty()) {
            partial_notes.push_back(t.element_id + " (" + join(d.mixed, ", ") + ")");
            if (apply) give_one_format(t, text, d.mixed);
        }
        if (d.writes.empty()) continue;
        std::vector<TextStyleEdit> edits;
        for (const auto& [key, value] : d.writes) edits.push_back({key, value});
        if (!apply_text_style_edits(document, t.element_id, edits)) continue;
        auto name = dispatch_get_string(group, "Name");
        write_log("INFO", "text format: " + t.element_id + " of " + (name ? *name : std::string()) + " takes PowerPoint's " +
                              style_edits_text(edits));
        outcome.taken.push_back(t.element_id);
    }
    if (!partial_notes.empty()) {
        outcome.partial = true;
        write_log("INFO", "text format: formatted in part, not kept: " + join(partial_notes, "; "));
        if (auto chart_ref = native_chart_id_of_shape(group)) show_chart_notice(*chart_ref, kPartFormattedTextNotice);
    }
    // After a taken format the hash no longer fits the edited document, and a text formatted in
    // part has to be looked at again, so neither case is recorded.
    if (outcome.taken.empty() && !outcome.partial) store_drawn_text_formats(group_id, hash, std::move(signatures));
    return outcome;
}

bool text_formats_need_reconcile(IDispatch* application, std::string_view chart_ref, IDispatch* presentation) {
    LookupContext in_deck;
    in_deck.overlay = OverlayView::held;  // asked while a text is edited in place
    in_deck.presentation = presentation;
    auto chart = resolve_chart_ref(application, chart_ref, in_deck);
    if (!chart) return false;
    auto doc = parse_stored_document(chart->tags.document);
    if (!doc) return false;
    // The edits go into a document parsed just for this question and dropped on return. As taken
    // formats leave no record, a later reconcile on the caller's own document still finds them.
    // Passing true does change the host: mixed texts get their drawn format back.
    const TextFormatOutcome outcome = reconcile_text_formats(chart->group.get(), *doc, true);
    return !outcome.taken.empty() || outcome.partial;
}

}  // namespace kg::addin
