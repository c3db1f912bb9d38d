// Styles from JSON values that commands and dialogs hand over (already
// parsed, so errors carry no line and column). A record is an object keyed
// by field name (entries met in key order, unknown keys dropped, every key
// required) or an array of its fields in declaration order; an enumeration is
// a string naming a variant or an object with exactly one key. A record's
// nested records and colours are read by their own entries below, so each
// may itself take either form.
#pragma once

#include "base/json.h"
#include "base/result.h"
#include "components/model/workbook/style.h"

namespace kg::sheet::io {

// Errors: code "invalid_style_json", the reading message as message.
kg::Result<Style> style_from_json_value(const kg::Json& value);
kg::Result<Font> font_from_json_value(const kg::Json& value);
kg::Result<Fill> fill_from_json_value(const kg::Json& value);
kg::Result<Borders> borders_from_json_value(const kg::Json& value);
kg::Result<BorderLine> border_line_from_json_value(const kg::Json& value);
kg::Result<Alignment> alignment_from_json_value(const kg::Json& value);
kg::Result<Protection> protection_from_json_value(const kg::Json& value);
kg::Result<Color> color_from_json_value(const kg::Json& value);

}  // namespace kg::sheet::io
