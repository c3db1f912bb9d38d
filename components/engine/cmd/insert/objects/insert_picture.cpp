// insert.picture: a picture from base64 text or a file, floating over the
// cells (an Image with an anchor) or kept in one cell. Every check of the
// arguments and the bytes runs before the workbook is looked at, so a
// refused picture leaves everything as it was.
#include <algorithm>
#include <memory>

#include "components/engine/cmd/insert/objects/object_commands.h"
#include "components/engine/cmd/insert/objects/picture_bytes.h"
#include "components/engine/io/workbook_file.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/post_edit_checks.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

constexpr std::string_view kId = "insert.picture";
constexpr std::size_t kMaxFloatingPictureBytes = 64u << 20;  // 64 MiB
constexpr float kMaxDefaultWidth = 640.0f;                    // wider pictures are shrunk to this
constexpr std::string_view kNotAPictureMessage =
    "the file is not a picture: its bytes are none of PNG, JPEG, GIF, BMP, WebP, TIFF or ICO";

// The media type of a picture format's bytes.
std::string_view mime_of(PictureFormat format) {
    switch (format) {
    case PictureFormat::Png: return "image/png";
    case PictureFormat::Jpeg: return "image/jpeg";
    case PictureFormat::Gif: return "image/gif";
    case PictureFormat::Bmp: return "image/bmp";
    case PictureFormat::Webp: return "image/webp";
    case PictureFormat::Tiff: return "image/tiff";
    case PictureFormat::Ico: return "image/x-icon";
    case PictureFormat::Unknown: break;
    }
    return "";
}

CmdResult insert_floating(Engine& engine, const kg::Json& args, std::vector<std::uint8_t> bytes) {
    if (bytes.size() > kMaxFloatingPictureBytes) return CmdError::invalid_params(kId, "image larger than 64 MB");
    // Bytes that begin as no picture format (a text file, a document) are
    // refused by what they hold, whatever media type is claimed for them: a
    // slide or sheet would keep a picture nothing can show. A format the
    // signature names keeps its own media type unless one is given.
    const PictureFormat format = sniff_picture_format(bytes);
    if (format == PictureFormat::Unknown) return CmdError::invalid_params(kId, kNotAPictureMessage);
    std::string mime;
    if (auto given = arg_str(args, "mime")) mime = std::string(*given);
    else mime = std::string(mime_of(format));
    const PixelSize pixels = image_pixel_size(bytes).value_or(PixelSize{320, 240});

    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const std::uint32_t id = next_drawing_object_id(*doc->workbook);
    auto at = arg_cell_or_active(engine, args, "at");
    if (!at.ok()) return std::move(at).error();
    const CellRef cell = at->value_or(doc->selection.active_cell);

    // The scale depends on the width only: a wide picture keeps its aspect.
    const float pixel_width = static_cast<float>(pixels.width);
    const float pixel_height = static_cast<float>(pixels.height);
    const float scale = std::min(1.0f, kMaxDefaultWidth / std::max(pixel_width, 1.0f));
    Image image;
    image.id = id;
    image.anchor.cell = cell;
    image.anchor.width = arg_f64(args, "width") ? static_cast<float>(*arg_f64(args, "width")) : pixel_width * scale;
    image.anchor.height = arg_f64(args, "height") ? static_cast<float>(*arg_f64(args, "height")) : pixel_height * scale;
    image.anchor.mode = arg_anchor_mode(args).value_or(AnchorMode::MoveOnly);
    image.data = std::move(bytes);
    image.mime = std::move(mime);
    image.alt = std::string(arg_str(args, "alt").value_or(""));
    const std::uint32_t sheet_index = doc->workbook->active_sheet;
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto sheet = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!sheet.ok()) return std::move(sheet).error();
        (*sheet)->images.push_back(std::move(image));
        return kg::Json{{"image", id}};
    });
}

// Any failure to decode the picture's data, as the command's error.
CmdError picture_decode_error() { return CmdError::invalid_params(kId, kPictureDecodeMessage); }

CmdResult insert_in_cell(Engine& engine, const kg::Json& args, std::vector<std::uint8_t> bytes) {
    auto mime = check_cell_picture(bytes);
    if (!mime.ok() && mime.error().code == "undecodable") return picture_decode_error();
    if (!mime.ok()) return CmdError::invalid_params_owned(kId, mime.error().message);

    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const std::uint32_t sheet_index = doc->workbook->active_sheet;
    const Sheet& sheet = doc->workbook->sheet(sheet_index);
    CellRef cell = doc->selection.active_cell;
    if (auto text = arg_str(args, "at")) {
        const std::optional<CellRef> parsed = parse_cell_ref(*text);
        if (!parsed) return CmdError::invalid_params(kId, "invalid cell address");
        cell = *parsed;
    }
    if (const std::optional<RangeRef> merge = find_merge_at(sheet, cell.row, cell.col)) cell = merge->start;
    if (sheet.protection &&
        doc->workbook->styles.get(effective_style_id(sheet, cell.row, cell.col)).protection.locked &&
        protected_cell_message(sheet, cell.row, cell.col, doc->unlocked_ranges))
        return CmdError::msg("The cell you're trying to change is on a protected sheet.");

    auto picture = std::make_shared<CellPicture>();
    picture->data = std::move(bytes);
    picture->mime = std::move(*mime);
    picture->alt = std::string(arg_str(args, "alt").value_or(""));
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto target = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!target.ok()) return std::move(target).error();
        put_cell_picture(**target, cell.row, cell.col, picture);
        ctx.changed_cells.push_back({sheet_index, cell.row, cell.col});
        return kg::Json{{"cell", cell_ref_to_a1(cell)}, {"placement", "cell"}};
    });
}

}  // namespace

CmdResult cmd_insert_picture(Engine& engine, kg::Json args) {
    const std::string_view placement = arg_str(args, "placement").value_or("overCells");
    if (placement != "cell" && placement != "overCells")
        return CmdError::invalid_params(kId, "placement must be cell or overCells");
    std::vector<std::uint8_t> bytes;
    if (auto text = arg_str(args, "base64")) {
        auto decoded = decode_data_url_base64(*text);
        if (!decoded) return CmdError::invalid_params(kId, "invalid base64");
        bytes = std::move(*decoded);
    } else if (auto path = arg_str(args, "path")) {
        auto read = io::read_file_bytes_limited(std::string(*path));
        if (!read.ok()) return CmdError::msg(read.error().message);
        bytes.assign(read->begin(), read->end());
    } else {
        // No source: the interface opens its picture chooser and calls back.
        queue_dialog(engine, "insertPicture", kg::Json{{"placement", std::string(placement)}});
        return kg::Json(nullptr);
    }
    if (placement == "cell") return insert_in_cell(engine, args, std::move(bytes));
    return insert_floating(engine, args, std::move(bytes));
}

}  // namespace kg::sheet
