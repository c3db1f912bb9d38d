// The header block of the account service's HTTP requests: each pair as
// "<name>: <value>\r\n", in order, names and values unchanged.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kg::addin {

using RequestHeader = std::pair<std::string, std::string>;

std::string join_request_headers(const std::vector<RequestHeader>& headers);
void append_request_headers(std::string& block, const std::vector<RequestHeader>& headers);

}  // namespace kg::addin
