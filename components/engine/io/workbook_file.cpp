#include "components/engine/io/workbook_file.h"

#include "components/engine/io/xlsx/table_part.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "formats/xlsx/encrypted_workbook.h"
#include "formats/xlsx/file_kind.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "base/file_read.h"
#include "base/file_replace.h"
#include "base/mapped_file.h"
#include "base/stop_request.h"
#include "components/model/display/clipboard_html.h"
#include "components/engine/io/delimited_text.h"
#include "components/engine/io/object_ids.h"
#include "components/engine/io/ods/ods_import.h"
#include "components/engine/io/xlsb/xlsb_import.h"
#include "components/engine/io/workbook_json.h"
#include "components/engine/lib/post_edit_checks.h"
#include "components/model/workbook/sheet_access.h"
#include "base/utf8.h"
#include "base/unicode_text.h"

namespace kg::sheet::io {
namespace {

// Tables renamed on a JSON open are named one by one up to here.
constexpr std::size_t kTableRenamesNamed = 20;

kg::Error io_error(const std::string& path) {
    return kg::Error{errno == ENOENT ? "not_found" : "io_error", path + ": " + std::strerror(errno)};
}

// A sheet filter over part of a table and the cells beside it, which the
// filter commands never make: a package keeps a filter over a table as the
// table's own and has no place for the rest, so the sheet's filter goes
// (the table keeps its own, rows stay as they are) and the read says so.
void drop_filters_beside_tables(Workbook& workbook, std::vector<std::string>& warnings) {
    for (std::size_t i = 0; i < workbook.sheet_count(); ++i) {
        const Sheet& sheet = workbook.sheet(i);
        if (!sheet.autofilter || filter_range_fits_tables(sheet, sheet.autofilter->range)) continue;
        warnings.push_back("The filter over " + range_ref_to_a1(sheet.autofilter->range) + " on sheet '" + sheet.name +
                           "' covers part of a table and the cells beside it, which a workbook can't keep; it was "
                           "removed and the table keeps its own filter.");
        workbook.sheet_mut(i)->autofilter.reset();
    }
}

kg::Result<Workbook> workbook_from_json_text(std::string_view text, std::vector<std::string>& warnings) {
    auto wb = read_workbook_json(text);
    if (!wb.ok()) return kg::Error{"invalid_workbook_json", wb.error().text()};
    Workbook out = std::move(*wb);
    out.styles.rebuild_index();
    if (out.sheets.empty()) return new_workbook();
    // Commands find a sheet by its name, an object by its id and a
    // PivotTable by its name: a later one of a taken one gets its own, the
    // first keeps it.
    make_sheet_names_unique(out, warnings);
    make_object_ids_unique(out, warnings);
    make_sheet_pivot_names_unique(out, warnings);
    drop_repeated_defined_names(out, warnings);
    // Tables as a package saves them (a column list as wide as the range,
    // names the format holds, each table's its own in the workbook), so
    // that a save gives them back as read.
    // A table renamed so is named in a warning, as sheets and PivotTables
    // are: formulas naming the old name mean the table that kept it.
    std::uint64_t table_columns = 0;
    TableNamesTaken table_names;
    bool all_tables = true;
    std::size_t renamed_tables = 0;
    for (std::size_t i = 0; i < out.sheet_count(); ++i) {
        if (out.sheet(i).tables.empty()) continue;
        std::unordered_map<std::uint32_t, std::string> read_names;  // by id, unique by now
        for (const Table& t : out.sheet(i).tables) read_names.emplace(t.id, t.name);
        all_tables = settle_sheet_tables(*out.sheet_mut(i), table_columns, table_names) && all_tables;
        for (const Table& t : out.sheet(i).tables) {
            const auto read = read_names.find(t.id);
            if (read == read_names.end() || read->second == t.name) continue;
            if (renamed_tables++ >= kTableRenamesNamed) continue;
            warnings.push_back(table_renamed_warning(read->second, t, out.sheet(i).name));
        }
    }
    if (renamed_tables > kTableRenamesNamed)
        warnings.push_back(std::to_string(renamed_tables - kTableRenamesNamed) +
                           " more tables were renamed: an earlier table has their name or a table cannot have it");
    if (!all_tables) warnings.emplace_back(kTablesPastColumnLimit);
    for (std::size_t i = 0; i < out.sheet_count(); ++i)
        if (!out.sheet(i).tables.empty())
            for (std::string& text : give_read_tables_data_rows(*out.sheet_mut(i))) warnings.push_back(std::move(text));
    drop_filters_beside_tables(out, warnings);
    return out;
}

}  // namespace

namespace {

// The file at `path` opened for reading, and its size: only a regular file
// (opened without waiting, so that a FIFO or device named by outside input
// cannot hang the open) within the size a workbook file may have. The
// messages are the workbook open's own: the path and the system's reason.
kg::Result<kg::RegularFile> open_file_limited(const std::string& path) {
    auto file = kg::open_regular_file(path);
    if (!file.ok()) {
        const kg::RegularFileError& e = file.error();
        switch (e.kind) {
        case kg::RegularFileError::Kind::NotAFile: return kg::Error{"io_error", path + ": not a regular file"};
        case kg::RegularFileError::Kind::NotFound: return kg::Error{"not_found", path + ": " + std::strerror(e.system_error)};
        case kg::RegularFileError::Kind::Failed: break;
        }
        return kg::Error{"io_error", path + ": " + std::strerror(e.system_error)};
    }
    if (file->size() > kMaxWorkbookFileBytes)
        return kg::Error{"file_too_large", "files larger than 2 GB aren't supported"};
    return std::move(*file);
}

constinit std::atomic<void (*)(int, std::size_t)> g_read_hook{nullptr};

// The file's bytes up to the size it had when opened; `shortened` says
// whether its end came first (another program cut it meanwhile).
kg::Result<std::string> read_open_file(const std::string& path, const kg::RegularFile& file, bool& shortened) {
    std::string text;
    text.resize(static_cast<std::size_t>(file.size()));
    if (auto* hook = g_read_hook.load(std::memory_order_acquire)) hook(file.fd(), text.size());
    std::size_t got = 0;
    shortened = false;
    while (got < text.size()) {
        ssize_t n = ::read(file.fd(), text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return io_error(path);
        if (n == 0) {
            shortened = true;
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    return text;
}

constexpr std::size_t kMapFilesFrom = std::size_t{1} << 20;

}  // namespace

kg::Result<std::string> read_file_bytes_limited(const std::string& path) {
    // Read as a workbook is, so that a file cut while read is refused by the
    // same check rather than taken whole from the bytes that came.
    auto file = read_workbook_file_bytes(path);
    if (!file.ok()) return file.error();
    std::string bytes(file->bytes());
    if (auto whole = file->read_whole(path); !whole.ok()) return whole.error();
    return bytes;
}

void set_file_read_hook_for_tests(void (*hook)(int fd, std::size_t size)) {
    g_read_hook.store(hook, std::memory_order_release);
}

kg::Result<WorkbookFileBytes> read_workbook_file_bytes(const std::string& path) {
    auto file = open_file_limited(path);
    if (!file.ok()) return file.error();
    WorkbookFileBytes out(std::move(*file));
    if (out.file_.size() >= kMapFilesFrom)
        out.mapped_ = kg::MappedFile(out.file_.fd(), static_cast<std::size_t>(out.file_.size()));
    if (out.mapped_.mapped()) return out;
    auto text = read_open_file(path, out.file_, out.shortened_);
    if (!text.ok()) return text.error();
    out.text_ = std::move(*text);
    return out;
}

namespace {

std::string lower_extension(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = file.rfind('.');
    if (dot == std::string::npos) return "";
    return ascii_lower(std::string_view(file).substr(dot + 1));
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

using formats::xlsx::FileKind;

// The workbook a spreadsheet file's reader gave, with its warnings: a
// package is opened; binary workbooks and OpenDocument spreadsheets are
// imported as data, the workbook marked so that saving never writes a
// package over the file.
kg::Result<OpenedWorkbook> opened_spreadsheet(const std::string& name,
                                              Result<XlsxReadResult, formats::xlsx::SpreadsheetFileError> read,
                                              bool package) {
    if (!read.ok())
        return kg::Error{"invalid_workbook_file", std::string(package ? "We can't open '" : "We can't import '") +
                                                      name + "': " + formats::xlsx::fmt_open_error(read.error())};
    OpenedWorkbook opened;
    opened.workbook = std::move(read->workbook);
    opened.package = package;
    opened.imported = !package;
    for (std::string& text : read->warnings.texts) opened.warnings.push_back(std::move(text));
    opened.macros_removed = read->warnings.macros_removed;
    return opened;
}

kg::Result<OpenedWorkbook> read_package(const std::string& name, std::string_view bytes, bool) {
    const auto digits = digit_width_measure();
    XlsxReadLimits limits;
    limits.digit_width = digits.get();
    return opened_spreadsheet(name, read_xlsx_workbook(bytes, limits), true);
}

kg::Result<OpenedWorkbook> read_xlsb(const std::string& name, std::string_view bytes, bool) {
    return opened_spreadsheet(name, import_xlsb_workbook(bytes, digit_width_measure().get()), false);
}

kg::Result<OpenedWorkbook> read_ods(const std::string& name, std::string_view bytes, bool) {
    return opened_spreadsheet(name, import_ods_workbook(bytes), false);
}

kg::Result<OpenedWorkbook> refuse_legacy(const std::string& name, std::string_view, bool) {
    return kg::Error{"unsupported_format", "'" + name +
                                               "' is an Excel 97-2003 (.xls) workbook or another legacy binary "
                                               "file. Spreadsheet editor doesn't open these yet; save it as .xlsx "
                                               "in Excel and try again."};
}

kg::Result<OpenedWorkbook> read_json(const std::string&, std::string_view bytes, bool) {
    OpenedWorkbook opened;
    auto wb = workbook_from_json_text(bytes, opened.warnings);
    if (!wb.ok()) return kg::Error{wb.error().code, "not a Spreadsheet editor JSON workbook: " + wb.error().message};
    opened.workbook = std::move(*wb);
    return opened;
}

kg::Result<OpenedWorkbook> read_delimited(const std::string& name, std::string_view bytes, bool keep_text,
                                          std::uint8_t delimiter) {
    DelimitedImportOptions options;
    options.delimiter = delimiter;
    options.convert_values = !keep_text;
    DelimitedImportCuts cuts;
    auto wb = import_delimited_text(bytes, options, &cuts);
    if (!wb.ok())
        return kg::Error{"invalid_workbook_file", "We can't open '" + name + "': " + formats::xlsx::fmt_open_error(wb.error())};
    OpenedWorkbook opened;
    opened.workbook = std::move(*wb);
    opened.warnings = delimited_import_warnings(cuts);
    name_sheet_from_file_stem(opened.workbook, name);
    return opened;
}

kg::Result<OpenedWorkbook> read_tab_separated(const std::string& name, std::string_view bytes, bool keep_text) {
    return read_delimited(name, bytes, keep_text, '\t');
}

kg::Result<OpenedWorkbook> read_detected_delimiter(const std::string& name, std::string_view bytes, bool keep_text) {
    return read_delimited(name, bytes, keep_text, 0);
}

using BytesReader = kg::Result<OpenedWorkbook> (*)(const std::string& name, std::string_view bytes, bool keep_text);

// One reader for each WorkbookReader, in its order.
constexpr BytesReader kBytesReaders[] = {
    read_package, read_xlsb, read_ods, read_json, read_tab_separated, read_detected_delimiter,
    refuse_legacy,
};

constexpr std::uint8_t content_bit(FileKind k) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(k)); }
constexpr std::uint16_t kind_bit(std::optional<WorkbookFileKind> k) {
    return static_cast<std::uint16_t>(1u << (k ? static_cast<unsigned>(*k) : 8u));
}

constexpr std::uint8_t kAnyContent = 0xFF;
constexpr std::uint16_t kAnyExtension = 0x1FF;
constexpr std::uint8_t kUndecided =
    content_bit(FileKind::Text) | content_bit(FileKind::Encrypted) | content_bit(FileKind::Unknown);

struct ReaderRow {
    std::uint8_t contents;     // content kinds (bits by FileKind)
    std::uint16_t extensions;  // extension kinds (bits by WorkbookFileKind; bit 8: no known extension)
    WorkbookReader reader;
};

// The first row matching both the content and the extension decides.
constexpr ReaderRow kReaderTable[] = {
    {content_bit(FileKind::Xlsx), kAnyExtension, WorkbookReader::Xlsx},
    {content_bit(FileKind::Xlsb), kAnyExtension, WorkbookReader::Xlsb},
    {content_bit(FileKind::Ods), kAnyExtension, WorkbookReader::Ods},
    {content_bit(FileKind::LegacyBinary), kAnyExtension, WorkbookReader::Legacy},
    {kUndecided, kind_bit(WorkbookFileKind::Xlsb), WorkbookReader::Xlsb},
    {kUndecided, kind_bit(WorkbookFileKind::Ods), WorkbookReader::Ods},
    {kUndecided, kind_bit(WorkbookFileKind::Json), WorkbookReader::Json},
    {kUndecided, kind_bit(WorkbookFileKind::Tsv), WorkbookReader::DelimitedTab},
    {content_bit(FileKind::Encrypted) | content_bit(FileKind::Unknown), kind_bit(WorkbookFileKind::Xlsx),
     WorkbookReader::Xlsx},
    {kAnyContent, kAnyExtension, WorkbookReader::DelimitedDetect},
};

}  // namespace

WorkbookReader choose_workbook_reader(FileKind content, std::optional<WorkbookFileKind> extension) {
    for (const ReaderRow& row : kReaderTable) {
        if ((row.contents & content_bit(content)) != 0 && (row.extensions & kind_bit(extension)) != 0) return row.reader;
    }
    return WorkbookReader::DelimitedDetect;
}

kg::Result<OpenedWorkbook> read_workbook_bytes(const std::string& name, std::string_view bytes, bool keep_text) {
    const FileKind content = formats::xlsx::sniff_file_kind(bytes);
    // A flat OpenDocument spreadsheet is XML text: by its root, whatever its name.
    const WorkbookReader reader = content == FileKind::Text && is_flat_ods_document(bytes)
                                      ? WorkbookReader::Ods
                                      : choose_workbook_reader(content, file_kind_from_extension(name));
    kg::Result<OpenedWorkbook> read = kBytesReaders[static_cast<std::size_t>(reader)](file_name_of(name), bytes, keep_text);
    // A read the program's stop request cut short at a budget point (or one
    // that ended as it came) is no book: whatever it made is dropped.
    if (program_stop_requested()) return kg::Error{std::string(kReadStoppedCode), std::string(kReadStoppedText)};
    return read;
}

kg::Result<OpenedWorkbook> open_workbook_file(const std::string& name, std::string_view bytes,
                                              const std::optional<std::string>& password, bool keep_text) {
    if (formats::xlsx::sniff_file_kind(bytes) != FileKind::Encrypted) {
        auto opened = read_workbook_bytes(name, bytes, keep_text);
        if (opened.ok()) refit_rows_after_open(opened->workbook);
        return opened;
    }
    const std::string file = file_name_of(name);
    const kg::Error asks_password{"password_protected",
                                  "'" + file + "' is password-protected. Enter its password to open it."};
    bool default_password = false;
    Result<std::string, formats::cfb::EncryptionError> plain = std::string();
    if (!password) {
        // Without a password the header decides: a file no password could
        // open is refused at once, before any key is derived.
        auto header = formats::xlsx::read_encryption_info(bytes);
        if (!header.ok()) return encryption_error(header.error(), file);
        // Excel encrypts a workbook that is only write-protected with its
        // default password and opens it without asking: so do we, with
        // nothing to remove. The attempt costs a key derivation, so it is
        // made only for a header asking no more rounds than Excel and Calc
        // write; any other file asks for its password straight away.
        if (header->spin_count > kDefaultPasswordMaxSpinCount) return asks_password;
        plain = formats::xlsx::decrypt_encrypted_package(bytes, kExcelDefaultPassword);
        if (!plain.ok() && plain.error().kind == formats::cfb::EncryptionError::Kind::WrongPassword) return asks_password;
        default_password = true;
    } else {
        plain = formats::xlsx::decrypt_encrypted_package(bytes, *password);
    }
    if (!plain.ok()) return encryption_error(plain.error(), file);
    if (formats::xlsx::sniff_file_kind(*plain) == FileKind::Encrypted)
        return kg::Error{"invalid_workbook_file",
                         "We can't open '" + file + "': the encrypted file is damaged (it holds another encrypted file)."};
    auto opened = read_workbook_bytes(name, *plain, keep_text);
    if (!opened.ok()) return opened;
    refit_rows_after_open(opened->workbook);
    if (default_password) return opened;
    opened->encrypted = true;
    opened->warnings.insert(opened->warnings.begin(), std::string(kPasswordRemovedNotice));
    return opened;
}

std::optional<Workbook> read_workbook_first_screen(const std::string& name, std::string_view bytes, std::uint32_t rows,
                                                   std::uint64_t from_bytes) {
    const FileKind content = formats::xlsx::sniff_file_kind(bytes);
    if (rows == 0 || content != FileKind::Xlsx) return std::nullopt;
    if (choose_workbook_reader(content, file_kind_from_extension(name)) != WorkbookReader::Xlsx) return std::nullopt;
    const auto digits = digit_width_measure();
    XlsxReadLimits limits;
    limits.digit_width = digits.get();
    limits.first_screen_rows = rows;
    limits.first_screen_from_bytes = from_bytes;
    auto read = read_xlsx_workbook(bytes, limits);
    if (!read.ok()) return std::nullopt;
    refit_rows_after_open(read->workbook);
    return std::move(read->workbook);
}

void refit_rows_after_open(Workbook& workbook) {
    for (std::uint32_t s = 0; s < workbook.sheet_count(); ++s) {
        std::vector<std::uint32_t> rows;
        workbook.sheet(s).cells.for_each([&](std::uint32_t row, std::uint32_t, const Cell&) {
            if (rows.empty() || rows.back() != row) rows.push_back(row);
        });
        MergedLineWalk merged(workbook.sheet(s).merges);
        for (const std::uint32_t row : rows) {
            std::optional<float> before;
            if (auto it = workbook.sheet(s).rows.find(row); it != workbook.sheet(s).rows.end()) before = it->second.size;
            autofit_row_height(workbook, s, row, &merged);
            if (!before) continue;
            const Sheet& sheet = workbook.sheet(s);
            const auto after = sheet.rows.find(row);
            if (after == sheet.rows.end() || !after->second.size || *before > *after->second.size + 0.5f)
                workbook.sheet_mut(s)->rows[row].size = before;
        }
    }
}

void name_sheet_from_file_stem(Workbook& workbook, std::string_view name) {
    if (workbook.sheet_count() == 0) return;
    const std::string stem = path_file_stem(name);
    std::string cleaned;
    std::size_t kept = 0;
    if (kg::is_valid_utf8(stem)) {
        std::size_t pos = 0;
        while (pos < stem.size() && kept < 31) {
            const std::size_t from = pos;
            const char32_t c = kg::next_scalar(stem, pos);
            if (c == U'*' || c == U'/' || c == U':' || c == U'?' || c == U'[' || c == U'\\' || c == U']') continue;
            cleaned.append(stem, from, pos - from);
            ++kept;
        }
    }
    const std::size_t first = cleaned.find_first_not_of('\'');
    if (first == std::string::npos) return;
    cleaned = cleaned.substr(first, cleaned.find_last_not_of('\'') - first + 1);
    if (kg::ascii_iequals(cleaned, "History")) return;
    workbook.sheet_mut(0)->name = std::move(cleaned);
}

kg::Result<void> WorkbookFileBytes::read_whole(const std::string& path) const {
    // Pages of a mapped file that could not be read (the file was shortened,
    // or the disk failed) read as zeros. A file as it was mapped had all its
    // pages, so the fault was the disk's: the error a read of the file gives.
    if (mapped_.cut() && mapped_.cut_cause(file_.fd()) == kg::CutCause::read_error)
        return kg::Error{"io_error", path + ": " + std::strerror(EIO)};
    if (mapped_.cut() || shortened_)
        return kg::Error{"file_changed",
                         "We can't open '" + file_name_of(path) + "': the file changed while it was being read."};
    return {};
}

namespace {

bool is_spreadsheet_package(FileKind kind) {
    return kind == FileKind::Xlsx || kind == FileKind::Xlsb || kind == FileKind::Ods;
}

}  // namespace

kg::Result<OpenedWorkbook> load_opened_workbook_file(const std::string& path, const WorkbookFileBytes& file,
                                                     const WorkbookFileOpen& how) {
    const std::string_view bytes = file.bytes();
    kg::Result<OpenedWorkbook> opened =
        !how.values_only ? open_workbook_file(path, bytes, how.password, how.keep_text)
        : is_spreadsheet_package(formats::xlsx::sniff_file_kind(bytes))
            ? read_workbook_bytes(path, bytes, false)
            : kg::Result<OpenedWorkbook>(kg::Error{"unsupported_format", "not a workbook this version can read"});
    // Whatever was made of bytes that were not the file's is dropped.
    if (auto whole = file.read_whole(path); !whole.ok()) return whole.error();
    return opened;
}

kg::Result<OpenedWorkbook> load_opened_workbook_file(const std::string& path, const WorkbookFileOpen& how) {
    auto file = read_workbook_file_bytes(path);
    if (!file.ok()) return file.error();
    return load_opened_workbook_file(path, *file, how);
}

std::optional<WorkbookFileKind> file_kind_from_extension(std::string_view path) {
    const std::string ext = lower_extension(std::string(path));
    using K = WorkbookFileKind;
    if (ext == "xlsx" || ext == "xlsm" || ext == "xltx" || ext == "xltm") return K::Xlsx;
    if (ext == "xls" || ext == "xlt") return K::Xls;
    if (ext == "xlsb") return K::Xlsb;
    if (ext == "ods" || ext == "fods") return K::Ods;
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

std::optional<std::string> absolute_path_text(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos) return std::nullopt;
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(path), ec);
    if (ec || !full.is_absolute()) return std::nullopt;
    return full.lexically_normal().string();
}

std::optional<std::string> canonical_path_text(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos) return std::nullopt;
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::canonical(std::filesystem::path(path), ec);
    if (ec) return std::nullopt;
    std::string text = full.string();
    if (!kg::is_valid_utf8(text)) return std::nullopt;
    return text;
}

kg::Result<std::string> sheet_to_delimited_bytes(const Workbook& workbook, std::uint32_t sheet, std::uint8_t delimiter) {
    return sheet_to_delimited_text(workbook, sheet, delimiter, kMaxDelimitedExportBytes);
}

namespace {

// A cell of an .xlsx workbook holds at most 32,767 characters (UTF-16 code
// units, as the format counts them). A longer text is refused before the
// work, naming the cell: cutting it would lose what the user typed.
constexpr std::size_t kMaxXlsxCellChars = 32767;

kg::Result<void> check_xlsx_limits(const Workbook& workbook, const std::string& path) {
    // More sheets than the reader takes would make a file this program
    // cannot open again: refused before the work.
    if (workbook.sheet_count() > kMaxWorkbookSheets)
        return kg::Error{"invalid_workbook", "We can't save '" + file_name_of(path) + "': it has " +
                                                 std::to_string(workbook.sheet_count()) + " sheets; an .xlsx workbook "
                                                 "holds at most " + std::to_string(kMaxWorkbookSheets) + "."};
    for (std::uint32_t i = 0; i < workbook.sheet_count(); ++i) {
        const Sheet& sheet = workbook.sheet(i);
        std::optional<std::string> too_long;
        sheet.cells.for_each([&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
            if (too_long || !cell.value.is_text() || cell.value.as_text().size() <= kMaxXlsxCellChars) return;
            const std::size_t units = kg::utf16_length(cell.value.as_text());
            if (units > kMaxXlsxCellChars)
                too_long = "cell " + sheet.name + "!" + cell_ref_to_a1(CellRef{row, col}) + " holds " +
                           std::to_string(units) + " characters";
        });
        if (too_long)
            return kg::Error{"invalid_workbook", "We can't save '" + file_name_of(path) + "': " + *too_long +
                                                     ", more than the 32,767 a cell of an .xlsx workbook holds. "
                                                     "Shorten it, or save as .json to keep it whole."};
    }
    return {};
}

}  // namespace

kg::Result<std::string> save_workbook(const Workbook& workbook, const std::string& path, WorkbookFileKind kind) {
    using K = WorkbookFileKind;
    const bool active_exists = workbook.active_sheet < workbook.sheet_count();
    switch (kind) {
    case K::Xls:
        return kg::Error{"unsupported_format", "Excel 97-2003 (.xls) workbooks are neither opened nor saved. Save as .xlsx or "
                                               "another supported export format."};
    case K::Xlsb:
        return kg::Error{"unsupported_format",
                         "XLSB is supported for data import only. Save as .xlsx or another supported export format."};
    case K::Ods:
        return kg::Error{"unsupported_format",
                         "ODS is supported for data import only. Save as .xlsx or another supported export format."};
    case K::Json: return write_workbook_json(workbook);
    case K::Csv:
        if (!active_exists) return std::string();
        return sheet_to_delimited_bytes(workbook, workbook.active_sheet, workbook.csv_delimiter.value_or(','));
    case K::Tsv:
        if (!active_exists) return std::string();
        return sheet_to_delimited_bytes(workbook, workbook.active_sheet, '\t');
    case K::Html:
        if (!active_exists) return std::string();
        return sheet_to_html_page(workbook, workbook.active_sheet);
    case K::Xlsx: break;
    }
    if (auto fits = check_xlsx_limits(workbook, path); !fits.ok()) return fits.error();
    const auto digits = digit_width_measure();
    XlsxWriteOptions options;
    options.digit_width = digits.get();
    auto bytes = write_xlsx_workbook(workbook, formats::xlsx::workbook_kind_from_extension(path), options);
    if (!bytes.ok()) return kg::Error{"invalid_workbook", formats::xlsx::fmt_open_error(bytes.error())};
    return std::move(*bytes);
}

kg::Result<std::string> save_workbook_as(const Workbook& workbook, const std::string& path) {
    const std::optional<WorkbookFileKind> kind = file_kind_from_extension(path);
    if (!kind) {
        std::string name = file_name_of(path);
        if (name.empty() || !kg::is_valid_utf8(name)) name = path;
        return kg::Error{"unsupported_format", name + ": unknown file format. Save as .xlsx, .csv, .tsv, .json or .html."};
    }
    return save_workbook(workbook, path, *kind);
}

kg::Result<void> write_file_replacing(const std::string& path, std::string_view bytes) {
    return kg::replace_file(path, bytes);
}

kg::Result<void> save_xlsx_workbook_file(const Workbook& workbook, const std::string& path) {
    if (kg::replace_file_rewrites_in_place(path)) {
        auto bytes = save_workbook(workbook, path, WorkbookFileKind::Xlsx);
        if (!bytes.ok()) return bytes.error();
        return write_file_replacing(path, *bytes);
    }
    if (auto fits = check_xlsx_limits(workbook, path); !fits.ok()) return fits.error();
    // The temporary file is made once the first bytes are ready: a workbook
    // refused before that leaves no trace.
    // A large sheet's deflated rows wait beside the file being saved, on the
    // disk that takes the package anyway.
    const auto digits = digit_width_measure();
    XlsxWriteOptions options;
    options.digit_width = digits.get();
    if (auto target = kg::resolve_file_links(path); target.ok()) {
        const std::filesystem::path folder = std::filesystem::path(*target).parent_path();
        options.spill_folder = folder.empty() ? std::string(".") : folder.string();
    }
    std::optional<kg::FileReplacement> file;
    std::optional<kg::Error> write_error;
    auto written = write_xlsx_workbook_to(
        workbook,
        [&](std::string_view piece) {
            if (!file) {
                auto begun = kg::FileReplacement::begin(path);
                if (!begun.ok()) {
                    write_error = begun.error();
                    return false;
                }
                file.emplace(std::move(*begun));
            }
            auto w = file->write(piece);
            if (!w.ok()) write_error = w.error();
            return w.ok();
        },
        formats::xlsx::workbook_kind_from_extension(path), options);
    if (write_error) return *write_error;
    if (!written.ok()) return kg::Error{"invalid_workbook", formats::xlsx::fmt_open_error(written.error())};
    if (!file) return kg::Error{"io_error", "can't write '" + path + "': nothing was written"};
    return file->commit();
}

kg::Result<void> save_workbook_file(const Workbook& workbook, const std::string& path) {
    if (file_kind_from_extension(path) == WorkbookFileKind::Json) return save_workbook_json_file(workbook, path);
    if (file_kind_from_extension(path) == WorkbookFileKind::Xlsx) return save_xlsx_workbook_file(workbook, path);
    auto bytes = save_workbook_as(workbook, path);
    if (!bytes.ok()) return bytes.error();
    return write_file_replacing(path, *bytes);
}

// Written in pieces into the safe save: the text is never held whole, and a
// refused or failed write leaves the file as it was.
kg::Result<void> save_workbook_json_file(const Workbook& workbook, const std::string& path, std::uint64_t max_bytes) {
    auto file = kg::FileReplacement::begin(path);
    if (!file.ok()) return file.error();
    std::optional<kg::Error> write_error;
    auto written = write_workbook_json_to(workbook, [&](std::string_view piece) {
        auto w = file->write(piece);
        if (!w.ok()) write_error = w.error();
        return w.ok();
    }, max_bytes);
    if (write_error) return *write_error;
    if (!written.ok()) return written.error();
    return file->commit();
}

}  // namespace kg::sheet::io
