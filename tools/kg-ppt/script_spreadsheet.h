// The spreadsheet application of a kg-ppt script: the simulated one,
// started by the first "excel" action and registered as a running
// application is, so that the add-in finds it and its open workbooks.
//   {"action": "excel", "do": "open", "file": PATH}            opens a workbook (started first)
//   {"action": "excel", "do": "select", "range": "Data!A1:D4"} the user's selection
//   {"action": "excel", "do": "type", "cell": "Data!B2", "value": N | TEXT}
//   {"action": "excel", "do": "rename", "sheet": OLD, "name": NEW}
//   {"action": "excel", "do": "save"[, "as": PATH]}          the active workbook
//   {"action": "excel", "do": "close"}                         the active workbook
//   {"action": "excel", "do": "busy", "on": BOOL}              cell-edit mode: calls rejected
//   {"action": "excel", "do": "events"}                       what happened there since the last action
//   {"action": "excel", "do": "quit"}
// Each answers the application's new events ("open book.xlsx", "edit ...",
// "goto ...") and, after "select", the selection's address.
// The shell's "excel.exe" with a quoted workbook path (the add-in starting
// the application when none runs) starts it with that workbook, as a
// "open" action would; its events come with the next action.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "base/json.h"
#include "base/result.h"
#include "platform/clock/clock.h"

namespace kg::sim::excel {
class SimExcel;
}

namespace kg::cli {

class ScriptSpreadsheet {
public:
    explicit ScriptSpreadsheet(platform::Clock& clock) : clock_(&clock) {}
    ~ScriptSpreadsheet();
    Result<Json> run(const Json& fields);
    // The user quits the application (registrations and objects let go).
    void quit();
    // The shell's open of a program: ShellExecute's answer (above 32: started).
    std::intptr_t shell_open(std::string_view file, std::string_view parameters);

private:
    platform::Clock* clock_;
    std::shared_ptr<sim::excel::SimExcel> app_;
    std::size_t seen_events_ = 0;
};

}  // namespace kg::cli
