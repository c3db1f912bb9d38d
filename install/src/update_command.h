// The `update` command per user and per machine: policy, the four-hour
// rule, the Settings switch, rollback and repair, the update itself, and
// one line in update.log per decided run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/result.h"
#include "install/src/registry_store.h"
#include "install/src/setup_system.h"

namespace kg::setup {

Result<void> update_for_user(System& system, bool quiet, const std::string& feed_url, bool if_due, bool check_now);
Result<void> update_for_machine(System& system, bool quiet, const std::string& feed_url);
std::optional<std::string> policy_block_reason(const RegistryStore& store, bool check_pc_switch);
std::optional<std::string> read_machine_version(const RegistryStore& store);
std::optional<std::string> settings_block_reason(const RegistryStore& store);
bool is_check_due(const std::optional<std::string>& last_check, std::uint64_t now);
void append_update_log(const System& system, const std::string& install_folder, const std::string& text);
// "YYYY-MM-DDTHH:MM:SSZ" of seconds since 1970.
std::string utc_time_text(std::uint64_t seconds);

}  // namespace kg::setup
