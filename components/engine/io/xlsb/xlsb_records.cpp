/*
 * Splits the bytes of a workbook part into records and decodes the fields inside each payload.
 * XlsbRecordReader::next walks the part in order, keeps a stack of open extension blocks and hands
 * out just the records outside them. A caller then wraps a payload in XlsbFields, whose reads each
 * consume bytes from the front, so they must be made in the order the record stores its fields.
 * Failures come back as results, and every read checks the bytes left before touching them.
 */
#include "components/engine/io/xlsb/xlsb_records.h"

#include <cstring>

#include "base/utf8.h"

namespace kg::sheet::io::xlsb {
namespace {

constexpr std::uint64_t kMaxRecords = 5'000'000;
constexpr std::size_t kMaxBlocks = 64;
// Each end type must be its begin type plus one: next() computes the expected end that way.
constexpr std::uint16_t kFrtBegin = 35, kFrtEnd = 36, kAcBegin = 37, kAcEnd = 38;
// Caps the text, the phonetic text and both run counts of a rich text.
constexpr std::uint32_t kRichTextMax = 32767;
constexpr std::string_view kBlocksSkipped = "Unsupported XLSB future-record and alternate-content blocks were skipped.";

}  // namespace

SpreadsheetFileError xlsb_error(std::string_view message) {
    return SpreadsheetFileError{formats::xlsx::FileErrorKind::Invalid, "XLSB: " + std::string(message)};
}
// Unlike xlsb_error this adds no prefix, so the message must name the format itself.
SpreadsheetFileError xlsb_too_large(std::string_view message) {
    return SpreadsheetFileError{formats::xlsx::FileErrorKind::TooLarge, std::string(message)};
}

// Returns an empty optional at the end of the part, which counts as an end only on a record
// boundary with no block open. A returned payload is a view into the part's bytes, so those must
// outlive the record.
XlsbResult<std::optional<XlsbRecord>> XlsbRecordReader::next() {
    for (;;) {
        if (rest_.empty()) {
            if (!blocks_.empty()) return xlsb_error("unterminated extension block");
            return std::optional<XlsbRecord>();
        }
        // Counts skipped records and block marks too, so a part made of nothing but extension
        // blocks still meets the limit.
        if (++count_ > kMaxRecords) return xlsb_too_large("XLSB part contains too many records");
        const auto byte = [&](std::uint8_t& out) {
            if (rest_.empty()) return false;
            out = static_cast<std::uint8_t>(rest_.front());
            rest_.remove_prefix(1);
            return true;
        };
        std::uint8_t b0 = 0, b1 = 0;
        byte(b0);
        std::uint16_t type = b0;
        if ((b0 & 0x80) != 0) {
            if (!byte(b1)) return xlsb_error("truncated byte");
            // The type is seven low bits from the first byte and seven high bits from the second:
            // 0x93 0x01 gives 1 * 128 + 19 = 147. A zero high part is refused because such a type
            // fits in one byte.
            if ((b1 & 0x7F) == 0) return xlsb_error("invalid two-byte record type");
            type = static_cast<std::uint16_t>((b1 & 0x7F) * 128 + (b0 & 0x7F));
        }
        std::uint32_t size = 0;
        // Seven bits a byte, lowest first, over at most four bytes, so the size stays below 2^28
        // and the shift never leaves 32 bits: 0x90 0x03 gives 16 + 3 * 128 = 400.
        for (int i = 0; i < 4; ++i) {
            std::uint8_t b = 0;
            if (!byte(b)) return xlsb_error("truncated byte");
            size |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        if (size > rest_.size()) return xlsb_error("truncated record or string");
        const XlsbRecord record{type, rest_.substr(0, size)};
        rest_.remove_prefix(size);

        if (type == kFrtBegin || type == kAcBegin) {
            XlsbFields fields(record.payload);
            if (type == kFrtBegin) {
                if (auto version = fields.u32(); !version) return version.error();
            } else {
                auto versions = fields.u16();
                if (!versions) return versions.error();
                if (*versions == 0) return xlsb_error("empty alternate-content version list");
                for (std::uint16_t i = 0; i < *versions; ++i)
                    if (auto version = fields.u32(); !version) return version.error();
            }
            if (auto done = fields.finish(); !done) return done.error();
            // Stores the end type this block needs, so that blocks must close in the reverse of
            // the order they opened. The check after it lets 64 stand open and refuses the 65th.
            blocks_.push_back(static_cast<std::uint16_t>(type + 1));
            if (blocks_.size() > kMaxBlocks) return xlsb_error("extension blocks nested too deeply");
            formats::xlsx::push_import_warning(warnings_, kBlocksSkipped);
            continue;
        }
        if (type == kFrtEnd || type == kAcEnd) {
            if (!record.payload.empty()) return xlsb_error("unexpected bytes after record payload");
            if (blocks_.empty() || blocks_.back() != type) return xlsb_error("mismatched extension block end");
            blocks_.pop_back();
            continue;
        }
        // Content of a block is dropped only here, after its framing was read, because nested
        // begins and ends must still move the stack.
        if (!blocks_.empty()) continue;
        return std::optional<XlsbRecord>(record);
    }
}

XlsbResult<std::uint8_t> XlsbFields::u8() {
    if (rest_.empty()) return xlsb_error("truncated byte");
    const auto v = static_cast<std::uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return v;
}

XlsbResult<std::uint16_t> XlsbFields::u16() {
    if (rest_.size() < 2) return xlsb_error("truncated u16");
    const auto v = static_cast<std::uint16_t>(static_cast<std::uint8_t>(rest_[0]) | static_cast<std::uint8_t>(rest_[1]) << 8);
    rest_.remove_prefix(2);
    return v;
}

XlsbResult<std::uint32_t> XlsbFields::u32() {
    if (rest_.size() < 4) return xlsb_error("truncated u32");
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(rest_[static_cast<std::size_t>(i)]);
    rest_.remove_prefix(4);
    return v;
}

// On failure the elements before the missing one are already overwritten.
XlsbStatus XlsbFields::u32s(std::span<std::uint32_t> out) {
    for (std::uint32_t& field : out) {
        auto read = u32();
        if (!read) return read.error();
        field = *read;
    }
    return {};
}

XlsbResult<double> XlsbFields::f64() {
    if (rest_.size() < 8) return xlsb_error("truncated number");
    std::uint64_t bits = 0;
    // Builds the bits from little-endian bytes whatever the host's order. NaN and infinity pass
    // through, so a caller that needs a finite number must test for it.
    for (int i = 7; i >= 0; --i) bits = bits << 8 | static_cast<std::uint8_t>(rest_[static_cast<std::size_t>(i)]);
    rest_.remove_prefix(8);
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

XlsbStatus XlsbFields::skip(std::uint64_t bytes) {
    if (bytes > rest_.size()) return xlsb_error("truncated record or string");
    rest_.remove_prefix(static_cast<std::size_t>(bytes));
    return {};
}

// The count is in UTF-16 units, not characters or bytes, and 0xFFFFFFFF means no string, which
// differs from a count of 0, an empty one. The limit is tested before the bytes left, so an
// excessive count reports too large rather than truncated.
XlsbResult<std::optional<std::string>> XlsbFields::nullable_string(std::uint32_t max_chars) {
    auto count = u32();
    if (!count) return count.error();
    if (*count == 0xFFFFFFFF) return std::optional<std::string>();
    if (*count > max_chars) return xlsb_too_large("XLSB string length exceeds its limit");
    // Widened to 64 bits because doubling a large count would wrap in 32.
    if (std::uint64_t{*count} * 2 > rest_.size()) return xlsb_error("truncated record or string");
    std::string out;
    out.reserve(*count);
    for (std::uint32_t i = 0; i < *count; ++i) {
        const auto unit = [&](std::uint32_t k) {
            return static_cast<char16_t>(static_cast<std::uint8_t>(rest_[2 * k]) |
                                         static_cast<std::uint8_t>(rest_[2 * k + 1]) << 8);
        };
        const char16_t u = unit(i);
        char32_t c = u;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 >= *count || unit(i + 1) < 0xDC00 || unit(i + 1) > 0xDFFF) return xlsb_error("invalid UTF-16 string");
            // A surrogate pair makes one character: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600. The extra step of i passes over the second half.
            c = 0x10000 + ((char32_t{u} - 0xD800) << 10) + (char32_t{unit(i + 1)} - 0xDC00);
            ++i;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return xlsb_error("invalid UTF-16 string");
        }
        kg::append_utf8(out, c);
    }
    rest_.remove_prefix(std::size_t{*count} * 2);
    return std::optional<std::string>(std::move(out));
}

XlsbResult<std::string> XlsbFields::wide_string(std::uint32_t max_chars) {
    // Kept so that the null case below can put the count back.
    const std::string_view before = rest_;
    auto text = nullable_string(max_chars);
    if (!text) return text.error();
    if (!*text) {  // 0xFFFFFFFF is a count like any other here: far above every limit
        rest_ = before;
        return xlsb_too_large("XLSB string length exceeds its limit");
    }
    return std::move(**text);
}

XlsbResult<XlsbRichText> XlsbFields::rich_text() {
    auto flags = u8();
    if (!flags) return flags.error();
    auto text = wide_string(kRichTextMax);
    if (!text) return text.error();
    XlsbRichText out{std::move(*text), {}};
    if ((*flags & 0x01) != 0) {
        auto runs = u32();
        if (!runs) return runs.error();
        if (*runs > kRichTextMax) return xlsb_error("too many rich-text runs");
        if (std::uint64_t{*runs} * 4 > rest_.size()) return xlsb_error("truncated record or string");
        out.runs.reserve(*runs);
        for (std::uint32_t i = 0; i < *runs; ++i) {  // first character, font
            // These reads cannot fail, since four bytes for each run were checked above. The first
            // character needs its own statement ahead of the font, as stored.
            const std::uint16_t first = u16().value();
            out.runs.push_back({first, u16().value()});
        }
    }
    if ((*flags & 0x02) != 0) {
        // Decoded only to get past it, yet invalid text here still fails the whole read.
        auto phonetic = wide_string(kRichTextMax);
        if (!phonetic) return phonetic.error();
        auto runs = u32();
        if (!runs) return runs.error();
        if (*runs > kRichTextMax) return xlsb_error("too many phonetic runs");
        if (auto skipped = skip(std::uint64_t{*runs} * 10); !skipped) return skipped.error();
    }
    // Drops whatever follows, so a later finish() succeeds.
    rest_ = {};
    return out;
}

// The margins reader, for one, calls this before it stores anything, so a record of the wrong
// length changes no margin.
XlsbStatus XlsbFields::finish() const {
    if (!rest_.empty()) return xlsb_error("unexpected bytes after record payload");
    return {};
}

}  // namespace kg::sheet::io::xlsb
