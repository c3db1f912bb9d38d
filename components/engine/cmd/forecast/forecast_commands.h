// The forecast module's routine: the forecast sheet. Nothing outside the
// module includes this header: other code runs it through execute_command.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

class Engine;

// What the forecast rows' formulas are made of: the values and timeline
// ranges, the seasonality tail ("1,1" or "1,1,1"), the confidence level
// when bounds are asked for, and the cells' style.
struct ForecastRowFormulas {
    std::string values_range;
    std::string timeline_range;
    std::string seasonality;
    std::optional<std::string> confidence;
    std::uint32_t style = 0;
};
// Row n (1-based) of the forecast table: =FORECAST.ETS(An,values,timeline,
// seasonality) in column C and, with a confidence level, =Cn-ci and =Cn+ci in
// D and E, ci being FORECAST.ETS.CONFINT(An,values,timeline,level,seasonality).
void write_forecast_row_formulas(const ForecastRowFormulas& formulas, Sheet& sheet, std::uint64_t n);
// "The timeline needs at least two points a constant step apart."
CmdError forecast_timeline_error();

CmdResult cmd_data_forecast_sheet(Engine& engine, kg::Json args);

}  // namespace kg::sheet
