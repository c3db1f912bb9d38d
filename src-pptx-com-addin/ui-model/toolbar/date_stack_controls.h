// Two one-item toolbar sections: how a date axis writes its labels (module
// "dateFormat") and whether stacked segments run in sheet order or
// reversed (module "stackOrder").
#pragma once

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_item.h"

namespace kg::addin::toolbar {

// The formats the module offers, each the axis' present date format with
// that choice applied, written at "axes.<side>.labels.dateFormat"; the side
// from a "axisLabel-<side>" identity, else "bottom".
ItemSection date_format_control(const Json& module, const Json& document);
// "Sheet order" or "Reversed sheet order" for "bar.reverseStackOrder".
ItemSection stack_order_control(const Json& module);

}  // namespace kg::addin::toolbar
