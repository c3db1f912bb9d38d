/*
 * Decides where a linked chart's data should come from at this moment and turns that into a status
 * and its label. resolve_link_source weighs the open workbooks against the stored path and then
 * searches beside the presentation; check_link_status runs it after looking for open copies, hands
 * the result to the caller's read function and compares fingerprints. Nothing is kept between
 * calls: open workbooks, declined copies and file access are all passed in.
 */
#include "src-pptx-com-addin/excel-link/link_source.h"

#include <filesystem>

#include "src-pptx-com-addin/excel-link/file_link.h"
#include "src-pptx-com-addin/excel-link/linked_file.h"

namespace kg::addin::excel {

SourceProbe file_system_probe() {
    SourceProbe probe;
    probe.file_exists = [](const std::string& path) {
        if (!is_probe_safe_path(path)) return false;
        // The error_code form reports a failed query as false, so an unreadable folder counts as
        // an absent file instead of throwing.
        std::error_code ec;
        return std::filesystem::is_regular_file(path, ec);
    };
    probe.file_holds_link = [](const std::string& path, const std::string& link_id) {
        return is_probe_safe_path(path) && file_holds_link(path, link_id);
    };
    return probe;
}

std::string_view found_by_word(FoundBy found) {
    switch (found) {
    case FoundBy::Stored: return "Stored";
    case FoundBy::Relative: return "Relative";
    case FoundBy::NextToDeck: return "NextToDeck";
    }
    return "Stored";
}

// The link id must be listed, and the workbook ids must not contradict each other. An id missing
// on either side is no contradiction, so a workbook that carries the link but has no id of its own
// still matches.
bool workbook_holds_link(const ExcelLink& link, const OpenWorkbookInfo& workbook) {
    bool listed = false;
    for (const auto& id : workbook.link_ids) listed = listed || id == link.linkId;
    if (!listed) return false;
    return link.workbookId.empty() || !workbook.workbook_id || *workbook.workbook_id == link.workbookId;
}

// The order of the tests is the order of preference: an open workbook at the stored path, an open
// one when the stored file is gone, the stored file, then the candidates near the presentation. A
// default LinkSource means NotFound.
LinkSource resolve_link_source(const ExcelLink& link, const std::optional<std::string>& presentation_folder,
                               const std::vector<OpenWorkbookInfo>& open, const SourceProbe& probe) {
    std::vector<const OpenWorkbookInfo*> holding;
    for (const auto& w : open)
        if (workbook_holds_link(link, w)) holding.push_back(&w);
    // With two or more open holders nothing here tells which is meant, so all their names are
    // returned and none is picked.
    if (holding.size() >= 2) {
        LinkSource several{LinkSource::Kind::Several, {}, false, FoundBy::Stored, {}};
        for (const auto* w : holding) several.names.push_back(w->full_name);
        return several;
    }
    const bool stored_exists = !link.path.empty() && probe.file_exists(link.path);
    auto file = [](std::string path, FoundBy found) {
        return LinkSource{LinkSource::Kind::File, std::move(path), false, found, {}};
    };
    if (holding.size() == 1) {
        const auto& w = *holding.front();
        if (same_file_path(w.full_name, link.path)) return LinkSource{LinkSource::Kind::OpenWorkbook, w.full_name, false, FoundBy::Stored, {}};
        // The stored file is gone, so the open workbook is taken to be the source under a new path
        // and marked as moved.
        if (!stored_exists) return LinkSource{LinkSource::Kind::OpenWorkbook, w.full_name, true, FoundBy::Stored, {}};
        // Both exist, so the open workbook is only a copy and the stored file wins if it still
        // holds the link. If it does not, the search goes on below and the open copy is not used.
        if (probe.file_holds_link(link.path, link.linkId)) return file(link.path, FoundBy::Stored);
    } else if (stored_exists && probe.file_holds_link(link.path, link.linkId)) {
        return file(link.path, FoundBy::Stored);
    }
    if (!presentation_folder) return {};
    std::vector<std::pair<std::string, FoundBy>> candidates;
    if (link.relativePath && !link.relativePath->empty())
        candidates.emplace_back(resolve_relative_path(*presentation_folder, *link.relativePath), FoundBy::Relative);
    // The bare file name is tried after the relative path. This covers a workbook that was placed
    // in the same folder as the presentation.
    if (const std::string name = file_name_of_path(link.path); !name.empty())
        candidates.emplace_back(resolve_relative_path(*presentation_folder, name), FoundBy::NextToDeck);
    for (const auto& [candidate, found] : candidates) {
        // The stored path has already been tried above, and testing it again would mean opening
        // the same workbook twice.
        if (same_file_path(candidate, link.path)) continue;
        // Existence is asked first because the file system probe has to open and load the workbook
        // to answer the second question.
        if (probe.file_exists(candidate) && probe.file_holds_link(candidate, link.linkId)) return file(candidate, found);
    }
    return {};
}

bool is_copy_of_link_source(const ExcelLink& link, const OpenWorkbookInfo& workbook, const SourceProbe& probe) {
    return workbook_holds_link(link, workbook) && !same_file_path(workbook.full_name, link.path) &&
           probe.file_exists(link.path);
}

// Open copies are looked for before the source is resolved, because while the stored file exists
// resolve_link_source would settle on that file and the copy would go unmentioned. Copies in
// declined_copies, listed by full name, are passed over.
LinkStatus check_link_status(const ExcelLink& link, const std::optional<std::string>& presentation_folder,
                             const std::vector<OpenWorkbookInfo>& open, const SourceProbe& probe,
                             const std::set<std::string>& declined_copies, const SourceRead& read) {
    for (const auto& w : open)
        if (is_copy_of_link_source(link, w, probe) && !declined_copies.contains(w.full_name))
            return {LinkStatus::Kind::CopyOpen, w.full_name};
    const LinkSource source = resolve_link_source(link, presentation_folder, open, probe);
    switch (source.kind) {
    case LinkSource::Kind::Several: return {LinkStatus::Kind::NoStatus, {}};
    case LinkSource::Kind::NotFound:
        // The file is there but was not accepted as holding the link, so the user gets a problem
        // text and not "Can't find".
        if (!link.path.empty() && probe.file_exists(link.path))
            return {LinkStatus::Kind::Problem,
                    link_source_error_text({LinkSourceError::Kind::LinkMissing, {}}, file_name_of_path(link.path))};
        return {LinkStatus::Kind::Missing, file_name_of_path(link.path)};
    case LinkSource::Kind::OpenWorkbook:
    case LinkSource::Kind::File: break;
    }
    const std::string display = file_name_of_path(source.name);
    // Reached only for an open workbook or a file, so read never receives a Several or NotFound
    // source.
    const auto answer = read(source);
    if (const auto* error = std::get_if<LinkSourceError>(&answer)) {
        // A source can still vanish between the probe and the read, and is then reported like one
        // that was missing from the start.
        if (error->kind == LinkSourceError::Kind::NotFound) return {LinkStatus::Kind::Missing, display};
        return {LinkStatus::Kind::Problem, link_source_error_text(*error, display)};
    }
    if (std::holds_alternative<std::monostate>(answer)) return {LinkStatus::Kind::NoStatus, {}};
    const bool same = std::get<RangeFingerprint>(answer).matches(link.fingerprint);
    return {same ? LinkStatus::Kind::UpToDate : LinkStatus::Kind::Changed, {}};
}

std::string link_status_label(const LinkStatus& status) {
    switch (status.kind) {
    case LinkStatus::Kind::Changed: return "Update";
    case LinkStatus::Kind::Missing: return "Can't find " + status.text + " \u00b7 Relink\u2026";
    case LinkStatus::Kind::Problem: {
        // Final full stops are removed because more text follows: an error ending in "file."
        // continues as "file · Relink…".
        std::string text = status.text;
        while (!text.empty() && text.back() == '.') text.pop_back();
        return text + " \u00b7 Relink\u2026";
    }
    case LinkStatus::Kind::CopyOpen:
        return "A copy of the source is open: " + file_name_of_path(status.text) + " \u00b7 Update from it?";
    case LinkStatus::Kind::UpToDate:
    case LinkStatus::Kind::NoStatus: return {};
    }
    return {};
}

}  // namespace kg::addin::excel
