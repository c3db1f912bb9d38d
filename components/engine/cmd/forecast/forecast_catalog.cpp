// The forecast module's commands, in menu order.
#include "components/engine/cmd/forecast/forecast_catalog.h"

#include "components/engine/cmd/forecast/forecast_commands.h"
#include "components/engine/lib/catalog_rows.h"

namespace kg::sheet {
namespace {

// The fields are filled by position, so their order must follow CatalogRow. The description states
// the limits callers rely on and has to change together with cmd_data_forecast_sheet. For example,
// 24 points of history give 8 periods by default, and a history of 10,000 rows leaves room for at
// most 50, as 10,000 × 50 = 500,000.
constexpr CatalogRow kForecastCatalogRows[] = {
    {"data.forecastSheet", "Forecast Sheet", nullptr, "Data|Forecast", "{timeline?: \"A2:A25\", values?: \"B2:B25\" (default: the first two columns of `range`, the selection or the current region; a text first cell is the header), end?: timeline value or date text | periods?: n (default: a third of the history, at least 1; ≤10,000 and history × periods ≤ 500,000; history ≤ 10,000 rows), forecastStart?: a timeline value or date text on the history, before its last point (hindcast: the model is fit to the points before it, the forecast columns start there and run over the actuals; default and the last point: forecast after the history), confidenceInterval?: bool (default true), confidence?: 0.95 or 95, seasonality?: \"auto\" | 0 (none) | 2–8,760, fillMissing?: interpolate|zeros, aggregate?: average|count|counta|max|median|min|sum, statistics?: bool, chart?: line|column} → {sheet, table, chart, history, periods}. Inserts a sheet before the active one: timeline, values, Forecast (FORECAST.ETS), Lower/Upper Confidence Bound (FORECAST.ETS.CONFINT), optional FORECAST.ETS.STAT table, and a chart.", Enabled::OpenWorkbook, true, true, cmd_data_forecast_sheet},
};

}  // namespace

// The caller gets its own vector of specs. A further command of this module needs only a new row
// above, placed where the menu shows it.
std::vector<CommandSpec> forecast_command_catalog() { return specs_from_rows(kForecastCatalogRows); }

}  // namespace kg::sheet
