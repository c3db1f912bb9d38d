// The record of one drag committed to a chart through the host: what was
// written, when and how long it took, what the host drew, or why it failed.
// The overlay keeps the last one in its state report ("last_commit").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/slide_interfaces.h"

namespace kg::addin {

struct CommitReport {
    std::vector<DocumentWrite> writes;  // none for a shaded region
    std::string chart_ref;              // the host's answered reference once done
    std::optional<std::string> error;   // "<message> (<code>)"
    std::string refusal;                // the failure's message alone, as the user is told it
    Json drawn = nullptr;
    std::string_view kind;              // "shaded_region", or the drag's kind name
    double at_ms = 0;
    double from = 0, to = 0;  // the dragged value before and after (NaN: none)
    double write_ms = 0;
    double reshown_ms = 0;  // set by the caller when the chart shows again
};

CommitReport commit_shaded_region_drag(SlideActions& host, const std::string& chart_ref,
                                       std::optional<std::string>& pending_reshow, const EditCommand& region);
CommitReport commit_drag_writes(SlideActions& host, const std::string& chart_ref,
                                std::optional<std::string>& pending_reshow, std::string_view kind,
                                std::vector<DocumentWrite> writes, double from, double to);
// Completes the report from the host's answer (timed and logged through
// the platform); a failure is logged as "<failure text>: <message> (<code>)".
void complete_commit_report(std::optional<std::string>& pending_reshow, CommitReport& report,
                            const Result<ChartWriteAnswer>& answer, std::string_view failure_text);

// The report's JSON form under the names the overlay-state report uses.
Json commit_report_json(const CommitReport& report);

}  // namespace kg::addin
