// Office's own records about a failed add-in (a changed load setting, a
// disabled-items entry, a crash record) found and undone for the PowerPoint
// add-in, and the registration pointed at an installed build when its file
// has disappeared.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "platform/registry/registry.h"

namespace kg::setup {

struct OfficeRepairReport {
    enum class Load { Untouched, Missing, Number } load = Load::Untouched;
    std::uint32_t old_load_behavior = 0;
    std::vector<std::string> removed_disabled_items;
    bool crash_record_cleared = false;
    std::optional<std::string> repointed_to;
};

bool office_needs_repair(platform::Registry& registry, const std::string& install_folder);
// A report, or the system's error text of the first write that failed.
Result<OfficeRepairReport> repair_office_state(platform::Registry& registry, const std::string& install_folder,
                                               const std::optional<std::string>& installed_dll);
std::vector<std::string> repair_report_lines(const OfficeRepairReport& report);
// Does the value's data hold the lower-cased path, read as UTF-16LE or as
// UTF-8 text (lower-cased the same way)?
bool data_mentions_path(std::string_view data, std::string_view lower_path);

}  // namespace kg::setup
