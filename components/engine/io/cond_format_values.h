// Conditional-format rules, operators and thresholds as in-memory JSON
// values, in the rule form of the workbook file (one key, the variant name,
// holding the variant's fields), for command results and the chart link.
// Objects keep their members sorted; a threshold number that is not finite
// becomes null.
#pragma once

#include "base/json.h"
#include "components/model/workbook/validations_cond_formats.h"

namespace kg::sheet::io {

kg::Json cf_rule_to_json(const CfRule& rule);
kg::Json cf_operator_to_json(CfOperator op);
// "Min" and "Max" as bare strings; the others as {"Number": 90.0} and the like.
kg::Json cf_value_kind_to_json(const CfValue& value);

}  // namespace kg::sheet::io
