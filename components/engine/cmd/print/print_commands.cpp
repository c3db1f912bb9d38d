/*
 * Carries out the print commands: PDF export, printing, the preview and the page setup. Export and
 * print settle the workbook's values, then share render_print_job, which reads the scope, plans
 * the pages and draws them into PDF bytes. The preview plans the same way but lists the pages, and
 * draws at most one of them into a recorder. Page setup checks its arguments first and then writes
 * the sheet's print settings inside one edit transaction, and those settings are what later plans
 * carry.
 */
#include "components/engine/cmd/print/print_commands.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/ascii_text.h"
#include "base/base64.h"
#include "base/file_replace.h"
#include "base/utf8.h"
#include "components/engine/cmd/print/page_render.h"
#include "components/engine/cmd/print/preview_drawing.h"
#include "components/engine/cmd/support/geometry/page_layout.h"
#include "components/engine/cmd/support/geometry/pagination.h"
#include "components/engine/io/json_values.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"

namespace kg::sheet {
namespace {

// The range readers below belong to page setup alone, so they name this id in their errors instead
// of taking one.
constexpr std::string_view kPageSetup = "pageLayout.pageSetup";
// Longer header and footer text is cut to this limit, not refused.
constexpr std::size_t kMaxHeaderFooterChars = 255;

// Success yields a null value that callers drop: they test only ok() and go on filling their own
// result.
CmdResult write_pdf(const std::string& path, const std::string& bytes) {
    if (auto written = kg::replace_file(path, bytes); !written) return CmdError::msg(written.error().message);
    return kg::Json(nullptr);
}

// `page` pairs an index into the plan's row bands with one into its column bands. Neither is
// checked here, so the caller must make sure that both are in range.
kg::Json page_entry(const Workbook& workbook, const PagePlan& plan, std::pair<std::uint32_t, std::uint32_t> page,
                    std::uint64_t number) {
    const PageSpan rows = plan.row_bands[page.first];
    const PageSpan cols = plan.col_bands[page.second];
    kg::Json entry = kg::Json::object();
    entry["page"] = number;
    // A plan whose sheet index is past the end gets an empty name, not an error.
    entry["sheet"] = plan.sheet < workbook.sheet_count() ? workbook.sheet(plan.sheet).name : std::string();
    entry["range"] = range_ref_to_a1(RangeRef{{rows.first, cols.first}, {rows.last, cols.last}});
    // Bands hold zero-based, inclusive rows, so a band from 0 to 45 reads "1:46".
    entry["rows"] = std::to_string(std::uint64_t{rows.first} + 1) + ":" + std::to_string(std::uint64_t{rows.last} + 1);
    entry["columns"] = column_letters(cols.first) + ":" + column_letters(cols.last);
    // The scale factor becomes a percentage with one decimal: 0.8547 is rounded at 854.7 to 855
    // and gives 85.5.
    entry["scale"] = std::round(static_cast<double>(plan.scale) * 1000.0) / 10.0;
    entry["paper"] = plan.settings.paper;
    entry["orientation"] = plan.settings.orientation == PageOrientation::Landscape ? "landscape" : "portrait";
    entry["width"] = plan.page_width;
    entry["height"] = plan.page_height;
    return entry;
}


// A non-negative JSON integer capped, else 0.
std::uint16_t fit_count(const kg::Json& value) {
    // The cap makes the narrowing to 16 bits lossless: 40000 becomes 32767. Negative numbers,
    // fractions and text fall through to 0.
    if (value.is_number_unsigned()) return static_cast<std::uint16_t>(std::min<std::uint64_t>(value.get<std::uint64_t>(), 32767));
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0)
        return static_cast<std::uint16_t>(std::min<std::int64_t>(value.get<std::int64_t>(), 32767));
    return 0;
}

// Empty for negative numbers, fractions, text and null. A number held as floating point, such as
// 2.0, does not count as an integer either.
std::optional<std::uint64_t> non_negative_integer(const kg::Json& value) {
    // The unsigned case comes first because is_number_integer is also true for unsigned values,
    // and reading one above the signed 64-bit maximum as signed would turn it negative.
    if (value.is_number_unsigned()) return value.get<std::uint64_t>();
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0) return static_cast<std::uint64_t>(value.get<std::int64_t>());
    return std::nullopt;
}

// Sorting has to come before std::unique, which removes only neighbouring duplicates. The size is
// cut before the sort, so an overlong list keeps its first entries as given, not its smallest.
std::vector<std::uint32_t> sorted_breaks(std::vector<std::uint32_t> breaks) {
    if (breaks.size() > kMaxPageBreaks) breaks.resize(kMaxPageBreaks);
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    return breaks;
}

// Takes row numbers as JSON integers or as digit text with an optional plus sign. An entry that is
// neither, or is out of range, is skipped without an error.
std::vector<std::uint32_t> read_row_breaks(const kg::Json& list) {
    std::vector<std::uint32_t> out;
    for (const kg::Json& item : list) {
        std::optional<std::uint64_t> n = non_negative_integer(item);
        if (!n && item.is_string()) {
            std::string_view text = trim_ascii_space(item.get_ref<const std::string&>());
            if (!text.empty() && text.front() == '+') text.remove_prefix(1);
            // At most nine digits, and digits only, so std::stoull can neither throw nor overflow.
            if (!text.empty() && text.size() <= 9 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
                n = std::stoull(std::string(text));
        }
        // Row numbers count from 1 and are stored from 0, so 46 is stored as 45. Row 1 is dropped
        // because no page can end before it.
        if (n && *n >= 2 && *n <= kSheetRows) out.push_back(static_cast<std::uint32_t>(*n - 1));
        if (out.size() >= kMaxPageBreaks) break;
    }
    return sorted_breaks(std::move(out));
}

// Mixes two notations in one list: integers count columns from 1, while letters are parsed
// straight to a zero-based index. Entries that fit neither are skipped.
std::vector<std::uint32_t> read_col_breaks(const kg::Json& list) {
    std::vector<std::uint32_t> out;
    for (const kg::Json& item : list) {
        if (const auto n = non_negative_integer(item)) {
            // Column 11 is stored as 10; column 1 is dropped, as there is nothing before it to
            // break from.
            if (*n >= 2 && *n <= kSheetCols) out.push_back(static_cast<std::uint32_t>(*n - 1));
        } else if (item.is_string()) {
            std::string_view text = trim_ascii_space(item.get_ref<const std::string&>());
            while (!text.empty() && text.front() == '$') text.remove_prefix(1);
            // Leading dollar signs are already gone, so "$K" reads as "K". The parsed index needs
            // no subtraction, and index 0, the first column, is refused just like the number 1
            // above.
            if (text.size() >= 1 && text.size() <= 3) {
                if (const auto col = parse_column_letters(text); col && *col > 0 && *col <= kLastCol) out.push_back(*col);
            }
        }
        if (out.size() >= kMaxPageBreaks) break;
    }
    return sorted_breaks(std::move(out));
}

// A range argument: absent keeps, null or blank clears, else parsed (a
// sheet prefix is ignored).
struct RangeArg {
    // Tells an absent argument from a clearing one, since `range` is empty in both cases: false
    // leaves the setting alone, true with no range removes it.
    bool given = false;
    std::optional<RangeRef> range;
};

// A parsed range argument of the page setup, or its invalid-parameters
// error naming the argument text after `prefix`.
kg::Result<RangeRef, CmdError> page_setup_range_or_error(const std::optional<RangeRef>& parsed, std::string_view text,
                                                         std::string_view prefix) {
    // The parsing is done by the caller; this only turns an empty result into an error that quotes
    // the user's text.
    if (parsed) return *parsed;
    return CmdError::invalid_params_owned(kPageSetup, std::string(prefix) + "`" + std::string(text) + "`");
}

kg::Result<RangeRef, CmdError> title_rows_or_error(const std::optional<RangeRef>& parsed, std::string_view text) {
    return page_setup_range_or_error(parsed, text, "`titleRows` is not a row range: ");
}

kg::Result<RangeRef, CmdError> title_cols_or_error(const std::optional<RangeRef>& parsed, std::string_view text) {
    return page_setup_range_or_error(parsed, text, "`titleCols` is not a column range: ");
}

using PageSetupRangeCheck = kg::Result<RangeRef, CmdError> (*)(const std::optional<RangeRef>&, std::string_view);

// `kind_message` is the error for a value that is not text, while `range_or_error` words the error
// for text that does not parse. Page setup calls this once for each range setting, before it edits
// anything.
kg::Result<RangeArg, CmdError> read_range_arg(const kg::Json& args, const char* key, std::string kind_message,
                                              PageSetupRangeCheck range_or_error) {
    RangeArg out;
    if (!args.is_object() || !args.contains(key)) return out;
    const kg::Json& value = args.at(key);
    // Null and blank text both end with `given` set and no range, which the edit later takes as a
    // request to clear.
    if (value.is_null()) {
        out.given = true;
        return out;
    }
    if (!value.is_string()) return CmdError::invalid_params_owned(kPageSetup, std::move(kind_message));
    out.given = true;
    const std::string_view text = trim_ascii_space(value.get_ref<const std::string&>());
    if (text.empty()) return out;
    // The parser sees the trimmed text without its sheet prefix, but the error quotes the argument
    // as it was passed.
    auto range = range_or_error(parse_range_ref(split_sheet_qualified_ref(text).second),
                                value.get_ref<const std::string&>());
    if (!range.ok()) return std::move(range).error();
    out.range = *range;
    return out;
}

}  // namespace

// Lies outside the unnamed namespace, unlike the two title checks, so it can be called from other
// source files; page setup passes it to read_range_arg in the same way as those two.
kg::Result<RangeRef, CmdError> print_area_or_error(const std::optional<RangeRef>& parsed, std::string_view text) {
    return page_setup_range_or_error(parsed, text, "`printArea` is not a range: ");
}

// Does not settle the workbook's values: both callers do that first, and a new caller that needs
// settled values must do the same. The scope is parsed before the document is looked up, so bad
// arguments are reported even when no workbook is open.
kg::Result<PrintJobOutput, CmdError> render_print_job(const Engine& engine, const kg::Json& args,
                                                      std::string_view command_id) {
    auto scope = parse_print_scope_args(args, command_id);
    if (!scope.ok()) return scope.error();
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& workbook = *doc->workbook;
    // One set of plans serves both the drawing and the test for a cut job, so the two cannot
    // disagree.
    const auto plans = plan_print_job(workbook, *scope);
    PrintedPdf printed = render_print_pages(workbook, plans, doc->printed_path, doc->title);
    return PrintJobOutput{std::move(printed.bytes), printed.pages, print_job_cut(plans)};
}

namespace {

// The result's pages, and where the job was cut short, the page it stopped
// at and the words for the person who asked for it.
void put_job_pages(kg::Json& result, const PrintJobOutput& job) {
    // `pages` is the number of pages drawn. The `cut` key exists only for a job that stopped
    // early, so its presence alone is the signal.
    result["pages"] = job.pages;
    if (!job.cut) return;
    result["cut"] = kg::Json{{"atPage", job.pages},
                             {"message", "The output was cut at page " + std::to_string(job.pages) +
                                             ": a PDF holds at most " + std::to_string(kMaxPrintPages) +
                                             " pages, and the sheets have more."}};
}

}  // namespace

CmdResult cmd_file_export_pdf(Engine& engine, kg::Json args) {
    // With no document open this test is passed over, and render_print_job reports the error. If
    // settling does not finish, the command stops before anything is rendered or written.
    if (OpenWorkbook* doc = engine.active_document(); doc && !settle_values_for_output(*doc))
        return CmdError::msg(std::string(kOutputStoppedText));
    auto job = render_print_job(engine, args, "file.exportPdf");
    if (!job.ok()) return job.error();
    kg::Json result = kg::Json::object();
    put_job_pages(result, *job);
    result["bytes"] = job->pdf.size();
    const auto path = arg_str(args, "path");
    // An empty path counts as no path. The PDF goes either to the file or into the result as
    // base64, not both, and a failed write returns its error in place of the result.
    if (path && !path->empty()) {
        if (auto written = write_pdf(std::string(*path), job->pdf); !written.ok()) return written;
        result["path"] = std::string(*path);
    } else {
        result["base64"] = kg::base64_encode(job->pdf);
    }
    return result;
}

// Differs from the export in that the base64 is returned whether or not a path is given; the file
// is an extra copy.
CmdResult cmd_file_print(Engine& engine, kg::Json args) {
    if (OpenWorkbook* doc = engine.active_document(); doc && !settle_values_for_output(*doc))
        return CmdError::msg(std::string(kOutputStoppedText));
    auto job = render_print_job(engine, args, "file.print");
    if (!job.ok()) return job.error();
    kg::Json result = kg::Json::object();
    put_job_pages(result, *job);
    result["bytes"] = job->pdf.size();
    result["base64"] = kg::base64_encode(job->pdf);
    const auto path = arg_str(args, "path");
    if (path && !path->empty()) {
        // A failed write fails the whole command, even though the PDF has been rendered and
        // encoded by then.
        if (auto written = write_pdf(std::string(*path), job->pdf); !written.ok()) return written;
        result["path"] = std::string(*path);
    }
    return result;
}

// Answers in two forms: the list of all pages, or a single page when `page` is a usable number.
// The list needs only the plans, so no page is drawn for it.
CmdResult cmd_file_print_preview(Engine& engine, kg::Json args) {
    constexpr std::string_view kId = "file.printPreview";
    auto scope = parse_print_scope_args(args, kId);
    if (!scope.ok()) return scope.error();
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& workbook = *doc->workbook;
    kg::Json entries = kg::Json::array();
    std::uint64_t number = 0;
    // Kept in a variable because drawing the wanted page further down needs the same plans.
    const std::vector<PagePlan> plans = plan_print_job(workbook, *scope);
    for (const PagePlan& plan : plans) {
        for (const auto& page : plan.pages) {
            ++number;
            // Guards the unchecked band lookups in page_entry.
            if (page.first < plan.row_bands.size() && page.second < plan.col_bands.size())
                entries.push_back(page_entry(workbook, plan, page, number));
        }
    }
    kg::Json result = kg::Json::object();
    // Has to be read here, before the list is moved into the result at the end.
    result["pages"] = entries.size();
    std::optional<std::uint64_t> wanted;
    // A `page` that is not a non-negative integer, such as the text "2", leaves `wanted` empty,
    // and the full list is returned.
    if (args.is_object() && args.contains("page")) wanted = non_negative_integer(args.at("page"));
    if (wanted) {
        // Pages count from 1 and entries from 0, so page 3 is entry 2, and in a two-page job that
        // is refused below. Page 0 is taken as page 1.
        const std::uint64_t index = *wanted == 0 ? 0 : *wanted - 1;
        if (index >= entries.size())
            return CmdError::invalid_params_owned(kId, "there are only " + std::to_string(entries.size()) + " pages");
        result["page"] = entries[index];
        if (const auto drawing = arg_bool(args, "drawing"); drawing && *drawing) {
            kg::formats::pdf::PdfPageRecorder recorder;
            // observe_print_page counts from 1, hence the added one. The recorder collects the
            // drawing calls, which are then turned into JSON.
            const auto page = observe_print_page(workbook, plans, index + 1, doc->printed_path, doc->title, recorder);
            // When no page comes back, the result still describes the page but has no `drawing`
            // key.
            if (page)
                result["drawing"] = kg::Json{{"width", page->width},
                                             {"height", page->height},
                                             {"calls", preview_drawing_json(recorder.calls())}};
        }
    } else {
        result["pageList"] = std::move(entries);
    }
    return result;
}

// Works in two halves: first every argument is read and checked into locals, then one transaction
// applies those that were given. A refused argument therefore returns before the sheet is touched,
// and an absent one keeps its present setting. A new setting should follow the same split.
CmdResult cmd_page_layout_page_setup(Engine& engine, kg::Json args) {
    auto sheet_index = arg_sheet_index(engine, args);
    if (!sheet_index.ok()) return sheet_index.error();
    std::optional<PageOrientation> orientation;
    if (const auto text = arg_str(args, "orientation")) {
        // The match is exact, so "Landscape" with a capital is refused.
        if (*text == "portrait") orientation = PageOrientation::Portrait;
        else if (*text == "landscape") orientation = PageOrientation::Landscape;
        else return CmdError::invalid_params_owned(kPageSetup, "orientation must be portrait or landscape, not `" + std::string(*text) + "`");
    }
    std::optional<std::string> paper;
    if (const auto text = arg_str(args, "paper")) {
        if (!paper_size_points(*text)) return CmdError::invalid_params_owned(kPageSetup, "unknown paper size `" + std::string(*text) + "`");
        paper = std::string(trim_ascii_space(*text));
    }
    // This order must match the `fields` array in the transaction, because the two are paired by
    // index alone.
    static constexpr const char* kMarginNames[6] = {"left", "right", "top", "bottom", "header", "footer"};
    std::optional<float> margins[6];
    const kg::Json* margin_object = args.is_object() && args.contains("margins") && args.at("margins").is_object() ? &args.at("margins") : nullptr;
    for (std::size_t i = 0; i < 6; ++i) {
        std::optional<double> value;
        // A value in the `margins` object wins; the top-level key is read only when the object
        // gives none.
        if (margin_object) value = arg_f64(*margin_object, kMarginNames[i]);
        if (!value) value = arg_f64(args, kMarginNames[i]);
        if (!value) continue;
        // Written as a negated comparison so that NaN, which fails every comparison, is refused
        // along with negative numbers.
        if (!(*value >= 0)) return CmdError::invalid_params_owned(kPageSetup, std::string("margin `") + kMarginNames[i] + "` must be a non-negative number of inches");
        // Margins above 20 inches are lowered to 20 without an error: 25 is stored as 20.
        margins[i] = static_cast<float>(std::min(*value, 20.0));
    }
    auto title_rows = read_range_arg(args, "titleRows", "`titleRows` must be text like \"1:2\"", title_rows_or_error);
    if (!title_rows.ok()) return title_rows.error();
    auto title_cols = read_range_arg(args, "titleCols", "`titleCols` must be text like \"A:B\"", title_cols_or_error);
    if (!title_cols.ok()) return title_cols.error();
    auto print_area = read_range_arg(args, "printArea", "`printArea` must be a range like \"A1:F50\"", print_area_or_error);
    if (!print_area.ok()) return print_area.error();
    std::optional<std::vector<std::uint32_t>> row_breaks, col_breaks;
    // An empty array yields an engaged but empty list, which removes all breaks, while a value
    // that is not an array is ignored.
    if (args.is_object() && args.contains("rowBreaks") && args.at("rowBreaks").is_array()) row_breaks = read_row_breaks(args.at("rowBreaks"));
    if (args.is_object() && args.contains("colBreaks") && args.at("colBreaks").is_array()) col_breaks = read_col_breaks(args.at("colBreaks"));

    // The number the sheet's first page prints: a whole number sets it;
    // null or "auto" numbers the pages on from the sheet printed before.
    std::optional<std::optional<std::uint32_t>> first_page_number;
    // Two layers of optional hold three states: outer empty means the argument is absent, inner
    // empty means automatic numbering, and otherwise it holds the number.
    if (args.is_object() && args.contains("firstPageNumber")) {
        const kg::Json& value = args.at("firstPageNumber");
        const std::optional<std::uint64_t> n = non_negative_integer(value);
        // The limit keeps the narrowing to 32 bits exact. In the next branch the empty inner
        // optional is spelled out, because a plain nullopt would empty the outer layer and read as
        // absent.
        if (n && *n <= std::numeric_limits<std::uint32_t>::max()) first_page_number = static_cast<std::uint32_t>(*n);
        else if (value.is_null() || value == "auto") first_page_number = std::optional<std::uint32_t>();
        else return CmdError::invalid_params(kPageSetup, "`firstPageNumber` must be a whole number from 0 or \"auto\"");
    }

    std::optional<std::uint16_t> scale;
    // Clamping comes before the cast, so the result fits 16 bits: 500 becomes 400 and 85.5 becomes
    // 86. NaN and infinities are ignored, as clamping would not remove NaN.
    if (const auto value = arg_f64(args, "scale"); value && std::isfinite(*value))
        scale = static_cast<std::uint16_t>(std::round(std::clamp(*value, 10.0, 400.0)));
    // Presence is kept apart from the value, because 0 is itself a setting: automatic.
    const bool has_fit_w = args.is_object() && args.contains("fitWidth");
    const bool has_fit_h = args.is_object() && args.contains("fitHeight");
    const std::uint16_t fit_w = has_fit_w ? fit_count(args.at("fitWidth")) : 0;
    const std::uint16_t fit_h = has_fit_h ? fit_count(args.at("fitHeight")) : 0;
    const auto fit_to_page = arg_bool(args, "fitToPage");
    const auto center_h = arg_bool(args, "centerH");
    const auto center_v = arg_bool(args, "centerV");
    const auto gridlines = arg_bool(args, "gridlines");
    const auto headings = arg_bool(args, "headings");
    const auto header = arg_str(args, "header");
    const auto footer = arg_str(args, "footer");

    const std::uint32_t target = *sheet_index;
    // The lambda captures the locals by reference. It finds the sheet again through the
    // transaction's own workbook and works on its settings in place.
    auto done = run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto sheet = sheet_by_index_or_err(ctx.workbook, target);
        if (!sheet.ok()) return sheet.error();
        PrintSettings& p = (*sheet)->print;
        if (orientation) p.orientation = *orientation;
        if (paper) p.paper = *paper;
        float* fields[6] = {&p.margins.left, &p.margins.right, &p.margins.top, &p.margins.bottom, &p.margins.header, &p.margins.footer};
        for (std::size_t i = 0; i < 6; ++i) {
            if (margins[i]) *fields[i] = *margins[i];
        }
        // A fixed scale drops any earlier fit. This runs before the fit arguments, so a fit given
        // in the same call is put back: with scale 80 and fitWidth 2 on a sheet fitted to 1 by 3,
        // the scale is stored and the fit becomes 2 by 1.
        if (scale) {
            p.scale = *scale;
            p.fit_to.reset();
        }
        if (has_fit_w || has_fit_h) {
            // Only the side that was given changes. With no fit in force the other side starts at
            // 1, so fitHeight 0 alone gives one page wide and automatic height.
            auto pair = p.fit_to.value_or(std::pair<std::uint16_t, std::uint16_t>{1, 1});
            if (has_fit_w) pair.first = fit_w;
            if (has_fit_h) pair.second = fit_h;
            p.fit_to = pair;
        }
        // Applied last, so it overrides the two counts: true sets 1 by 1 even beside fitWidth 2,
        // and false removes the fit.
        if (fit_to_page) {
            if (*fit_to_page) p.fit_to = std::pair<std::uint16_t, std::uint16_t>{1, 1};
            else p.fit_to.reset();
        }
        if (center_h) p.center_h = *center_h;
        if (center_v) p.center_v = *center_v;
        if (gridlines) p.gridlines = *gridlines;
        if (headings) p.headings = *headings;
        if (header) p.header = std::string(kg::utf8_prefix(*header, kMaxHeaderFooterChars));
        if (footer) p.footer = std::string(kg::utf8_prefix(*footer, kMaxHeaderFooterChars));
        // An empty range clears the print area here, so no separate reset is needed.
        if (print_area->given) p.print_area = print_area->range;
        if (title_rows->given) {
            // Only the rows of the range are kept, zero-based and inclusive: "1:2" is stored as 0
            // and 1.
            if (title_rows->range) p.title_rows = std::pair{title_rows->range->start.row, title_rows->range->end.row};
            else p.title_rows.reset();
        }
        if (title_cols->given) {
            if (title_cols->range) p.title_cols = std::pair{title_cols->range->start.col, title_cols->range->end.col};
            else p.title_cols.reset();
        }
        // Unwraps the outer layer only; an empty inner value clears the stored number, which
        // brings back automatic numbering.
        if (first_page_number) p.first_page_number = *first_page_number;
        // The new list replaces the old one as a whole; breaks are not merged.
        if (row_breaks) p.row_breaks = *row_breaks;
        if (col_breaks) p.col_breaks = *col_breaks;
        return kg::Json(nullptr);
    });
    if (!done.ok()) return done;
    // The document is fetched again and the index checked again, so nothing looked up before the
    // edit is relied on.
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr || target >= doc->workbook->sheet_count()) return CmdError::no_workbook();
    // Read back from the sheet after the edit, so the caller gets the settings as stored, with
    // clamped and shortened values in place of those it sent.
    return io::print_settings_to_json(doc->workbook->sheet(target).print);
}

}  // namespace kg::sheet
