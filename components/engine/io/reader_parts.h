// Readers of the workbook document's records, shared by the reader files.
// Each takes the reading state before the record, fills `out` and returns
// false on a fault (recorded in the state).
#pragma once

#include "components/engine/io/json_reader.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet::io {

bool read_cell_ref(JsonReader& r, CellRef& out);
bool read_range_ref(JsonReader& r, RangeRef& out);
bool read_value(JsonReader& r, Value& out);
bool read_cell_store(JsonReader& r, CellStore& out);

bool read_color(JsonReader& r, Color& out);
bool read_style(JsonReader& r, Style& out);
bool read_style_table(JsonReader& r, StyleTable& out);
bool read_theme(JsonReader& r, Theme& out);

bool read_password_hash(JsonReader& r, PasswordHash& out);
bool read_print_settings(JsonReader& r, PrintSettings& out);
bool read_sheet_protection(JsonReader& r, SheetProtection& out);
bool read_edit_range(JsonReader& r, EditRange& out);

// An enumeration without content into an enum type whose values are the
// spellings' indexes.
template <class E, std::size_t N>
bool read_enum(JsonReader& r, const std::array<std::string_view, N>& names, E& out) {
    std::size_t i = 0;
    if (!r.read_unit_enum(names, i)) return false;
    out = static_cast<E>(i);
    return true;
}

}  // namespace kg::sheet::io
