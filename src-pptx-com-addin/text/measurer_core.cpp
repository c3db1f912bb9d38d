/*
 * Builds the font collection of a core and answers two questions from it: whether a real face
 * exists, and how wide the lines of a text are. A width request lays the text out, draws it into a
 * collector that sums the advances of each glyph run, and assigns the runs to lines by their
 * baseline. Face checks and text formats are cached in the core, so they last as long as its
 * fonts.
 */
#include "src-pptx-com-addin/text/measurer_core.h"

#include <bit>
#include <cmath>
#include <functional>

#include "base/try.h"
#include "base/unicode_text.h"
#include "src-pptx-com-addin/text/cloud_fonts.h"

namespace kg::addin::text {

namespace pt = platform::text;

namespace {

// The shifts of the seed make the order of mixing matter, so the same parts combined in another
// order generally give another hash.
std::size_t mix(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// round(x × 8) / 8 with halves away from zero.
double to_eighths(double x) { return std::round(x * 8.0) / 8.0; }

// Records every glyph run as (baseline y, width); the width adds the glyphs'
// advances, each to 1/8, and with the kerning switch on the font's kerning
// pairs, each to 1/8.
class GlyphRunCollector final : public pt::GlyphRunSink {
public:
    explicit GlyphRunCollector(bool kerning) : kerning_(kerning) {}

    void draw_glyph_run(float baseline_origin_y, const pt::GlyphRun& run) override {
        if (run.glyphs.empty() || run.advances.empty()) return;
        double width = 0;
        // Rounding is done per glyph, not on the sum. An A of 600 units at size 12 advances 7.2,
        // which counts as 7.25.
        for (float advance : run.advances) width += to_eighths(static_cast<double>(advance));
        // Pairs are added only to unshaped runs, and the units-per-em test keeps the division
        // below from dividing by zero.
        if (kerning_ && !run.shaped && run.face && run.face->has_kerning_pairs() && run.face->units_per_em() > 0) {
            const double scale = run.em_size / run.face->units_per_em();
            for (std::size_t i = 0; i + 1 < run.glyphs.size(); ++i) {
                const int adjustment = run.face->kerning(run.glyphs[i], run.glyphs[i + 1]);
                // In "AV" at size 12 a pair of -80 units gives -0.96, rounded to -1, so the run is
                // 7.25 + 7.25 - 1 = 13.5 wide.
                if (adjustment != 0) width += to_eighths(adjustment * scale);
            }
        }
        runs.emplace_back(baseline_origin_y, width);
    }

    std::vector<std::pair<float, double>> runs;

private:
    bool kerning_;
};

}  // namespace

// Covers the same fields that equality compares, so equal keys hash alike; bold and italic take
// separate bits.
std::size_t StyleKeyHash::operator()(const StyleKey& k) const {
    std::size_t h = std::hash<std::string>{}(k.family);
    h = mix(h, std::hash<std::uint64_t>{}(k.size_bits));
    return mix(h, (k.bold ? 1u : 0u) | (k.italic ? 2u : 0u));
}

std::size_t MeasureKeyHash::operator()(const MeasureKey& k) const {
    return mix(std::hash<std::string>{}(k.text), StyleKeyHash{}(k.style));
}

// Two sizes share a key only when they are bit for bit the same. The flags become bool, so any
// nonzero value means the same key.
StyleKey style_key(const TextStyle& style) {
    return {kg::ascii_lower(style.family), std::bit_cast<std::uint64_t>(style.size_pt), style.bold != 0,
            style.italic != 0};
}

Result<std::unique_ptr<MeasurerCore>> build_measurer_core(const MeasurerEnvironment& env) {
    std::vector<pt::FontFaceInfo> faces;
    // System faces go in first and cloud faces after them. An empty function simply gives no
    // system faces.
    if (env.system_fonts) faces = env.system_fonts();
    std::size_t cloud_count = 0;
    for (const auto& file : collect_cloud_font_files(env.cloud_font_folder)) {
        auto file_faces = pt::query_font_file(file.string());
        if (file_faces.empty()) continue;  // not a font we can read: skipped silently
        faces.insert(faces.end(), std::make_move_iterator(file_faces.begin()),
                     std::make_move_iterator(file_faces.end()));
        // Counts files and not faces: a collection file with several faces adds one.
        ++cloud_count;
    }
    KG_TRY_ASSIGN(auto fonts, pt::FontCollection::create(std::move(faces)));
    auto core = std::make_unique<MeasurerCore>();
    core->fonts = std::move(fonts);
    core->cloud_font_count = cloud_count;
    return core;
}

FaceCheck check_font_face(MeasurerCore& core, const TextStyle& style) {
    StyleKey key = style_key(style);
    // The answer does not depend on the size, so one entry serves all sizes of a face.
    key.size_bits = 0;
    if (const auto it = core.face_checks.find(key); it != core.face_checks.end()) return it->second;
    FaceCheck answer;
    const auto family = core.fonts->find_family(style.family);
    if (!family) {
        answer.error = MeasureError::font_missing(style.family);
    } else {
        const pt::FontMatch match = core.fonts->first_matching_font(
            *family, style.bold ? 700 : 400, style.italic ? pt::FontStyle::Italic : pt::FontStyle::Normal);
        // The match may be a face that needs simulated bold or italic, and that counts as missing.
        // The error then names the whole face, while an unknown family is named alone.
        if (match.simulations == pt::kSimulateNone) answer.present = true;
        else answer.error = MeasureError::font_missing(face_name(style.family, style.bold, style.italic));
    }
    // Missing faces are cached too, so a newly arrived font is seen only through a new core.
    core.face_checks.emplace(std::move(key), answer);
    return answer;
}

// The measurer checks the face before it calls this, so an unknown family here is reported as
// Failed, which starts no fallback.
MeasureResult<std::vector<double>> line_widths(MeasurerCore& core, std::string_view text, const TextStyle& style,
                                               bool kerning) {
    // The layout counts in UTF-16 code units; no more than 2^32 - 1 of them.
    if (text.size() > 0xFFFFFFFFull) return MeasureError::failed("text too long to measure");
    const StyleKey key = style_key(style);
    auto format = core.text_formats.find(key);
    if (format == core.text_formats.end()) {
        const auto family = core.fonts->find_family(style.family);
        if (!family) return MeasureError::failed("font family " + style.family + " not found");
        pt::TextRequest request;
        request.family = *family;
        request.weight = style.bold ? 700 : 400;
        request.style = style.italic ? pt::FontStyle::Italic : pt::FontStyle::Normal;
        request.size = style.size_pt;
        format = core.text_formats.emplace(key, request).first;
    }
    auto layout = pt::layout_text(*core.fonts, format->second, text);
    if (!layout) return MeasureError::failed(layout.error().message);

    GlyphRunCollector collector(kerning);
    // Drawn from y = 0, the same origin the baselines below are summed from; the two must agree
    // for the matching to work.
    layout->draw(collector, 0.0f);

    const auto& lines = layout->line_metrics();
    std::vector<float> baselines;
    float top = 0.0f;
    for (const auto& line : lines) {
        baselines.push_back(top + line.baseline);
        top += line.height;
    }
    // With no lines at all there is still one width, 0, which also gives index 0 a place in the
    // loop below.
    std::vector<double> widths(std::max<std::size_t>(lines.size(), 1), 0.0);
    for (const auto& [y, width] : collector.runs) {
        std::size_t nearest = 0;
        if (baselines.size() > 1) {
            float best = std::fabs(y - baselines[0]);
            for (std::size_t i = 1; i < baselines.size(); ++i) {
                const float d = std::fabs(y - baselines[i]);
                if (d < best) {
                    best = d;
                    nearest = i;
                }
            }
        }
        widths[nearest] += width;
    }
    return widths;
}

}  // namespace kg::addin::text
