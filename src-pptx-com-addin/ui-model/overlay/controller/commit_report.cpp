/*
 * Sends a finished drag to the host and records how the write went. Both commit functions start a
 * report, which notes the time, then make the host call and let complete_commit_report add the
 * duration and either the answer or the failure. An error answer is returned inside the report, so
 * callers have to look at `error` to learn of it.
 */
#include "src-pptx-com-addin/ui-model/overlay/controller/commit_report.h"

#include <cmath>
#include <limits>

#include "src-pptx-com-addin/ui-model/platform/platform.h"

namespace kg::addin {

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

CommitReport start_report(const std::string& chart_ref, std::string_view kind,
                          std::vector<DocumentWrite> writes, double from, double to) {
    CommitReport r;
    r.writes = std::move(writes);
    r.chart_ref = chart_ref;
    // `kind` is a view, not a copy, so the text behind it must outlive the report.
    r.kind = kind;
    r.at_ms = overlay::platform_now_ms();
    r.from = from;
    r.to = to;
    return r;
}

// JSON has no number for NaN or infinity, so a missing `from` or `to` is written as null.
Json finite_or_null(double v) { return std::isfinite(v) ? Json(v) : Json(nullptr); }

}  // namespace

void complete_commit_report(std::optional<std::string>& pending_reshow, CommitReport& report,
                            const Result<ChartWriteAnswer>& answer, std::string_view failure_text) {
    report.write_ms = overlay::platform_now_ms() - report.at_ms;
    if (answer.ok()) {
        report.chart_ref = answer->chart_ref;
        report.drawn = answer->drawn;
        // Only a reshow that is already waiting is redirected to the answered reference; none is
        // started here, and a failure leaves it unchanged.
        if (pending_reshow) pending_reshow = answer->chart_ref;
        return;
    }
    report.error = answer.error().message + " (" + answer.error().code + ")";
    report.refusal = answer.error().message;
    overlay::platform_log_warning(std::string(failure_text) + ": " + *report.error);
}

CommitReport commit_shaded_region_drag(SlideActions& host, const std::string& chart_ref,
                                       std::optional<std::string>& pending_reshow, const EditCommand& region) {
    CommitReport r = start_report(chart_ref, "shaded_region", {}, kNone, kNone);
    const auto answer = host.set_chart_property(chart_ref, region);
    complete_commit_report(pending_reshow, r, answer, "shaded region: the change was not written");
    return r;
}

CommitReport commit_drag_writes(SlideActions& host, const std::string& chart_ref,
                                std::optional<std::string>& pending_reshow, std::string_view kind,
                                std::vector<DocumentWrite> writes, double from, double to) {
    CommitReport r = start_report(chart_ref, kind, std::move(writes), from, to);
    // The argument was moved into the report above, so the host has to be given the report's list.
    const auto answer = host.set_chart_properties(chart_ref, r.writes);
    complete_commit_report(pending_reshow, r, answer, std::string(kind) + ": the change was not written");
    return r;
}

Json commit_report_json(const CommitReport& report) {
    Json writes = Json::array();
    for (const DocumentWrite& w : report.writes) writes.push_back(Json{{"path", w.path}, {"value", w.value}});
    return Json{{"writes", std::move(writes)},
                {"chart_ref", report.chart_ref},
                {"error", report.error ? Json(*report.error) : Json(nullptr)},
                {"drawn", report.drawn},
                {"kind", report.kind},
                {"at_ms", finite_or_null(report.at_ms)},
                {"from", finite_or_null(report.from)},
                {"to", finite_or_null(report.to)},
                {"write_ms", finite_or_null(report.write_ms)},
                {"reshown_ms", finite_or_null(report.reshown_ms)}};
}

}  // namespace kg::addin
