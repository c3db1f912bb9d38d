#include "formats/opc/deflate_blocks.h"

#include <array>
#include <vector>

namespace kg::formats::opc {

namespace {

// Bits read least significant first, as deflate packs them, through a
// 64-bit buffer refilled eight bytes at a time; a read past the end fails
// the walk.
class BitReader {
public:
    explicit BitReader(std::string_view data)
        : data_(reinterpret_cast<const unsigned char*>(data.data())), next_(data_), end_(data_ + data.size()),
          bits_(std::uint64_t{data.size()} * 8) {}

    // The next `count` bits (at most 24) without taking them; past the end they read as zero.
    std::uint32_t peek(unsigned count) {
        if (have_ < count) refill();
        return static_cast<std::uint32_t>(buffer_ & ((std::uint64_t{1} << count) - 1));
    }
    bool skip(std::uint64_t count) {
        if (count <= have_) {
            buffer_ = count < 64 ? buffer_ >> count : 0;
            have_ -= static_cast<unsigned>(count);
            return true;
        }
        const std::uint64_t to = position() + count;
        if (to > bits_) return false;
        next_ = data_ + to / 8;
        buffer_ = 0;
        have_ = 0;
        refill();
        buffer_ >>= to % 8;
        have_ -= static_cast<unsigned>(to % 8);
        return true;
    }
    // Takes `count` bits into `out`; false past the end.
    bool take(unsigned count, std::uint32_t& out) {
        out = peek(count);
        return skip(count);
    }
    void align() { skip((8 - position() % 8) % 8); }
    std::uint64_t position() const { return static_cast<std::uint64_t>(next_ - data_) * 8 - have_; }

private:
    // At least 56 bits in the buffer, or every bit left.
    void refill() {
        if (end_ - next_ >= 8) {
            std::uint64_t word = 0;
            for (unsigned j = 0; j < 8; ++j) word |= std::uint64_t{next_[j]} << (8 * j);
            buffer_ |= word << have_;
            next_ += (63 - have_) / 8;
            have_ |= 56;
            return;
        }
        for (; have_ <= 56 && next_ < end_; have_ += 8) buffer_ |= std::uint64_t{*next_++} << have_;
    }

    const unsigned char* data_;
    const unsigned char* next_;  // the first byte not yet in the buffer
    const unsigned char* end_;
    std::uint64_t bits_;
    std::uint64_t buffer_ = 0;  // the next `have_` bits, the next one lowest
    unsigned have_ = 0;
};

constexpr unsigned kMaxCodeBits = 15;

// A canonical Huffman code as a table indexed by the next `bits` bits of the
// stream: each entry the symbol and its code's length (0: no code there).
struct HuffmanTable {
    unsigned bits = 0;
    std::vector<std::uint16_t> entries;  // symbol << 4 | length

    // False when the lengths over-subscribe the code.
    bool build(const std::uint8_t* lengths, unsigned count) {
        std::array<unsigned, kMaxCodeBits + 1> per_length{};
        bits = 0;
        for (unsigned s = 0; s < count; ++s) {
            ++per_length[lengths[s]];
            if (lengths[s] > bits) bits = lengths[s];
        }
        entries.assign(std::size_t{1} << bits, 0);
        per_length[0] = 0;  // the symbols without a code
        std::array<unsigned, kMaxCodeBits + 1> next{};
        unsigned code = 0;
        for (unsigned len = 1; len <= kMaxCodeBits; ++len) {
            code = (code + per_length[len - 1]) << 1;
            next[len] = code;
        }
        for (unsigned s = 0; s < count; ++s) {
            const unsigned len = lengths[s];
            if (len == 0) continue;
            const unsigned c = next[len]++;
            if (c >= (1u << len)) return false;
            unsigned reversed = 0;
            for (unsigned b = 0; b < len; ++b) reversed |= ((c >> b) & 1u) << (len - 1 - b);
            for (std::size_t at = reversed; at < entries.size(); at += std::size_t{1} << len)
                entries[at] = static_cast<std::uint16_t>(s << 4 | len);
        }
        return true;
    }

    // The next symbol, or -1 for a code the table lacks or a cut stream.
    int decode(BitReader& in) const {
        const std::uint16_t e = entries[in.peek(bits)];
        if (e == 0 || !in.skip(e & 15)) return -1;
        return e >> 4;
    }
};

constexpr std::array<std::uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                       31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint8_t, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                         6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr std::array<std::uint8_t, 19> kCodeLengthOrder = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// The literal/length and distance codes of a dynamic block's header.
bool read_dynamic_tables(BitReader& in, HuffmanTable& literals, HuffmanTable& distances) {
    std::uint32_t hlit = 0, hdist = 0, hclen = 0;
    if (!in.take(5, hlit) || !in.take(5, hdist) || !in.take(4, hclen)) return false;
    hlit += 257;
    hdist += 1;
    hclen += 4;
    if (hlit > 286 || hdist > 30) return false;
    std::array<std::uint8_t, 19> code_lengths{};
    for (unsigned i = 0; i < hclen; ++i) {
        std::uint32_t len = 0;
        if (!in.take(3, len)) return false;
        code_lengths[kCodeLengthOrder[i]] = static_cast<std::uint8_t>(len);
    }
    HuffmanTable lengths_code;
    if (!lengths_code.build(code_lengths.data(), 19)) return false;
    std::array<std::uint8_t, 286 + 30> lengths{};
    for (unsigned i = 0; i < hlit + hdist;) {
        const int sym = lengths_code.decode(in);
        if (sym < 0) return false;
        if (sym < 16) {
            lengths[i++] = static_cast<std::uint8_t>(sym);
            continue;
        }
        std::uint32_t repeat = 0;
        std::uint8_t value = 0;
        if (sym == 16) {
            if (i == 0 || !in.take(2, repeat)) return false;
            value = lengths[i - 1];
            repeat += 3;
        } else if (sym == 17) {
            if (!in.take(3, repeat)) return false;
            repeat += 3;
        } else {
            if (!in.take(7, repeat)) return false;
            repeat += 11;
        }
        if (repeat > hlit + hdist - i) return false;
        for (; repeat > 0; --repeat) lengths[i++] = value;
    }
    if (lengths[256] == 0) return false;  // no end-of-block code
    return literals.build(lengths.data(), hlit) && distances.build(lengths.data() + hlit, hdist);
}

}  // namespace

std::optional<DeflateStreamEnd> find_deflate_stream_end(std::string_view stream, std::uint64_t max_inflated) {
    BitReader in(stream);
    HuffmanTable fixed_literals, fixed_distances, literals, distances;
    {
        std::array<std::uint8_t, 288> lengths{};
        for (unsigned s = 0; s < 288; ++s) lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        fixed_literals.build(lengths.data(), 288);
        std::array<std::uint8_t, 30> five{};
        five.fill(5);
        fixed_distances.build(five.data(), 30);
    }
    std::uint64_t produced = 0;
    for (;;) {
        const std::uint64_t header = in.position();
        std::uint32_t final = 0, type = 0;
        if (!in.take(1, final) || !in.take(2, type)) return std::nullopt;
        if (type == 0) {
            in.align();
            std::uint32_t len = 0, nlen = 0;
            if (!in.take(16, len) || !in.take(16, nlen) || len != (~nlen & 0xFFFF) || !in.skip(std::uint64_t{len} * 8))
                return std::nullopt;
            produced += len;
        } else if (type == 3) {
            return std::nullopt;
        } else {
            const HuffmanTable* lit = &fixed_literals;
            const HuffmanTable* dist = &fixed_distances;
            if (type == 2) {
                if (!read_dynamic_tables(in, literals, distances)) return std::nullopt;
                lit = &literals;
                dist = &distances;
            }
            for (;;) {
                const int sym = lit->decode(in);
                if (sym < 0 || sym > 285) return std::nullopt;
                if (sym < 256) {
                    ++produced;
                    continue;
                }
                if (sym == 256) break;
                std::uint32_t extra = 0;
                if (!in.take(kLengthExtra[sym - 257], extra)) return std::nullopt;
                produced += kLengthBase[sym - 257] + extra;
                const int d = dist->decode(in);
                if (d < 0 || d >= 30 || !in.skip(kDistanceExtra[d])) return std::nullopt;
            }
        }
        if (produced > max_inflated) return std::nullopt;
        if (final) return DeflateStreamEnd{header, in.position(), produced};
    }
}

std::optional<std::string> open_deflate_stream(std::string_view stream, std::uint64_t inflated_bytes) {
    const auto end = find_deflate_stream_end(stream, inflated_bytes);
    if (!end || end->inflated_bytes != inflated_bytes) return std::nullopt;
    // The stream up to its end-of-block code, then a non-final stored
    // block's header (three zero bits), zero bits to the byte boundary and
    // the empty block's lengths.
    const std::uint64_t header_end = end->end_bit + 3;
    // Its room at once: grown by the bytes below, the copy would take
    // twice its size, and a large part's pieces are held until written.
    std::string out;
    out.reserve(static_cast<std::size_t>((header_end + 7) / 8) + 4);
    out.assign(stream.substr(0, static_cast<std::size_t>((end->end_bit + 7) / 8)));
    out.resize(static_cast<std::size_t>((header_end + 7) / 8), '\0');
    if (end->end_bit % 8 != 0) out[end->end_bit / 8] &= static_cast<char>((1u << (end->end_bit % 8)) - 1);
    out[end->final_block_bit / 8] &= static_cast<char>(~(1u << (end->final_block_bit % 8)));
    out += std::string_view("\0\0\xFF\xFF", 4);
    return out;
}

}  // namespace kg::formats::opc
