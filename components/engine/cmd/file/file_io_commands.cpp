// Opening, saving, encoding, closing and exporting whole documents. Paths
// come from the caller: they are only ever read whole as regular files
// (io::load_opened_workbook_file) and written through
// io::write_file_replacing; no path reaches a shell.
#include <sys/stat.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ascii_text.h"
#include "base/base64.h"
#include "base/file_replace.h"
#include "components/engine/cmd/file/file_commands.h"
#include "components/engine/cmd/support/geometry/sizing.h"
#include "components/engine/io/workbook_file.h"
#include "components/engine/io/xlsx/kept_parts.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"

namespace kg::sheet {
namespace {

using io::WorkbookFileKind;

// True only for the JSON boolean true (the text "true" is not).
bool arg_true(const kg::Json& args, std::string_view key) {
    if (!args.is_object()) return false;
    const auto it = args.find(std::string(key));
    return it != args.end() && it->is_boolean() && it->get<bool>();
}

std::optional<std::string> arg_text(const kg::Json& args, std::string_view key) {
    if (const auto text = arg_str(args, key)) return std::string(*text);
    return std::nullopt;
}

// A "data:...," prefix is skipped up to its first comma.
std::optional<std::string> decode_base64_argument(std::string_view text) {
    if (text.starts_with("data:")) {
        const auto comma = text.find(',');
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    }
    auto bytes = kg::base64_decode(text);
    if (!bytes.ok()) return std::nullopt;
    return std::move(*bytes);
}

bool is_import_only(std::optional<WorkbookFileKind> kind) {
    return kind == WorkbookFileKind::Xls || kind == WorkbookFileKind::Xlsb || kind == WorkbookFileKind::Ods;
}

// The only document, untitled, untouched and empty: an open replaces it.
bool is_pristine_window(const Engine& engine) {
    if (engine.workbooks.size() != 1 || engine.active != 0) return false;
    const OpenWorkbook& doc = engine.workbooks[0];
    if (doc.path || doc.modified() || !doc.undo.empty()) return false;
    for (const auto& sheet : doc.workbook->sheets)
        if (!sheet->cells.empty()) return false;
    return true;
}

void queue_import_notice(Engine& engine, const std::vector<std::string>& warnings, bool encrypted) {
    const std::vector<std::string> notices = drop_password_notice(warnings, encrypted);
    if (notices.empty()) return;
    std::string text;
    for (std::size_t i = 0; i < notices.size() && i < 5; ++i) {
        if (i > 0) text += "\n\n";
        text += notices[i];
    }
    if (notices.size() > 5) text += "\n\n" + std::to_string(notices.size() - 5) + " additional import warnings.";
    UiRequest request;
    request.kind = UiRequest::Kind::Message;
    request.text = std::move(text);
    engine.ui_requests.push_back(std::move(request));
}

bool is_pdf_path(std::string_view path) {
    const std::string ext = [&] {
        const auto slash = path.find_last_of('/');
        const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
        const auto dot = file.rfind('.');
        return dot == std::string_view::npos ? std::string() : std::string(file.substr(dot + 1));
    }();
    return ascii_iequals(ext, "pdf");
}

std::optional<OpenWorkbook::DiskStamp> disk_stamp_of(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return OpenWorkbook::DiskStamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                                   static_cast<std::uint64_t>(st.st_size),
                                   static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// Why a plain Save must not write over the document's own file: it was not
// read whole, or another program has changed it since. Save As (a name the
// user gives) or `replace` goes ahead.
std::optional<std::string> save_over_refusal(const OpenWorkbook& doc) {
    const std::string name = io::path_file_name(*doc.path);
    if (doc.read_damaged) {
        return "'" + name +
               "' was not read whole when it was opened; saving over it would lose what could not be read. Use "
               "Save As to save this workbook under another name.";
    }
    const auto now = disk_stamp_of(*doc.path);
    if (doc.disk_stamp && now && *now != *doc.disk_stamp) {
        return "'" + name +
               "' was changed on disk by another program since it was opened here; saving would overwrite those "
               "changes. Use Save As to save this workbook under another name.";
    }
    return std::nullopt;
}

CmdResult write_bytes(const std::string& path, const std::string& bytes) {
    if (auto written = io::write_file_replacing(path, bytes); !written.ok()) return CmdError::msg(written.error().message);
    return kg::Json(nullptr);
}

// A first screen is shown for a package whose active sheet's part inflates
// to this much or more; a smaller one is read whole before it is shown (its
// read is about as quick as the first screen's would be).
constexpr std::uint64_t kFirstScreenFromBytes = std::uint64_t{1} << 20;
// Rows read below the view's top row at 100 % (more when zoomed out): more
// than the tallest window shows at the default row height.
constexpr std::uint32_t kFirstScreenRows = 120;

// What the whole read of a first-screen open hands its finish: the reader's
// warnings, whether the bytes were a package, or why the file was refused.
struct WholeOpenRead {
    std::optional<kg::Error> refusal;
    std::vector<std::string> warnings;
    bool package = false;
    bool encrypted = false;
    bool macros_removed = false;
};

// `macrosRemoved` (true) only when the file's macros were left out.
kg::Json opened_reply(const Engine& engine, std::size_t index, const std::vector<std::string>& warnings,
                      bool macros_removed) {
    kg::Json sheets = kg::Json::array();
    for (const auto& sheet : engine.workbooks[index].workbook->sheets) sheets.push_back(sheet->name);
    kg::Json reply{{"index", index},
                   {"sheets", std::move(sheets)},
                   {"title", document_title(engine.workbooks[index])},
                   {"warnings", warnings}};
    if (macros_removed) reply["macrosRemoved"] = true;
    return reply;
}

// The first screen shown at once, the file read whole on the open's
// worker; the open ends (warnings, import notices, a damaged read, or the
// refusal) as a whole open would, once that read has ended.
CmdResult open_first_screen(Engine& engine, const std::string& path, io::WorkbookFileBytes file, Workbook screen) {
    const std::optional<WorkbookFileKind> name_kind = io::file_kind_from_extension(path);
    std::string title = io::path_file_name(path);
    if (title.empty()) title = "Book";
    std::optional<std::string> dir = io::absolute_parent_dir(path);
    screen.source_dir = dir;
    auto read = std::make_shared<WholeOpenRead>();
    OpenWorkbook::WholeReadOnWorker whole;
    // The worker reads the same bytes the first screen came from, while the
    // file stays open; they go with the read.
    whole.read = [read, path, dir = std::move(dir),
                  file = std::make_shared<io::WorkbookFileBytes>(std::move(file))]() mutable -> std::optional<Workbook> {
        auto opened = io::load_opened_workbook_file(path, *file, {});
        file.reset();
        if (!opened.ok()) {
            read->refusal = opened.error();
            return std::nullopt;
        }
        read->warnings = std::move(opened->warnings);
        read->package = opened->package;
        read->encrypted = opened->encrypted;
        read->macros_removed = opened->macros_removed;
        opened->workbook.source_dir = dir;
        return std::move(opened->workbook);
    };
    whole.finish = [read, name_kind](Engine& engine, std::optional<std::size_t> index) -> CmdResult {
        if (!index) {
            if (read->refusal) return CmdError::coded(read->refusal->code, read->refusal->message);
            return CmdError::msg("the file could not be read");
        }
        OpenWorkbook& document = engine.workbooks[*index];
        if (!name_kind && read->package) document.source_kind = static_cast<std::uint8_t>(WorkbookFileKind::Xlsx);
        // Any notice but the removed password's says content was lost.
        if (!drop_password_notice(read->warnings, read->encrypted).empty()) document.read_damaged = true;
        queue_import_notice(engine, read->warnings, read->encrypted);
        return opened_reply(engine, *index, read->warnings, read->macros_removed);
    };
    if (is_pristine_window(engine)) engine.close_workbook(0);
    OpenWorkbook document(std::move(screen), path, title, engine.open_recalc_worker, std::move(whole));
    document.disk_stamp = disk_stamp_of(path);
    const std::size_t index = engine.push_workbook(std::move(document));
    kg::Json reply = opened_reply(engine, index, {}, false);
    reply["reading"] = true;
    return reply;
}

}  // namespace

CmdResult cmd_file_open(Engine& engine, kg::Json args) {
    // Taken by this open, whatever it does.
    const bool first_screen = std::exchange(engine.first_screen_next_open, false) && engine.recalc_opens_on_worker;
    const std::optional<std::string> path = arg_text(args, "path");
    const std::optional<std::string> base64 = arg_text(args, "base64");
    std::string name;
    std::string bytes;                         // given as base64
    std::optional<io::WorkbookFileBytes> file;  // or read from `path`
    if (base64) {
        name = arg_text(args, "name").value_or("Book.xlsx");
        auto decoded = decode_base64_argument(*base64);
        if (!decoded) return CmdError::invalid_params("file.open", "invalid base64");
        bytes = std::move(*decoded);
    } else if (path) {
        // The file of an open document, however its path is written ("./b.xlsx",
        // a link to it): a second document over one file would let the save of
        // either write over the other's work.
        const std::optional<std::string> wanted = io::canonical_path_text(*path);
        for (std::size_t i = 0; i < engine.workbooks.size(); ++i) {
            const std::optional<std::string>& open_path = engine.workbooks[i].path;
            if (!open_path) continue;
            if (*open_path == *path || (wanted && io::canonical_path_text(*open_path) == wanted)) {
                engine.active = i;
                return kg::Json{{"alreadyOpen", true}, {"index", i}};
            }
        }
        auto read = io::read_workbook_file_bytes(*path);
        if (!read.ok()) return CmdError::msg(read.error().message);
        file.emplace(std::move(*read));
        name = *path;
    } else {
        queue_dialog(engine, "open");
        return kg::Json(nullptr);
    }

    if (first_screen && file && !arg_text(args, "password") && !arg_true(args, "csvAsText") &&
        !is_import_only(io::file_kind_from_extension(name)))
        if (auto screen = io::read_workbook_first_screen(name, file->bytes(), kFirstScreenRows, kFirstScreenFromBytes))
            return open_first_screen(engine, *path, std::move(*file), std::move(*screen));

    io::WorkbookFileOpen how;
    how.password = arg_text(args, "password");
    how.keep_text = arg_true(args, "csvAsText");
    auto opened = file ? io::load_opened_workbook_file(name, *file, how)
                       : io::open_workbook_file(name, bytes, how.password, how.keep_text);
    file.reset();  // the file is closed (and its mapping gone) before the document is made
    if (!opened.ok()) return CmdError::coded(opened.error().code, opened.error().message);

    const std::optional<WorkbookFileKind> name_kind = io::file_kind_from_extension(name);
    // Import-only content under another name is still an import: saving must
    // not write a spreadsheet package over the original file.
    const bool imported = is_import_only(name_kind) || opened->imported;
    std::string stem = io::path_file_stem(name);
    std::string title;
    std::optional<std::string> doc_path;
    if (imported) {
        title = (stem.empty() ? std::string("Book") : stem) + " (imported).xlsx";
    } else {
        title = io::path_file_name(name);
        if (title.empty()) title = "Book";
        if (path && !opened->encrypted) doc_path = *path;
    }

    // Where the file was read from, so a save elsewhere can re-base the
    // relative file links of its kept parts.
    if (path) opened->workbook.source_dir = io::absolute_parent_dir(*path);

    if (is_pristine_window(engine)) engine.close_workbook(0);
    OpenWorkbook document = engine.recalc_opens_on_worker
                                ? OpenWorkbook(std::move(opened->workbook), doc_path, title, engine.open_recalc_worker)
                                : OpenWorkbook(std::move(opened->workbook), doc_path, title);
    if (!name_kind && opened->package) document.source_kind = static_cast<std::uint8_t>(WorkbookFileKind::Xlsx);
    if (!drop_password_notice(opened->warnings, opened->encrypted).empty()) document.read_damaged = true;
    if (doc_path) document.disk_stamp = disk_stamp_of(*doc_path);
    const std::size_t index = engine.push_workbook(std::move(document));
    queue_import_notice(engine, opened->warnings, opened->encrypted);

    return opened_reply(engine, index, opened->warnings, opened->macros_removed);
}

CmdResult cmd_file_save(Engine& engine, kg::Json args) {
    OpenWorkbook* doc = engine.active_document();
    std::optional<std::string> target = arg_text(args, "path");
    const bool plain_save = !target;
    if (!target && doc != nullptr) target = doc->path;
    if (plain_save && target && !arg_true(args, "replace"))
        if (auto refusal = save_over_refusal(*doc)) return CmdError::msg(*refusal);
    if (!target) {
        queue_dialog(engine, "saveAs");
        return kg::Json(nullptr);
    }
    if (is_pdf_path(*target)) return execute_command(engine, "file.exportPdf", kg::Json{{"path", *target}});
    if (doc == nullptr) return CmdError::no_workbook();

    std::optional<WorkbookFileKind> kind = io::file_kind_from_extension(*target);
    if (!kind && doc->path == *target && doc->source_kind)
        kind = static_cast<WorkbookFileKind>(*doc->source_kind);
    if (!settle_values_for_output(*doc)) return CmdError::msg(std::string(kOutputStoppedText));
    const SharedWorkbook workbook = doc->workbook;
    // What is written may be a copy whose kept relative file links reach the
    // same files from the target's folder; the document itself is unchanged.
    const std::optional<Workbook> rebased = io::rebase_external_link_paths(*workbook, *target);
    const Workbook& written = rebased ? *rebased : *workbook;
    auto bytes = kind ? io::save_workbook(written, *target, *kind) : io::save_workbook_as(written, *target);
    if (!bytes.ok()) return CmdError::msg(bytes.error().message);
    if (auto written = write_bytes(*target, *bytes); !written.ok()) return written;
    // A copy leaves the document on its own file, with its changes unsaved.
    if (arg_true(args, "copy")) return kg::Json{{"bytes", bytes->size()}, {"copy", true}, {"path", *target}};
    if (*kind == WorkbookFileKind::Xlsx || *kind == WorkbookFileKind::Json) {
        doc->saved = workbook;
        doc->read_damaged = false;  // the file now holds what the book holds
        doc->set_path(*target);
        doc->disk_stamp = disk_stamp_of(*target);
    }
    return kg::Json{{"bytes", bytes->size()}, {"path", *target}};
}

CmdResult cmd_file_save_bytes(Engine& engine, kg::Json args) {
    OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    if (!settle_values_for_output(*doc)) return CmdError::msg(std::string(kOutputStoppedText));
    const std::string format = arg_text(args, "format").value_or("xlsx");
    auto bytes = io::save_workbook_as(*doc->workbook, "x." + format);
    if (!bytes.ok()) return CmdError::msg(bytes.error().message);
    std::string stem = io::path_file_stem(document_title(*doc));
    if (stem.empty()) stem = "Book";
    return kg::Json{{"base64", kg::base64_encode(*bytes)}, {"bytes", bytes->size()}, {"name", stem + "." + format}};
}

CmdResult cmd_file_close(Engine& engine, kg::Json args) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    if (!arg_true(args, "force") && doc->modified()) {
        queue_dialog(engine, "saveChanges", kg::Json{{"title", document_title(*doc)}});
        return kg::Json{{"closed", false}, {"dirty", true}};
    }
    engine.close_workbook(engine.active);
    return kg::Json{{"closed", true}};
}

CmdResult cmd_file_export(Engine& engine, const kg::Json& args, std::string_view extension) {
    OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    std::optional<std::string> path = arg_text(args, "path");
    if (!path) return CmdError::invalid_params("file.export", "missing `path`");
    if (!settle_values_for_output(*doc)) return CmdError::msg(std::string(kOutputStoppedText));
    Workbook copy = clone_workbook(*doc->workbook);
    if (args.is_object() && args.contains("sheet")) {
        auto sheet = arg_sheet_index(engine, args);
        if (!sheet.ok()) return sheet.error();
        copy.active_sheet = *sheet;
    }
    const std::string suffix = "." + std::string(extension);
    if (!path->ends_with(suffix)) *path += suffix;
    auto bytes = io::save_workbook_as(copy, *path);
    if (!bytes.ok()) return CmdError::msg(bytes.error().message);
    if (auto written = write_bytes(*path, *bytes); !written.ok()) return written;
    return kg::Json{{"bytes", bytes->size()}, {"path", *path}};
}

CmdResult cmd_file_export_csv(Engine& engine, kg::Json args) { return cmd_file_export(engine, args, "csv"); }
CmdResult cmd_file_export_html(Engine& engine, kg::Json args) { return cmd_file_export(engine, args, "html"); }

}  // namespace kg::sheet
