/*
 * Creates the element shapes one by one, looks up their indices in the slide's Shapes collection,
 * writes the rest of their look in batches over those indices and joins them in one group. The
 * ids, records, indices and batch entries run in the order of the specs, so entry i of each
 * belongs to the same element. Text formatting that a fresh text box already has is read once and
 * left out of the batches. The indices are looked up after the last shape is created and used
 * before the grouping, since both steps change what an index refers to.
 */
#include "src-pptx-com-addin/src/render/draw_chart.h"

#include <algorithm>
#include <unordered_map>

#include "base/numbers.h"
#include "base/try.h"
#include "src-pptx-com-addin/com/om_args.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/om_helpers.h"
#include "src-pptx-com-addin/src/render/add_shape.h"
#include "src-pptx-com-addin/src/render/prop_write.h"

namespace kg::addin {

using namespace kg::platform::com;

ComResult<std::vector<std::int32_t>> indices_of_ids(IDispatch* collection, const std::vector<std::int32_t>& ids,
                                                    std::int32_t expected_first) {
    const auto n = static_cast<std::int32_t>(ids.size());
    std::vector<std::int32_t> out;
    // With no ids there is nothing to look up, and the calls to front and back below need at least
    // one entry.
    if (n == 0) return out;
    KG_TRY_ASSIGN(auto count, get_i32(collection, "Count"));
    // The guess has to lie wholly inside 1 to Count before any index is read. With 3 ids, a Count
    // of 12 and expected_first 10, indices 10 and 12 are read, and if both Ids match the result is
    // 10, 11, 12.
    if (expected_first >= 1 && expected_first + n - 1 <= count) {
        KG_TRY_ASSIGN(auto first, id_at_index(collection, expected_first));
        if (first == ids.front()) {
            KG_TRY_ASSIGN(auto last, id_at_index(collection, expected_first + n - 1));
            if (last == ids.back()) {
                for (std::int32_t i = 0; i < n; ++i) out.push_back(expected_first + i);
                return out;
            }
        }
    }
    // One pass over the collection fills the map, so the slow path costs Count reads and not Count
    // reads per id. Indices start at 1, as the collection counts them.
    std::unordered_map<std::int32_t, std::int32_t> where;
    for (std::int32_t i = 1; i <= count; ++i) {
        KG_TRY_ASSIGN(auto id, id_at_index(collection, i));
        where.emplace(id, i);
    }
    for (std::int32_t id : ids) {
        auto it = where.find(id);
        if (it == where.end()) return ComError{E_FAIL, "shape " + std::to_string(id) + " is not on the slide"};
        out.push_back(it->second);
    }
    return out;
}

namespace {

// Gives back five properties or an empty list, never a part of them. A failed read is not an error
// here: with an empty baseline nothing is filtered out and the formatting is written in full.
std::vector<ShapeProp> read_text_baseline(IDispatch* text_box) {
    std::vector<ShapeProp> base;
    auto range = dispatch_get_path(text_box, "TextFrame.TextRange");
    if (!range) return base;
    auto font = dispatch_get_object(range->get(), "Font");
    if (!font) return base;
    auto name = dispatch_get_string(font->get(), "Name");
    auto size = dispatch_get_f64(font->get(), "Size");
    auto bold = dispatch_get_f64(font->get(), "Bold");
    auto italic = dispatch_get_f64(font->get(), "Italic");
    auto para = dispatch_get_object(range->get(), "ParagraphFormat");
    if (!name || !size || !bold || !italic || !para) return base;
    auto align = dispatch_get_f64(para->get(), "Alignment");
    if (!align) return base;
    base.push_back(ShapeProp::with_text(PropKind::Font, *name));
    base.push_back(ShapeProp::number(PropKind::Size, *size));
    // The host gives -1 for true, so other values, such as the one for mixed formatting, become 0.
    // The result must have the form new_shape_props uses, because the two are compared with ==.
    base.push_back(ShapeProp::integer(PropKind::Bold, saturating_cast<std::int32_t>(*bold) == -1));
    base.push_back(ShapeProp::integer(PropKind::Italic, saturating_cast<std::int32_t>(*italic) == -1));
    base.push_back(ShapeProp::integer(PropKind::Align, saturating_cast<std::int32_t>(*align)));
    return base;
}

}  // namespace

ComResult<RenderReport> draw_chart_shapes(IDispatch* slide, const std::vector<ShapeSpec>& specs) {
    const auto start = RenderClock::now();
    // The counter outlives this call, so it starts from zero here to make add_call_ms cover this
    // draw alone. It sums the creating calls without the naming and tagging.
    add_call_ms() = 0;
    RenderReport report;
    KG_TRY_ASSIGN(auto shapes, dispatch_get_object(slide, "Shapes"));
    std::vector<ElementRecord> records;
    std::vector<std::int32_t> ids;
    records.reserve(specs.size());
    for (const ShapeSpec& spec : specs) {
        const auto call_start = RenderClock::now();
        auto shape = create_spec_shape(shapes.get(), spec);
        add_call_ms() += ms_since(call_start);
        if (!shape) return std::move(shape).error();
        KG_TRY(put_text(shape->get(), "Name", spec.id));
        // read_shape_spec takes the element's id from this tag and not from the shape's name.
        KG_TRY(add_shape_tag(shape->get(), kTagElement, spec.id));
        // The shape is found again by the Id its creating call returned,
        // never by its place among the slide's shapes.
        KG_TRY_ASSIGN(auto id, dispatch_get_f64(shape->get(), "Id"));
        ids.push_back(saturating_cast<std::int32_t>(id));
        // The record now owns the shape. The raw pointers handed to the batches below borrow from
        // it, so records must stay unchanged until they are written.
        records.push_back({std::move(*shape), spec});
        if (records.size() == 1) report.first_shape_ms = ms_since(start);
    }
    const auto n = static_cast<std::int32_t>(specs.size());
    KG_TRY_ASSIGN(auto count, get_i32(shapes.get(), "Count"));
    // New shapes normally sit at the end of the collection: with a Count of 12 after creating 3,
    // the first is expected at 10.
    KG_TRY_ASSIGN(auto indices, indices_of_ids(shapes.get(), ids, count - n + 1));

    std::vector<ShapeProp> baseline;
    // The first text box stands for the others, which were created the same way and not yet
    // formatted.
    for (const ElementRecord& r : records)
        if (r.spec.kind == ShapeKind::TextBox) {
            baseline = read_text_baseline(r.shape.get());
            break;
        }
    std::vector<PlacedElement> placed;
    std::vector<PropEdit> edits;
    placed.reserve(records.size());
    edits.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Element ids are unique in a drawing; the key of a batch entry is its
        // record's index so that two shape descriptions never share one placed element.
        const std::string key = std::to_string(i);
        placed.push_back({key, records[i].shape.get(), indices[i]});
        std::vector<ShapeProp> props = new_shape_props(records[i].spec);
        // If the baseline says size 18, an element wanting 18 loses that write and one wanting 12
        // keeps it.
        std::erase_if(props, [&](const ShapeProp& p) { return std::find(baseline.begin(), baseline.end(), p) != baseline.end(); });
        edits.push_back({key, std::move(props)});
    }
    KG_TRY(write_prop_batches(shapes.get(), placed, edits));
    // This fill goes to each filled text box directly and after the batches, so it is the last
    // fill value the shape receives.
    for (const ElementRecord& r : records)
        if (r.spec.kind == ShapeKind::TextBox && r.spec.fill_present) {
            KG_TRY(write_shape_props(r.shape.get(), {ShapeProp::fill(true, static_cast<std::int32_t>(r.spec.fill_color.rgb),
                                                                      static_cast<std::int32_t>(r.spec.fill_color.theme))}));
        }
    const auto group_start = RenderClock::now();
    // Covers everything up to the grouping, the batched writes included; group_ms then holds the
    // grouping alone.
    report.add_ms = ms_since(start);
    KG_TRY_ASSIGN(auto group, group_shape_indices(shapes.get(), indices));
    report.group = std::move(group);
    report.group_ms = ms_since(group_start);
    report.created = specs.size();
    report.add_call_ms = add_call_ms();
    return report;
}

}  // namespace kg::addin
