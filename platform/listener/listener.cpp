/*
 * Joins the fixed loopback address and a port into text.
 */
#include "platform/listener/listener.h"

namespace kg::platform {

std::string loopback_address_text(std::uint16_t port) { return "127.0.0.1:" + std::to_string(port); }

}  // namespace kg::platform
