// Where each AI client keeps its MCP configuration, and how paths and
// commands are compared.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "components/kg-mcp-connect/mcp_provider.h"

namespace kg::mcp {

// The candidate files of a client, in order; never empty.
std::vector<std::string> config_paths(const McpServerSpec& wanted, McpProvider provider);
std::string primary_config_path(const McpServerSpec& wanted, McpProvider provider);

// A path built from a folder and parts below it.
std::string join_path(const std::string& folder, std::initializer_list<std::string_view> parts);
bool is_folder(const std::string& path);

// Whether `home` is the current user's profile (USERPROFILE, else HOME,
// names the same folder); the user's environment counts only then.
bool is_current_user_home(const McpServerSpec& wanted);
std::string local_app_data(const McpServerSpec& wanted);
std::string roaming_app_data(const McpServerSpec& wanted);

// Both resolved to canonical paths and compared by components; when either
// cannot be resolved, compared with "/" as "\" and ASCII case ignored.
bool same_path(const std::string& a, const std::string& b);
// Whether a command names the MCP server program of `wanted`.
bool names_server_program(const McpServerSpec& wanted, const std::string& command);
// The text written into entries for the server program's path. There is no
// short (space-free) form of a path on this platform, so the path is used
// as it is.
std::string config_command_path(const std::string& program_path);

}  // namespace kg::mcp
