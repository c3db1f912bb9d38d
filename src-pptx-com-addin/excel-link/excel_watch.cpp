#include "src-pptx-com-addin/excel-link/excel_watch.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "src-pptx-com-addin/excel-link/excel_ranges.h"
#include "src-pptx-com-addin/excel-link/linked_file.h"
#include "src-pptx-com-addin/excel-link/range_mapping.h"
#include "src-pptx-com-addin/text/thread_text_state.h"

namespace kg::addin::excel {
namespace {

using ReadAnswer = std::variant<RangeFingerprint, std::monostate, LinkSourceError>;

// What of the chart's document the mapping of a range reads: its type and
// whether its data is laid out turned.
std::string mapping_document_key(const Json& document) {
    std::string out;
    for (const char* key : {"chartType", "isDataTransposed"})
        out += "|" + (document.is_object() && document.contains(key) ? document[key].dump() : std::string());
    return out;
}

// Of the range's XML spreadsheet text, what stands for its cells: its
// styles and its table. The view options after the table move with the
// active cell and the document's properties before the styles are the
// workbook's, neither of them the range's; a text without these parts
// is taken whole.
std::string_view range_part_of_format_text(std::string_view text) {
    const std::size_t styles = text.find("<Styles");
    const std::string_view end_tag = "</Table>";
    const std::size_t table_end = text.find(end_tag, styles == std::string_view::npos ? 0 : styles);
    if (styles == std::string_view::npos || table_end == std::string_view::npos) return text;
    return text.substr(styles, table_end + end_tag.size() - styles);
}

// Everything the range's fingerprint is made from, as one text the
// open-workbook cache compares: the range's raw values, its cells' formats
// and fills (the range's XML spreadsheet text), the way its series run and
// what of the chart's document decides how the values map. An equal key
// means an equal fingerprint; a format that makes no difference to the
// chart (a font) only costs one more read of the cells.
std::string watch_range_key(const std::vector<std::vector<GridCell>>& values, std::string_view format_text,
                            LinkOrientation orientation, const Json& document) {
    std::string out(orientation_word(orientation));
    out += mapping_document_key(document);
    char number[32];
    for (const auto& row : values) {
        out += '\n';
        for (const GridCell& cell : row) {
            out += char('0' + int(cell.kind));
            if (cell.kind == GridCell::Kind::Number) {
                std::snprintf(number, sizeof number, "%.17g", cell.number);
                out += number;
            } else if (cell.kind == GridCell::Kind::Text) {
                out += std::to_string(cell.text.size()) + ":" + cell.text;
            } else if (cell.kind == GridCell::Kind::Boolean) {
                out += cell.boolean ? '1' : '0';
            }
            out += '\t';
        }
    }
    out += '\n';
    out += range_part_of_format_text(format_text);
    return fnv64_fingerprint(out);
}

ReadAnswer read_open_source(const WatchItem& item, IDispatch* workbook, WatchCaches& caches) {
    auto range = named_range_of_workbook(workbook, item.link.linkId);
    if (!range && range.error().kind == ExcelFailure::Kind::Busy) return std::monostate{};
    if (!range) {
        const bool deleted = range.error().kind == ExcelFailure::Kind::RangeDeleted;
        return LinkSourceError{deleted ? LinkSourceError::Kind::RangeDeleted : LinkSourceError::Kind::LinkMissing, {}};
    }
    const LinkOrientation orientation = read_link_orientation_name(workbook, item.link.linkId).value_or(item.link.orientation);
    // A range of whole columns would cost millions of values every round:
    // refused by its address alone, as a refresh refuses it.
    if (auto reference = range_reference_of(range->get()); reference)
        if (auto size = check_range_extent(*reference)) return LinkSourceError{LinkSourceError::Kind::Refused, *size};
    auto values = read_range_values(range->get());
    if (!values) return std::monostate{};
    // The formats in one call. An application that turned busy or quit
    // tells nothing of the range; one that gives no such text leaves the
    // range to be read cell by cell every round (no key without formats).
    auto formats = read_range_format_text(range->get());
    if (!formats && (formats.error().kind == ExcelFailure::Kind::Busy || formats.error().kind == ExcelFailure::Kind::Gone))
        return std::monostate{};
    std::optional<std::string> key;
    if (formats) key = watch_range_key(*values, *formats, orientation, *item.document);
    if (auto hit = caches.open.find(item.link.linkId); key && hit != caches.open.end() && hit->second.key == *key)
        return hit->second.fingerprint;
    auto grid = read_range_cells(range->get());
    if (!grid) return std::monostate{};
    // A range the refresh would refuse (shrunk below two rows or columns)
    // is marked with the refusal now, and the mark's relink is its remedy.
    if (auto shape = check_range_shape(*grid)) return LinkSourceError{LinkSourceError::Kind::Refused, *shape};
    RangeFingerprint fingerprint = range_fingerprint(*item.document, *grid, orientation);
    if (key) caches.open[item.link.linkId] = {*key, fingerprint};
    else caches.open.erase(item.link.linkId);
    return fingerprint;
}

ReadAnswer read_file_source(const WatchItem& item, const LinkSource& source, WatchCaches& caches) {
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(source.name, ec);
    if (ec) return LinkSourceError{LinkSourceError::Kind::NotFound, {}};
    const auto cache_key = std::tuple{source.name, int(source.found), item.link.linkId};
    const std::string document_key = mapping_document_key(*item.document);
    if (auto hit = caches.files.find(cache_key);
        hit != caches.files.end() && hit->second.written == written && hit->second.document_key == document_key)
        return hit->second.fingerprint;
    auto file = open_link_workbook_file(source.name);
    if (!file) return file.error();
    const LinkOrientation orientation = file_link_orientation(file->names, item.link.linkId).value_or(item.link.orientation);
    auto found = read_link_from_file(*file, item.link.linkId);
    if (!found) return found.error();
    if (auto shape = check_range_shape(found->second)) return LinkSourceError{LinkSourceError::Kind::Refused, *shape};
    RangeFingerprint fingerprint = range_fingerprint(*item.document, found->second, orientation);
    caches.files[cache_key] = {written, document_key, fingerprint};
    return fingerprint;
}

}  // namespace

bool ExcelWatch::tick(const std::vector<WatchItem>& items, const std::optional<std::string>& folder) {
    const double now = clock_->now_ms();
    if (last_round_ms_ && now - *last_round_ms_ < kWatchIntervalMs) return false;
    last_round_ms_ = now;
    return run_round(items, folder);
}

std::vector<std::pair<std::string, LinkStatus>> check_watch_round(const std::vector<WatchItem>& items,
                                                                  const std::optional<std::string>& folder,
                                                                  const std::set<std::string>& declined,
                                                                  WatchCaches& caches) {
    const OpenWorkbooks open = list_open_workbooks();
    const SourceProbe probe = file_system_probe();
    std::vector<std::pair<std::string, LinkStatus>> results;
    for (const auto& item : items) {
        // A busy application hid some workbook's links: every mark stays as it was.
        if (open.unread) {
            results.emplace_back(item.chart_ref, LinkStatus{LinkStatus::Kind::NoStatus, {}});
            continue;
        }
        auto read = [&](const LinkSource& source) -> ReadAnswer {
            if (source.kind == LinkSource::Kind::File) return read_file_source(item, source, caches);
            for (std::size_t i = 0; i < open.info.size(); ++i)
                if (open.info[i].full_name == source.name) return read_open_source(item, open.objects[i].get(), caches);
            return LinkSourceError{LinkSourceError::Kind::NotFound, {}};
        };
        results.emplace_back(item.chart_ref, check_link_status(item.link, folder, open.info, probe, declined, read));
    }
    return results;
}

std::vector<std::pair<std::string, LinkStatus>> ExcelWatch::check_round(const std::vector<WatchItem>& items,
                                                                        const std::optional<std::string>& folder) {
    ++rounds_;
    return check_watch_round(items, folder, text::declined_workbooks(), caches_);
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
