#include "components/engine/cmd/support/cells/cell_runs.h"

#include <mutex>
#include <unordered_map>

namespace kg::sheet {

namespace {

// The readings of one table's markups, by the address of the markup in the
// table (stable: the table is shared and never changed). A table seen for
// the first time (another workbook, or a load since) starts it afresh.
struct RunReadings {
    std::mutex lock;
    std::weak_ptr<const FormattedTexts> table;
    const FormattedTexts* address = nullptr;
    std::unordered_map<const std::string*, std::shared_ptr<const TextRuns>> runs;
};

// Enough for every formatted text of several screens; past it the readings
// start again rather than grow.
constexpr std::size_t kMaxReadings = 4096;

}  // namespace

std::shared_ptr<const TextRuns> formatted_text_runs(const Workbook& workbook, std::string_view text) {
    const std::shared_ptr<const FormattedTexts>& table = workbook.formatted_texts;
    if (!table) return nullptr;
    const auto found = table->find(text);
    if (found == table->end()) return nullptr;
    static RunReadings readings;
    const std::lock_guard guard(readings.lock);
    if (readings.address != table.get() || readings.table.expired() || readings.runs.size() >= kMaxReadings) {
        readings.runs.clear();
        readings.table = table;
        readings.address = table.get();
    }
    auto [at, added] = readings.runs.try_emplace(&found->second);
    if (added)
        if (auto runs = io::read_text_runs(found->second, found->first))
            at->second = std::make_shared<const TextRuns>(std::move(*runs));
    return at->second;
}

}  // namespace kg::sheet
