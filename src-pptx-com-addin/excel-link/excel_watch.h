// The Excel watch: every 3 s on the host's clock, the linked charts of the
// presentation are checked against their sources (workbooks open in the
// spreadsheet application, else their files) and each gets a mark: Update,
// Can't find, a problem, or a copy of the source open. The overlay shows
// the marks; a refreshed or rewritten chart loses its mark.
//
// The marks table lives on PowerPoint's UI thread (ExcelWatch); the rounds
// run on the watch's own thread (excel_watch_thread.h) through
// check_watch_round. tick() runs a round on the caller's thread when one is
// due (tools and tests without a message loop).
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <tuple>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/json.h"
#include "platform/clock/clock.h"
#include "src-pptx-com-addin/excel-link/excel_automation.h"
#include "src-pptx-com-addin/excel-link/link_source.h"
#include "src-pptx-com-addin/com/dispatch_call.h"

namespace kg::addin::excel {

inline constexpr double kWatchIntervalMs = 3000;

// The chart's document is shared, never changed: the UI thread keeps the
// documents of the deck's linked charts between rounds, and a round hands
// them to the watch thread without copying them.
struct WatchItem {
    std::string chart_ref;
    ExcelLink link;
    std::shared_ptr<const Json> document;
};

// The watch's reader caches, kept for the life of the watch: by link id the
// open range's key and its fingerprint; by (file, how it was found, link
// id) the file's last-write time and its fingerprint. Both keys hold what
// of the chart's document the mapping reads (its type, which way its data
// is laid out): charts that share a link may differ in them.
//
// An open range's key holds all its fingerprint is made from: its values
// (one call) and its cells' formats and fills (the application's XML
// spreadsheet text of the range, one call more), so a fill or a number
// format changed with the values the same is read and marked, and an
// unchanged range is never read cell by cell.
struct WatchCaches {
    struct OpenEntry {
        std::string key;
        RangeFingerprint fingerprint;
    };
    struct FileEntry {
        std::filesystem::file_time_type written;
        std::string document_key;
        RangeFingerprint fingerprint;
    };
    std::map<std::string, OpenEntry> open;
    std::map<std::tuple<std::string, int, std::string>, FileEntry> files;
};

// One round's statuses, one per item in order: each item's link checked
// against the open workbooks (read through the spreadsheet application)
// and the files, the declined copies never offered. Only the caches change.
std::vector<std::pair<std::string, LinkStatus>> check_watch_round(const std::vector<WatchItem>& items,
                                                                  const std::optional<std::string>& folder,
                                                                  const std::set<std::string>& declined,
                                                                  WatchCaches& caches);

class ExcelWatch {
public:
    explicit ExcelWatch(platform::Clock& clock) : clock_(&clock) {}

    // Runs a round when 3 s have passed since the last one; true when the
    // marks changed.
    bool tick(const std::vector<WatchItem>& items, const std::optional<std::string>& folder);
    // One round's statuses, one per item in order (what the watch thread
    // hands to the UI thread); counts the round.
    std::vector<std::pair<std::string, LinkStatus>> check_round(const std::vector<WatchItem>& items,
                                                                const std::optional<std::string>& folder);
    // Marks of charts not among the items go; true when any went.
    bool keep_marks_of(const std::vector<WatchItem>& items);
    // One round now: every item's status, merged into the marks.
    bool run_round(const std::vector<WatchItem>& items, const std::optional<std::string>& folder);
    // Merges one round's statuses: UpToDate removes a mark, NoStatus keeps
    // it, the others set it. True when the marks changed.
    bool merge_excel_marks(const std::vector<std::pair<std::string, LinkStatus>>& results);
    std::optional<LinkStatus> get_excel_mark(const std::string& chart_ref) const;
    // The marker's label and whether it asks for a relink.
    std::optional<std::pair<std::string, bool>> excel_watch_lookup(const std::string& chart_ref) const;
    // A chart written or refreshed: its mark goes.
    bool remove_excel_mark(const std::string& chart_ref) { return marks_.erase(chart_ref) > 0; }
    // The offers of that copy go.
    void drop_copy_marks(const std::string& workbook) {
        std::erase_if(marks_, [&](const auto& m) { return m.second.kind == LinkStatus::Kind::CopyOpen && m.second.text == workbook; });
    }
    std::vector<std::string> copy_marked_charts(const std::string& workbook) const;
    // {"marks": {chart_ref: label}, "rounds": n, "started": true}
    Json excel_marks_state_json() const;

private:
    platform::Clock* clock_;
    std::optional<double> last_round_ms_;
    std::uint64_t rounds_ = 0;
    std::map<std::string, LinkStatus> marks_;
    WatchCaches caches_;
};

}  // namespace kg::addin::excel
