// Criteria ranges of the database functions: a header row naming database
// fields, then one row per alternative; the filled cells of a row must all
// hold. A cell under a header that names no field holds a formula criterion,
// which the evaluator answers through the FunctionContext.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "components/core/value.h"
#include "components/functions/criteria/criterion.h"
#include "components/functions/function_call.h"

namespace kg::sheet {

struct DatabaseCriteriaEntry {
    Criterion criterion;
    std::size_t column = 0;                   // column within the criteria range
    std::optional<std::size_t> field_column;  // the database column its header names
};

struct DatabaseCriteriaRow {
    std::size_t row = 0;  // 1 = the first row below the header
    std::vector<DatabaseCriteriaEntry> entries;
};

struct DatabaseCriteria {
    std::vector<DatabaseCriteriaRow> rows;
    bool no_criteria_rows = false;  // only a header row: every record matches
};

// The 0-based column of the database whose header (first row) is the name:
// a text header compared trimmed and ignoring case, a number header by its
// General text.
std::optional<std::size_t> find_database_field(const Array& database, std::string_view name);

// Reads a criteria range. A plain text cell selects texts that begin with it
// (a "*" is appended); texts with an operator, numbers, truth values, error
// literals and texts ending in "*" are taken as written.
DatabaseCriteria read_database_criteria(const Array& database, const Array& criteria);

// True when the record (a database row, 1 = the first below the header)
// meets one criteria row.
bool record_matches_criteria(const DatabaseCriteria& criteria, const Array& database, std::size_t record,
                             FunctionContext& context);

struct DatabaseSelection {
    std::optional<std::size_t> field;  // 0-based database column, none when no field was given
    std::vector<std::size_t> records;  // matching database rows in order
    SharedArray database;
};

// The common front end of the database functions (database, field,
// criteria): #VALUE! for fewer than three arguments, a field number outside
// the database, an unknown field name or a truth value as field; the error of
// an error database, criteria or field argument.
ValueOr<DatabaseSelection> build_database_criteria(std::span<const EvalArg> args, FunctionContext& context);

}  // namespace kg::sheet
