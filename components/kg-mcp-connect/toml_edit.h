// The MCP server entry of ChatGPT/Codex's config.toml, edited so that every
// line not touched (comments, order, layout) stays as it was.
#pragma once

#include <string>
#include <string_view>

#include "base/json.h"
#include "components/kg-mcp-connect/mcp_provider.h"

namespace kg::mcp {

// The document as a JSON value (tables as objects, dates as their text), for
// looking entries up; the parser's description with its line and column on
// failure (code "invalid_toml").
Result<Json> toml_document_value(std::string_view text);

// The text with the entry of `wanted.server_name` written under
// [mcp_servers]: an own entry is replaced by a fresh table, a foreign one
// keeps its other keys. Failures carry the texts shown to the user.
Result<std::string> toml_with_entry(std::string_view text, const McpServerSpec& wanted);

// The text without the own entry of `wanted.server_name` (unchanged when there
// is none).
Result<std::string> toml_without_entry(std::string_view text, const McpServerSpec& wanted);

}  // namespace kg::mcp
