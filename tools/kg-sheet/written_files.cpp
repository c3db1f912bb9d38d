#include "tools/kg-sheet/written_files.h"

#include "components/engine/io/workbook_file.h"

namespace kg::cli {

kg::Error write_failure(kg::Error error) {
    error.code = "write_failed";
    return error;
}

kg::Result<void> save_book(const kg::sheet::Workbook& workbook, const std::string& path) {
    auto bytes = kg::sheet::io::save_workbook_as(workbook, path);
    if (!bytes.ok()) return bytes.error();
    auto written = kg::sheet::io::write_file_replacing(path, *bytes);
    if (!written.ok()) return write_failure(written.error());
    return {};
}

}  // namespace kg::cli
