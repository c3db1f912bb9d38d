// Connecting and disconnecting the system's MCP server in an AI client's
// configuration files. Every operation reports one text: a success text to
// show, or the failure text (the Error's message).
#pragma once

#include <optional>
#include <string>

#include "base/json.h"
#include "components/kg-mcp-connect/mcp_provider.h"

namespace kg::mcp {

// Writes the entry into every candidate file of the client.
Result<std::string> connect_provider(const McpServerSpec& wanted, McpProvider provider);
// Removes the system's own entries from every candidate file that exists;
// a file that holds none is left as it is.
Result<std::string> disconnect_provider(const McpServerSpec& wanted, McpProvider provider);
// The JSON text offered for copying by hand.
std::string config_snippet(const McpServerSpec& wanted);

// One configuration file read as a JSON value (a TOML file as its
// document's value): none when its metadata cannot be read; an empty object
// for an empty file. Failures carry the user's texts ("Could not read ...",
// "Existing ... is not valid JSON/JSONC: ...", "... root must be an object.",
// "Existing ... is not valid TOML: ...").
Result<std::optional<Json>> read_config_value(McpProvider provider, const std::string& path);
bool config_file_exists(const std::string& path);

// The same on a file's text (the path only for messages): its value, and
// the text after connecting (true) or disconnecting (false).
Result<Json> config_value_from_text(McpProvider provider, const std::string& text, const std::string& path);
Result<std::string> edited_config_text(McpProvider provider, const std::string& text, const McpServerSpec& wanted,
                                       const std::string& path, bool connect);

// Serialises a configuration value as the clients' files are written: two
// spaces, sorted keys, one line feed at the end.
Result<std::string> config_json_text(const Json& value, const std::string& path);

}  // namespace kg::mcp
