/*
 * Builds the coded errors that chart operations return and their JSON form; a COM failure keeps
 * its message text but loses its own code.
 */
#include "src-pptx-com-addin/src/native/op_error.h"

namespace kg::addin {

OpError op_error_new(std::string_view code, std::string_view message) {
    return OpError{std::string(code), std::string(message)};
}

OpError powerpoint_error(ComError error) { return OpError{"powerpoint", std::move(error.message)}; }

Json op_error_json(const OpError& error) { return Json{{"code", error.code}, {"message", error.message}}; }

}  // namespace kg::addin
