/*
 * Runs one fixed script of drawing calls on a page and checks what an attached recorder sees of
 * it. One test compares the recorded calls, in order, with a written-out list; the other compares
 * the bytes of two PDFs drawn with and without the recorder. Both share the script, so a call
 * added there that draws something also needs its entry in the list.
 */
#include "formats/pdf/page_observer.h"

#include <gtest/gtest.h>

#include <limits>

namespace kg::formats::pdf {
namespace {

constexpr float kNotFinite = std::numeric_limits<float>::quiet_NaN();
constexpr PdfColor kRecordedRed = pdf_rgb(255, 0, 0);
constexpr PdfColor kRecordedBlue = pdf_rgb(0, 0, 255);

// One of every drawing call, and calls the page draws nothing for.
void draw_every_call(PdfPage& page) {
    page.save_state();
    // The negative height is recorded as 0: the clip is kept, not dropped.
    page.clip_rect(10, 10, 200, -5);
    page.fill_rect(10, 20, 30, 40, kRecordedRed);
    page.fill_rect(kNotFinite, 20, 30, 40, kRecordedRed);
    page.stroke_rect(1, 2, 3, 4, 0.5f, kRecordedBlue);
    // Recorded as an open path of two points, the same type a polyline gives.
    page.draw_line(0, 0, 100, 50, 1, kRecordedBlue, {3, 1});
    page.draw_polyline({{0, 0}, {5, 5}, {10, 0}}, 2, kRecordedRed, {});
    page.draw_polyline({{0, 0}}, 2, kRecordedRed, {});
    page.draw_polygon({{0, 0}, {5, 5}, {10, 0}}, kRecordedBlue, PdfStroke{true, kRecordedRed, 0.25f});
    page.draw_circle(50, 60, 7, std::nullopt, PdfStroke{true, kRecordedRed, 1});
    page.draw_circle(50, 60, 0, kRecordedRed, {});
    page.draw_text(5, 30, 11, PdfTextFont(5, "Georgia"), kRecordedRed, "Total", 0.5f);
    page.draw_text(5, 30, 11, 0, kRecordedRed, "");
    page.draw_image(0, 0, 20, 10, {1, 2, 3, 255, 4, 5, 6, 128}, 2, 1);
    // Two by one pixels at four bytes each need 8 bytes; with 3 the call leaves no record.
    page.draw_image(0, 0, 20, 10, {1, 2, 3}, 2, 1);
    page.restore_state();
}

TEST(PdfPageRecorder, KeepsEveryDrawnCallInOrder) {
    PdfDocument doc;
    PdfPage& page = add_page(doc, 612, 792);
    PdfPageRecorder recorder;
    // A plain pointer to a local, set before drawing so that the first call is recorded too.
    page.observer = &recorder;
    draw_every_call(page);
    const std::vector<PdfDrawCall> expected = {
        PdfRecordedSave{},
        PdfRecordedClip{10, 10, 200, 0},
        PdfRecordedRect{10, 20, 30, 40, kRecordedRed, {}},
        PdfRecordedRect{1, 2, 3, 4, std::nullopt, {true, kRecordedBlue, 0.5f}},
        PdfRecordedPath{{{0, 0}, {100, 50}}, false, std::nullopt, {true, kRecordedBlue, 1}, {3, 1}},
        PdfRecordedPath{{{0, 0}, {5, 5}, {10, 0}}, false, std::nullopt, {true, kRecordedRed, 2}, {}},
        PdfRecordedPath{{{0, 0}, {5, 5}, {10, 0}}, true, kRecordedBlue, {true, kRecordedRed, 0.25f}, {}},
        PdfRecordedCircle{50, 60, 7, std::nullopt, {true, kRecordedRed, 1}},
        PdfRecordedText{5, 30, 11, 5, "Georgia", kRecordedRed, "Total", 0.5f},
        PdfRecordedImage{0, 0, 20, 10, {1, 2, 3, 255, 4, 5, 6, 128}, 2, 1},
        PdfRecordedRestore{},
    };
    // Sixteen calls leave eleven records, so a dropped call that got through would fail here as
    // well.
    EXPECT_EQ(recorder.calls(), expected);
}

TEST(PdfPageRecorder, ThePdfIsTheSameWithOrWithoutIt) {
    PdfDocument plain, observed;
    draw_every_call(add_page(plain, 612, 792));
    PdfPageRecorder recorder;
    PdfPage& page = add_page(observed, 612, 792);
    page.observer = &recorder;
    draw_every_call(page);
    // Without this, a recorder that was never told anything would let the comparison below pass
    // and prove nothing.
    EXPECT_FALSE(recorder.calls().empty());
    EXPECT_EQ(pdf_writer(std::move(plain)), pdf_writer(std::move(observed)));
}

}  // namespace
}  // namespace kg::formats::pdf
