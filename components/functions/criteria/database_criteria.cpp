/*
 * Turns the database, field and criteria arguments into the list of matching database rows. The
 * criteria range is read once into rows of compiled criteria, and each record is then tested
 * against them: one criteria row that holds in full is enough. Cells are read through one
 * bounds-checked accessor, so arrays with short data read as blank instead of past their end. A
 * failed argument check returns before the records are scanned.
 */
#include "components/functions/criteria/database_criteria.h"

#include <cmath>

#include "components/core/cell_input.h"
#include "components/functions/util/args.h"
#include "components/functions/util/unicode_text.h"

namespace kg::sheet {

using namespace unicode;

namespace {

// Cells are stored row by row. The result refers into the array or to the shared Empty, so it must
// not outlive the array.
const Value& criteria_cell_at(const Array& array, std::uint64_t r, std::uint64_t c) {
    static const Value kEmpty;
    if (r >= array.rows || c >= array.cols) return kEmpty;
    const std::uint64_t i = r * array.cols + c;
    return i < array.data.size() ? array.data[i] : kEmpty;
}

// Texts that are taken as written; any other text selects what begins with it.
bool taken_as_written(const std::string& text) {
    if (!text.empty() && (text[0] == '=' || text[0] == '<' || text[0] == '>')) return true;
    if (!text.empty() && text.back() == '*') return true;
    if (ascii_iequals(text, "TRUE") || ascii_iequals(text, "FALSE")) return true;
    if (parse_error_literal(text)) return true;
    // Only whether the text parses matters, the number is dropped. "10" must not become "10*",
    // which would be a text pattern.
    return parse_cell_number_text(text, DateSystem::D1900).has_value();
}

// A blank, truth value or error header gives none, as an unknown name does, and that later routes
// the cell to the formula criterion.
std::optional<std::size_t> header_field(const Array& database, const Value& header) {
    if (header.is_text()) return find_database_field(database, header.as_text());
    if (header.is_number()) return find_database_field(database, format_number_general(header.as_number()));
    return std::nullopt;
}

}  // namespace

// Scans from the left, so the first of several equal headers wins.
std::optional<std::size_t> find_database_field(const Array& database, std::string_view name) {
    const std::string_view wanted = trim_unicode_space(name);
    for (std::uint64_t c = 0; c < database.cols; ++c) {
        const Value& header = criteria_cell_at(database, 0, c);
        if (header.is_text()) {
            if (compare_text_ci(trim_unicode_space(header.as_text()), wanted) == Ordering::Equal) return c;
        } else if (header.is_number()) {
            // The header 1.5 is found by "1.5" but not by "1.50".
            if (format_number_general(header.as_number()) == wanted) return c;
        }
    }
    return std::nullopt;
}

DatabaseCriteria read_database_criteria(const Array& database, const Array& criteria) {
    DatabaseCriteria result;
    result.no_criteria_rows = criteria.rows <= 1;
    for (std::uint64_t r = 1; r < criteria.rows; ++r) {
        DatabaseCriteriaRow row;
        row.row = r;
        for (std::uint64_t c = 0; c < criteria.cols; ++c) {
            const Value& cell = criteria_cell_at(criteria, r, c);
            // A blank cell sets no condition. A row of blanks only is still kept, with no entries,
            // and so matches every record.
            if (cell.is_empty()) continue;
            DatabaseCriteriaEntry entry;
            if (cell.is_text() && !taken_as_written(cell.as_text())) {
                // "Jon" becomes "Jon*" and so also selects "Jones".
                entry.criterion = criterion_from_value(Value::text(cell.as_text() + "*"));
            } else {
                entry.criterion = criterion_from_value(cell);
            }
            entry.column = c;
            entry.field_column = header_field(database, criteria_cell_at(criteria, 0, c));
            row.entries.push_back(std::move(entry));
        }
        result.rows.push_back(std::move(row));
    }
    return result;
}

// Rows are alternatives and the entries of a row are joint conditions. Both loops stop early, so a
// formula criterion is not asked once the outcome is settled.
bool record_matches_criteria(const DatabaseCriteria& criteria, const Array& database, std::size_t record,
                             FunctionContext& context) {
    if (criteria.no_criteria_rows) return true;
    for (const DatabaseCriteriaRow& row : criteria.rows) {
        bool holds = true;
        for (const DatabaseCriteriaEntry& entry : row.entries) {
            if (entry.field_column) {
                holds = criterion_matches(entry.criterion, criteria_cell_at(database, record, *entry.field_column));
            } else {
                // The formula is located by its place in the criteria range, not by a database
                // column. Only the answer 1 holds.
                holds = context.criterion_formula_matches(row.row, entry.column, database, record) == 1;
            }
            if (!holds) break;
        }
        if (holds) return true;
    }
    return false;
}

ValueOr<DatabaseSelection> build_database_criteria(std::span<const EvalArg> args, FunctionContext& context) {
    if (args.size() < 3) return CellError::Value;
    // A database error wins over a criteria error, and both win over a field error.
    if (args[0].value.is_error()) return args[0].value.as_error();
    if (args[2].value.is_error()) return args[2].value.as_error();
    DatabaseSelection selection;
    selection.database = array_arg(args[0].value);
    const SharedArray criteria_range = array_arg(args[2].value);
    const Array& database = *selection.database;

    // An omitted field leaves `field` unset, which callers treat in their own way. A reference to
    // a blank cell ends the same way through the Empty case.
    if (!args[1].value.is_empty() || args[1].from_reference) {
        const Value field = value_to_scalar(args[1].value);
        switch (field.kind()) {
            case ValueKind::Number: {
                const double k = std::trunc(field.as_number());
                // Written as a negated range test so that NaN fails too, and done before the cast,
                // which needs a value in range. 2.9 is cut to 2 and gives index 1.
                if (!(k >= 1 && k <= static_cast<double>(database.cols))) return CellError::Value;
                selection.field = static_cast<std::size_t>(k) - 1;
                break;
            }
            case ValueKind::Text:
                selection.field = find_database_field(database, field.as_text());
                if (!selection.field) return CellError::Value;
                break;
            case ValueKind::Bool:
                return CellError::Value;
            case ValueKind::Error:
                return field.as_error();
            case ValueKind::Empty:
            case ValueKind::Array:
                break;
        }
    }

    const DatabaseCriteria criteria = read_database_criteria(database, *criteria_range);
    // Row 0 is the header. Ascending order is kept in `records`.
    for (std::uint64_t record = 1; record < database.rows; ++record)
        if (record_matches_criteria(criteria, database, record, context)) selection.records.push_back(record);
    return selection;
}

}  // namespace kg::sheet
