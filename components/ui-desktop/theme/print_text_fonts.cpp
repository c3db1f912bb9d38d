#include "components/ui-desktop/theme/print_text_fonts.h"

#include <algorithm>

#include "platform/text/font_subset.h"
#include "toolkit/fonts/shaped_line.h"

namespace kg::sheet {
namespace {

namespace pdf = formats::pdf;

constexpr std::size_t kMaxKeptLines = 4096;
constexpr std::size_t kMaxShapedBytes = 64 * 1024;

// Standard font family (font / 4) to its metric twin on the machine.
constexpr std::string_view kFamilies[3] = {"Liberation Sans", "Liberation Serif", "Liberation Mono"};

class MachineFace final : public pdf::PdfFontFace {
public:
    MachineFace(pdf::PdfFaceInfo info, std::string path, int index)
        : info_(std::move(info)), path_(std::move(path)), index_(index) {}
    const pdf::PdfFaceInfo& info() const override { return info_; }
    std::optional<pdf::PdfFontProgram> subset(const std::vector<std::uint32_t>& glyphs) const override {
        auto cut = platform::text::subset_font_file(path_, index_, glyphs);
        if (!cut.ok()) return std::nullopt;
        return pdf::PdfFontProgram{std::move(cut->bytes), std::move(cut->glyph_map)};
    }

private:
    pdf::PdfFaceInfo info_;
    std::string path_;
    int index_;
};

}  // namespace

std::shared_ptr<MachinePdfTextShaper> MachinePdfTextShaper::create() {
    std::vector<std::string> families;
    for (const std::string_view family : kFamilies)
        if (platform::text::is_family_installed(platform::text::system_font_faces(), std::string(family)))
            families.emplace_back(family);
    if (families.empty()) families.emplace_back("DejaVu Sans");
    auto fonts = toolkit::FontSet::from_system(families);
    if (!fonts.ok()) return nullptr;
    return std::shared_ptr<MachinePdfTextShaper>(new MachinePdfTextShaper(std::move(*fonts)));
}

std::shared_ptr<const pdf::PdfFontFace> MachinePdfTextShaper::pdf_face(std::uint32_t face) const {
    if (faces_.size() <= face) faces_.resize(face + 1);
    if (!faces_[face]) {
        platform::text::FontFace& f = fonts_->face(face);
        const platform::text::FaceDescription d = f.describe();
        pdf::PdfFaceInfo info;
        info.postscript_name = d.postscript_name;
        info.cff = d.cff;
        info.serif = d.serif;
        info.fixed_pitch = d.fixed_pitch;
        info.italic = d.italic;
        info.units_per_em = f.units_per_em();
        info.ascent = f.ascent();
        info.descent = f.descent();
        info.cap_height = d.cap_height;
        info.bbox = {d.bbox[0], d.bbox[1], d.bbox[2], d.bbox[3]};
        faces_[face] = std::make_shared<MachineFace>(std::move(info), f.path(), f.index());
    }
    return faces_[face];
}

std::optional<pdf::PdfShapedLine> MachinePdfTextShaper::shape(std::string_view utf8, int font) const {
    if (utf8.empty() || utf8.size() > kMaxShapedBytes) return std::nullopt;
    if (font < 0 || font >= pdf::kStandardFontCount) font = 0;
    std::string key(1, static_cast<char>('A' + font));
    key += utf8;
    const std::lock_guard<std::mutex> hold(lock_);
    if (const auto kept = lines_.find(key); kept != lines_.end()) return kept->second;

    const std::optional<std::size_t> family = fonts_->find_family(kFamilies[font / 4]);
    const toolkit::ShapedLine shaped =
        toolkit::shape_line(*fonts_, family.value_or(0), (font & 1) ? 700 : 400, (font & 2) != 0, utf8);
    pdf::PdfShapedLine line;
    double pen = 0;  // thousandths of the em
    for (const toolkit::ShapedRun& run : shaped.runs) {
        platform::text::FontFace& face = fonts_->face(run.face);
        const double scale = 1000.0 / face.units_per_em();
        // Each cluster's characters go with its first glyph.
        std::vector<std::uint32_t> starts;
        for (const auto& g : run.glyphs) starts.push_back(g.cluster);
        std::sort(starts.begin(), starts.end());
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        std::vector<bool> given(starts.size(), false);
        pdf::PdfGlyphRun out;
        out.face = pdf_face(run.face);
        out.x = static_cast<float>(pen);
        double run_pen = 0;
        for (const auto& g : run.glyphs) {
            pdf::PdfGlyph glyph;
            glyph.glyph = g.glyph;
            glyph.width = static_cast<float>(face.advance(g.glyph) * scale);
            glyph.x = static_cast<float>(run_pen + g.x_offset * scale);
            glyph.y = static_cast<float>(g.y_offset * scale);
            const auto at = static_cast<std::size_t>(std::lower_bound(starts.begin(), starts.end(), g.cluster) -
                                                     starts.begin());
            if (!given[at]) {
                given[at] = true;
                const std::size_t end = at + 1 < starts.size() ? starts[at + 1] : run.end;
                glyph.text = std::string(utf8.substr(g.cluster, end - std::min<std::size_t>(end, g.cluster)));
            }
            run_pen += g.advance * scale;
            out.glyphs.push_back(std::move(glyph));
        }
        pen += run_pen;
        line.runs.push_back(std::move(out));
    }
    line.width = static_cast<float>(pen);
    if (line.runs.empty()) return std::nullopt;
    if (lines_.size() >= kMaxKeptLines) lines_.clear();
    lines_.emplace(std::move(key), line);
    return line;
}

void hand_print_text_fonts_to_pdf() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (auto shaper = MachinePdfTextShaper::create()) pdf::set_pdf_text_shaper(std::move(shaper));
    });
}

}  // namespace kg::sheet
