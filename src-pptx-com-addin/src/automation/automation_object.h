// The automation object the add-in puts on its COMAddIn's Object: ten
// methods with fixed DISPIDs, reached by name through IDispatch; every
// method answers one compact JSON text (the reply of run_operation.h).
//
//   DISPID  method             positional arguments (text)
//   1       Ping               none
//   2       InsertChart        chart description, options
//   3       Call               operation name, arguments as JSON text
//   4       GetOverlayState    none
//   5       SetChartProperty   chart_ref, path, value as JSON text
//   6       GetChartDocument   chart_ref
//   7       SetChartData       chart_ref, series_data
//   8       OpenDataSheet      chart_ref
//   9       CloseDataSheet     none
//   10      GetDataSheetState  none
//
// Names are matched ignoring ASCII case; named arguments are not supported.
// A failure escaping an operation switches the entry area "automation" off
// for the process: every later call answers the "disabled" reply.
#pragma once

#include <optional>
#include <string_view>

#include "src-pptx-com-addin/src/automation/run_operation.h"

namespace kg::addin {

// The DISPID of a method name, or nothing.
std::optional<platform::com::DISPID> automation_method_dispid(std::string_view name);

// A new object (one reference, the caller's).
ComPtr<IDispatch> make_automation_object(AutomationHost host);

}  // namespace kg::addin
