// Charts linked to ranges of workbook files and refreshed from them, on
// PowerPoint's UI thread: the range read from the file, mapped onto the
// chart's document (data, colours, number formats, the link in its origin)
// and the chart drawn again. Linking also writes the link's names into the
// workbook, as Excel keeps them, so that the range follows edits there.
// Failures are the English sentences the user sees, under the code
// "excel_link".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/com/unknown.h"
#include "src-pptx-com-addin/excel-link/link_record.h"
#include "src-pptx-com-addin/excel-link/range_mapping.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"

namespace kg::addin::excel {

struct FileLinkOutcome {
    ExcelLink link;
    RangeMapping mapping;
    bool written = false;  // the chart's document was stored and drawn again
};

// Whether a stored workbook path may be touched by a probe or a read: not a
// network share (\\server\share, //server/share) nor a device path (\\.\,
// \\?\, /dev/).
bool is_probe_safe_path(std::string_view path);

// Links the chart to `range_text` ("Sheet1!B2:E9", "'Q1 Sales'!$B$2:$E$9")
// of the workbook file; relinking keeps the chart's link id. The workbook
// gets its id and the link's names and is saved in place.
Result<FileLinkOutcome> link_chart_to_workbook_file(platform::com::IDispatch* application, std::string_view chart_ref,
                                                    const std::string& workbook_path, std::string_view range_text,
                                                    LinkOrientation orientation, const std::string& time_text,
                                                    const std::optional<std::string>& presentation_folder);

// Reads the linked range again from the workbook file (the stored path, else
// the relative path, else a file of the same name next to the presentation)
// and stores the chart when its data or its range changed. With `alone_at`,
// where a walk of the active deck just found the chart alone: the chart is
// looked for there first (LookupContext::alone_at).
Result<FileLinkOutcome> refresh_chart_from_workbook_file(platform::com::IDispatch* application,
                                                         std::string_view chart_ref, const std::string& time_text,
                                                         const std::optional<std::string>& presentation_folder,
                                                         const std::optional<ChartKey>& alone_at = std::nullopt);

// "2 series coloured from Excel, labels formatted as in Excel".
std::string link_result_notes(const RangeMapping& mapping);

}  // namespace kg::addin::excel
