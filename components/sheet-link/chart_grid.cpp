#include "components/sheet-link/chart_grid.h"

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <optional>

#include "base/number_text.h"

namespace kg::sheet::link {
namespace {

// Whole numbers below this magnitude are written as integers.
constexpr double kIntegerLimit = 9e15;

bool is_transposed(const Json& document, ChartKind kind) {
    if (kind == ChartKind::Scatter) return false;
    const Json* flag = document.is_object() && document.contains("isDataTransposed")
                           ? &document.at("isDataTransposed") : nullptr;
    return !(flag && flag->is_boolean() && !flag->get<bool>());
}

void pad_rows(std::vector<std::vector<DataCell>>& rows) {
    std::size_t width = 1;
    for (const auto& row : rows) width = std::max(width, row.size());
    for (auto& row : rows) row.resize(width);
}

std::vector<std::vector<DataCell>> turned(const std::vector<std::vector<DataCell>>& rows) {
    std::size_t width = 0;
    for (const auto& row : rows) width = std::max(width, row.size());
    std::vector<std::vector<DataCell>> out(width);
    for (std::size_t j = 0; j < width; ++j)
        for (const auto& row : rows) out[j].push_back(j < row.size() ? row[j] : DataCell{});
    return out;
}

bool whole_and_small(double v) { return std::isfinite(v) && std::fabs(v) < kIntegerLimit && std::trunc(v) == v; }

Json cell_json(const DataCell& cell, bool label) {
    switch (cell.kind) {
    case DataCell::Kind::Empty: return label ? Json("") : Json(nullptr);
    case DataCell::Kind::Text: return Json(cell.text);
    case DataCell::Kind::Number: break;
    }
    const double v = cell.number;
    if (label) return Json(label_text_of_number(v));
    if (!std::isfinite(v)) return Json(nullptr);
    if (whole_and_small(v)) return Json(static_cast<std::int64_t>(v));
    return Json(v);
}

}  // namespace

bool is_label_place(ChartKind kind, std::size_t row, std::size_t column) {
    return row == 0 || (column == 0 && kind != ChartKind::Scatter);
}

std::string label_text_of_number(double v) {
    if (!std::isfinite(v)) return "";
    return whole_and_small(v) ? std::to_string(static_cast<std::int64_t>(v)) : plain_decimal(v);
}

ChartKind chart_kind_of(const Json& chart_type) {
    if (!chart_type.is_string()) return ChartKind::General;
    const auto& t = chart_type.get_ref<const std::string&>();
    if (t == "pie" || t == "donut") return ChartKind::Pie;
    if (t == "scatter" || t == "bubble") return ChartKind::Scatter;
    if (t == "barMekko") return ChartKind::BarMekko;
    return ChartKind::General;
}

DataCell cell_from_json(const Json& value) {
    if (value.is_null()) return {};
    if (value.is_boolean()) return DataCell::of_text(value.get<bool>() ? "true" : "false");
    if (value.is_number()) return DataCell::of_number(value.get<double>());
    if (value.is_string()) {
        const auto& s = value.get_ref<const std::string&>();
        return s.empty() ? DataCell{} : DataCell::of_text(s);
    }
    return DataCell::of_text(dump_compact(value));
}

Result<void> check_chart_grid_size(const Json& document) {
    const auto too_large = [](std::size_t count, const char* what, std::size_t bound) {
        return Error{"data_too_large", "seriesData holds " + std::to_string(count) + " " + what +
                                           "; a chart takes at most " + std::to_string(bound)};
    };
    if (!document.is_object()) return {};
    const auto data = document.find("seriesData");
    if (data == document.end() || !data->is_array() || data->empty()) return {};
    const Json& header = (*data)[0];
    const std::size_t categories = header.is_array() && !header.empty() ? header.size() - 1 : 0;
    if (categories > kMaxGridCategories) return too_large(categories, "categories", kMaxGridCategories);
    const std::size_t series = data->size() - 1;
    if (series > kMaxGridSeries) return too_large(series, "series", kMaxGridSeries);
    std::size_t cells = 0;
    for (std::size_t r = 1; r < data->size(); ++r) {
        const Json& row = (*data)[r];
        if (row.is_array() && !row.empty()) cells += row.size() - 1;
    }
    const auto type = document.find("chartType");
    const bool points = type != document.end() && (*type == "scatter" || *type == "bubble");
    const std::size_t bound = points ? kMaxGridPointCells : kMaxGridValueCells;
    if (cells > bound) return too_large(cells, "value cells", bound);
    return {};
}

ChartGrid grid_from_document(const Json& document) {
    ChartGrid grid;
    grid.kind = chart_kind_of(document.is_object() ? document.value("chartType", Json()) : Json());
    grid.transposed = is_transposed(document, grid.kind);
    const Json* data = document.is_object() && document.contains("seriesData") ? &document.at("seriesData") : nullptr;
    if (data && data->is_array()) {
        for (const auto& element : *data) {
            std::vector<DataCell> row;
            if (element.is_array())
                for (const auto& item : element) row.push_back(cell_from_json(item));
            grid.rows.push_back(std::move(row));
        }
    }
    if (grid.transposed) grid.rows = turned(grid.rows);
    pad_rows(grid.rows);
    if (grid.rows.empty()) grid.rows.push_back({DataCell{}});
    return grid;
}

ChartGrid grid_with_cells(const Json& document, std::vector<std::vector<DataCell>> rows) {
    ChartGrid grid;
    grid.kind = chart_kind_of(document.is_object() ? document.value("chartType", Json()) : Json());
    grid.transposed = is_transposed(document, grid.kind);
    grid.rows = std::move(rows);
    pad_rows(grid.rows);
    return grid;
}

KeptLines kept_grid_lines(const std::vector<std::vector<DataCell>>& rows) {
    KeptLines kept;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        bool any = false;
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            if (rows[r][c].kind != DataCell::Kind::Empty) {
                any = true;
                kept.columns = std::max(kept.columns, c + 1);
            }
        if (any || r == 0) kept.rows.push_back(r);
    }
    return kept;
}

Json series_data_from_grid(const ChartGrid& grid) {
    const KeptLines lines = kept_grid_lines(grid.rows);
    if (lines.columns == 0) return Json::array({Json::array()});
    std::vector<Json> kept;
    for (const std::size_t r : lines.rows) {
        const auto& row = grid.rows[r];
        Json out = Json::array();
        for (std::size_t c = 0; c < lines.columns; ++c) {
            const DataCell cell = c < row.size() ? row[c] : DataCell{};
            out.push_back(cell_json(cell, is_label_place(grid.kind, r, c)));
        }
        kept.push_back(std::move(out));
    }
    Json result = Json::array();
    if (!grid.transposed) {
        for (auto& row : kept) result.push_back(std::move(row));
        return result;
    }
    for (std::size_t j = 0; j < lines.columns; ++j) {
        Json out = Json::array();
        for (const auto& row : kept) out.push_back(row[j]);
        result.push_back(std::move(out));
    }
    return result;
}

Json series_data_from_cells(const Json& document, std::vector<std::vector<DataCell>> rows) {
    return series_data_from_grid(grid_with_cells(document, std::move(rows)));
}

}  // namespace kg::sheet::link
