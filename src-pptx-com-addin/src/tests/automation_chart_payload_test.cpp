// Chart pictures of the Office.js add-in: the payload's decoding step by
// step with its bounds, and the conversion of a selected picture.
#include <gtest/gtest.h>
#include <zlib.h>

#include "base/base64.h"
#include "src-pptx-com-addin/src/automation/chart_payload.h"
#include "src-pptx-com-addin/src/tests/automation_fixture.h"

namespace kg::addin::testing {
namespace {

std::string zlib_of(std::string_view bytes) {
    uLongf size = compressBound(uLong(bytes.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()), uLong(bytes.size()));
    out.resize(size);
    return out;
}

TEST(ChartPayload, DecodingStepByStep) {
    const std::string doc = R"({"chartType":"stackedBar"})";
    struct Case {
        std::string text;
        const char* error;  // nullptr: decodes to the document
    } cases[] = {
        {base64_encode(doc), nullptr},
        {" \n" + base64_encode(std::string(1, '\0') + doc) + "==", nullptr},
        {base64_encode(std::string(1, '\1') + zlib_of(doc)), nullptr},
        {"====", "the payload is empty"},
        {"QUJDR", "the payload is not base64"},  // one character after the last group
        {"QU*D", "the payload is not base64"},
        {base64_encode("\2abc"), "unknown payload format 0x02"},
        {base64_encode("[1,2]"), "the payload is not a chart document"},
        {base64_encode("{oops"), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto got = decode_chart_payload(c.text);
        if (!c.error && c.text == base64_encode("{oops")) {
            ASSERT_FALSE(got);
            EXPECT_EQ(got.error().message.rfind("the payload is not JSON: ", 0), 0u);
            continue;
        }
        if (c.error) {
            ASSERT_FALSE(got);
            EXPECT_EQ(got.error().code, "damaged_payload");
            EXPECT_EQ(got.error().message, c.error);
        } else {
            ASSERT_TRUE(got) << got.error().message;
            EXPECT_EQ(*got, Json::parse(doc));
        }
    }
    // The URL-safe alphabet reads as the standard one.
    EXPECT_EQ(*decode_payload_base64("-_-_"), *decode_payload_base64("+/+/"));
    // A wrong Adler-32 check.
    std::string broken = zlib_of(doc);
    broken.back() ^= 1;
    auto bad = decode_chart_payload(base64_encode("\1" + broken));
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message.rfind("the payload does not inflate: ", 0), 0u) << bad.error().message;
}

TEST(ChartPayload, SizesAreBoundedBeforeTheBytesExist) {
    // Bytes past a format mark and a whole chart document are refused.
    EXPECT_EQ(decode_chart_payload(std::string((kMaxPayloadBytes / 3 + 1) * 4, 'A')).error().message,
              "the payload is over 4 MiB");
    // A zlib stream of 1 GiB of blanks (about 1 MB of stream) stops
    // inflating at the bound of a chart document text.
    auto bomb = [](int mib) {  // mib MiB of blanks
        z_stream z{};
        EXPECT_EQ(deflateInit(&z, Z_BEST_COMPRESSION), Z_OK);
        const std::string blanks(std::size_t{1} << 20, ' ');
        std::string stream;
        char out[1 << 16];
        for (int i = 0; i < mib; ++i) {
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(blanks.data()));
            z.avail_in = uInt(blanks.size());
            do {
                z.next_out = reinterpret_cast<Bytef*>(out);
                z.avail_out = sizeof out;
                deflate(&z, i + 1 == mib ? Z_FINISH : Z_NO_FLUSH);
                stream.append(out, sizeof out - z.avail_out);
            } while (z.avail_out == 0);
        }
        deflateEnd(&z);
        return base64_encode("\1" + stream);
    };
    EXPECT_EQ(decode_chart_payload(bomb(1024)).error().message, "the payload is over 4 MiB when inflated");
}

// A chart whose stored text grew past the stored figure (edits made in
// place) is taken as every chart reader takes it, in each payload form; a
// document over the readers' bound is not.
TEST(ChartPayload, TakesWhatTheChartReadersTake) {
    auto document_of = [](std::size_t bytes) {
        Json doc = Json::parse(R"({"chartType":"stackedBar","pad":""})");
        doc["pad"] = std::string(bytes - dump_compact(doc).size(), 'x');
        return doc;
    };
    const std::size_t bound = chart::kChartDocumentLimits.max_bytes;
    const Json grown = document_of(2 * chart::kMaxDocumentBytes), at_bound = document_of(bound);
    const struct {
        const char* label;
        std::string text;
        const Json* document;  // nullptr: refused with `error`
        const char* error;
    } cases[] = {
        {"JSON", base64_encode(dump_compact(grown)), &grown, nullptr},
        {"marked JSON at the bound", base64_encode(std::string(1, '\0') + dump_compact(at_bound)), &at_bound, nullptr},
        {"zlib", base64_encode("\1" + zlib_of(dump_compact(grown))), &grown, nullptr},
        {"zlib at the bound", base64_encode("\1" + zlib_of(dump_compact(at_bound))), &at_bound, nullptr},
        {"zlib a byte over", base64_encode("\1" + zlib_of(dump_compact(document_of(bound + 1)))), nullptr,
         "the payload is over 4 MiB when inflated"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto got = decode_chart_payload(c.text);
        if (c.document) {
            ASSERT_TRUE(got) << got.error().message;
            EXPECT_EQ(*got, *c.document);
        } else {
            ASSERT_FALSE(got);
            EXPECT_EQ(got.error().message, c.error);
        }
    }
}

using ChartPictures = AutomationDeck;

TEST_F(ChartPictures, SelectedPictureBecomesANativeChart) {
    const Json doc = Json::parse(R"({"chartType":"stackedBar","canvas":{"width":480,"height":300},)"
                                 R"("seriesData":[["","Q1","Q2"],["North",10,20],["South",15,10]]})");
    auto picture = app->add_shape(*slide2, sim::ppt::msoAutoShape, 50, 40, 300, 150);
    picture->tags.add("KORVAGRAPH", "1");
    picture->tags.add("KORVAGRAPHPAYLOAD", base64_encode(std::string(1, '\1') + zlib_of(dump_compact(doc))));
    auto other = add_box(slide2, 400, 40);

    auto convert = [&] { return convert_office_chart_picture(app_obj.get()); };
    pres->selection = {picture, other};
    EXPECT_EQ(convert().error().code, "not_office_chart");
    pres->selection = {other};
    EXPECT_EQ(convert().error().code, "not_office_chart");
    pres->selection = {picture};
    picture->tags.add("KORVAGRAPHPAYLOAD", "  \n");
    EXPECT_EQ(convert().error().code, "no_payload");
    picture->tags.add("KORVAGRAPHPAYLOAD", base64_encode(dump_compact(doc)));
    picture->width = 7000;
    EXPECT_EQ(convert().error().code, "picture_too_large");
    picture->width = 300;

    auto done = convert();
    ASSERT_TRUE(done) << done.error().message;
    EXPECT_EQ(done->slide_index, 2);
    ASSERT_EQ(slide2->shapes.size(), 2u);  // the box and the chart; the picture went
    EXPECT_EQ(slide2->shapes[0], other);
    auto stored = Json::parse(slide2->shapes[1]->tags.get("KGNATIVEDOC"));
    // The canvas (pixels) that draws at the picture's size in points.
    EXPECT_EQ(stored["canvas"], Json::parse(R"({"width": 400.0, "height": 200.0})"));
    EXPECT_EQ(slide2->shapes[1]->width, 300);
    EXPECT_EQ(slide2->shapes[1]->left, 50);
    EXPECT_EQ(slide2->shapes[1]->top, 40);
}

}  // namespace
}  // namespace kg::addin::testing
