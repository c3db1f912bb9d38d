// A workbook whose active sheet is large enough for the window to show its
// first screen while the rest is read: "List", 14,000 rows of a number, a
// text and a formula (A*2, its value saved), a merged range after its
// rows, then a small second sheet "Notes"; the same with a third sheet of
// texts that do not pack, which makes its package large enough to be read
// through a mapping; and the same package with the list's part failing its
// CRC check.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <tuple>

#include "components/engine/io/workbook_file.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet::cmdtest {

inline constexpr std::uint32_t kLargeListRows = 14'000;

inline Workbook large_list_workbook() {
    Workbook wb = new_workbook();
    Sheet& list = *wb.sheet_mut(0);
    list.name = "List";
    for (std::uint32_t r = 0; r < kLargeListRows; ++r) {
        list.cells.set(r, 0, Cell{Value::number(r + 1), nullptr, 0});
        list.cells.set(r, 1, Cell{Value::text("item " + std::to_string(r + 1)), nullptr, 0});
        Cell formula = cell_from_formula(parse_formula_input("=A" + std::to_string(r + 1) + "*2"));
        formula.value = Value::number(2.0 * (r + 1));
        list.cells.set(r, 2, std::move(formula));
    }
    list.merges.push_back(RangeRef{{13'000, 4}, {13'001, 5}});
    Sheet notes = new_sheet("Notes");
    notes.cells.set(0, 0, Cell{Value::text("a note"), nullptr, 0});
    wb.push_sheet(std::move(notes));
    return wb;
}

// "Filler": 30,000 texts of 64 hexadecimal digits, each its own.
inline Workbook large_list_workbook_to_map() {
    Workbook wb = large_list_workbook();
    Sheet filler = new_sheet("Filler");
    std::uint64_t x = 1;
    static constexpr char kDigits[] = "0123456789abcdef";
    for (std::uint32_t r = 0; r < 30'000; ++r) {
        std::string text;
        for (int i = 0; i < 64; ++i) {
            x = x * 6364136223846793005u + 1442695040888963407u;
            text += kDigits[x >> 60];
        }
        filler.cells.set(r, 0, Cell{Value::text(std::move(text)), nullptr, 0});
    }
    wb.push_sheet(std::move(filler));
    return wb;
}

inline std::string large_list_bytes(const Workbook& wb = large_list_workbook()) {
    auto bytes = io::save_workbook(wb, "list.xlsx", io::WorkbookFileKind::Xlsx);
    EXPECT_TRUE(bytes.ok());
    return bytes.ok() ? *bytes : std::string();
}

// The part's CRC made wrong in its local header and in the central
// directory: the whole read refuses the package, a first screen does not
// get as far as to see it.
inline std::string with_bad_crc(std::string bytes, std::string_view part = "xl/worksheets/sheet1.xml") {
    const auto u16 = [&bytes](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at])) |
               static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
    };
    int changed = 0;
    for (const auto& [signature, name_length_at, name_at, crc_at] :
         {std::tuple{std::string_view("PK\x03\x04"), 26, 30, 14}, std::tuple{std::string_view("PK\x01\x02"), 28, 46, 16}}) {
        for (std::size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 4)) {
            if (at + name_at > bytes.size()) break;
            const std::size_t n = u16(at + name_length_at);
            if (std::string_view(bytes).substr(at + name_at, n) != part) continue;
            bytes[at + crc_at] = static_cast<char>(bytes[at + crc_at] ^ 0x5A);
            ++changed;
        }
    }
    EXPECT_EQ(changed, 2);
    return bytes;
}

}  // namespace kg::sheet::cmdtest
