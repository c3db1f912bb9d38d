// Reading references, cell values and the cell store.
#include <string>

#include "components/model/formula/printer.h"
#include "components/engine/io/json_names.h"
#include "components/engine/io/reader_parts.h"

namespace kg::sheet::io {

bool read_cell_ref(JsonReader& r, CellRef& out) {
    static constexpr FieldSpec kFields[] = {{"row"}, {"col"}};
    return r.read_record("CellRef", kFields, [&](std::size_t i) {
        return i == 0 ? r.read_uint(out.row, "u32") : r.read_uint(out.col, "u32");
    });
}

bool read_range_ref(JsonReader& r, RangeRef& out) {
    static constexpr FieldSpec kFields[] = {{"start"}, {"end"}};
    return r.read_record("RangeRef", kFields, [&](std::size_t i) {
        return read_cell_ref(r, i == 0 ? out.start : out.end);
    });
}

namespace {

bool read_array_fields(JsonReader& r, Value& out) {
    static constexpr FieldSpec kFields[] = {{"rows"}, {"cols"}, {"data"}};
    Array a;
    if (!r.read_record("Array", kFields, [&](std::size_t i) {
            if (i == 0) return r.read_u64(a.rows, UINT64_MAX, "usize");
            if (i == 1) return r.read_u64(a.cols, UINT64_MAX, "usize");
            return r.read_list([&] {
                a.data.emplace_back();
                return read_value(r, a.data.back());
            });
        }))
        return false;
    // Every later use indexes data by row * cols + col: a count that does not
    // match would send it out of bounds, so such an array is refused here.
    unsigned __int128 want = static_cast<unsigned __int128>(a.rows) * a.cols;
    if (want != a.data.size())
        return r.fail_at_last("an array of " + std::to_string(a.rows) + " x " + std::to_string(a.cols) +
                              " values holds " + std::to_string(a.data.size()) + " elements");
    out = Value::array(std::move(a));
    return true;
}

// The content of variant `kind`; for Empty only null (or nothing).
bool read_value_content(JsonReader& r, std::size_t kind, Value& out) {
    switch (static_cast<ValueKind>(kind)) {
    case ValueKind::Empty:
        if (r.take_null()) {
            out = Value();
            return true;
        }
        return r.failed() ? false : r.type_error("unit");
    case ValueKind::Number: {
        double x = 0;
        if (!r.read_f64(x)) return false;
        out = Value::number(x);
        return true;
    }
    case ValueKind::Text: {
        std::string s;
        if (!r.read_string(s)) return false;
        out = Value::text(std::move(s));
        return true;
    }
    case ValueKind::Bool: {
        bool b = false;
        if (!r.read_bool(b)) return false;
        out = Value::boolean(b);
        return true;
    }
    case ValueKind::Error: {
        CellError e{};
        if (!read_enum(r, kCellErrorNames, e)) return false;
        out = Value::error(e);
        return true;
    }
    case ValueKind::Array: return read_array_fields(r, out);
    }
    return false;
}

}  // namespace

bool read_value(JsonReader& r, Value& out) {
    r.skip_ws();
    if (r.at_end()) return r.fail_at_next("EOF while parsing a value");
    char c = r.peek();
    if (c == '[') {
        if (!r.open('[', "")) return false;
        bool more = false;
        if (!r.next_element(true, more)) return false;
        if (!more) {
            r.seek(r.pos() + 1);
            return r.fail_at_last("invalid length 0, expected adjacently tagged enum Value");
        }
        std::size_t kind = 0;
        if (!r.read_unit_enum(kValueKindNames, kind)) return false;
        if (!r.next_element(false, more)) return false;
        if (!more) {
            if (kind != 0) {
                r.seek(r.pos() + 1);
                return r.fail_at_last("invalid length 1, expected adjacently tagged enum Value");
            }
            out = Value();
        } else if (!read_value_content(r, kind, out)) {
            return false;
        }
        return r.close_array();
    }
    if (c != '{') return r.type_error("adjacently tagged enum Value");
    if (!r.open('{', "")) return false;
    bool have_tag = false, have_content = false;
    std::size_t kind = 0;
    std::size_t held = 0;  // where a content read before its tag starts
    bool content_held = false;
    bool more = false;
    std::string_view key;
    for (bool first = true;; first = false) {
        if (!r.next_member(first, more, key)) return false;
        if (!more) break;
        if (key == "t") {
            if (have_tag) return r.fail_at_last("duplicate field `t`");
            have_tag = true;
            if (!r.read_unit_enum(kValueKindNames, kind)) return false;
        } else if (key == "v") {
            if (have_content) return r.fail_at_last("duplicate field `v`");
            have_content = true;
            if (have_tag) {
                if (!read_value_content(r, kind, out)) return false;
            } else {
                r.skip_ws();
                held = r.pos();
                content_held = true;
                if (!r.skip_value()) return false;
            }
        } else if (!r.skip_value()) {
            return false;
        }
    }
    r.seek(r.pos() + 1);  // the '}'
    r.leave();
    if (!have_tag) return r.fail_at_last("missing field `t`");
    if (!have_content) {
        if (kind != 0) return r.fail_at_last("missing field `v`");
        out = Value();
        return true;
    }
    if (content_held) {
        std::size_t end = r.pos();
        r.seek(held);
        if (!read_value_content(r, kind, out)) return false;
        r.seek(end);
    }
    return true;
}

namespace {

bool read_formula(JsonReader& r, SharedFormula& out) {
    static constexpr FieldSpec kFields[] = {{"text"}, {"array", FieldKind::Optional}};
    Formula f;
    if (!r.read_record("Formula", kFields, [&](std::size_t i) {
            if (i == 0) {
                std::string text;
                if (!r.read_string(text)) return false;
                f.set_text(stored_formula_text(std::move(text)));
                return true;
            }
            if (r.take_null()) return true;
            if (r.failed()) return false;
            RangeRef range;
            if (!read_range_ref(r, range)) return false;
            // An array's range is its cells on the sheet, corners in order:
            // edits move and grow it as such, and would carry reversed or
            // outside corners further off the sheet.
            if (range.start.row > range.end.row || range.start.col > range.end.col || range.end.row >= kSheetRows ||
                range.end.col >= kSheetCols)
                return r.fail_at_last("an array formula's range is not a range of the sheet");
            f.array = range;
            return true;
        }))
        return false;
    // The text is kept exactly as saved. Its tree is kept beside it when the
    // tree prints back to that text (always, for a file this program wrote),
    // so a formula read here is the same as one typed or read from a package:
    // fills, copies and rewrites move its references. Another text keeps no
    // tree and is parsed by whoever needs it.
    if (std::shared_ptr<const Expr> tree = f.ast_shared(); tree && expr_to_formula_text(*tree) == f.text())
        f.ast = std::move(tree);
    out = make_formula(std::move(f));
    return true;
}

bool read_cell(JsonReader& r, Cell& out) {
    static constexpr FieldSpec kFields[] = {{"value"}, {"formula", FieldKind::Optional}, {"style"}};
    return r.read_record("Cell", kFields, [&](std::size_t i) {
        if (i == 0) return read_value(r, out.value);
        if (i == 2) return r.read_uint(out.style, "u32");
        if (r.take_null()) return true;
        return r.failed() ? false : read_formula(r, out.formula);
    });
}

}  // namespace

bool read_cell_store(JsonReader& r, CellStore& out) {
    static constexpr FieldSpec kStoreFields[] = {{"bands"}, {"len"}};
    static constexpr FieldSpec kBandFields[] = {{"rows"}};
    std::uint64_t len = 0;
    return r.read_record("CellStore", kStoreFields, [&](std::size_t i) {
        if (i == 1) return r.read_u64(len, UINT64_MAX, "u64");  // the store keeps its own count
        return r.read_index_map(UINT32_MAX, "u32", [&](std::uint64_t band) {
            return r.read_record("Band", kBandFields, [&](std::size_t) {
                return r.read_index_map(UINT32_MAX, "u32", [&](std::uint64_t row) {
                    // The safe rule, kept on purpose: a row filed under the
                    // wrong band, and a cell past the sheet's last row or
                    // column, refuse the whole file. Taking such a cell in
                    // would put it where the store never looks for it (or
                    // off the sheet), and a save would then lose it or write
                    // a file that no longer reads the same.
                    if ((row >> kBandShift) != band)
                        return r.fail_at_last("row " + std::to_string(row) + " does not belong in band " +
                                              std::to_string(band));
                    if (row >= kSheetRows)
                        return r.fail_at_last("row " + std::to_string(row) + " is outside the sheet");
                    return r.read_index_map(UINT32_MAX, "u32", [&](std::uint64_t col) {
                        if (col >= kSheetCols)
                            return r.fail_at_last("column " + std::to_string(col) + " is outside the sheet");
                        Cell cell;
                        if (!read_cell(r, cell)) return false;
                        // A blank cell is listed only to stay plain inside a
                        // formatted row or column.
                        if (cell.is_empty()) cell.style = kPlainStyle;
                        out.set(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col), std::move(cell));
                        return true;
                    });
                });
            });
        });
    });
}

}  // namespace kg::sheet::io
