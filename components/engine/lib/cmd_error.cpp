/*
 * Words a command error for display, joining its subject and message in the fixed phrase of its
 * kind.
 */
#include "components/engine/lib/cmd_error.h"

namespace kg::sheet {

std::string CmdError::text() const {
    switch (kind) {
    case CmdErrorKind::UnknownCommand: return "unknown command `" + subject + "`";
    case CmdErrorKind::Unavailable: return "command `" + subject + "` is not available right now: " + message;
    case CmdErrorKind::InvalidParams: return "invalid parameters for `" + subject + "`: " + message;
    case CmdErrorKind::NoWorkbook: return "no workbook open";
    case CmdErrorKind::Message: return message;
    case CmdErrorKind::Internal:
        return "internal error in `" + subject + "` (the workbook was kept as it was): " + message;
    }
    // Reached only by a kind outside the enum, since each case above returns.
    return message;
}

}  // namespace kg::sheet
