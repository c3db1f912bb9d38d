#include "src-pptx-com-addin/engine/axis_labels/text_fitting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/unicode_text.h"
#include "src-pptx-com-addin/engine/axis/tick_values.h"
#include "src-pptx-com-addin/engine/format/number_format.h"

namespace kg::chart {
namespace {

constexpr std::string_view kEllipsis = "...";

// The range of line widths over which a wrapping makes the same choices:
// every measured width is only ever compared with the line width (fits when
// at most it), so the choices hold from the widest text that fitted up to,
// not including, the narrowest that did not. A NaN width compares false
// either way and leaves no usable range.
struct WidthRange {
    double least = -std::numeric_limits<double>::infinity();
    double beyond = std::numeric_limits<double>::infinity();
    bool usable = true;

    // measured <= width, noted in the range.
    bool fits(double measured, double width) {
        note(measured, measured <= width);
        return measured <= width;
    }
    // width < measured, noted in the range.
    bool over(double measured, double width) {
        note(measured, !(width < measured));
        return width < measured;
    }

private:
    void note(double measured, bool fitted) {
        if (std::isnan(measured)) usable = false;
        else if (fitted) least = std::max(least, measured);
        else beyond = std::min(beyond, measured);
    }
};

bool is_hyphen(char32_t c) { return c == U'-' || (c >= U'\u2010' && c <= U'\u2015'); }

struct Piece {
    std::string text;
    bool starts_word = false;  // joins with " ", else with ""
};

// A word cut after each run of hyphens.
std::vector<std::string> hyphen_pieces(const std::vector<char32_t>& word) {
    std::vector<std::string> pieces;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const bool run_ends = is_hyphen(word[i]) && (i + 1 == word.size() || !is_hyphen(word[i + 1]));
        if (run_ends && i + 1 < word.size()) {
            pieces.push_back(encode_utf8(word.data() + begin, word.data() + i + 1));
            begin = i + 1;
        }
    }
    pieces.push_back(encode_utf8(word.data() + begin, word.data() + word.size()));
    return pieces;
}

class LineFitter {
public:
    LineFitter(const text::TextMetrics& metrics, double width, double px, std::string_view family, WidthRange& range)
        : metrics_(metrics), width_(width), px_(px), family_(family), range_(range) {}

    // Whether the text fits the width, or is wider; noted in the range.
    bool fits(std::string_view text) const { return range_.fits(metrics_.measure_width(text, px_, family_), width_); }
    bool over(std::string_view text) const { return range_.over(metrics_.measure_width(text, px_, family_), width_); }

    // Cuts a piece wider than the width into chunks: each the longest prefix
    // that fits, at least one character. A prefix grows with its length, so
    // the search first doubles the length while it fits and then halves the
    // last step: it measures texts about as long as the chunk, not as the
    // rest of the piece, and a long piece costs time in proportion to its
    // length.
    // Each chunk is handed to emit(text) in order.
    template <class Emit>
    void chunks(const std::string& piece, const Emit& emit) const {
        if (fits(piece)) {
            emit(std::string_view(piece));
            return;
        }
        const std::vector<char32_t> chars = decode_utf8(piece);
        cut_chunks(
            chars.size(),
            [&](std::size_t begin, std::size_t count) {
                return encode_utf8(chars.data() + begin, chars.data() + begin + count);
            },
            emit);
    }

    // chunks() of a piece of ASCII, whose characters are its bytes: the
    // prefixes are measured where they stand instead of encoded again.
    template <class Emit>
    void ascii_chunks(std::string_view piece, const Emit& emit) const {
        if (fits(piece)) {
            emit(piece);
            return;
        }
        cut_chunks(
            piece.size(), [&](std::size_t begin, std::size_t count) { return piece.substr(begin, count); }, emit);
    }

    std::vector<Piece> pieces(std::string_view paragraph) const {
        std::vector<Piece> out;
        // One word of printable ASCII without a hyphen (most category
        // names): its only piece is itself, cut into chunks, as the walk
        // over its characters below would find it.
        if (!paragraph.empty() && std::all_of(paragraph.begin(), paragraph.end(), [](char c) {
                return c > ' ' && c < '\x7f' && c != '-';
            })) {
            // Room for the chunks of a short name at once.
            out.reserve(std::min<std::size_t>(paragraph.size(), 16));
            ascii_chunks(paragraph, [&](std::string_view chunk) { out.push_back({std::string(chunk), out.empty()}); });
            return out;
        }
        std::vector<char32_t> word;
        auto flush = [&] {
            if (word.empty()) return;
            bool first = true;
            for (const std::string& piece : hyphen_pieces(word))
                chunks(piece, [&](std::string_view chunk) {
                    out.push_back({std::string(chunk), first});
                    first = false;
                });
            word.clear();
        };
        for (std::size_t pos = 0; pos < paragraph.size();) {
            const char32_t c = next_scalar(paragraph, pos);
            if (is_unicode_white_space(c)) flush();
            else word.push_back(c);
        }
        flush();
        return out;
    }

private:
    // The chunks of a piece of `size` characters, text(begin, count) giving
    // the count characters from begin, each handed to emit(text).
    template <class Text, class Emit>
    void cut_chunks(std::size_t size, const Text& text, const Emit& emit) const {
        std::size_t begin = 0;
        auto prefix_fits = [&](std::size_t count) { return fits(text(begin, count)); };
        while (begin < size) {
            const std::size_t left = size - begin;
            std::size_t lo = 1;  // always taken
            std::size_t probe = 2;
            while (probe <= left && prefix_fits(probe)) {
                lo = probe;
                probe *= 2;
            }
            std::size_t hi = std::min(probe - 1, left);
            while (lo < hi) {
                const std::size_t mid = lo + (hi - lo + 1) / 2;
                if (prefix_fits(mid)) lo = mid;
                else hi = mid - 1;
            }
            emit(text(begin, lo));
            begin += lo;
        }
    }

    const text::TextMetrics& metrics_;
    double width_;
    double px_;
    std::string_view family_;
    WidthRange& range_;
};

std::string ellipsize_in_range(const text::TextMetrics& metrics, std::string_view text, double width, double px,
                               std::string_view family, WidthRange& range) {
    if (text.empty() || range.over(metrics.measure_width(kEllipsis, px, family), width)) return std::string(kEllipsis);
    // A text of ASCII (most labels) is its own characters: it is cut where
    // it stands instead of decoded and each prefix encoded again.
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    std::vector<char32_t> decoded;
    if (!ascii) decoded = decode_utf8(text);
    const std::size_t size = ascii ? text.size() : decoded.size();
    const auto char_at = [&](std::size_t i) -> char32_t {
        return ascii ? static_cast<unsigned char>(text[i]) : decoded[i];
    };
    auto candidate = [&](std::size_t count) {
        std::string out = ascii ? std::string(text.substr(0, count)) : encode_utf8(decoded.data(), decoded.data() + count);
        out += kEllipsis;
        return out;
    };
    auto fits = [&](std::size_t count) { return range.fits(metrics.measure_width(candidate(count), px, family), width); };

    // The whole text as it stands, else the longest shorter prefix without
    // its trailing white space. A prefix grows with its length, so the
    // longest one that fits is found by halving: a long label costs a few
    // measurements, not one per dropped character.
    if (fits(size)) return candidate(size);
    auto trimmed = [&](std::size_t count) {
        while (count > 0 && is_unicode_white_space(char_at(count - 1))) --count;
        return count;
    };
    std::size_t first = 0;  // prefixes up to the leading white space trim to nothing
    while (first < size && is_unicode_white_space(char_at(first))) ++first;
    if (first + 1 >= size) return std::string(kEllipsis);
    std::size_t lo = first;  // none fits yet
    std::size_t hi = size - 1;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo + 1) / 2;
        if (fits(trimmed(mid))) lo = mid;
        else hi = mid - 1;
    }
    return lo == first ? std::string(kEllipsis) : candidate(trimmed(lo));
}

}  // namespace

std::string ellipsize_text(const text::TextMetrics& metrics, std::string_view text, double width, double px,
                           std::string_view family) {
    WidthRange range;
    return ellipsize_in_range(metrics, text, width, px, family, range);
}

namespace {

std::vector<std::string> wrap_lines(const text::TextMetrics& metrics, std::string_view text, double width, double px,
                                    std::string_view family, std::size_t limit, WidthRange& range) {
    const LineFitter fitter(metrics, width, px, family, range);
    std::vector<std::string> lines;
    bool stopped = false;
    std::size_t begin = 0;
    while (!stopped && begin <= text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view paragraph = trim_unicode_space(text.substr(begin, end - begin));
        begin = end + 1;
        if (lines.size() >= limit) {
            stopped = true;
            break;
        }
        if (paragraph.empty()) {
            lines.emplace_back();
            continue;
        }
        std::string line;
        std::string candidate;  // the line with the next piece, built in one text
        for (Piece& piece : fitter.pieces(paragraph)) {
            if (line.empty()) {
                line = std::move(piece.text);
                continue;
            }
            candidate.assign(line);
            if (piece.starts_word) candidate += ' ';
            candidate += piece.text;
            if (fitter.over(candidate)) {
                lines.push_back(std::move(line));
                line = std::move(piece.text);
                if (lines.size() == limit) {
                    stopped = true;
                    break;
                }
            } else {
                line.swap(candidate);
            }
        }
        if (!stopped) lines.push_back(std::move(line));
    }
    if (stopped && !lines.empty()) lines.back() = ellipsize_in_range(metrics, lines.back(), width, px, family, range);
    return lines;
}

}  // namespace

std::vector<std::string> wrap_text_lines(const text::TextMetrics& metrics, std::string_view text, double width,
                                         double px, std::string_view family, std::size_t limit) {
    if (text.empty() || !(width > 0) || limit == 0) return {std::string(text)};
    WidthRange range;
    if (!metrics.wrapped_lines) return wrap_lines(metrics, text, width, px, family, limit, range);
    const text::WrappedLinesMemo::Key key{text, px, family, limit, metrics.oracle, metrics.measurer};
    if (std::optional<std::vector<std::string>> known = metrics.wrapped_lines->find(key, width)) return std::move(*known);
    std::vector<std::string> lines = wrap_lines(metrics, text, width, px, family, limit, range);
    if (range.usable) metrics.wrapped_lines->store(key, range.least, range.beyond, lines);
    return lines;
}

FittedText fit_text_to_width(const text::TextMetrics& metrics, std::string text, double max_width, double px,
                             std::string_view family) {
    FittedText fitted{std::move(text), 0};
    fitted.width = metrics.measure_width(fitted.text, px, family);
    if (fitted.width > max_width) {
        fitted.text = ellipsize_text(metrics, fitted.text, max_width, px, family);
        fitted.width = metrics.measure_width(fitted.text, px, family);
        fitted.cut = true;
    }
    return fitted;
}

FittedText fitted_value_label(const text::TextMetrics& metrics, double value, double step, const Json& format,
                              double max_width, double px, std::string_view family) {
    return fit_text_to_width(metrics, format_number(tick_decimal(value, step), format), max_width, px, family);
}

}  // namespace kg::chart
