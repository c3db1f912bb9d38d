// Protection records of sheets and allow-edit ranges. Verifiers and their
// checks are in password.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "components/core/cell_ref.h"
#include "components/model/workbook/password.h"

namespace kg::sheet {

// Present on a sheet means the sheet is protected. Each flag tells that the
// action stays allowed while it is.
struct SheetProtection {
    std::optional<PasswordHash> password;  // none: protected without a password
    // Kept from files when `password` is none: a 64-bit FNV-1a digest of the
    // password bytes, compared by the unprotect command. Never set by protect.
    std::optional<std::uint64_t> password_hash;
    bool select_locked = true;
    bool select_unlocked = true;
    bool format_cells = false;
    bool format_columns = false;
    bool format_rows = false;
    bool insert_columns = false;
    bool insert_rows = false;
    bool delete_columns = false;
    bool delete_rows = false;
    bool sort = false;
    bool autofilter = false;
    friend bool operator==(const SheetProtection&, const SheetProtection&) = default;
};

// A range of a protected sheet that may still be edited (with its own password).
struct EditRange {
    std::string title;
    std::vector<RangeRef> ranges;
    std::optional<PasswordHash> password;
    std::optional<std::string> security_descriptor;
    friend bool operator==(const EditRange&, const EditRange&) = default;
};

// Any of the edit range's rectangles contains the cell (bounds included).
bool ranges_contain_cell(const EditRange& range, std::uint32_t row, std::uint32_t col);

}  // namespace kg::sheet
