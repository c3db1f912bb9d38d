/*
 * Turns status codes into text for people: a fixed message for a known code, and a hexadecimal
 * form for any code. Both functions work from their argument alone and keep no state.
 */
#include "platform/com/hresult.h"

#include <cstdio>

namespace kg::platform::com {

// The texts end in CR LF but not all have a full stop before it, so code that trims them must cope
// with both. Different codes may share a text, as the two type mismatch codes do, so a message
// does not identify its code.
std::string system_message(HRESULT hr) {
    switch (hr) {
        case S_OK: return "The operation completed successfully.\r\n";
        case E_NOTIMPL: return "Not implemented\r\n";
        case E_NOINTERFACE: return "No such interface supported\r\n";
        case E_POINTER: return "Invalid pointer\r\n";
        case E_ABORT: return "Operation aborted\r\n";
        case E_FAIL: return "Unspecified error\r\n";
        case E_UNEXPECTED: return "Catastrophic failure\r\n";
        case E_ACCESSDENIED: return "Access is denied.\r\n";
        case E_OUTOFMEMORY: return "Not enough memory resources are available to complete this operation.\r\n";
        case E_INVALIDARG: return "The parameter is incorrect.\r\n";
        case CLASS_E_NOAGGREGATION: return "Class does not support aggregation (or class object is remote)\r\n";
        case DISP_E_UNKNOWNINTERFACE: return "Unknown interface.\r\n";
        case DISP_E_MEMBERNOTFOUND: return "Member not found.\r\n";
        case DISP_E_PARAMNOTFOUND: return "Parameter not found.\r\n";
        case DISP_E_TYPEMISMATCH: return "Type mismatch.\r\n";
        case DISP_E_UNKNOWNNAME: return "Unknown name.\r\n";
        case DISP_E_NONAMEDARGS: return "No named arguments.\r\n";
        case DISP_E_BADVARTYPE: return "Bad variable type.\r\n";
        case DISP_E_EXCEPTION: return "Exception occurred.\r\n";
        case DISP_E_OVERFLOW: return "Out of present range.\r\n";
        case DISP_E_BADINDEX: return "Invalid index.\r\n";
        case DISP_E_BADPARAMCOUNT: return "Invalid number of parameters.\r\n";
        case DISP_E_PARAMNOTOPTIONAL: return "Parameter not optional.\r\n";
        case TYPE_E_TYPEMISMATCH: return "Type mismatch.\r\n";
        case RPC_E_CALL_REJECTED: return "Call was rejected by callee.\r\n";
        case RPC_E_DISCONNECTED: return "The object invoked has disconnected from its clients.\r\n";
        case MK_E_UNAVAILABLE: return "Operation unavailable\r\n";
        case RPC_E_SERVERCALL_RETRYLATER: return "The message filter indicated that the application is busy.\r\n";
        case RPC_S_SERVER_UNAVAILABLE: return "The RPC server is unavailable.\r\n";
        case RPC_E_WRONG_THREAD:
            return "The application called an interface that was marshalled for a different thread.\r\n";
        // Codes without a case, S_FALSE among them, give an empty string; hresult_hex still has
        // something to show for these.
        default: return {};
    }
}

std::string hresult_hex(HRESULT hr) {
    char buf[16];
    // A failure is negative as an HRESULT, and the unsigned casts give %X the type it expects with
    // the same bits: E_FAIL, -2147467259, prints as 0x80004005. Small codes are padded, so S_FALSE
    // prints as 0x00000001.
    std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(static_cast<std::uint32_t>(hr)));
    return buf;
}

}  // namespace kg::platform::com
