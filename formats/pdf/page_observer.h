// What a page draws, call by call. A page with an observer hands each
// drawing call to it as well as writing it, so a second output (the print
// preview on screen) shows the page the PDF shows from the one drawing.
// The observer sees the calls as they were made, before the page's own
// checks; the PDF's bytes are the same with or without one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "formats/pdf/pdf_writer.h"

namespace kg::formats::pdf {

class PdfPageObserver {
public:
    virtual ~PdfPageObserver() = default;
    virtual void fill_rect(float x, float y, float w, float h, PdfColor color) = 0;
    virtual void stroke_rect(float x, float y, float w, float h, float line_width, PdfColor color) = 0;
    virtual void draw_line(float x1, float y1, float x2, float y2, float line_width, PdfColor color,
                           const std::vector<float>& dash, float dash_phase) = 0;
    virtual void draw_polyline(const std::vector<PdfPoint>& points, float line_width, PdfColor color,
                               const std::vector<float>& dash) = 0;
    virtual void draw_polygon(const std::vector<PdfPoint>& points, std::optional<PdfColor> fill,
                              const PdfStroke& stroke) = 0;
    virtual void draw_circle(float cx, float cy, float radius, std::optional<PdfColor> fill,
                             const PdfStroke& stroke) = 0;
    virtual void draw_text(float x, float baseline, float size, const PdfTextFont& font, PdfColor color,
                           std::string_view text, float angle) = 0;
    // A line shaped by the caller: its characters are its glyphs' texts.
    virtual void draw_shaped_line(float x, float baseline, float size, PdfColor color, const PdfShapedLine& line,
                                  float angle) = 0;
    virtual void draw_image(float x, float y, float w, float h, const std::vector<std::uint8_t>& rgba,
                            std::uint32_t pixel_width, std::uint32_t pixel_height) = 0;
    virtual void clip_rect(float x, float y, float w, float h) = 0;
    virtual void save_state() = 0;
    virtual void restore_state() = 0;
};

// The calls kept as values. Rectangles are filled, stroked or both; lines,
// polylines and polygons are paths (a polygon is closed); a shaped line is
// a text of its glyphs' characters in the standard font 0.
struct PdfRecordedRect {
    float x = 0, y = 0, w = 0, h = 0;
    std::optional<PdfColor> fill;
    PdfStroke stroke;
    friend bool operator==(const PdfRecordedRect&, const PdfRecordedRect&) = default;
};
struct PdfRecordedPath {
    std::vector<PdfPoint> points;
    bool closed = false;
    std::optional<PdfColor> fill;
    PdfStroke stroke;
    std::vector<float> dash;
    float dash_phase = 0;  // how far into the dash pattern the path starts
    friend bool operator==(const PdfRecordedPath&, const PdfRecordedPath&) = default;
};
struct PdfRecordedCircle {
    float cx = 0, cy = 0, radius = 0;
    std::optional<PdfColor> fill;
    PdfStroke stroke;
    friend bool operator==(const PdfRecordedCircle&, const PdfRecordedCircle&) = default;
};
struct PdfRecordedText {
    float x = 0, baseline = 0, size = 0;
    int font = 0;        // the standard font: family, bold, italic
    std::string face;    // the text's own face; empty when none is named
    PdfColor color = 0;
    std::string text;    // UTF-8
    float angle = 0;     // radians, clockwise
    friend bool operator==(const PdfRecordedText&, const PdfRecordedText&) = default;
};
struct PdfRecordedImage {
    float x = 0, y = 0, w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    std::uint32_t pixel_width = 0, pixel_height = 0;
    friend bool operator==(const PdfRecordedImage&, const PdfRecordedImage&) = default;
};
struct PdfRecordedClip {
    float x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const PdfRecordedClip&, const PdfRecordedClip&) = default;
};
struct PdfRecordedSave {
    friend bool operator==(const PdfRecordedSave&, const PdfRecordedSave&) = default;
};
struct PdfRecordedRestore {
    friend bool operator==(const PdfRecordedRestore&, const PdfRecordedRestore&) = default;
};

using PdfDrawCall = std::variant<PdfRecordedRect, PdfRecordedPath, PdfRecordedCircle, PdfRecordedText,
                                 PdfRecordedImage, PdfRecordedClip, PdfRecordedSave, PdfRecordedRestore>;

// Keeps every call in order. Calls with a coordinate that is not finite are
// dropped (the page draws nothing for them either), as are calls past
// `kMaxRecordedCalls` or images past `kMaxRecordedImageBytes` in all.
class PdfPageRecorder final : public PdfPageObserver {
public:
    static constexpr std::size_t kMaxRecordedCalls = 2'000'000;
    static constexpr std::size_t kMaxRecordedImageBytes = 256u << 20;

    const std::vector<PdfDrawCall>& calls() const { return calls_; }
    std::vector<PdfDrawCall> take_calls() { return std::move(calls_); }

    void fill_rect(float x, float y, float w, float h, PdfColor color) override;
    void stroke_rect(float x, float y, float w, float h, float line_width, PdfColor color) override;
    void draw_line(float x1, float y1, float x2, float y2, float line_width, PdfColor color,
                   const std::vector<float>& dash, float dash_phase) override;
    void draw_polyline(const std::vector<PdfPoint>& points, float line_width, PdfColor color,
                       const std::vector<float>& dash) override;
    void draw_polygon(const std::vector<PdfPoint>& points, std::optional<PdfColor> fill,
                      const PdfStroke& stroke) override;
    void draw_circle(float cx, float cy, float radius, std::optional<PdfColor> fill, const PdfStroke& stroke) override;
    void draw_text(float x, float baseline, float size, const PdfTextFont& font, PdfColor color, std::string_view text,
                   float angle) override;
    void draw_shaped_line(float x, float baseline, float size, PdfColor color, const PdfShapedLine& line,
                          float angle) override;
    void draw_image(float x, float y, float w, float h, const std::vector<std::uint8_t>& rgba,
                    std::uint32_t pixel_width, std::uint32_t pixel_height) override;
    void clip_rect(float x, float y, float w, float h) override;
    void save_state() override;
    void restore_state() override;

private:
    void keep(PdfDrawCall call);
    std::vector<PdfDrawCall> calls_;
    std::size_t image_bytes_ = 0;
};

}  // namespace kg::formats::pdf
