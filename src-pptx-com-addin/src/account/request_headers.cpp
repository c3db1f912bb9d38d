/*
 * Builds one text block from header pairs by appending a line per pair to the caller's string; an
 * empty list adds nothing.
 */
#include "src-pptx-com-addin/src/account/request_headers.h"

namespace kg::addin {

void append_request_headers(std::string& block, const std::vector<RequestHeader>& headers) {
    for (const auto& [name, value] : headers) block += name + ": " + value + "\r\n";
}

std::string join_request_headers(const std::vector<RequestHeader>& headers) {
    std::string block;
    append_request_headers(block, headers);
    return block;
}

}  // namespace kg::addin
