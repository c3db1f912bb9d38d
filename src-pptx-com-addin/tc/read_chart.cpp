/*
 * Turns the bytes of a deck into one TcChart by narrowing down step by step: package, slide, data
 * object, compound file, XML stream, element, model. Each step needs the result of the one before,
 * and a failure up to the element lookup ends the read with an error code and a message. After
 * that nothing fails any more: theme, fonts, shape texts and the native chart part only add to a
 * chart already found.
 */
#include "src-pptx-com-addin/tc/read_chart.h"

#include "formats/cfb/compound_file.h"

namespace kg::tc {

namespace {

TcError error(std::string code, std::string message) { return TcError{std::move(code), std::move(message)}; }

}  // namespace

Result<TcChart, TcError> read_tc_chart(std::string_view deck, std::uint64_t slide_number, std::string_view shape_name) {
    auto package = open_deck_package(deck);
    if (!package) return error("unreadable_deck", package.error().text);
    auto slides = list_slide_parts(*package);
    if (!slides) return error("unreadable_deck", slides.error().text);
    // Zero is refused before the subtraction below, which would otherwise wrap around to a huge
    // index.
    if (slide_number == 0 || slide_number > slides->size())
        return error("unreadable_deck", "the deck has no slide " + std::to_string(slide_number));
    const std::string& slide = (*slides)[slide_number - 1];
    auto shapes = read_slide_shapes(*package, slide);
    if (!shapes) return error("unreadable_deck", shapes.error().text);
    const SlideShape* holder = nullptr;
    // The first shape with the matching program id wins; later ones on the same slide are not
    // looked at.
    for (const auto& s : *shapes)
        if (s.ole && s.ole->prog_id == kDataObjectProgId) {
            holder = &s;
            break;
        }
    if (holder == nullptr)
        return error("no_slide_data", "this slide has no data object of another add-in, so its charts cannot be read");
    auto bytes = read_deck_bytes(*package, holder->ole->target);
    if (!bytes) return error("no_slide_data", bytes.error().text);
    auto file = formats::cfb::CompoundFile::open(*bytes);
    if (!file) return error("damaged_slide_data", "the add-in data object is damaged: " + file.error().text);
    const std::string_view path[] = {"think-cellXML"};
    auto stream = file->read_stream(path);
    if (!stream) return error("damaged_slide_data", stream.error().text);
    // Two outcomes are kept apart: the stream could not be read (above), or the file reads but
    // holds no such stream (here).
    if (!stream->has_value()) return error("damaged_slide_data", "the add-in data object has no XML stream");
    auto doc = TcDocument::open(**stream);
    if (!doc) return error("damaged_slide_data", "the add-in data is not readable XML: " + doc.error().text);
    auto element = doc->find_element_by_shape(shape_name);
    // The node points into `doc`, so `doc` has to stay alive until the model readers below are
    // done.
    const XmlNode* object = element ? doc->object_by_id(element->id) : nullptr;
    if (!element || object == nullptr)
        return error("not_in_slide_data", "this shape is not part of a chart in the slide's add-in data");

    TcChart chart;
    // Other classes leave all three models empty and still succeed; the caller recognises them by
    // class_name. The comparisons have to come before class_name is moved out below.
    if (element->class_name == "CSequenceChartSE") {
        chart.sequence = read_sequence_chart(*doc, object);
        chart.chart_shape_name = chart.sequence->shape_name;
    } else if (element->class_name == "CPieChartSE") {
        chart.pie = read_pie_chart(*doc, object);
        chart.chart_shape_name = chart.pie->shape_name;
    } else if (element->class_name == "CScatterChartSE") {
        chart.scatter = read_scatter_chart(*doc, object);
        chart.chart_shape_name = chart.scatter->shape_name;
    }
    chart.class_name = std::move(element->class_name);
    chart.shape_names = std::move(element->shape_names);
    chart.attached_classes = std::move(element->attached_classes);
    // Must be set before the chart part is read, which takes the theme as an argument.
    chart.theme = read_deck_theme(*package, slide);
    chart.shape_texts = collect_shape_texts(*shapes);
    chart.minor_font = read_minor_font(*package, slide);
    // Best effort: a missing frame, part or readable XML leaves chart_part empty instead of
    // failing the read.
    if (chart.chart_shape_name)
        if (const SlideShape* frame = find_shape_by_tag(*shapes, *chart.chart_shape_name); frame && frame->chart_part)
            if (auto xml = read_deck_xml(*package, *frame->chart_part))
                if (auto part = read_chart_part(*xml, chart.theme)) chart.chart_part = std::move(*part);
    chart.version = doc->version();
    return chart;
}

}  // namespace kg::tc
