// Formula tables computed once by LibreOffice Calc (calc_lookup.tsv,
// calc_edge_functions.tsv): the data block ("@<cell>" lines, "@Two!<cell>"
// on a second sheet) typed into a scratch book, then one formula per line,
// each evaluated far from the data and compared with its expected result.
// Rows noted "differs" hold the result this system gives deliberately
// (Excel's) and say why.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "components/calc/tests/eval_support.h"

namespace kg::sheet::formula_table {

// \t, \n, \\ and \xHH (a control character).
inline std::string unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char c = s[++i];
            if (c == 'x' && i + 2 < s.size()) {
                out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                out += c == 't' ? '\t' : c == 'n' ? '\n' : c;
            }
        } else {
            out += s[i];
        }
    }
    return out;
}

inline double number_of(const std::string& s) {
    double x = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), x);
    EXPECT_TRUE(ec == std::errc() && end == s.data() + s.size()) << "unreadable number: " << s;
    return x;
}

// A data token of the table as a cell value.
inline Value value_of(const std::string& token) {
    const std::string body = token.substr(2);
    switch (token[0]) {
    case 'n': return Value::number(number_of(body));
    case 's': return Value::text(unescape(body));
    case 'b': return Value::boolean(body == "TRUE");
    case 'e': {
        const auto error = parse_error_literal(body);
        EXPECT_TRUE(error.has_value()) << token;
        return Value::error(error.value_or(CellError::Value));
    }
    default: ADD_FAILURE() << "unknown token " << token; return Value();
    }
}

// Why `got` is not `want` (one expected token), or "" when it is. A blank
// shows as 0 or as an empty text, as a cell holding the formula would.
inline std::string mismatch(const Value& got, const std::string& want) {
    const std::string body = want.substr(2);
    const std::string shown = test::show(got);
    switch (want[0]) {
    case 'n': {
        const double x = number_of(body);
        if (got.is_empty() && x == 0) return "";
        if (!got.is_number() || std::fabs(got.as_number() - x) > 1e-12 * std::fmax(1, std::fabs(x)))
            return "got " + shown;
        return "";
    }
    case 's':
        if (got.is_empty() && body.empty()) return "";
        return got.is_text() && got.as_text() == unescape(body) ? "" : "got " + shown;
    case 'b': return got.is_bool() && got.as_bool() == (body == "TRUE") ? "" : "got " + shown;
    case 'e':
        if (!got.is_error()) return "got " + shown;
        return body == "*" || cell_error_text(got.as_error()) == body ? "" : "got " + shown;
    default: return "unknown token " + want;
    }
}

// Reads tests/data/<file> and checks every formula of it.
inline void check_against_table(const std::string& file) {
    std::ifstream in(std::string(KG_TEST_DATA_DIR) + "/" + file);
    ASSERT_TRUE(in) << file << " is missing";
    std::vector<std::vector<std::string>> formulas;
    Workbook wb = new_workbook();
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string part; std::getline(fields, part, '\t');) f.push_back(part);
        ASSERT_GE(f.size(), 2u) << line;
        if (line[0] == '@') {
            // "@Two!A1" is a cell of the second sheet.
            std::string name = f[0].substr(1);
            std::size_t sheet = 0;
            if (const std::size_t bang = name.find('!'); bang != std::string::npos) {
                ASSERT_EQ(name.substr(0, bang), "Two") << line;
                if (wb.sheet_count() < 2) wb.push_sheet(new_sheet("Two"));
                sheet = 1;
                name = name.substr(bang + 1);
            }
            const CellRef c = test::at(name);
            Cell cell;
            cell.value = value_of(f[1]);
            set_cell_at(*wb.sheet_mut(sheet), c.row, c.col, std::move(cell));
        } else {
            ASSERT_GE(f.size(), 3u) << line;
            formulas.push_back(std::move(f));
        }
    }
    ASSERT_FALSE(formulas.empty());
    for (const auto& f : formulas) {
        // Far from the data, so that no formula reads its own cell.
        const Value got = test::eval_at(wb, f[0], "Z100");
        const std::string& first = f[2];
        if (first.rfind("a:", 0) != 0) {
            const std::string why = mismatch(got, first);
            EXPECT_EQ(why, "") << f[0] << " want " << first << "  " << f[1];
            continue;
        }
        const auto x = first.find('x');
        const std::uint64_t rows = std::stoull(first.substr(2, x - 2)), cols = std::stoull(first.substr(x + 1));
        ASSERT_EQ(f.size(), 3 + rows * cols) << f[0];
        if (!got.is_array() || got.as_array().rows != rows || got.as_array().cols != cols) {
            ADD_FAILURE() << f[0] << " want " << rows << "x" << cols << " got " << test::show(got) << "  " << f[1];
            continue;
        }
        for (std::uint64_t r = 0; r < rows; ++r) {
            for (std::uint64_t c = 0; c < cols; ++c) {
                const std::string& want = f[3 + r * cols + c];
                const std::string why = mismatch(array_get_broadcast(got.as_array(), r, c), want);
                EXPECT_EQ(why, "") << f[0] << " at " << r << "," << c << " want " << want << "  " << f[1];
            }
        }
    }
}

}  // namespace kg::sheet::formula_table
