// The OpenDocument package: recognising it, the manifest check, and the
// import's entry.
#include "components/engine/io/ods/ods_import.h"

#include "components/engine/io/ods/ods_import_state.h"
#include "formats/opc/xml_events.h"
#include "formats/xlsx/file_kind.h"
#include "formats/xlsx/package.h"

namespace kg::sheet::io {
namespace {

namespace x = formats::xlsx;
using ods::ods_invalid;
using ods::ods_xml_error;

constexpr std::string_view kManifest = "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0";
constexpr std::string_view kDataOnlyNote =
    "ODS data-only import: formulas become their saved results and will not recalculate. Charts, images, "
    "conditional formats and other features are not imported. Save a new .xlsx file; ODS saving is not supported.";

// Fed one event at a time by read_xml_events. A refusal is kept twice: the full error in `error`
// for check_manifest, and its cause as the returned string. An accepted event returns an empty
// string.
class ManifestCheck final : public formats::opc::XmlEventHandler {
public:
    std::optional<x::SpreadsheetFileError> error;
    std::size_t depth = 0;
    bool root_seen = false;

    std::string on_start(std::string_view ns, std::string_view local, const std::vector<formats::opc::XmlEventAttribute>&,
                         bool self_closing) override {
        // Tested at every depth and before the root rule, so an encrypted package is reported as
        // encrypted even where its manifest breaks another rule.
        if (ns == kManifest && local == "encryption-data")
            return fail(ods_invalid("encrypted ODS files are not supported"));
        if (depth == 0) {
            // Depth falls back to 0 once the root closes, so `root_seen` is what turns away a
            // second root.
            if (root_seen || ns != kManifest || local != "manifest")
                return fail(ods_xml_error("expected one manifest:manifest root"));
            root_seen = true;
        }
        // A self-closing tag opens nothing: it is counted here and taken back at its end event.
        ++depth;
        // With 256 elements open, the next tag makes depth 257: one that can hold children is
        // refused, while a self-closing one passes and its end event brings depth back to 256.
        if (depth > 256 && !self_closing) return fail(ods_xml_error("manifest nested too deeply"));
        return {};
    }
    std::string on_end() override {
        // Depth is unsigned, so taking 1 from 0 would wrap to a huge value.
        if (depth == 0) return fail(ods_xml_error("unexpected manifest closing element"));
        --depth;
        return {};
    }
    std::string on_text(std::string_view) override { return {}; }
    std::string on_doctype() override { return fail(ods_xml_error("DOCTYPE is not supported")); }

private:
    std::string fail(x::SpreadsheetFileError e) {
        // Copied before the move below, which may leave the cause of `e` emptied.
        std::string reason = e.cause;
        error = std::move(e);
        return reason;
    }
};

ods::OdsStatus check_manifest(std::string_view manifest) {
    ManifestCheck check;
    if (auto failed = formats::opc::read_xml_events(manifest, check)) {
        // The handler's own error goes first, as it keeps its kind (encrypted, say); the reader's
        // message serves for failures the handler did not raise.
        if (check.error) return *check.error;
        return ods_xml_error(failed->message);
    }
    // Catches a text that ended without a reader error but held no root or left elements open.
    if (check.depth != 0 || !check.root_seen) return ods_xml_error("incomplete manifest");
    return {};
}

}  // namespace

namespace ods {

OdsImportState new_ods_import_state() {
    OdsImportState state;
    state.workbook = new_workbook();
    // Leaves just the sheets the file supplies, which the "no worksheets" test in
    // import_ods_content counts on.
    state.workbook.sheets.clear();
    state.workbook.active_sheet = 0;
    x::push_import_warning(state.warnings, kDataOnlyNote);
    return state;
}

}  // namespace ods

namespace {

// The spreadsheet of a content part or of a flat document.
// The styles part, when the package has one, is read first: the content's
// styles name its styles as their parents; the view settings last, as they
// name the sheets read.
Result<XlsxReadResult, x::SpreadsheetFileError> import_ods_content(std::string_view content,
                                                                   std::optional<std::string_view> styles = std::nullopt,
                                                                   std::optional<std::string_view> settings = std::nullopt) {
    ods::OdsImportState state = ods::new_ods_import_state();
    if (styles) ods::read_ods_styles(state, *styles);
    if (auto read = ods::read_ods_content(state, content); !read) return read.error();
    // Tested before the settings and the finishing step, which picks an active sheet and so needs
    // one to exist.
    if (state.workbook.sheet_count() == 0) return ods_invalid("ODS contains no worksheets");
    if (settings)
        if (auto read = ods::read_ods_settings(state, *settings); !read) return read.error();
    ods::finish_ods_workbook(state);
    return XlsxReadResult{std::move(state.workbook), std::move(state.warnings)};
}

}  // namespace

bool is_flat_ods_document(std::string_view bytes) {
    // A shorter input is taken whole. This is a view, so trimming it below copies nothing and
    // leaves `bytes` as it was.
    std::string_view text = bytes.substr(0, 65536);
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    // The prolog: a declaration, comments and processing instructions.
    for (;;) {
        const std::size_t start = text.find_first_not_of(" \t\r\n");
        if (start == std::string_view::npos) return false;
        text.remove_prefix(start);
        std::string_view close;
        if (text.starts_with("<?")) close = "?>";
        else if (text.starts_with("<!--")) close = "-->";
        else break;
        const std::size_t end = text.find(close);
        if (end == std::string_view::npos) return false;
        text.remove_prefix(end + close.size());
    }
    constexpr std::string_view kRoot = "<office:document";
    // The size test keeps the read of the next character in range when the text ends right after
    // the name.
    if (!text.starts_with(kRoot) || text.size() == kRoot.size()) return false;
    const char after = text[kRoot.size()];
    // The name must end here: "<office:document-content" has the same beginning but goes on with
    // "-".
    if (after != ' ' && after != '\t' && after != '\r' && after != '\n') return false;
    const std::string_view tag = text.substr(0, text.find('>'));
    // Without a ">" in the window, find gives npos and substr returns the whole text, so equal
    // sizes mean the start tag is not complete.
    if (tag.size() == text.size()) return false;
    for (const std::string_view quoted : {std::string_view("office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\""),
                                          std::string_view("office:mimetype='application/vnd.oasis.opendocument.spreadsheet'")})
        if (tag.find(quoted) != std::string_view::npos) return true;
    return false;
}

Result<XlsxReadResult, x::SpreadsheetFileError> import_ods_workbook(std::string_view bytes) {
    if (is_flat_ods_document(bytes)) {
        // Package parts get this limit from read_part; a flat document skips that path and needs
        // its own test.
        if (bytes.size() > x::kMaxPartBytes) return ods::ods_too_large("ODS document exceeds 512 MiB");
        // One text holds the styles, the settings and the content.
        return import_ods_content(bytes, std::nullopt, bytes);
    }
    auto opened = x::open_zip_package(bytes);
    if (!opened) return opened.error();
    const x::ZipPackage& package = *opened;
    // Comes after opening, so bytes that do not open as a package report that error and not a
    // wrong mimetype.
    if (!x::is_ods_package(bytes)) return ods_invalid("missing or invalid ODS mimetype");
    auto manifest = package.read_part("META-INF/manifest.xml", x::kMaxPartBytes);
    if (!manifest) return manifest.error();
    // Two layers: the result says whether reading failed, the optional inside whether the part
    // exists. A package without a manifest goes on unchecked.
    if (*manifest)
        if (auto checked = check_manifest(**manifest); !checked) return checked.error();
    auto styles = package.read_part("styles.xml", x::kMaxPartBytes);
    if (!styles) return styles.error();
    auto settings = package.read_part("settings.xml", x::kMaxPartBytes);
    if (!settings) return settings.error();
    auto content = package.read_part("content.xml", x::kMaxPartBytes);
    if (!content) return content.error();
    // Of the four parts read, this is the one the import cannot do without; the others may be
    // absent.
    if (!*content) return ods_invalid("ODS content.xml is missing");
    // Turns a missing part into nullopt and a present one into a view of its text, so `styles` and
    // `settings` must outlive the import call below.
    const auto part = [](const auto& read) { return *read ? std::optional<std::string_view>(**read) : std::nullopt; };
    return import_ods_content(**content, part(styles), part(settings));
}

}  // namespace kg::sheet::io
