// The one error type of every command, and a command's result.
//
// Display texts are fixed: callers and users see exactly what `text()` gives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/result.h"

namespace kg::sheet {

// Codes a Message error carries for the callers that act on them.
inline constexpr std::string_view kPasswordProtectedCode = "password_protected";  // the file needs its password
inline constexpr std::string_view kOutputOccupiedCode = "output_occupied";        // a report would write over cells

enum class CmdErrorKind : std::uint8_t { UnknownCommand, Unavailable, InvalidParams, NoWorkbook, Message, Internal };

struct CmdError {
    CmdErrorKind kind = CmdErrorKind::Message;
    // UnknownCommand, Unavailable, Internal: the command id; InvalidParams:
    // the parameter name (or the command id when the arguments as a whole
    // are wrong); Message: the failure's code when a caller may act on it
    // ("password_protected", "output_occupied"), else empty; otherwise empty.
    // A helper shared by many commands leaves the command id empty, and
    // execute_command fills in the one that ran.
    std::string subject;
    // Unavailable: the reason; InvalidParams: the message; Message: the
    // text; Internal: the failure's message.
    std::string message;

    static CmdError unknown_command(std::string_view id) { return {CmdErrorKind::UnknownCommand, std::string(id), {}}; }
    static CmdError unavailable(std::string_view id, std::string reason) {
        return {CmdErrorKind::Unavailable, std::string(id), std::move(reason)};
    }
    static CmdError invalid_params(std::string_view param, std::string_view message) {
        return {CmdErrorKind::InvalidParams, std::string(param), std::string(message)};
    }
    static CmdError invalid_params_owned(std::string_view param, std::string message) {
        return {CmdErrorKind::InvalidParams, std::string(param), std::move(message)};
    }
    static CmdError no_workbook() { return {CmdErrorKind::NoWorkbook, {}, {}}; }
    // A sheet asked for by index that the workbook does not have: one error
    // wherever it is found (a name that matches no sheet says which sheets
    // there are instead, under the same parameter).
    static CmdError no_such_sheet() { return invalid_params("sheet", "no such sheet"); }
    static CmdError msg(std::string text) { return {CmdErrorKind::Message, {}, std::move(text)}; }
    // A message whose failure has a code: the text shown is the same.
    static CmdError coded(std::string_view code, std::string text) {
        return {CmdErrorKind::Message, std::string(code), std::move(text)};
    }
    static CmdError internal(std::string_view id, std::string message) {
        return {CmdErrorKind::Internal, std::string(id), std::move(message)};
    }

    // The display text ("unknown command `x`", "no workbook open", ...).
    std::string text() const;

    friend bool operator==(const CmdError&, const CmdError&) = default;
};

using CmdResult = kg::Result<kg::Json, CmdError>;

}  // namespace kg::sheet
