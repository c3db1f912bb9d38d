#include "src-pptx-com-addin/excel-link/excel_watch.h"

#include <algorithm>

#include "src-pptx-com-addin/excel-link/excel_ranges.h"
#include "src-pptx-com-addin/excel-link/linked_file.h"
#include "src-pptx-com-addin/excel-link/range_mapping.h"

namespace kg::addin::excel {
namespace {

using ReadAnswer = std::variant<std::string, std::monostate, LinkSourceError>;

ReadAnswer read_open_source(const WatchItem& item, IDispatch* workbook) {
    auto names = list_workbook_names(workbook);
    if (!names) return std::monostate{};
    auto range = find_link_range_in_file(*names, item.link.linkId);
    if (!range) return range.error();
    const LinkOrientation orientation = file_link_orientation(*names, item.link.linkId).value_or(item.link.orientation);
    const platform::com::Variant sheet_name(platform::com::make_bstr(range->sheet));
    auto sheet = dispatch_call_object(workbook, "Worksheets", {*sheet_name.get()});
    if (!sheet) return LinkSourceError{LinkSourceError::Kind::NotARange, {}};
    const platform::com::Variant address(platform::com::make_bstr(absolute_a1_range(*range)));
    auto cells = dispatch_call_object(sheet->get(), "Range", {*address.get()});
    if (!cells) return std::monostate{};
    auto grid = read_range_cells(cells->get());
    if (!grid || check_range_shape(*grid)) return std::monostate{};
    return range_fingerprint(item.document, *grid, orientation);
}

ReadAnswer read_file_source(const WatchItem& item, const std::string& path) {
    auto file = open_link_workbook_file(path);
    if (!file) return file.error();
    const LinkOrientation orientation = file_link_orientation(file->names, item.link.linkId).value_or(item.link.orientation);
    auto found = read_link_from_file(*file, item.link.linkId);
    if (!found) return found.error();
    if (check_range_shape(found->second)) return std::monostate{};
    return range_fingerprint(item.document, found->second, orientation);
}

}  // namespace

bool ExcelWatch::tick(const std::vector<WatchItem>& items, const std::optional<std::string>& folder) {
    const double now = clock_->now_ms();
    if (last_round_ms_ && now - *last_round_ms_ < kWatchIntervalMs) return false;
    last_round_ms_ = now;
    return run_round(items, folder);
}

std::vector<std::pair<std::string, LinkStatus>> ExcelWatch::check_round(const std::vector<WatchItem>& items,
                                                                        const std::optional<std::string>& folder) {
    ++rounds_;
    const OpenWorkbooks open = list_open_workbooks();
    const SourceProbe probe = file_system_probe();
    std::vector<std::pair<std::string, LinkStatus>> results;
    for (const auto& item : items) {
        auto read = [&](const LinkSource& source) -> ReadAnswer {
            if (source.kind == LinkSource::Kind::File) return read_file_source(item, source.name);
            for (std::size_t i = 0; i < open.info.size(); ++i)
                if (open.info[i].full_name == source.name) return read_open_source(item, open.objects[i].get());
            return LinkSourceError{LinkSourceError::Kind::NotFound, {}};
        };
        results.emplace_back(item.chart_ref, check_link_status(item.link, folder, open.info, probe, declined_, read));
    }
    return results;
}

bool ExcelWatch::keep_marks_of(const std::vector<WatchItem>& items) {
    bool changed = false;
    for (auto it = marks_.begin(); it != marks_.end();) {
        const bool listed = std::any_of(items.begin(), items.end(), [&](const WatchItem& w) { return w.chart_ref == it->first; });
        if (listed) {
            ++it;
        } else {
            it = marks_.erase(it);
            changed = true;
        }
    }
    return changed;
}

bool ExcelWatch::run_round(const std::vector<WatchItem>& items, const std::optional<std::string>& folder) {
    const auto results = check_round(items, folder);
    // Charts no longer linked or no longer in the presentation lose their marks.
    const bool pruned = keep_marks_of(items);
    return merge_excel_marks(results) || pruned;
}

bool ExcelWatch::merge_excel_marks(const std::vector<std::pair<std::string, LinkStatus>>& results) {
    bool changed = false;
    for (const auto& [ref, status] : results) {
        switch (status.kind) {
        case LinkStatus::Kind::NoStatus: break;
        case LinkStatus::Kind::UpToDate: changed = marks_.erase(ref) > 0 || changed; break;
        default: {
            auto it = marks_.find(ref);
            if (it != marks_.end() && it->second == status) break;
            marks_[ref] = status;
            changed = true;
        }
        }
    }
    return changed;
}

std::optional<LinkStatus> ExcelWatch::get_excel_mark(const std::string& chart_ref) const {
    auto it = marks_.find(chart_ref);
    if (it == marks_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::pair<std::string, bool>> ExcelWatch::excel_watch_lookup(const std::string& chart_ref) const {
    const auto mark = get_excel_mark(chart_ref);
    if (!mark) return std::nullopt;
    const bool relink = mark->kind == LinkStatus::Kind::Missing || mark->kind == LinkStatus::Kind::Problem;
    return std::pair{link_status_label(*mark), relink};
}

std::vector<std::string> ExcelWatch::copy_marked_charts(const std::string& workbook) const {
    std::vector<std::string> out;
    for (const auto& [ref, status] : marks_)
        if (status.kind == LinkStatus::Kind::CopyOpen && status.text == workbook) out.push_back(ref);
    return out;
}

Json ExcelWatch::excel_marks_state_json() const {
    Json marks = Json::object();
    for (const auto& [ref, status] : marks_) marks[ref] = link_status_label(status);
    return Json{{"marks", std::move(marks)}, {"rounds", rounds_}, {"started", true}};
}

}  // namespace kg::addin::excel
