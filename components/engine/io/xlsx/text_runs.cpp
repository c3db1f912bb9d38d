/*
 * Turns the rich-text markup of a cell into runs and turns a run back into something drawable.
 * read_text_runs wraps the markup in a root element, parses it under limits sized from its own
 * length, and accepts the runs only if their joined text equals the cell's text. Properties a run
 * does not set stay empty optionals, which text_run_font later fills from the cell's font.
 * script_placement gives the scale and offset for a run's vertical alignment.
 */
#include "components/engine/io/xlsx/text_runs.h"

#include "components/engine/io/xlsx/styles_part.h"
#include "formats/opc/xml.h"
#include "formats/xlsx/xml_text.h"

namespace kg::sheet::io {

namespace x = kg::formats::xlsx;
using kg::formats::opc::XmlNode;

namespace {

// A run's own properties; an element it does not hold stays unset.
void read_run_properties(const XmlNode& props, TextRun& run) {
    const auto flag = [&](std::string_view name) -> std::optional<bool> {
        const XmlNode* c = x::xml_child(props, name);
        if (c == nullptr) return std::nullopt;
        // An element without a readable val means on, so <b/> gives true and <b val="0"/> gives
        // false, while an absent element stays unset.
        return x::xml_attr_bool(*c, "val").value_or(true);
    };
    if (auto face = x::xml_child_val(props, "rFont"); face && !face->empty()) run.face = std::string(*face);
    // A size outside 1 to 409 is ignored, so the run falls back to its cell's size.
    if (const XmlNode* sz = x::xml_child(props, "sz"))
        if (auto v = x::xml_attr_f64(*sz, "val"); v && *v >= 1 && *v <= 409) run.size = static_cast<float>(*v);
    run.bold = flag("b");
    run.italic = flag("i");
    run.strike = flag("strike");
    if (const XmlNode* u = x::xml_child(props, "u")) run.underline = read_underline(*u);
    if (const XmlNode* c = x::xml_child(props, "color")) run.color = read_color(*c, default_indexed_palette());
    if (auto v = x::xml_child_val(props, "vertAlign"))
        run.vert = *v == "superscript" ? VertAlign::Superscript
                   : *v == "subscript" ? VertAlign::Subscript
                                       : VertAlign::Baseline;
}

}  // namespace

std::optional<std::vector<TextRun>> read_text_runs(std::string_view markup, std::string_view text) {
    formats::opc::XmlLimits limits;
    // The extra bytes leave room for the wrapping si tags. The element limit grows with the
    // markup, since even the shortest element takes more than three characters.
    limits.max_bytes = markup.size() + 64;
    limits.max_depth = 8;
    limits.max_elements = 1 + markup.size() / 3;
    auto item = formats::opc::parse_xml("<si>" + std::string(markup) + "</si>", limits);
    if (!item) return std::nullopt;
    std::vector<TextRun> runs;
    std::string spelled;
    for (const XmlNode* child : item->elements()) {
        if (x::local_name(child->name) != "r") continue;
        TextRun run;
        for (const XmlNode* t : x::xml_children(*child, "t")) run.text += x::xml_text(*t);
        // Unescaping waits until the pieces are joined, so an escape is decoded over the whole
        // run's text.
        run.text = x::unescape_ooxml_string(run.text);
        if (const XmlNode* props = x::xml_child(*child, "rPr")) read_run_properties(*props, run);
        spelled += run.text;
        if (!run.text.empty()) runs.push_back(std::move(run));
    }
    if (runs.empty() || spelled != text) return std::nullopt;
    return runs;
}

Font text_run_font(const Font& cell, const TextRun& run) {
    // An explicit false overrides the cell too: a run with bold set to false is drawn plain in a
    // bold cell.
    Font font = cell;
    if (run.face) font.name = *run.face;
    if (run.size) font.size = *run.size;
    if (run.bold) font.bold = *run.bold;
    if (run.italic) font.italic = *run.italic;
    if (run.strike) font.strike = *run.strike;
    if (run.underline) font.underline = *run.underline;
    if (run.color) font.color = *run.color;
    if (run.vert) font.vert = *run.vert;
    return font;
}

ScriptPlacement script_placement(VertAlign vert) {
    switch (vert) {
        case VertAlign::Superscript: return {2.0f / 3.0f, 0.8f / 3.0f};
        case VertAlign::Subscript: return {2.0f / 3.0f, -0.15f};
        case VertAlign::Baseline: break;
    }
    return {};
}

}  // namespace kg::sheet::io
