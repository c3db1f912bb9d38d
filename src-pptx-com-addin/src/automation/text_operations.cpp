// AddTextBox (a new text box with its text, alignment and name) and
// ReplaceText (find and replace over the text of slides, groups and table
// cells, at most 10,000 replacements, one undo entry when anything matches).

#include "base/try.h"
#include "base/unicode_case.h"
#include "base/utf8.h"
#include "platform/com/variant.h"
#include "src-pptx-com-addin/src/native/list_steps.h"
#include "src-pptx-com-addin/src/automation/content_helpers.h"
#include "src-pptx-com-addin/src/automation/deck_reading.h"
#include "src-pptx-com-addin/src/automation/edit_args.h"
#include "src-pptx-com-addin/src/automation/om_calls.h"
#include "src-pptx-com-addin/src/automation/run_operation.h"
#include "src-pptx-com-addin/src/automation/text_operations.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/src/native/native_tags.h"

namespace kg::addin {

namespace com = platform::com;

// Resolves the deck, slide and box before the edit begins, so bad input there leaves the
// presentation untouched. The text goes in first, and the alignment is then set on the range that
// holds it.
OpResult<Json> add_text_box_op(IDispatch* application, const Json& args) {
    KG_TRY_ASSIGN(auto presentation, resolve_presentation(application, args));
    KG_TRY_ASSIGN(auto slide, resolve_slide(presentation.get(), args));
    KG_TRY_ASSIGN(auto h, read_optional_points_arg(args, "h"));
    // `args` is const, so the default height goes into a copy. Arguments that are not an object
    // become an empty one, because assigning by key to an array or a string would throw.
    Json box_args = args.is_object() ? args : Json::object();
    // Height may be left out and is then 40 points; read_box_arg() sees it as if the caller had
    // sent it.
    box_args["h"] = h.value_or(40.0);
    KG_TRY_ASSIGN(const Box box, read_box_arg(box_args));
    KG_TRY(begin_presentation_edit(application, presentation.get()));
    KG_TRY_ASSIGN(auto shapes, om_get(slide.get(), "Shapes"));
    // The leading 1 is the horizontal text orientation; the other four are left, top, width and
    // height in points.
    KG_TRY_ASSIGN(auto shape, om_call_args(shapes.get(), "AddTextbox",
                                           {com::make_i4(1), com::make_r8(box.x), com::make_r8(box.y), com::make_r8(box.w),
                                            com::make_r8(box.h)}));
    KG_TRY_ASSIGN(auto range, om_path(shape.get(), "TextFrame.TextRange"));
    KG_TRY(write_text_content(range.get(), args));
    if (const Json* align = arg_of(args, "align"); align && align->is_string()) {
        // Both spellings of the middle word map to the same number, in PowerPoint's paragraph
        // alignment values.
        static constexpr std::pair<std::string_view, std::int32_t> kAlign[] = {{"left", 1}, {"center", 2}, {"centre", 2}, {"right", 3}, {"justify", 4}};
        std::optional<std::int32_t> number;
        for (const auto& [word, n] : kAlign)
            if (align->get_ref<const std::string&>() == word) number = n;
        if (!number) return invalid_args("align is left, center, right or justify");
        KG_TRY_ASSIGN(auto paragraph, om_get(range.get(), "ParagraphFormat"));
        KG_TRY(om_put_i32(paragraph.get(), "Alignment", *number));
    }
    if (const Json* name = arg_of(args, "name"); name && name->is_string())
        KG_TRY(om_put_text(shape.get(), "Name", name->get_ref<const std::string&>()));
    return shape_created_reply(slide.get(), shape.get());
}

OpResult<Json> insert_table_op(IDispatch* application, const Json& args) {
    KG_TRY_ASSIGN(auto presentation, resolve_presentation(application, args));
    KG_TRY_ASSIGN(auto slide, resolve_slide(presentation.get(), args));
    auto count_arg = [&](std::string_view key) -> OpResult<std::int32_t> {
        const auto n = whole_number(arg_of(args, key));
        // The range is tested on the wide number, so the narrowing cast below cannot overflow. A
        // missing or non-whole value gets the same message.
        if (!n || *n < 1 || *n > 75) return invalid_args(std::string(key) + " must be 1 to 75");
        return std::int32_t(*n);
    };
    KG_TRY_ASSIGN(const std::int32_t rows, count_arg("rows"));
    KG_TRY_ASSIGN(const std::int32_t cols, count_arg("cols"));
    const Json* data = arg_of(args, "data");
    // "data" of another type counts as absent and gives an empty table.
    if (data && !data->is_array()) data = nullptr;
    if (data) {
        bool fits = data->size() <= std::size_t(rows);
        // Rows may be shorter than the table. For rows 3 and cols 2, [["a"], ["b", "c"]] fits and
        // fills three cells, while a third value in one row does not. The is_array() test comes
        // before size() and also lets the fill loop below index each row.
        for (const Json& row : *data) fits = fits && row.is_array() && row.size() <= std::size_t(cols);
        if (!fits) return invalid_args("data is a list of rows of text, no larger than rows x cols");
    }
    auto place = [&](std::string_view key, double fallback, bool size) -> OpResult<double> {
        KG_TRY_ASSIGN(auto v, read_optional_points_arg(args, key));
        // A width or height of zero or less falls back to the default, while a position may be
        // zero or negative, which puts the table partly off the slide.
        if (!v || (size && *v <= 0)) return fallback;
        return *v;
    };
    KG_TRY_ASSIGN(const double x, place("x", 50, false));
    KG_TRY_ASSIGN(const double y, place("y", 100, false));
    // Default cells are 100 by 30 points: 4 columns and 5 rows give a table of 400 by 150.
    KG_TRY_ASSIGN(const double w, place("w", cols * 100.0, true));
    KG_TRY_ASSIGN(const double h, place("h", rows * 30.0, true));
    KG_TRY(begin_presentation_edit(application, presentation.get()));
    KG_TRY_ASSIGN(auto shapes, om_get(slide.get(), "Shapes"));
    KG_TRY_ASSIGN(auto shape, om_call_args(shapes.get(), "AddTable",
                                           {com::make_i4(rows), com::make_i4(cols), com::make_r8(x), com::make_r8(y),
                                            com::make_r8(w), com::make_r8(h)}));
    if (data && !data->empty()) {
        KG_TRY_ASSIGN(auto table, om_get(shape.get(), "Table"));
        for (std::size_t r = 0; r < data->size(); ++r) {
            const Json& row = (*data)[r];
            for (std::size_t c = 0; c < row.size(); ++c) {
                if (row[c].is_null()) continue;
                // Strings are used as they are, since dumping them would add quotes. Other values
                // are written as JSON, so 12.5 becomes "12.5" and true becomes "true".
                const std::string text = row[c].is_string() ? row[c].get<std::string>() : dump_compact(row[c]);
                if (count_scalars(text) > kMaxTextChars) return invalid_args("a cell is over the text limit");
                // PowerPoint counts cells from 1 and the data from 0, so data[0][2] lands in
                // Cell(1, 3).
                KG_TRY_ASSIGN(auto cell, om_call(table.get(), "Cell", {std::int32_t(r + 1), std::int32_t(c + 1)}));
                KG_TRY_ASSIGN(auto range, om_path(cell.get(), "Shape.TextFrame.TextRange"));
                KG_TRY(om_put_text(range.get(), "Text", to_powerpoint_breaks(text)));
            }
        }
    }
    return shape_created_reply(slide.get(), shape.get());
}

namespace {

// Shapes on the slide itself are at depth 0 and members of a group one deeper, so shapes at depth
// 5 and below are left out of the search.
constexpr int kMaxGroupDepth = 4;
constexpr std::int64_t kMaxReplacements = 10000;

// Adds the text ranges of one shape to `list`, going down into groups and table cells. It has no
// error result: a property that cannot be read counts as absent and the walk goes on, so one odd
// shape does not stop a replacement across the deck. Shapes with a native chart id are skipped
// whole.
void collect_text_ranges(IDispatch* shape, std::vector<ComPtr<IDispatch>>& list, int depth) {
    if (depth > kMaxGroupDepth || native_chart_id_of_shape(shape)) return;
    // 6 is Office's shape type for a group. A group adds only what its members hold.
    if (om_i32(shape, "Type").value_or(0) == 6) {
        auto items = dispatch_get_object(shape, "GroupItems");
        if (!items) return;
        const std::int32_t n = om_i32(items->get(), "Count").value_or(0);
        for (std::int32_t i = 1; i <= n; ++i)
            if (auto member = om_call(items->get(), "Item", {i})) collect_text_ranges(member->get(), list, depth + 1);
        return;
    }
    if (om_i32(shape, "HasTable").value_or(0) == kTrue) {
        if (auto table = dispatch_get_object(shape, "Table")) {
            auto count = [&](std::string_view path) {
                auto part = dispatch_get_path(table->get(), path);
                return part ? om_i32(part->get(), "Count").value_or(0) : 0;
            };
            const std::int32_t rows = count("Rows"), cols = count("Columns");
            for (std::int32_t r = 1; r <= rows; ++r)
                for (std::int32_t c = 1; c <= cols; ++c) {
                    auto cell = om_call(table->get(), "Cell", {r, c});
                    if (!cell) continue;
                    auto range = dispatch_get_path(cell->get(), "Shape.TextFrame.TextRange");
                    if (range) list.push_back(std::move(*range));
                }
            // Returns only when the table could be fetched; otherwise the shape still gets the
            // plain text frame test below.
            return;
        }
    }
    if (om_i32(shape, "HasTextFrame").value_or(0) == kTrue)
        if (auto range = dispatch_get_path(shape, "TextFrame.TextRange")) list.push_back(std::move(*range));
}

// Replaces one match per call, since the Replace method of a text range changes a single
// occurrence and returns its range, or nothing when none is left. `counter` is shared by all
// ranges of one operation, so once the limit is reached the remaining ranges return without a
// call.
OpResult<void> replace_in_text_range(IDispatch* range, const std::string& find, const std::string& replacement,
                                     bool match_case, bool whole_words, std::int64_t& counter) {
    std::int32_t after = 0;
    while (counter < kMaxReplacements) {
        std::vector<VARIANT> args{com::make_bstr(find), com::make_bstr(replacement), com::make_i4(after),
                                  com::make_i4(match_case ? kTrue : kFalse), com::make_i4(whole_words ? kTrue : kFalse)};
        auto found = dispatch_invoke(range, "Replace", kCallFlags, args);
        // The two strings in `args` are allocated for this call. They are released before the
        // result is looked at, so the error return below does not leak them.
        for (VARIANT& v : args) com::VariantClear(&v);
        if (!found) return powerpoint_error(found.error());
        auto hit = variant_to_dispatch(**found);
        // A null object is the normal end of the search, not a failure.
        if (!hit || !*hit) return {};
        ++counter;
        KG_TRY_ASSIGN(const std::int32_t start, om_i32(hit->get(), "Start"));
        KG_TRY_ASSIGN(const std::int32_t length, om_i32(hit->get(), "Length"));
        // The next search starts after the last character of the replacement; without this,
        // replacing "a" with "aa" would keep finding its own output. In "cat cat" with "cat" to
        // "cats", the first hit has start 1 and length 4, so `after` is 4 and the next hit starts
        // at 6.
        after = start + length - 1;
    }
    return {};
}

}  // namespace

// Works in two passes: gather and filter the ranges without touching the deck, then open the edit
// and replace. With nothing to replace it returns before the edit begins, so no undo entry
// appears.
OpResult<Json> replace_text_op(IDispatch* application, const Json& args) {
    KG_TRY_ASSIGN(auto presentation, resolve_presentation(application, args));
    KG_TRY_ASSIGN(auto find, read_text_arg(args, "find"));
    // An empty needle would be found in every text by the filter below, so it is refused here.
    if (!find || find->empty()) return invalid_args("find is required");
    KG_TRY_ASSIGN(auto replacement, read_text_arg(args, "replace"));
    const bool match_case = read_flag_arg(args, "match_case"), whole_words = read_flag_arg(args, "whole_words");
    KG_TRY_ASSIGN(auto slides, om_get(presentation.get(), "Slides"));
    const auto filter = whole_number(arg_of(args, "slide_id"));
    KG_TRY_ASSIGN(const std::int32_t n, om_i32(slides.get(), "Count"));
    std::vector<ComPtr<IDispatch>> ranges;
    for (std::int32_t i = 1; i <= n; ++i) {
        KG_TRY_ASSIGN(auto slide, om_call(slides.get(), "Item", {i}));
        if (filter) {
            auto id = om_i64(slide.get(), "SlideID");
            // A slide whose id cannot be read is treated as not the one asked for. If no slide has
            // the id, the reply is zero replacements rather than an error.
            if (!id || *id != *filter) continue;
        }
        KG_TRY_ASSIGN(auto shapes, om_get(slide.get(), "Shapes"));
        KG_TRY_ASSIGN(const std::int32_t count, om_i32(shapes.get(), "Count"));
        for (std::int32_t k = 1; k <= count; ++k) {
            KG_TRY_ASSIGN(auto shape, om_call(shapes.get(), "Item", {k}));
            collect_text_ranges(shape.get(), ranges, 0);
        }
    }
    // The needle and the texts must be folded in the same way for the comparison to hold.
    const std::string needle = match_case ? *find : unicode_full_lower(*find);
    std::vector<ComPtr<IDispatch>> kept;
    for (auto& range : ranges) {
        auto text = dispatch_get_string(range.get(), "Text");
        if (!text) continue;
        // A coarse filter that ignores whole_words: "art" keeps a range holding "party", and
        // PowerPoint's Replace then decides whether it counts.
        if ((match_case ? *text : unicode_full_lower(*text)).find(needle) != std::string::npos) kept.push_back(std::move(range));
    }
    if (kept.empty()) return Json{{"replaced", 0}, {"capped", false}};
    KG_TRY(begin_presentation_edit(application, presentation.get()));
    std::int64_t counter = 0;
    for (auto& range : kept)
        KG_TRY(replace_in_text_range(range.get(), *find, replacement.value_or(""), match_case, whole_words, counter));
    // True from 10,000 replacements on, also when that was exactly the number of matches. The 9999
    // is kMaxReplacements less one, so the two must change together.
    return Json{{"replaced", counter}, {"capped", counter > 9999}};
}

}  // namespace kg::addin
