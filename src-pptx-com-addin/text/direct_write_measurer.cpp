/*
 * Answers size requests by trying one family at a time: the face asked for, the same face again
 * after new cloud fonts came in, the registry substitute, then the last resort. An attempt goes
 * through the current core: face check, cached size, and only then a layout. Replacing the core
 * drops its caches together with its fonts, so it happens between attempts and not inside one.
 * Substitutions made on the way gather in the measurer until the caller takes them.
 */
#include "src-pptx-com-addin/text/direct_write_measurer.h"

#include <algorithm>
#include <cmath>

#include "src-pptx-com-addin/engine/markup/break_segments.h"
#include "base/try.h"
#include "base/unicode_text.h"
#include "src-pptx-com-addin/text/cloud_fonts.h"
#include "src-pptx-com-addin/text/wrap_lines.h"

namespace kg::addin::text {

// The core is built while env is still whole, because the next line moves it into the measurer.
// The substitutes are read once here; a later core replacement leaves them as they are.
Result<std::unique_ptr<DirectWriteMeasurer>> DirectWriteMeasurer::create(MeasurerEnvironment env) {
    KG_TRY_ASSIGN(auto core, build_measurer_core(env));
    std::unique_ptr<DirectWriteMeasurer> m(new DirectWriteMeasurer(std::move(env)));
    m->core_ = std::move(core);
    m->substitutes_ = read_font_substitutes(m->env_.registry);
    m->last_cloud_check_ms_ = m->now_ms();
    return m;
}

// The clock is held by pointer and read on later calls too, so it must outlive the measurer.
double DirectWriteMeasurer::now_ms() const {
    return (env_.clock ? *env_.clock : platform::system_clock()).now_ms();
}

MeasureResult<TextSize> DirectWriteMeasurer::measure_text_core(std::string_view text, const TextStyle& style) {
    // An invalid size is refused before the face is looked up, so it ends as Failed and sets off
    // no fallback.
    if (!std::isfinite(style.size_pt) || !(style.size_pt > 0))
        return MeasureError::failed(invalid_size_message(style.size_pt));
    const FaceCheck face = check_font_face(*core_, style);
    if (!face.present) return face.error;
    MeasureKey key{std::string(text), style_key(style)};
    if (const auto it = core_->measurements.find(key); it != core_->measurements.end()) return it->second;
    // Kerning starts at exactly 12 points. The cache key holds the size, so kerned and unkerned
    // answers cannot mix.
    KG_TRY_ASSIGN(auto widths, line_widths(*core_, text, style, style.size_pt >= 12));
    const chart::TextBlockSize block = chart::text_block_size(widths, style.size_pt);
    const TextSize size{block.width, block.height, block.line_count};
    core_->measurements.emplace(std::move(key), size);
    return size;
}

MeasureResult<WrappedText> DirectWriteMeasurer::measure_wrapped_core(std::string_view text, const TextStyle& style,
                                                                     double max_width) {
    const FaceCheck face = check_font_face(*core_, style);
    if (!face.present) return face.error;
    // The widths from measure_text_core already carry the render scale, so the limit is scaled to
    // match: a max_width of 13 is compared as about 13.127.
    const double limit = max_width * kRenderScale;
    auto lines = wrap_text_lines(text, limit, [&](std::string_view candidate) -> MeasureResult<double> {
        KG_TRY_ASSIGN(auto size, measure_text_core(candidate, style));
        return size.width;
    });
    if (!lines) return lines.error();
    std::vector<double> widths;
    for (const std::string& line : *lines) {
        KG_TRY_ASSIGN(auto size, measure_text_core(line, style));
        // The scale is taken out because text_block_size applies it again; left in, it would count
        // twice.
        widths.push_back(size.width / kRenderScale);
    }
    const chart::TextBlockSize block = chart::text_block_size(widths, style.size_pt);
    return WrappedText{std::move(*lines), TextSize{block.width, block.height, block.line_count}};
}

template <class T, class Attempt>
MeasureResult<T> DirectWriteMeasurer::with_fallback(const TextStyle& style, Attempt attempt) {
    auto first = attempt(style);
    // Only a missing face leads on to other families; a Failed answer goes straight back to the
    // caller.
    if (first || !first.error().is_font_missing()) return first;
    if (refresh_cloud_fonts()) {
        auto again = attempt(style);
        if (again || !again.error().is_font_missing()) return again;
    }
    // The first failure names the face the caller asked for, so it is the one recorded, and the
    // one returned when no candidate answers.
    const MeasureError missing = first.error();
    std::vector<std::string> candidates;
    if (const auto it = substitutes_.find(kg::ascii_lower(style.family)); it != substitutes_.end())
        candidates.push_back(it->second);
    candidates.emplace_back(kLastResortFamily);
    // Families are compared in lower case, so a request for "calibri" is not repeated with the
    // last resort, nor is a substitute that is Calibri itself.
    std::vector<std::string> tried{kg::ascii_lower(style.family)};
    for (const std::string& candidate : candidates) {
        const std::string lower = kg::ascii_lower(candidate);
        if (std::find(tried.begin(), tried.end(), lower) != tried.end()) continue;
        tried.push_back(lower);
        // Size, bold and italic carry over: KgTest Sans bold is retried as Calibri bold.
        TextStyle other = style;
        other.family = candidate;
        auto answer = attempt(other);
        if (answer) {
            record_font_substitution(missing.text, candidate);
            return answer;
        }
    }
    return missing;
}

MeasureResult<TextSize> DirectWriteMeasurer::measure_text(std::string_view text, const TextStyle& style) {
    return with_fallback<TextSize>(style, [&](const TextStyle& s) { return measure_text_core(text, s); });
}

MeasureResult<WrappedText> DirectWriteMeasurer::measure_wrapped(std::string_view text, const TextStyle& style,
                                                               double max_width) {
    return with_fallback<WrappedText>(
        style, [&](const TextStyle& s) { return measure_wrapped_core(text, s, max_width); });
}

bool DirectWriteMeasurer::has_font(const TextStyle& style) {
    auto answer = measure_text_core("0", style);
    // A Failed answer counts as having the font, since only a missing face says otherwise.
    if (answer || !answer.error().is_font_missing()) return true;
    if (refresh_cloud_fonts()) {
        answer = measure_text_core("0", style);
        if (answer || !answer.error().is_font_missing()) return true;
    }
    // The search ends at the registry substitute: the last resort is not tried and no substitution
    // is recorded.
    const auto it = substitutes_.find(kg::ascii_lower(style.family));
    if (it == substitutes_.end()) return false;
    TextStyle other = style;
    other.family = it->second;
    answer = measure_text_core("0", other);
    return answer || !answer.error().is_font_missing();
}

Result<TextSize> DirectWriteMeasurer::measure_size(std::string_view text, const chart::text::FontSpec& font) {
    auto size = measure_text(text, font);
    if (size) return *size;
    const MeasureError& e = size.error();
    // For a missing face the error text is the face name, so it needs a sentence around it;
    // otherwise it is a full message already.
    if (e.is_font_missing()) return Error{"font_missing", "font " + e.text + " is not installed"};
    return Error{"measure_failed", e.text};
}

Result<double> DirectWriteMeasurer::measure(std::string_view text, const chart::text::FontSpec& font) {
    KG_TRY_ASSIGN(const TextSize size, measure_size(text, font));
    return size.width;
}

void DirectWriteMeasurer::record_font_substitution(const std::string& missing_face, const std::string& family_used) {
    for (const auto& pair : substitutions_)
        if (pair.first == missing_face && pair.second == family_used) return;
    substitutions_.emplace_back(missing_face, family_used);
}

std::vector<std::pair<std::string, std::string>> DirectWriteMeasurer::take_font_substitutions() {
    // The list is left empty, so a pair reported before can be recorded again.
    return std::exchange(substitutions_, {});
}

bool DirectWriteMeasurer::refresh_cloud_fonts() {
    const double now = now_ms();
    if (now - last_cloud_check_ms_ < 2000.0) return false;
    // Noted before the outcome is known, so a look that finds nothing or fails to build also
    // starts a new 2 s wait, and a run of missing faces does not walk the folder each time.
    last_cloud_check_ms_ = now;
    const auto files = collect_cloud_font_files(env_.cloud_font_folder);
    if (files.size() <= core_->cloud_font_count) return false;
    auto core = build_measurer_core(env_);
    // A failed build leaves the old core and its caches in use.
    if (!core) return false;
    core_ = std::move(*core);
    ++fonts_version_;
    return true;
}

}  // namespace kg::addin::text
