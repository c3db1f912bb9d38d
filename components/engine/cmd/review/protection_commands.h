// The review module's protection routines: sheet and workbook-structure
// protection and a sheet's allow-edit ranges. Passwords are kept only as
// salted, iterated SHA-512 verifiers; the command log never holds them.
#pragma once

#include <string>
#include <string_view>

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"
#include "components/model/workbook/password.h"

namespace kg::sheet {

class Engine;
class OpenWorkbook;

CmdResult cmd_review_protect_sheet(Engine& engine, kg::Json args);
CmdResult cmd_review_unprotect_sheet(Engine& engine, kg::Json args);
CmdResult cmd_review_protect_workbook(Engine& engine, kg::Json args);
CmdResult cmd_review_allow_edit_ranges(Engine& engine, kg::Json args);

// A new verifier of the password. `name` tells what it guards (the sheet's
// name, "workbook", or sheet name, NUL, range title) and goes into the salt
// with a process-wide counter, the window id, the time and random bytes, so
// no two verifiers share a salt.
PasswordHash make_protection_hash(const OpenWorkbook& document, std::string_view name, std::string_view password);

// The 64-bit check value some sheet protections carry instead of a verifier:
// FNV-1a's step over the password's UTF-8 bytes from the program's own start
// value.
std::uint64_t legacy_sheet_check_value(std::string_view password);

}  // namespace kg::sheet
