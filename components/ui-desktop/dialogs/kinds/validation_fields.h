// The Data Validation dialog's rows and initial values: the rows follow the
// rule type and operator chosen, so they are rebuilt every frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"

namespace kg::sheet::ui {

std::vector<FieldSpec> validation_field_list(const std::string& type, const std::string& op);
// The defaults, then the first rule of the active sheet that covers the
// active cell. A date or time rule's criterion held as a plain number shows
// as the date or time it stands for ("44927" as "1/1/2023", "0.75" as
// "6:00 PM"); each so shown goes into `stored_criteria` by its field,
// {"shown": text, "stored": number text}, for OK to send the number itself
// when the field was left as shown.
Json validation_initial_values(const SpreadsheetUi& ui, Json* stored_criteria = nullptr);
// The names of a rule's allowed-value type and error style by their number
// in the model: "Any" … "Custom" (any other number "Any"), "Stop",
// "Warning", "Information" (any other number "Information"). The dialog's
// fields hold them with the first letter lower-cased.
std::string validation_allow_label(std::uint8_t type);
std::string validation_error_style_label(std::uint8_t style);
// A string with its first character lower-cased; "" for anything else.
std::string lower_first_letter(const Json& value);
// What OK checks before the rule is sent, for the fields the chosen type
// and operator show: a list's source or a custom formula present, every
// bound present, whole bounds for whole numbers and text lengths, and a
// second bound not below the first when both are numbers, typed as values
// (dates and times read in the book's date system) or as "=" and a number
// (the engine takes reversed bounds as given). The message, or none.
std::optional<std::string> validation_dialog_error(const Json& values, DateSystem date_system);

}  // namespace kg::sheet::ui
