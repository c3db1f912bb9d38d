/*
 * Brings a grid into one orientation, series in columns with names in the first row and categories
 * in the first column, and derives the chart's data, colours and label format from it. Cells are
 * normalised before they become data, and the lines kept for the data also select the fills and
 * formats. A hash over colours, data and format code is compared with the one in the link, then
 * stored there. The fingerprint query runs the same mapping on a copy of the document, so both
 * ways give the same hash.
 */
#include "src-pptx-com-addin/excel-link/range_mapping.h"

#include <algorithm>
#include <cmath>

#include "base/number_text.h"
#include "base/unicode_text.h"
#include "base/utf8.h"
#include "src-pptx-com-addin/excel-link/number_formats.h"

namespace kg::addin::excel {
namespace {

using kg::sheet::link::DataCell;

// Every step after this can assume that a column is a series.
RangeGrid orient(const RangeGrid& grid, LinkOrientation orientation) {
    return orientation == LinkOrientation::Columns ? grid : transpose_grid(grid);
}

template <class T>
std::vector<std::vector<T>> transposed(const std::vector<std::vector<T>>& rows, std::size_t width) {
    // The result has `width` rows, each as long as the input has rows. Short input rows are filled
    // with T{}, and cells beyond `width` are dropped.
    std::vector<std::vector<T>> out(width);
    for (std::size_t c = 0; c < width; ++c)
        for (const auto& row : rows) out[c].push_back(c < row.size() ? row[c] : T{});
    return out;
}

bool all_white_space(std::string_view text) {
    // Text that is not valid UTF-8 counts as content and is kept; empty text counts as white
    // space.
    if (!is_valid_utf8(text)) return false;
    for (std::size_t pos = 0; pos < text.size();)
        if (!is_unicode_white_space(next_scalar(text, pos))) return false;
    return true;
}

std::string cell_summary_text(const DataCell& cell) {
    switch (cell.kind) {
    case DataCell::Kind::Empty: return "(empty)";
    case DataCell::Kind::Number: return js_number_string(cell.number);
    case DataCell::Kind::Text: return cell.text;
    }
    return {};
}

// The object at `key`, made an empty object when missing, null or not an
// object (the chart schema keeps these keys objects).
Json& object_at(Json& parent, const char* key) {
    Json& child = parent[key];
    if (!child.is_object()) child = Json::object();
    return child;
}

}  // namespace

RangeGrid transpose_grid(const RangeGrid& grid) {
    // The width comes from the first value row and serves all three lists, so uneven grids should
    // pass through square_grid first.
    const std::size_t width = grid_width(grid);
    RangeGrid out;
    out.values = transposed(grid.values, width);
    out.number_formats = transposed(grid.number_formats, width);
    // Cells missing from the format list come out of the transpose as empty strings; "General" is
    // the default the grid promises.
    for (auto& row : out.number_formats)
        for (auto& f : row)
            if (f.empty()) f = "General";
    out.colours = transposed(grid.colours, width);
    // The full size turns with the cells, since check_range_shape prefers it to the cells present.
    if (grid.range_size) out.range_size = std::pair{grid.range_size->second, grid.range_size->first};
    return out;
}

namespace {

std::optional<std::string> check_size(std::uint64_t rows, std::uint64_t columns) {
    // The lower bound is tested first, so 500 rows by 1 column gets the text about two columns,
    // not the size text.
    if (rows < 2 || columns < 2)
        return "Select at least two rows and two columns: names along one edge and numbers next to them.";
    if (rows > kMaxLinkedRangeSide || columns > kMaxLinkedRangeSide)
        return "The range is " + std::to_string(rows) + " \u00d7 " + std::to_string(columns) +
               " cells; a chart takes at most 200 \u00d7 200.";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> check_range_shape(const RangeGrid& grid) {
    // For a range read only in part, the true size is judged, not that of the part.
    const std::uint64_t rows = grid.range_size ? grid.range_size->first : grid.values.size();
    const std::uint64_t columns = grid.range_size ? grid.range_size->second : grid_width(grid);
    return check_size(rows, columns);
}

std::optional<std::string> check_range_extent(const SheetRange& range) {
    // Only the upper bound: a range too small is judged on the cells read, as before.
    const std::uint64_t rows = std::uint64_t(range.last_row) - range.first_row + 1;
    // The cast makes the whole expression 64-bit. Both ends are inclusive, so columns 2 to 5 make
    // 4.
    const std::uint64_t columns = std::uint64_t(range.last_column) - range.first_column + 1;
    if (rows <= kMaxLinkedRangeSide && columns <= kMaxLinkedRangeSide) return std::nullopt;
    return check_size(rows, columns);
}

std::string orientation_summary(const RangeGrid& grid, LinkOrientation orientation) {
    const RangeGrid g = orient(grid, orientation);
    std::vector<std::string> names;
    // Column 0 holds the categories, so names start at column 1; an empty grid gives "0 series: ".
    if (!g.values.empty())
        for (std::size_t c = 1; c < g.values[0].size(); ++c) names.push_back(cell_summary_text(normalise_cell(g.values[0][c])));
    const std::size_t count = names.size();
    auto joined = [&](std::size_t n) {
        std::string out;
        for (std::size_t i = 0; i < n && i < names.size(); ++i) out += (i ? ", " : "") + names[i];
        return out;
    };
    if (count == 1) return "1 series: " + names[0];
    // Three names are shown in full; from the fourth on, the rest is only counted.
    if (count >= 4) return std::to_string(count) + " series: " + joined(3) + " and " + std::to_string(count - 3) + " more";
    return std::to_string(count) + " series: " + joined(count);
}

DataCell normalise_cell(const GridCell& cell) {
    switch (cell.kind) {
    // NaN and infinities become empty cells, as do errors and white-space text, so they never
    // reach the chart as values.
    case GridCell::Kind::Number: return std::isfinite(cell.number) ? DataCell::of_number(cell.number) : DataCell{};
    case GridCell::Kind::Text: return all_white_space(cell.text) ? DataCell{} : DataCell::of_text(cell.text);
    case GridCell::Kind::Boolean: return DataCell::of_text(cell.boolean ? "TRUE" : "FALSE");
    case GridCell::Kind::Empty:
    case GridCell::Kind::Error: return {};
    }
    return {};
}

Json series_data_for_grid(const Json& document, const RangeGrid& grid, LinkOrientation orientation) {
    const RangeGrid g = orient(grid, orientation);
    std::vector<std::vector<DataCell>> rows;
    for (const auto& row : g.values) {
        std::vector<DataCell> out;
        for (const auto& cell : row) out.push_back(normalise_cell(cell));
        rows.push_back(std::move(out));
    }
    // The document goes along because the new data is built from it as well as from the cells.
    return kg::sheet::link::series_data_from_cells(document, std::move(rows));
}

std::optional<std::string> series_cell_colour(const std::optional<std::string>& colour) {
    if (!colour) return std::nullopt;
    if (colour->size() == 7 && ascii_iequals(*colour, "#ffffff")) return std::nullopt;
    return colour;
}

namespace {

// The lines of the oriented grid that the chart's data keeps (the rows
// listed, the columns before `columns`), with their formats and fills.
RangeGrid kept_lines_of(const RangeGrid& g, const std::vector<std::size_t>& rows, std::size_t columns) {
    // Copies at most `columns` entries and copes with shorter lines. The row indexes, in contrast,
    // must be valid for the grid's values.
    auto first = [columns](const auto& line) {
        return std::decay_t<decltype(line)>(line.begin(), line.begin() + std::ptrdiff_t(std::min(columns, line.size())));
    };
    RangeGrid out;
    for (const std::size_t r : rows) {
        out.values.push_back(first(g.values[r]));
        // Format and colour rows may be fewer than value rows; the missing ones are passed over.
        // The range size is not carried over.
        if (r < g.number_formats.size()) out.number_formats.push_back(first(g.number_formats[r]));
        if (r < g.colours.size()) out.colours.push_back(first(g.colours[r]));
    }
    return out;
}

// The colour matrix of an oriented grid: its transpose (the series in
// rows), white and no fill as null.
Json colour_matrix(const RangeGrid& g, bool& any_colour) {
    const RangeGrid t = transpose_grid(g);
    Json colours = Json::array();
    for (const auto& row : t.colours) {
        Json out = Json::array();
        for (const auto& c : row) {
            const auto kept = series_cell_colour(c);
            // The flag is only ever switched on, so the caller has to start it at false.
            any_colour = any_colour || kept.has_value();
            out.push_back(kept ? Json(*kept) : Json(nullptr));
        }
        colours.push_back(std::move(out));
    }
    return colours;
}

// The format code of the first value cell holding a number, row by row
// below the names and right of the categories.
std::optional<std::string> first_number_format(const RangeGrid& g) {
    // A number without a format entry yields "General", so none means that there is no number at
    // all outside the names and categories.
    for (std::size_t r = 1; r < g.values.size(); ++r)
        for (std::size_t c = 1; c < g.values[r].size(); ++c)
            if (g.values[r][c].kind == GridCell::Kind::Number)
                return r < g.number_formats.size() && c < g.number_formats[r].size() ? g.number_formats[r][c] : "General";
    return std::nullopt;
}

std::string fingerprint_of(const Json& colours, const Json& series, const std::optional<std::string>& code) {
    // A missing format is hashed as null, which keeps it distinct from "General". Legend colours
    // are not part of the hash.
    const Json object = {{"colours", colours}, {"data", series}, {"format", code ? Json(*code) : Json(nullptr)}};
    return fnv64_fingerprint(dump_compact(object));
}

}  // namespace

// The size of the range is not checked here; check_range_shape does that separately. The link is
// updated along with the document.
RangeMapping apply_range_to_document(Json& document, const RangeGrid& grid, ExcelLink& link,
                                     const std::optional<std::string>& time) {
    if (!document.is_object()) document = Json::object();
    RangeMapping result;
    // Built before anything is written, while the document still holds its earlier data.
    const Json series = series_data_for_grid(document, grid, link.orientation);
    // The chart's data leaves out the empty lines after the first row and
    // the empty columns at the end: their fills and formats go with them,
    // by the very lines the data keeps, so that the colours stay beside the
    // data they belong to and an empty line in the range changes neither
    // what the chart shows nor its fingerprint.
    const RangeGrid whole = orient(grid, link.orientation);
    // Normalised as in series_data_for_grid, so that a cell counts as empty here exactly when it
    // does for the data.
    std::vector<std::vector<DataCell>> cells;
    for (const auto& row : whole.values) {
        std::vector<DataCell> out;
        for (const auto& cell : row) out.push_back(normalise_cell(cell));
        cells.push_back(std::move(out));
    }
    const kg::sheet::link::KeptLines kept = kg::sheet::link::kept_grid_lines(cells);
    const RangeGrid g = kept_lines_of(whole, kept.rows, kept.columns);

    bool any_colour = false;
    const Json colours = colour_matrix(g, any_colour);

    // Starts from the colours already in the legend, so series without a fill in the range keep
    // theirs.
    Json legend_colours = Json::array();
    if (document.contains("legend") && document["legend"].is_object() && document["legend"].contains("colors") &&
        document["legend"]["colors"].is_array())
        legend_colours = document["legend"]["colors"];
    const std::size_t width = grid_width(g);
    // The first column holds categories and is no series.
    const std::size_t series_count = width == 0 ? 0 : width - 1;
    for (std::size_t s = 0; s < series_count; ++s) {
        std::optional<std::string> colour;
        // The fill of the name cell wins, then that of the first row below it. Series 0 looks at
        // column 1 of row 0, then of row 1.
        if (!g.colours.empty() && s + 1 < g.colours[0].size()) colour = series_cell_colour(g.colours[0][s + 1]);
        if (!colour && g.colours.size() >= 2 && s + 1 < g.colours[1].size()) colour = series_cell_colour(g.colours[1][s + 1]);
        if (!colour) continue;
        while (legend_colours.size() <= s) legend_colours.push_back(nullptr);
        // The list was padded with nulls up to this index, so colouring only the third series of
        // an empty legend gives null, null, colour.
        legend_colours[s] = *colour;
        ++result.coloured_series;
    }

    const std::optional<std::string> code = first_number_format(g);
    // "General" and date codes map to none and leave the chart's formats alone, yet the code still
    // enters the fingerprint, so a switch between such codes counts as a change.
    const std::optional<Json> chart_format = code ? chart_number_format_from_excel(*code) : std::nullopt;

    result.fingerprint = fingerprint_of(colours, series, code);
    // What earlier versions stored for the same range: the colour matrix
    // and format of every line of the range, and then of every column with
    // the empty rows left out. Only a range with lines left out has them.
    if (kept.rows.size() < whole.values.size() || kept.columns < grid_width(whole)) {
        std::vector<std::size_t> every_row(whole.values.size());
        for (std::size_t r = 0; r < every_row.size(); ++r) every_row[r] = r;
        // Both passes use every column; the first takes all rows, the second the kept ones. When
        // only columns were left out the two agree, and the search in the list stores the text
        // once.
        for (const auto& rows : {every_row, kept.rows}) {
            const RangeGrid earlier = kept_lines_of(whole, rows, grid_width(whole));
            bool unused = false;
            std::string text = fingerprint_of(colour_matrix(earlier, unused), series, first_number_format(earlier));
            auto& list = result.earlier_fingerprints;
            if (text != result.fingerprint && std::find(list.begin(), list.end(), text) == list.end())
                list.push_back(std::move(text));
        }
    }

    // Must be read before seriesData is overwritten below, or the comparison would always find
    // equality.
    const Json current = document.contains("seriesData") ? document["seriesData"] : Json(nullptr);
    // Comparing the data itself catches a chart edited since the last refresh even when the range
    // is the same. A link without a fingerprint always counts as changed.
    result.changed = link.fingerprint.empty() || link.fingerprint != result.fingerprint || !strict_equal(current, series);

    document["seriesData"] = series;
    // Without any fill the old matrix is erased, since it would describe the previous data.
    if (any_colour) document["seriesDataColors"] = colours;
    else document.erase("seriesDataColors");
    // Written only when the range coloured a series, so an uncoloured range does not create a
    // legend object.
    if (result.coloured_series > 0) object_at(document, "legend")["colors"] = legend_colours;
    if (chart_format) {
        // The same format goes to data labels, totals and the axis with the id "primaryRange";
        // other axes keep theirs.
        Json& annotations = object_at(document, "annotations");
        object_at(annotations, "dataLabels")["numberFormat"] = *chart_format;
        object_at(annotations, "totals")["numberFormat"] = *chart_format;
        if (document.contains("axes") && document["axes"].is_object())
            for (auto& [key, axis] : document["axes"].items()) {
                (void)key;
                if (!axis.is_object()) continue;
                const auto id = axis.find("id");
                if (id == axis.end() || !id->is_string() || id->get_ref<const std::string&>() != "primaryRange") continue;
                object_at(axis, "labels")["numberFormat"] = *chart_format;
            }
        // Reports the workbook's code, and only when it was translated and applied.
        result.applied_format = code;
    }

    // Comes after the comparison above, which needs the old fingerprint, and before the origin is
    // written, which must carry the new fingerprint and time.
    link.fingerprint = result.fingerprint;
    if (time) link.lastUpdated = *time;
    document["origin"] = write_excel_link_origin(link);
    return result;
}

RangeFingerprint range_fingerprint(const Json& document, const RangeGrid& grid, LinkOrientation orientation) {
    // The mapping writes into its document and link, so it gets a full copy and a throwaway link;
    // only the fingerprints are taken from the result. No time is passed, as the link is
    // discarded.
    Json copy = document;
    ExcelLink probe = new_excel_link("probe", "", "", "", "", orientation);
    RangeMapping mapping = apply_range_to_document(copy, grid, probe, std::nullopt);
    return {std::move(mapping.fingerprint), std::move(mapping.earlier_fingerprints)};
}

}  // namespace kg::addin::excel
