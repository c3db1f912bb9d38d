/*
 * Answers width questions from three sources in turn: the recorded oracle, the host's measurer,
 * then the built-in estimate, which needs neither and so always gives a width. WrappedLinesMemo
 * keeps earlier wrapping results behind one mutex, so threads can share it: line lists per text,
 * each valid for a range of widths, and the widest values of the last stored list.
 */
#include "src-pptx-com-addin/engine/text/text_metrics.h"

#include <algorithm>
#include <cstring>

#include "base/unicode_text.h"
#include "src-pptx-com-addin/engine/text/text_estimate.h"

namespace kg::chart::text {

MeasuredWidth measure_width_with_source(const TextMetrics& metrics, std::string_view text, double size_px,
                                        std::string_view family) {
    // Oracle and measurer are both optional; a null pointer, an unrecorded text or a host error
    // moves on to the next source.
    if (metrics.oracle) {
        if (const auto recorded = oracle_width(*metrics.oracle, text, family, size_px))
            return {recorded->width, WidthSource::Oracle};
    }
    if (metrics.measurer) {
        if (const auto host = measure_text_with_host(*metrics.measurer, text, size_px, family))
            return {*host, WidthSource::Host};
    }
    return {estimate_text_width(text, size_px, family), WidthSource::Estimate};
}

std::string WrappedLinesMemo::flat(const Key& key) {
    std::string out;
    flat_into(key, out);
    return out;
}

void WrappedLinesMemo::flat_into(const Key& key, std::string& out) {
    // The numbers and pointers by their bytes, so that every value (NaN
    // included) finds its own entry; the texts end with their lengths.
    out.clear();
    out.reserve(key.text.size() + key.family.size() + 56);
    const auto bytes = [&out](const auto& value) {
        out.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    out.append(key.text);
    // Without the lengths, "ab" in family "c" and "a" in family "bc" would run together into the
    // same bytes.
    bytes(key.text.size());
    out.append(key.family);
    bytes(key.family.size());
    bytes(key.size_px);
    bytes(key.limit);
    // The oracle and measurer count by address, so results obtained with one are not found under
    // another.
    bytes(key.oracle);
    bytes(key.measurer);
}

std::optional<std::vector<std::string>> WrappedLinesMemo::find(const Key& key, double width) const {
    // Built in this thread's scratch text: a look-up allocates no key.
    thread_local std::string flat_key;
    // The key is built before the lock is taken, which keeps the locked part short.
    flat_into(key, flat_key);
    const std::lock_guard lock(mutex_);
    const auto it = lines_.find(flat_key);
    if (it == lines_.end()) return std::nullopt;
    // Ranges are half-open: lines stored for 40 to 60 answer a width of 40 but not 60. A NaN width
    // matches no range.
    for (const Entry& e : it->second)
        if (e.least <= width && width < e.beyond) return e.lines;
    return std::nullopt;
}

void WrappedLinesMemo::store(const Key& key, double least, double beyond, const std::vector<std::string>& lines) {
    // Written as a negation so that a NaN bound is turned away along with an empty range.
    if (!(least < beyond)) return;
    std::string flat_key = flat(key);
    const std::lock_guard lock(mutex_);
    std::vector<Entry>& ranges = lines_[std::move(flat_key)];
    // Once a text has its full number of ranges, further ones are dropped; a width outside the
    // kept ranges is then simply not found.
    if (ranges.size() < kMaxRangesPerText) ranges.push_back({least, beyond, lines});
}

namespace {

bool wrapped_list_same_bits(std::span<const double> a, std::span<const double> b) {
    // Comparing bytes lets a NaN match itself and keeps 0.0 apart from -0.0. The empty case is
    // settled first because memcmp must not be given a null pointer.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

bool wrapped_list_same_numbers(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

std::optional<std::vector<double>> WrappedLinesMemo::find_widest(const ListKey& key) const {
    const std::lock_guard lock(mutex_);
    if (!widest_) return std::nullopt;
    const WidestList& kept = *widest_;
    // The single values are compared first, so the walk over all widths and texts runs only when
    // those agree.
    if (kept.oracle != key.oracle || kept.measurer != key.measurer || kept.limit != key.limit ||
        !wrapped_list_same_numbers(kept.size_px, key.size_px) || kept.family != key.family ||
        !wrapped_list_same_bits(kept.widths, key.widths) ||
        !std::equal(kept.texts.begin(), kept.texts.end(), key.texts.begin(), key.texts.end()))
        return std::nullopt;
    return kept.widest;
}

void WrappedLinesMemo::store_widest(const ListKey& key, const std::vector<double>& widest) {
    // The key's texts and widths are copied into an owned record before locking, so only the move
    // below holds the mutex.
    WidestList kept{{key.texts.begin(), key.texts.end()},
                    {key.widths.begin(), key.widths.end()},
                    key.size_px,
                    std::string(key.family),
                    key.limit,
                    key.oracle,
                    key.measurer,
                    widest};
    const std::lock_guard lock(mutex_);
    // One list is kept at a time; storing another replaces it.
    widest_ = std::move(kept);
}

double TextMetrics::measure_width(std::string_view text, double size_px, std::string_view family) const {
    return measure_width_with_source(*this, text, size_px, family).width;
}

std::optional<double> measure_text_with_host(TextMeasurer& measurer, std::string_view text, double size_px,
                                             std::string_view family) {
    if (measurer.never_answers()) return std::nullopt;
    // Pixels become points for the host, 16 px being 12 pt, and the answer is turned back below.
    const FontSpec request{std::string(family), size_px * 0.75, 0, 0};
    const FontSpec resolved = clone_font_spec(request, measurer);
    const auto answer = measurer.measure(text, resolved);
    if (!answer) return std::nullopt;
    return *answer / kHostWidthScale / 0.75;
}

FontSpec clone_font_spec(const FontSpec& spec, TextMeasurer& measurer) {
    FontSpec copy = spec;
    // The host is asked last, so empty and theme names become Arial without a has_font call.
    const bool substitute = copy.family.empty() || copy.family.front() == '+' ||
                            ascii_iequals(copy.family, "theme") || !measurer.has_font(copy);
    if (substitute) copy.family = "Arial";
    return copy;
}

bool is_theme_font_name(std::string_view family) {
    // An empty name is not a theme name here, although clone_font_spec replaces both.
    if (family.empty()) return false;
    return family.front() == '+' || ascii_iequals(family, "theme");
}

WidthCallback text_width_callback(const TextMetrics& metrics, double size_px, std::string family) {
    // The metrics are held by reference and must outlive the callback; the family is moved in and
    // owned by it.
    return [&metrics, size_px, family = std::move(family)](std::string_view text) {
        return metrics.measure_width(text, size_px, family);
    };
}


}  // namespace kg::chart::text
