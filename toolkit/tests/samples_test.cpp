/*
 * Builds the sample frame and sheet as paint lists and renders both with one Renderer over the
 * installed fonts, checking the frame's text count, a white corner pixel and the dark pixels of a
 * cell.
 */
#include <gtest/gtest.h>

#include "toolkit/paint/renderer.h"
#include "toolkit/samples/sample_pictures.h"

namespace kg::toolkit {
namespace {

TEST(SamplePictures, FrameHoldsAboutElevenHundredCellsAndPaints) {
    const PaintList frame = sample_frame();
    EXPECT_GE(sample_frame_text_count(frame), 1100u);
    EXPECT_NE(sample_frame(1), frame);
    auto fonts = FontSet::create(installed_font_families());
    ASSERT_TRUE(fonts.ok());
    Renderer renderer(*fonts);
    auto image = renderer.render(frame, kSampleFrameWidth, kSampleFrameHeight);
    ASSERT_TRUE(image.ok());
    // Opaque page with dark text somewhere in the first data cell.
    EXPECT_EQ(image->at(kSampleFrameWidth - 1, kSampleFrameHeight - 1), 0xFFFFFFFFu);
    // Of 18 rows by 64 columns, 1,152 pixels, more than ten must have a low byte under 0x80.
    int dark = 0;
    for (int y = 20; y < 38; ++y)
        for (int x = 32; x < 96; ++x) dark += (image->at(x, y) & 0xFF) < 0x80 ? 1 : 0;
    EXPECT_GT(dark, 10);
    auto sheet = renderer.render(sample_sheet(), kSampleSheetWidth, kSampleSheetHeight);
    ASSERT_TRUE(sheet.ok());
}

}  // namespace
}  // namespace kg::toolkit
