#include "components/engine/io/workbook_file.h"

#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "formats/xlsx/encrypted_workbook.h"
#include "formats/xlsx/file_kind.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/file_replace.h"
#include "components/engine/display/clipboard_html.h"
#include "components/engine/io/delimited_text.h"
#include "components/engine/io/ods/ods_import.h"
#include "components/engine/io/xlsb/xlsb_import.h"
#include "components/engine/io/workbook_json.h"
#include "components/engine/workbook/sheet_access.h"

namespace kg::sheet::io {
namespace {

kg::Error io_error(const std::string& path) {
    return kg::Error{errno == ENOENT ? "not_found" : "io_error", path + ": " + std::strerror(errno)};
}

kg::Result<Workbook> workbook_from_json_text(std::string_view text) {
    auto wb = read_workbook_json(text);
    if (!wb.ok()) return kg::Error{"invalid_workbook_json", wb.error().text()};
    Workbook out = std::move(*wb);
    out.styles.rebuild_index();
    if (out.sheets.empty()) return new_workbook();
    return out;
}

}  // namespace

kg::Result<std::string> read_file_bytes_limited(const std::string& path) {
    // Non-blocking, so that a FIFO or device named by outside input cannot
    // hang the open; only regular files are read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return io_error(path);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        kg::Error e = io_error(path);
        ::close(fd);
        return e;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return kg::Error{"io_error", path + ": not a regular file"};
    }
    if (static_cast<std::uint64_t>(st.st_size) > kMaxWorkbookFileBytes) {
        ::close(fd);
        return kg::Error{"file_too_large", "files larger than 2 GB aren't supported"};
    }
    std::string text;
    text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < text.size()) {
        ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            kg::Error e = io_error(path);
            ::close(fd);
            return e;
        }
        if (n == 0) break;  // the file shrank while being read
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    text.resize(got);
    return text;
}

kg::Result<Workbook> load_workbook_json_file(const std::string& path) {
    auto text = read_file_bytes_limited(path);
    if (!text.ok()) return text.error();
    return workbook_from_json_text(*text);
}

namespace {

std::string lower_extension(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = file.rfind('.');
    if (dot == std::string::npos) return "";
    std::string ext = file.substr(dot + 1);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

std::string file_name_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool is_package_extension(const std::string& path) {
    const std::string ext = lower_extension(path);
    return ext == "xlsx" || ext == "xlsm" || ext == "xltx" || ext == "xltm";
}

namespace {

kg::Error encryption_error(const formats::cfb::EncryptionError& e, const std::string& name) {
    using K = formats::cfb::EncryptionError::Kind;
    switch (e.kind) {
    case K::WrongPassword:
        return kg::Error{"wrong_password", "The password is incorrect. Check that Caps Lock is off and try again."};
    case K::Unsupported:
        return kg::Error{"unsupported_format", "'" + name + "' uses " + e.text +
                                                   " encryption, which Spreadsheet editor can't open yet. Remove the "
                                                   "password in Excel and try again."};
    case K::Damaged: break;
    }
    return kg::Error{"invalid_workbook_file", "We can't open '" + name + "': the encrypted file is damaged (" + e.text + ")."};
}

}  // namespace

namespace {

// A package (password-protected or not) by its bytes, or a JSON workbook.
kg::Result<OpenedWorkbookFile> open_package_or_json(const std::string& path, std::string bytes,
                                                    const std::optional<std::string>& password) {
    OpenedWorkbookFile opened;
    auto kind = formats::xlsx::sniff_file_kind(bytes);
    if (kind == formats::xlsx::FileKind::Encrypted) {
        const std::string name = file_name_of(path);
        if (!password) {
            if (auto info = formats::xlsx::read_encryption_info(bytes); !info.ok())
                return encryption_error(info.error(), name);
            return kg::Error{"password_protected", "'" + name + "' is password-protected. Enter its password to open it."};
        }
        auto plain = formats::xlsx::decrypt_encrypted_package(bytes, *password);
        if (!plain.ok()) return encryption_error(plain.error(), name);
        if (formats::xlsx::sniff_file_kind(*plain) == formats::xlsx::FileKind::Encrypted)
            return kg::Error{"invalid_workbook_file",
                             "We can't open '" + name + "': the encrypted file is damaged (it holds another encrypted file)."};
        bytes = std::move(*plain);
        kind = formats::xlsx::sniff_file_kind(bytes);
        opened.encrypted = true;
        opened.warnings.emplace_back(kPasswordRemovedNotice);
    }
    if (kind == formats::xlsx::FileKind::LegacyBinary)
        return kg::Error{"unsupported_format", "'" + file_name_of(path) +
                                                   "' is an Excel 97-2003 (.xls) workbook or another legacy binary "
                                                   "file. Spreadsheet editor doesn't open these yet; save it as .xlsx "
                                                   "in Excel and try again."};
    if (kind == formats::xlsx::FileKind::Xlsb) {
        auto read = import_xlsb_workbook(bytes);
        if (!read.ok())
            return kg::Error{"invalid_workbook_file",
                             "We can't import '" + file_name_of(path) + "': " + formats::xlsx::fmt_open_error(read.error())};
        opened.workbook = std::move(read->workbook);
        opened.imported = true;
        for (std::string& text : read->warnings.texts) opened.warnings.push_back(std::move(text));
        return opened;
    }
    // An OpenDocument spreadsheet by its bytes, or bytes of no known workbook
    // kind under the .ods extension (the import then says what is wrong).
    if (kind == formats::xlsx::FileKind::Ods ||
        (kind != formats::xlsx::FileKind::Xlsx && lower_extension(path) == "ods")) {
        auto read = import_ods_workbook(bytes);
        if (!read.ok())
            return kg::Error{"invalid_workbook_file",
                             "We can't import '" + file_name_of(path) + "': " + formats::xlsx::fmt_open_error(read.error())};
        opened.workbook = std::move(read->workbook);
        opened.imported = true;
        for (std::string& text : read->warnings.texts) opened.warnings.push_back(std::move(text));
        return opened;
    }
    if (kind != formats::xlsx::FileKind::Xlsx && !is_package_extension(path)) {
        auto wb = workbook_from_json_text(bytes);
        if (!wb.ok()) return wb.error();
        opened.workbook = std::move(*wb);
        return opened;
    }
    auto read = read_xlsx_workbook(bytes);
    if (!read.ok())
        return kg::Error{"invalid_workbook_file",
                         "We can't open '" + file_name_of(path) + "': " + formats::xlsx::fmt_open_error(read.error())};
    opened.workbook = std::move(read->workbook);
    opened.package = true;
    for (std::string& text : read->warnings.texts) opened.warnings.push_back(std::move(text));
    return opened;
}

}  // namespace

kg::Result<Workbook> load_workbook_file(const std::string& path, const std::optional<std::string>& password) {
    if (lower_extension(path) == "json") return load_workbook_json_file(path);
    auto bytes = read_file_bytes_limited(path);
    if (!bytes.ok()) return bytes.error();
    auto opened = open_workbook_file(path, *bytes, password, false);
    if (!opened.ok()) return opened.error();
    return std::move(opened->workbook);
}

std::optional<WorkbookFileKind> file_kind_from_extension(std::string_view path) {
    const std::string ext = lower_extension(std::string(path));
    using K = WorkbookFileKind;
    if (ext == "xlsx" || ext == "xlsm" || ext == "xltx" || ext == "xltm") return K::Xlsx;
    if (ext == "xls" || ext == "xlt") return K::Xls;
    if (ext == "xlsb") return K::Xlsb;
    if (ext == "ods") return K::Ods;
    if (ext == "csv") return K::Csv;
    if (ext == "tsv" || ext == "tab" || ext == "txt") return K::Tsv;
    if (ext == "json" || ext == "zrjson") return K::Json;
    if (ext == "html" || ext == "htm") return K::Html;
    return std::nullopt;
}

std::string path_file_name(std::string_view path) { return file_name_of(std::string(path)); }

std::string path_file_stem(std::string_view path) {
    std::string name = path_file_name(path);
    const auto dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    return name;
}

std::optional<std::string> absolute_parent_dir(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos) return std::nullopt;
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(path), ec);
    if (ec || !full.is_absolute()) return std::nullopt;
    full = full.lexically_normal();
    // "/a/b/" and "/a/b/.." normalise to a folder with a trailing separator:
    // that folder itself is what the path names.
    if (full.filename().empty() && full != full.root_path()) full = full.parent_path();
    if (full == full.root_path()) return std::nullopt;
    return full.parent_path().string();
}

kg::Result<OpenedWorkbookFile> open_workbook_file(const std::string& name, std::string_view bytes,
                                                  const std::optional<std::string>& password, bool csv_as_text) {
    const std::optional<WorkbookFileKind> kind = file_kind_from_extension(name);
    if (kind == WorkbookFileKind::Csv || kind == WorkbookFileKind::Tsv) {
        DelimitedImportOptions options;
        options.delimiter = kind == WorkbookFileKind::Csv ? 0 : '\t';
        options.convert_values = !csv_as_text;
        auto wb = import_delimited_text(bytes, options);
        if (!wb.ok())
            return kg::Error{"invalid_workbook_file",
                             "We can't open '" + file_name_of(name) + "': " + formats::xlsx::fmt_open_error(wb.error())};
        OpenedWorkbookFile opened;
        opened.workbook = std::move(*wb);
        return opened;
    }
    if (kind == WorkbookFileKind::Json) {
        auto wb = workbook_from_json_text(bytes);
        if (!wb.ok()) return wb.error();
        OpenedWorkbookFile opened;
        opened.workbook = std::move(*wb);
        return opened;
    }
    return open_package_or_json(name, std::string(bytes), password);
}

kg::Result<std::string> save_workbook(const Workbook& workbook, WorkbookFileKind kind) {
    using K = WorkbookFileKind;
    switch (kind) {
    case K::Xls:
        return kg::Error{"unsupported_format", "Excel 97-2003 (.xls) is supported for import only. Save as .xlsx or "
                                               "another supported export format."};
    case K::Xlsb:
        return kg::Error{"unsupported_format",
                         "XLSB is supported for data import only. Save as .xlsx or another supported export format."};
    case K::Ods:
        return kg::Error{"unsupported_format",
                         "ODS is supported for data import only. Save as .xlsx or another supported export format."};
    case K::Json: return write_workbook_json(workbook);
    case K::Csv:
    case K::Tsv:
        return sheet_to_delimited_text(workbook, workbook.active_sheet, kind == K::Csv ? ',' : '\t',
                                       kMaxWorkbookFileBytes);
    case K::Html: {
        if (workbook.active_sheet >= workbook.sheet_count()) return kg::Error{"invalid_workbook", "no active sheet"};
        const RangeRef range = sheet_used_range(workbook.sheet(workbook.active_sheet)).value_or(RangeRef::cell(CellRef{0, 0}));
        auto table = range_to_clipboard_html(workbook, workbook.active_sheet, range, 0);
        if (!table) return kg::Error{"too_large", "the sheet is too large to save as a web page (at most 10,000 cells)"};
        const std::string title = html_escape(workbook.sheet(workbook.active_sheet).name);
        return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body>\n" +
               *table + "\n</body></html>\n";
    }
    case K::Xlsx: break;
    }
    auto bytes = write_xlsx_workbook(workbook, formats::xlsx::WorkbookKind::Workbook);
    if (!bytes.ok()) return kg::Error{"invalid_workbook", formats::xlsx::fmt_open_error(bytes.error())};
    return std::move(*bytes);
}

kg::Result<std::string> save_workbook_as(const Workbook& workbook, const std::string& path) {
    const std::optional<WorkbookFileKind> kind = file_kind_from_extension(path);
    if (!kind)
        return kg::Error{"unsupported_format",
                         file_name_of(path) + ": unknown file format. Save as .xlsx, .csv, .tsv, .json or .html."};
    if (*kind == WorkbookFileKind::Xlsx) {
        auto bytes = write_xlsx_workbook(workbook, formats::xlsx::workbook_kind_from_extension(path));
        if (!bytes.ok()) return kg::Error{"invalid_workbook", formats::xlsx::fmt_open_error(bytes.error())};
        return std::move(*bytes);
    }
    return save_workbook(workbook, *kind);
}

kg::Result<void> save_workbook_file(const Workbook& workbook, const std::string& path) {
    const std::string ext = lower_extension(path);
    if (ext == "xls")
        return kg::Error{"unsupported_format", "Excel 97-2003 (.xls) is supported for import only. Save as .xlsx or "
                                               "another supported export format."};
    if (ext == "xlsb")
        return kg::Error{"unsupported_format",
                         "XLSB is supported for data import only. Save as .xlsx or another supported export format."};
    if (ext == "ods")
        return kg::Error{"unsupported_format",
                         "ODS is supported for data import only. Save as .xlsx or another supported export format."};
    if (!is_package_extension(path)) return save_workbook_json_file(workbook, path);
    auto bytes = write_xlsx_workbook(workbook, formats::xlsx::workbook_kind_from_extension(path));
    if (!bytes.ok()) return kg::Error{"invalid_workbook", formats::xlsx::fmt_open_error(bytes.error())};
    return kg::replace_file(path, *bytes);
}

kg::Result<void> save_workbook_json_file(const Workbook& workbook, const std::string& path) {
    auto text = write_workbook_json(workbook);
    if (!text.ok()) return text.error();
    return kg::replace_file(path, *text);
}

}  // namespace kg::sheet::io
