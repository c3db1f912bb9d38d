// Where a link's data comes from now (a workbook open in the spreadsheet
// application, the file at the stored path, a file found again beside the
// presentation) and the short status of one linked chart, with its label.
// Files are reached only through a SourceProbe, so the logic runs without
// a file system in tests.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "src-pptx-com-addin/excel-link/link_names.h"
#include "src-pptx-com-addin/excel-link/link_record.h"

namespace kg::addin::excel {

struct OpenWorkbookInfo {
    std::string full_name;
    std::vector<std::string> link_ids;
    std::optional<std::string> workbook_id;
};

struct SourceProbe {
    std::function<bool(const std::string& path)> file_exists;
    std::function<bool(const std::string& path, const std::string& link_id)> file_holds_link;
};

// The file system, with network shares and device paths never touched
// (they count as absent).
SourceProbe file_system_probe();

enum class FoundBy { Stored, Relative, NextToDeck };

struct LinkSource {
    enum class Kind { OpenWorkbook, File, Several, NotFound };
    Kind kind = Kind::NotFound;
    std::string name;                 // OpenWorkbook: full name; File: path
    bool moved = false;               // OpenWorkbook
    FoundBy found = FoundBy::Stored;  // File
    std::vector<std::string> names;   // Several
};

struct LinkStatus {
    enum class Kind { Changed, Missing, Problem, CopyOpen, UpToDate, NoStatus };
    Kind kind = Kind::NoStatus;
    std::string text;  // Missing: file name; Problem: the error text; CopyOpen: full name
    friend bool operator==(const LinkStatus&, const LinkStatus&) = default;
};

// The read operation of a status check: the source's fingerprint (with the
// forms earlier versions stored for the same range), nothing (no data), or
// why the range could not be taken.
using SourceRead = std::function<std::variant<RangeFingerprint, std::monostate, LinkSourceError>(const LinkSource& source)>;

bool workbook_holds_link(const ExcelLink& link, const OpenWorkbookInfo& workbook);
LinkSource resolve_link_source(const ExcelLink& link, const std::optional<std::string>& presentation_folder,
                               const std::vector<OpenWorkbookInfo>& open, const SourceProbe& probe);
bool is_copy_of_link_source(const ExcelLink& link, const OpenWorkbookInfo& workbook, const SourceProbe& probe);
LinkStatus check_link_status(const ExcelLink& link, const std::optional<std::string>& presentation_folder,
                             const std::vector<OpenWorkbookInfo>& open, const SourceProbe& probe,
                             const std::set<std::string>& declined_copies, const SourceRead& read);
// "Update", "Can't find Book.xlsx · Relink…", ...; empty for UpToDate and NoStatus.
std::string link_status_label(const LinkStatus& status);
std::string_view found_by_word(FoundBy found);

}  // namespace kg::addin::excel
