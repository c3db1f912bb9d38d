// insert.picture: the picture chooser request, floating pictures (default
// sizes from the header, ids, modes) and pictures in cells (format and size
// limits, merged cells, protection); and the byte readers behind them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/test_files.h"
#include "components/engine/cmd/insert/objects/picture_bytes.h"
#include "components/engine/cmd/insert/tests/picture_fixtures.h"
#include "components/engine/tests/command_test_support.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"

namespace kg::sheet::objects_picture_test {
namespace {

using cmdtest::engine_with;
using cmdtest::engine_with_new_book;
using cmdtest::error_text;
using namespace picture_fixtures;

// The arguments reach the command as the Json value built in C++, without a round trip through
// text.
CmdResult insert(Engine& engine, kg::Json args) { return execute_command(engine, "insert.picture", std::move(args)); }
// Follows the workbook's own active sheet index. The sheet belongs to the current workbook, so the
// tests fetch it after their last insert.
const Sheet& active_sheet(const Engine& engine) {
    const Workbook& wb = *engine.active_document()->workbook;
    return wb.sheet(wb.active_sheet);
}

TEST(InsertPicture, WithoutSourceAsksTheInterfaceAndChangesNothing) {
    Engine engine = engine_with_new_book();
    const SharedWorkbook before = engine.active_document()->workbook;
    for (const char* placement : {"overCells", "cell"}) {
        // Requests stay on the engine until cleared. Without this the second round would find two
        // of them and read the first round's payload at index 0.
        engine.ui_requests.clear();
        CmdResult r = insert(engine, {{"placement", placement}});
        ASSERT_TRUE(r.ok());
        EXPECT_TRUE(r->is_null());
        ASSERT_EQ(engine.ui_requests.size(), 1u);
        EXPECT_EQ(engine.ui_requests[0].kind, UiRequest::Kind::Dialog);
        EXPECT_EQ(engine.ui_requests[0].text, "insertPicture");
        // The placement has to travel with the request, because the dialog's answer would
        // otherwise not know whether a floating or an in-cell picture was wanted.
        EXPECT_EQ(engine.ui_requests[0].payload, (kg::Json{{"placement", placement}}));
    }
    EXPECT_EQ(engine.active_document()->workbook, before);
    EXPECT_TRUE(engine.active_document()->undo.empty());
}

TEST(InsertPicture, RefusalsLeaveTheWorkbook) {
    struct Case {
        kg::Json args;
        const char* error;
    };
    // A GIF is refused in a cell here, yet the same bytes are accepted as a floating picture in
    // the size test below.
    const std::string gif = b64(bytes_of("GIF89a\x01\x00\x01\x00"));
    // The placement name is matched with its case, so `Cell` fails. The two size rows hit
    // different limits: 4001 x 4000 is 16,004,000 pixels with both sides under 8192, while 8193 x
    // 10 has few pixels but one side too long. An address on another sheet is refused for both
    // placements, with a different message for each.
    const std::vector<Case> cases = {
        {{{"placement", "Cell"}, {"base64", b64(whole_png(1, 1))}}, "invalid parameters for `insert.picture`: placement must be cell or overCells"},
        {{{"base64", "not base64!"}}, "invalid parameters for `insert.picture`: invalid base64"},
        {{{"base64", gif}, {"placement", "cell"}}, "invalid parameters for `insert.picture`: cell pictures support PNG and JPEG"},
        {{{"base64", b64(bytes_of("hello world"))}, {"placement", "cell"}}, "invalid parameters for `insert.picture`: choose a valid PNG or JPEG picture"},
        {{{"base64", b64(bytes_of("\x89PNG\r\n\x1a\n"))}, {"placement", "cell"}}, "invalid parameters for `insert.picture`: invalid image dimensions"},
        {{{"base64", b64(png_header(4001, 4000))}, {"placement", "cell"}}, "invalid parameters for `insert.picture`: cell pictures are limited to 8192 pixels per side and 16 million pixels"},
        {{{"base64", b64(png_header(8193, 10))}, {"placement", "cell"}}, "invalid parameters for `insert.picture`: cell pictures are limited to 8192 pixels per side and 16 million pixels"},
        // 8,192 x 1,953 = 15,998,976 pixels passes the size check; a bare header then fails to decode.
        {{{"base64", b64(png_header(8192, 1953))}, {"placement", "cell"}}, "invalid parameters for `insert.picture`: picture cannot be decoded within the 64 MiB limit"},
        {{{"base64", b64(whole_png(2, 2))}, {"placement", "cell"}, {"at", "Sheet2!B2"}}, "invalid parameters for `insert.picture`: invalid cell address"},
        {{{"base64", b64(whole_png(2, 2))}, {"at", "Sheet2!B2"}}, "invalid parameters for `cell`: `Sheet2!B2` for `at` names a sheet other than the one this command works on"},
        {{{"path", "/nonexistent/kg/picture.png"}}, "/nonexistent/kg/picture.png: No such file or directory"},
        // A text file is no picture, whatever media type is claimed for it.
        {{{"base64", b64(bytes_of("hello world"))}}, "invalid parameters for `insert.picture`: the file is not a picture: its bytes are none of PNG, JPEG, GIF, BMP, WebP, TIFF or ICO"},
        {{{"base64", b64(bytes_of("hello world"))}, {"mime", "image/png"}}, "invalid parameters for `insert.picture`: the file is not a picture: its bytes are none of PNG, JPEG, GIF, BMP, WebP, TIFF or ICO"},
    };
    Workbook wb = new_workbook();
    // Sheet2 really exists, so the rows that address it are refused for naming a sheet other than
    // the active one and not for naming an unknown one.
    wb.push_sheet(new_sheet("Sheet2"));
    Engine engine = engine_with(std::move(wb));
    // One engine serves all the cases, and the comparison at the end covers them together: a
    // single refusal that changed the workbook would show there.
    const SharedWorkbook before = engine.active_document()->workbook;
    for (const Case& c : cases) EXPECT_EQ(error_text(insert(engine, c.args)), c.error) << c.args.dump();
    // A text file chosen by its path is refused the same way.
    const test_files::TempFolder folder("kg-insert-picture");
    const std::string notes = folder.file("notes.txt");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the command opens the file.
    std::ofstream(notes) << "Meeting notes\nnot a picture\n";
    EXPECT_EQ(error_text(insert(engine, kg::Json{{"path", notes}})),
              "invalid parameters for `insert.picture`: the file is not a picture: its bytes are none of PNG, JPEG, "
              "GIF, BMP, WebP, TIFF or ICO");
    EXPECT_EQ(engine.active_document()->workbook, before);
}

TEST(InsertPicture, FloatingSizeComesFromTheHeader) {
    // `extra` holds the arguments beside the picture itself; the loop adds the base64 text made
    // from `bytes`.
    struct Case {
        std::vector<std::uint8_t> bytes;
        kg::Json extra;
        float width, height;
        const char* mime;
    };
    // A width of 1280 is halved to 640 and the height follows, 960 to 480. A given width replaces
    // just that one side: 100 leaves the height at 480, where keeping the proportions would have
    // made it 75. The fractional 7.5 is exact in a float, so plain equality works.
    const std::vector<Case> cases = {
        {png_header(1280, 960), kg::Json::object(), 640, 480, "image/png"},  // shrunk to 640 wide
        {png_header(320, 200), kg::Json::object(), 320, 200, "image/png"},
        {whole_jpeg(33, 17), kg::Json::object(), 33, 17, "image/jpeg"},
        {bytes_of("GIF89a\x01\x00\x01\x00"), kg::Json::object(), 320, 240, "image/gif"},  // no size read: the default
        {bytes_of("BM not read further"), {{"mime", "image/x-ms-bmp"}}, 320, 240, "image/x-ms-bmp"},
        {png_header(1280, 960), {{"width", 100}}, 100, 480, "image/png"},  // the height is not fitted to it
        {png_header(1280, 960), {{"width", 5}, {"height", 7.5}}, 5, 7.5f, "image/png"},
    };
    for (const Case& c : cases) {
        // A new book for each case keeps the picture at index 0 and its id at 1.
        Engine engine = engine_with_new_book();
        kg::Json args = c.extra;
        args["base64"] = b64(c.bytes);
        CmdResult r = insert(engine, args);
        ASSERT_TRUE(r.ok()) << error_text(r);
        EXPECT_EQ(*r, (kg::Json{{"image", 1}}));
        const Image& image = active_sheet(engine).images.at(0);
        EXPECT_EQ(image.anchor.width, c.width) << args.dump();
        EXPECT_EQ(image.anchor.height, c.height) << args.dump();
        EXPECT_EQ(image.mime, c.mime);
        EXPECT_EQ(image.data, c.bytes);  // stored as given
        // Without a `mode` argument a picture moves with its cell but keeps its size, unlike
        // shapes and icons, which default to MoveAndSize.
        EXPECT_EQ(image.anchor.mode, AnchorMode::MoveOnly);
    }
}

TEST(InsertPicture, FloatingPlaceModeAltAndIds) {
    Workbook wb = new_workbook();
    wb.push_sheet(new_sheet("Other"));
    Chart chart;
    // Ids are shared between charts and pictures and across sheets. With 7 taken on the second
    // sheet, the pictures on the first get 8 and 9; numbering by sheet or by kind would start
    // again at 1.
    chart.id = 7;
    wb.sheet_mut(1)->charts.push_back(chart);
    Engine engine = engine_with(std::move(wb));
    const std::string png = b64(png_header(10, 10));
    // The base64 text may come as a whole data URL. This call sets place, alternative text and
    // mode, and the next one leaves the place out and gives a mode that does not exist.
    ASSERT_TRUE(insert(engine, {{"base64", "data:image/png;base64," + png}, {"at", "C4"}, {"alt", "Logo"},
                                {"mode", "absolute"}}).ok());
    ASSERT_TRUE(insert(engine, {{"base64", png}, {"mode", "sideways"}}).ok());
    const Sheet& sheet = active_sheet(engine);
    ASSERT_EQ(sheet.images.size(), 2u);
    EXPECT_EQ(sheet.images[0].id, 8u);  // after the chart with id 7 on the other sheet
    // An Anchor lists the cell, the x and y offsets, width, height and mode. C4 is row 3, column 2
    // counted from zero, and the 10 x 10 size comes from the PNG header.
    EXPECT_EQ(sheet.images[0].anchor, (Anchor{{3, 2}, 0, 0, 10, 10, AnchorMode::Absolute}));
    EXPECT_EQ(sheet.images[0].alt, "Logo");
    EXPECT_EQ(sheet.images[1].id, 9u);
    EXPECT_EQ(sheet.images[1].anchor.cell, (CellRef{0, 0}));      // the active cell
    EXPECT_EQ(sheet.images[1].anchor.mode, AnchorMode::MoveOnly);  // an unknown mode is no error
    // One undo entry per inserted picture.
    EXPECT_EQ(engine.active_document()->undo.size(), 2u);
    EXPECT_EQ(engine.active_document()->undo.back().label, "Picture");
}

TEST(InsertPicture, BothSourcesTakeTheBase64AndAFileReads) {
    const std::vector<std::uint8_t> png = png_header(50, 60);
    const test_files::TempFolder folder("kg-insert-picture");
    const auto path = folder / "picture.png";
    // Binary mode matters because a PNG signature contains line-end bytes that text mode may
    // translate on some platforms. The temporary stream is closed before the path is used below.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    Engine engine = engine_with_new_book();
    // The path does not exist, so success here means that it plays no part once base64 is given.
    // The width of 5 checked below comes from the base64 header.
    ASSERT_TRUE(insert(engine, {{"base64", b64(png_header(5, 6))}, {"path", "/nonexistent/kg/x.png"}}).ok());
    ASSERT_TRUE(insert(engine, {{"path", path.string()}}).ok());
    const Sheet& sheet = active_sheet(engine);
    ASSERT_EQ(sheet.images.size(), 2u);
    EXPECT_EQ(sheet.images[0].anchor.width, 5);
    // The file's full contents are stored, byte for byte.
    EXPECT_EQ(sheet.images[1].data, png);
}

TEST(InsertPicture, InCellLandsOnTheMergeCornerAndShowsAnError) {
    Workbook wb = new_workbook();
    // C3, the cell addressed below, lies inside this merge but is not its corner, so the picture
    // has to move to B2, which is {1, 1}.
    wb.sheet_mut(0)->merges.push_back(*parse_range_ref("B2:C3"));
    Engine engine = engine_with(std::move(wb));
    // A whole JPEG is needed, not a bare header, because a picture for a cell is decoded before it
    // is accepted.
    const std::vector<std::uint8_t> jpeg = whole_jpeg(4, 3);
    CmdResult r = insert(engine, {{"base64", b64(jpeg)}, {"placement", "cell"}, {"at", "C3"}, {"alt", "x"}, {"mime", "image/gif"}});
    ASSERT_TRUE(r.ok()) << error_text(r);
    // The answer names the cell that was really used, B2, rather than the C3 asked for. A floating
    // picture returns an image id instead.
    EXPECT_EQ(*r, (kg::Json{{"cell", "B2"}, {"placement", "cell"}}));
    const Sheet& sheet = active_sheet(engine);
    // The picture is kept in a map of its own beside the cells; the cell underneath holds a Value
    // error, so code that reads plain values meets an error there and not an empty cell.
    const auto& picture = sheet.cell_pictures.at(CellRef{1, 1});
    EXPECT_EQ(picture->mime, "image/jpeg");  // by the bytes, never the argument
    EXPECT_EQ(picture->data, jpeg);
    EXPECT_EQ(picture->alt, "x");
    EXPECT_TRUE(cell_value_at(sheet, 1, 1).is_error());
    EXPECT_EQ(cell_value_at(sheet, 1, 1).as_error(), CellError::Value);
    EXPECT_TRUE(sheet.images.empty());
}

TEST(InsertPicture, InCellOnAProtectedSheetIsRefusedUnlessUnlocked) {
    Workbook wb = new_workbook();
    // A default SheetProtection being present is enough to protect the sheet, as the refusal for
    // A1 below shows.
    wb.sheet_mut(0)->protection = SheetProtection{};
    // Styles are shared through the workbook's table, so the default is copied, changed and
    // interned as a new entry. Changing style 0 itself would unlock the cells that use it.
    Style open = wb.styles.get(0);
    open.protection.locked = false;
    const std::uint32_t unlocked = wb.styles.intern(open);
    // Row 4, column 4 is E5. The cell has no value and exists to carry the unlocked style.
    wb.sheet_mut(0)->cells.set(4, 4, Cell{Value(), nullptr, unlocked});
    Engine engine = engine_with(std::move(wb));
    const std::string png = b64(whole_png(2, 2));
    // A1 was given no style, so it counts as locked and the picture is refused; E5 accepts the
    // same bytes.
    EXPECT_EQ(error_text(insert(engine, {{"base64", png}, {"placement", "cell"}, {"at", "A1"}})),
              "The cell you're trying to change is on a protected sheet.");
    EXPECT_TRUE(insert(engine, {{"base64", png}, {"placement", "cell"}, {"at", "E5"}}).ok());
    EXPECT_TRUE(insert(engine, {{"base64", png}, {"at", "A1"}}).ok());  // floating pictures are not cells
}

TEST(PictureBytes, PixelSizeReadsPngAndJpegHeadersOnly) {
    // The PNG here is a bare header with no image data, which is enough for reading a size.
    EXPECT_EQ(image_pixel_size(png_header(1280, 960)), (PixelSize{1280, 960}));
    EXPECT_EQ(image_pixel_size(whole_jpeg(33, 17)), (PixelSize{33, 17}));
    std::vector<std::uint8_t> truncated = whole_jpeg(33, 17);
    // Cut at 20 bytes the JPEG still starts correctly but ends before a size can be read. The
    // result is then nullopt, not zero or a partial size.
    truncated.resize(20);
    EXPECT_EQ(image_pixel_size(truncated), std::nullopt);
    EXPECT_EQ(image_pixel_size(bytes_of("\x89PNG\r\n\x1a\n")), std::nullopt);
    // GIF gets no size from this reader, which is why the floating GIF above falls back to 320 x
    // 240.
    EXPECT_EQ(image_pixel_size(bytes_of("GIF89a")), std::nullopt);
    EXPECT_EQ(image_pixel_size({}), std::nullopt);
}

TEST(PictureBytes, DataUrlBase64) {
    EXPECT_EQ(decode_data_url_base64("data:image/png;base64,aGk="), bytes_of("hi"));
    // Spaces and line breaks are skipped, even in the middle of a group of four, whereas a
    // character outside the alphabet such as `!` makes the whole text invalid.
    EXPECT_EQ(decode_data_url_base64(" aG\nk= "), bytes_of("hi"));
    EXPECT_EQ(decode_data_url_base64("aG!k"), std::nullopt);
    // In a data URL the payload starts after the comma, so without one there is nothing to decode
    // and the answer is nullopt, not an empty result.
    EXPECT_EQ(decode_data_url_base64("data:no comma"), std::nullopt);
    // Three letters carry 18 bits: two full bytes, with two bits left over.
    EXPECT_EQ(decode_data_url_base64("YWI"), bytes_of("ab"));  // missing padding
    EXPECT_EQ(decode_data_url_base64("abc,def"), std::nullopt);  // a comma outside a data URL
}

}  // namespace
}  // namespace kg::sheet::objects_picture_test
