// data.sort, data.sortAscending and data.sortDescending: the lines of a list
// (rows, or columns in column orientation) put in order by up to 64 keys.
// The sort is stable; formulas that move are rewritten as copied cells are,
// in-cell pictures and row records move with their rows (hidden flags stay
// with their positions), and anchored objects follow their anchor lines.
#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "base/stop_request.h"
#include "components/engine/cmd/data/data_commands.h"
#include "components/engine/cmd/data/data_range.h"
#include "components/engine/cmd/support/data/data_routines.h"
#include "components/model/formula/expr.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/rewrite/reference_rewrites.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/sheet_geometry.h"

namespace kg::sheet {
namespace {

constexpr std::string_view kSortParam = "data.sort";
constexpr std::size_t kMaxSortKeys = 64;
constexpr std::uint64_t kMaxSortCells = 20'000'000;

struct SortRequest {
    RangeRef range;  // header line included
    bool header = false;
    std::vector<SortKey> keys;
    bool columns = false;
    bool match_case = false;
};

// The line that `perm` sends to each position, and back.
struct LineMove {
    std::uint32_t first = 0;
    std::vector<std::uint32_t> inverse;  // inverse[source offset] = destination offset

    std::uint32_t destination(std::uint32_t line) const { return first + inverse[line - first]; }
    bool inside(std::uint32_t line) const { return line >= first && line - first < inverse.size(); }
};

// The end corner of each object's anchor (the cell holding its bottom-right
// corner and the offsets into it) on the sheet as it is, in stored order.
template <class Object>
std::vector<AnchorEnd> object_end_anchor(const std::vector<Object>& objects, const Sheet& sheet) {
    std::vector<AnchorEnd> out;
    out.reserve(objects.size());
    for (const Object& o : objects) out.push_back(anchor_end_cell(sheet, o.anchor));
    return out;
}

// Anchors whose start line is sorted follow it; a move-and-size anchor whose
// end line is sorted too is resized from its end corner before the sort.
template <class Object>
void remap_anchors_for_sort(std::vector<Object>& objects, const std::vector<AnchorEnd>& ends, Sheet& after,
                            const RangeRef& data, bool columns, const LineMove& move) {
    for (std::size_t i = 0; i < objects.size() && i < ends.size(); ++i) {
        Anchor& a = objects[i].anchor;
        const std::uint32_t cross = columns ? a.cell.row : a.cell.col;
        const std::uint32_t cross_first = columns ? data.start.row : data.start.col;
        const std::uint32_t cross_last = columns ? data.end.row : data.end.col;
        if (cross < cross_first || cross > cross_last) continue;
        const std::uint32_t line = columns ? a.cell.col : a.cell.row;
        if (a.mode == AnchorMode::Absolute || !move.inside(line)) continue;
        const AnchorEnd& end = ends[i];
        Anchor moved = a;
        (columns ? moved.cell.col : moved.cell.row) = move.destination(line);
        const std::uint32_t end_line = columns ? end.column : end.row;
        if (a.mode == AnchorMode::MoveAndSize && move.inside(end_line)) {
            const std::uint32_t end_col = columns ? move.destination(end.column) : end.column;
            const std::uint32_t end_row = columns ? end.row : move.destination(end.row);
            const double w = (end.offset_x + column_left_offset(after, end_col)) -
                             (moved.dx + column_left_offset(after, moved.cell.col));
            const double h = (end.offset_y + row_top_offset(after, end_row)) -
                             (moved.dy + row_top_offset(after, moved.cell.row));
            moved.width = static_cast<float>(std::max(0.0, w));
            moved.height = static_cast<float>(std::max(0.0, h));
        }
        if (!(moved == a)) a = moved;
    }
}

// The records of the sorted rows first to last (height, hidden state,
// outline level), keyed by row; a row without a record has no entry.
std::map<std::uint32_t, LineInfo> sorted_line_records(const Sheet& sheet, std::uint32_t first, std::uint32_t last) {
    return std::map<std::uint32_t, LineInfo>(sheet.rows.lower_bound(first), sheet.rows.upper_bound(last));
}

// Row records follow their rows, except the hidden flag, which stays put.
void move_row_records(Sheet& sheet, std::uint32_t first, const std::vector<std::uint32_t>& perm) {
    const std::uint32_t last = first + static_cast<std::uint32_t>(perm.size()) - 1;
    const std::map<std::uint32_t, LineInfo> old = sorted_line_records(sheet, first, last);
    if (old.empty()) return;
    for (std::size_t k = 0; k < perm.size(); ++k) {
        const std::uint32_t r = first + static_cast<std::uint32_t>(k);
        const std::uint32_t s = first + perm[k];
        if (r == s) continue;
        const auto src = old.find(s);
        const auto dst = sheet.rows.find(r);
        if (src != old.end()) {
            LineInfo info = src->second;
            info.hidden = dst != sheet.rows.end() && dst->second.hidden;
            sheet.rows[r] = info;
        } else if (dst != sheet.rows.end()) {
            dst->second.size.reset();
        }
    }
}

// A line's records under its first keys, packed for the sort: plain value
// keys compare by kind, number and the first eight bytes of the folded text
// without touching the records, which only ties and the other keys look at.
constexpr std::size_t kSortPackedKeys = 2;

struct SortPackedLine {
    std::uint64_t word[kSortPackedKeys] = {};  // the number's bits, or the folded text's first bytes, big-endian
    std::uint32_t line = 0;
    std::uint8_t rank[kSortPackedKeys] = {};   // number 0, text 1, other 2, empty 3
    bool short_text[kSortPackedKeys] = {};     // the folded text fits in the word
};

void pack_sort_key(const SortKeyRecord& record, SortPackedLine& out, std::size_t k) {
    const Value& v = record.value;
    if (v.is_number()) {
        out.rank[k] = 0;
        out.word[k] = std::bit_cast<std::uint64_t>(v.as_number());
    } else if (record.folded) {
        out.rank[k] = 1;
        const SortFoldedPrefix prefix = sort_folded_prefix_of_folded(*record.folded);
        out.word[k] = prefix.word;
        out.short_text[k] = prefix.whole;
    } else {
        out.rank[k] = v.is_empty() ? 3 : 2;
    }
}

// compare_numbers_tolerant, its plain cases decided here: equal numbers, and
// numbers further apart than its tolerance, which it orders as they are.
Ordering sort_number_order(double a, double b) {
    if (a == b) return Ordering::Equal;
    if (!std::isnan(a) && !std::isnan(b) && std::fabs(a - b) > std::fmax(std::fabs(a), std::fabs(b)) * 1e-13)
        return a < b ? Ordering::Less : Ordering::Greater;
    return compare_numbers_tolerant(a, b);
}

// A line's radix entry: each key's word made order-preserving with its
// direction applied, and its kind. Left uninitialised when made in bulk (the
// buffers are written before they are read): a million lines' entries are
// 24 MB each.
struct RadixEntry {
    std::uint64_t word[kSortPackedKeys];  // order-preserving, direction applied
    std::uint32_t line;
    std::uint8_t kind[kSortPackedKeys];   // 0, 1: numbers and texts in the key's direction; 2: empty
};

// False when the line holds a key the radix order cannot take (a number not
// finite, a text longer than its word, another kind of value).
bool make_radix_entry(const std::vector<SortKey>& keys, const SortPackedLine& e, RadixEntry& r) {
    r = RadixEntry{};
    r.line = e.line;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const bool descending = keys[k].descending;
        if (e.rank[k] == 3) {
            r.kind[k] = 2;
            continue;
        }
        std::uint64_t w = e.word[k];
        if (e.rank[k] == 0) {
            double x = std::bit_cast<double>(w);
            if (!std::isfinite(x)) return false;
            if (x == 0) x = 0;  // -0 and 0 are equal
            w = std::bit_cast<std::uint64_t>(x);
            w = (w >> 63) != 0 ? ~w : w | (std::uint64_t{1} << 63);
        } else if (e.rank[k] != 1 || !e.short_text[k]) {
            return false;
        }
        r.kind[k] = static_cast<std::uint8_t>((e.rank[k] == 1) != descending ? 1 : 0);
        r.word[k] = descending ? ~w : w;
    }
    return true;
}

// Neighbours equal under the keys before one that holds different numbers
// must be clearly apart there, or the tolerant comparison might not agree
// with the exact order.
bool radix_neighbours_apart(const std::vector<SortKey>& keys, const RadixEntry& a, const RadixEntry& b) {
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (a.kind[k] != b.kind[k]) return true;
        if (a.word[k] == b.word[k]) continue;
        // A number's kind is 0 ascending and 1 descending.
        if (a.kind[k] != (keys[k].descending ? 1 : 0)) return true;
        const auto number = [&](std::uint64_t w) {
            if (keys[k].descending) w = ~w;
            w = (w >> 63) != 0 ? w & ~(std::uint64_t{1} << 63) : ~w;
            return std::bit_cast<double>(w);
        };
        const double p = number(a.word[k]);
        const double q = number(b.word[k]);
        return std::fabs(p - q) > std::fmax(std::fabs(p), std::fabs(q)) * 1e-13;
    }
    return true;
}

// The lines' order by one composite key each: the bits of the keys' kinds
// and words that differ between some lines (`vary_*`; the others are
// `common_*` in every line, blanks' words aside), packed most significant first
// (the first key's kind, its word, the second key's kind, ...). The bits
// every line shares cannot decide an order, so leaving them out keeps it;
// a stable radix sort of 16-byte (key, line) pairs in digits of up to 11
// bits then takes a few passes where one per varying byte of each key would
// take several more over the larger entries. None when the varying bits do
// not fit in 64, or when neighbours hold numbers the tolerant comparison
// could call equal (which keys marked in `whole_numbers` cannot hold).
std::optional<std::vector<std::uint32_t>> composite_radix_order(const std::vector<SortKey>& keys,
                                                                const RadixEntry* from, std::size_t n,
                                                                const std::uint64_t (&vary_w)[kSortPackedKeys],
                                                                const std::uint8_t (&vary_kind)[kSortPackedKeys],
                                                                const std::uint64_t (&common_w)[kSortPackedKeys],
                                                                const std::uint8_t (&common_kind)[kSortPackedKeys],
                                                                const bool (&whole_numbers)[kSortPackedKeys]) {
    // One part per byte of a key holding varying bits (the kind as a ninth
    // byte, above the word's eight), most significant first. `gather` maps
    // the byte to its varying bits placed in the composite word; `deposit`
    // maps the part's bits back to the byte in its place in the word.
    constexpr std::size_t kMaxParts = kSortPackedKeys * 9;
    struct Part {
        std::size_t key;
        std::size_t byte;  // 0..7 of the word, 8 the kind
        unsigned shift;    // of the part's bits in the composite word
        std::uint64_t mask;  // the part's bits, at bit 0
    };
    Part parts[kMaxParts];
    std::size_t part_count = 0;
    unsigned total = 0;
    const auto byte_mask = [&](std::size_t k, std::size_t d) {
        return d == 8 ? static_cast<unsigned>(vary_kind[k]) : static_cast<unsigned>((vary_w[k] >> (8 * d)) & 0xFF);
    };
    for (std::size_t k = 0; k < keys.size(); ++k) {
        for (std::size_t d = 0; d < 9; ++d) total += static_cast<unsigned>(std::popcount(byte_mask(k, d)));
    }
    if (total == 0 || total > 64) return std::nullopt;
    // Key k's bits: [field_lo[k], field_hi[k]) of the composite word, its
    // kind's bits the top ones of them.
    unsigned field_lo[kSortPackedKeys] = {};
    unsigned field_hi[kSortPackedKeys] = {};
    unsigned kind_lo[kSortPackedKeys] = {};
    std::vector<std::uint64_t> gather(kMaxParts * 256, 0);
    std::vector<std::uint64_t> deposit(kMaxParts * 256, 0);
    unsigned left = total;  // bits still to place, below the parts placed so far
    for (std::size_t k = 0; k < keys.size(); ++k) {
        field_hi[k] = left;
        for (std::size_t d = 9; d-- > 0;) {
            const unsigned mask = byte_mask(k, d);
            if (mask == 0) {
                if (d == 8) kind_lo[k] = left;
                continue;
            }
            const unsigned width = static_cast<unsigned>(std::popcount(mask));
            left -= width;
            if (d == 8) kind_lo[k] = left;
            const std::size_t p = part_count++;
            parts[p] = Part{k, d, left, (std::uint64_t{1} << width) - 1};
            const unsigned place = d == 8 ? 0 : static_cast<unsigned>(8 * d);
            for (unsigned v = 0; v < 256; ++v) {
                std::uint64_t gathered = 0;
                std::uint64_t deposited = 0;
                unsigned out = 0;
                for (unsigned bit = 0; bit < 8; ++bit) {
                    if ((mask >> bit & 1u) == 0) continue;
                    gathered |= std::uint64_t{v >> bit & 1u} << out;
                    deposited |= std::uint64_t{v >> out & 1u} << bit;
                    ++out;
                }
                gather[p * 256 + v] = gathered << left;
                deposit[p * 256 + v] = deposited << place;
            }
        }
        field_lo[k] = left;
    }
    struct Pair {
        std::uint64_t key;
        std::uint32_t line;
    };
    std::unique_ptr<Pair[]> a(new Pair[n]);
    for (std::size_t i = 0; i < n; ++i) {
        const RadixEntry& r = from[i];
        std::uint64_t key = 0;
        for (std::size_t p = 0; p < part_count; ++p) {
            const Part& part = parts[p];
            const unsigned byte = part.byte == 8 ? r.kind[part.key] : static_cast<unsigned>((r.word[part.key] >> (8 * part.byte)) & 0xFF);
            key |= gather[p * 256 + byte];
        }
        a[i] = Pair{key, r.line};
    }
    const unsigned passes = (total + 10) / 11;
    const unsigned width = (total + passes - 1) / passes;
    const std::size_t buckets = std::size_t{1} << width;
    const std::uint64_t digit_mask = buckets - 1;
    std::vector<std::uint32_t> counts(passes * buckets);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t key = a[i].key;
        for (unsigned p = 0; p < passes; ++p) ++counts[p * buckets + ((key >> (p * width)) & digit_mask)];
    }
    std::unique_ptr<Pair[]> b(new Pair[n]);
    for (unsigned p = 0; p < passes; ++p) {
        std::uint32_t* const c = counts.data() + p * buckets;
        std::uint32_t at = 0;
        for (std::size_t v = 0; v < buckets; ++v) {
            const std::uint32_t here = c[v];
            c[v] = at;
            at += here;
        }
        const unsigned shift = p * width;
        for (std::size_t i = 0; i < n; ++i) b[c[(a[i].key >> shift) & digit_mask]++] = a[i];
        a.swap(b);
    }
    // Neighbours that differ first in a number key's word must be clearly
    // apart there. The key is the one whose bits hold the highest differing
    // bit; its kind and words are put back together from the composite words
    // (the bits every line shares added), so the check reads the sorted
    // pairs in order and no entry far away.
    const auto kind_of = [&](std::uint64_t key, std::size_t k) {
        std::uint64_t kind = common_kind[k];
        for (std::size_t p = 0; p < part_count; ++p) {
            if (parts[p].key == k && parts[p].byte == 8) kind |= deposit[p * 256 + ((key >> parts[p].shift) & parts[p].mask)];
        }
        return kind;
    };
    const auto number_of = [&](std::uint64_t key, std::size_t k) {
        std::uint64_t w = common_w[k];
        for (std::size_t p = 0; p < part_count; ++p) {
            if (parts[p].key == k && parts[p].byte != 8) w |= deposit[p * 256 + ((key >> parts[p].shift) & parts[p].mask)];
        }
        if (keys[k].descending) w = ~w;
        w = (w >> 63) != 0 ? w & ~(std::uint64_t{1} << 63) : ~w;
        return std::bit_cast<double>(w);
    };
    std::vector<std::uint32_t> perm;
    perm.reserve(n);
    perm.push_back(a[0].line);
    for (std::size_t i = 1; i < n; ++i) {
        perm.push_back(a[i].line);
        const std::uint64_t x = a[i - 1].key;
        const std::uint64_t y = a[i].key;
        if (x == y) continue;
        const unsigned top = 63u - static_cast<unsigned>(std::countl_zero(x ^ y));
        std::size_t k = 0;
        while (k + 1 < keys.size() && top < field_lo[k]) ++k;
        if (top >= kind_lo[k] && top < field_hi[k]) continue;  // the kinds differ
        if (whole_numbers[k]) continue;                           // texts, or whole numbers apart
        // A number's kind is 0 ascending and 1 descending.
        if (kind_of(x, k) != (keys[k].descending ? 1u : 0u)) continue;
        const double p = number_of(x, k);
        const double q = number_of(y, k);
        if (!(std::fabs(p - q) > std::max(std::fabs(p), std::fabs(q)) * 1e-13)) return std::nullopt;
    }
    return perm;
}

// The order stable_line_order's comparison gives, found by a stable radix
// sort instead, when every key is a plain value key whose records are
// numbers (finite), texts whose folded form fits the packed word, or empty:
// the comparison then orders by kind (numbers before texts, reversed when
// descending, empty cells last either way) and by the number or the word.
// Numbers that the tolerant comparison could call equal while they differ
// would make it no strict order, so when two such neighbours are found the
// answer is none and the comparison sort decides as before.
std::optional<std::vector<std::uint32_t>> sort_radix_line_order(const std::vector<SortKey>& keys,
                                                                std::vector<SortPackedLine>& entries) {
    const std::size_t n = entries.size();
    const std::size_t key_count = keys.size();
    std::unique_ptr<RadixEntry[]> from(new RadixEntry[n]);
    // Keys whose numbers are all whole and below 1e12 in size: two different
    // ones are at least 1 apart, far more than the tolerance, so their
    // neighbours need no check.
    bool whole_numbers[kSortPackedKeys] = {};
    for (std::size_t k = 0; k < key_count; ++k) whole_numbers[k] = true;
    for (std::size_t i = 0; i < n; ++i) {
        const SortPackedLine& e = entries[i];
        if (!make_radix_entry(keys, e, from[i])) return std::nullopt;
        for (std::size_t k = 0; k < key_count; ++k) {
            if (e.rank[k] != 0) continue;
            const double x = std::bit_cast<double>(e.word[k]);
            whole_numbers[k] = whole_numbers[k] && std::fabs(x) < 1e12 && x == std::trunc(x);
        }
    }
    // Least significant digit first: the last key's bytes, its kind, and so
    // on to the first key's kind. A digit's counts do not depend on the
    // order, so one walk counts them all; digits every entry shares are
    // skipped.
    constexpr std::size_t kDigits = 9;  // eight bytes and the kind
    const auto digit_of = [](const RadixEntry& r, std::size_t k, std::size_t d) -> std::size_t {
        return d == 8 ? r.kind[k] : static_cast<std::size_t>((r.word[k] >> (8 * d)) & 0xFF);
    };
    // Digits whose bits agree in every entry (the bits set in all and in
    // none) need neither counting nor a pass.
    bool varies[kSortPackedKeys][kDigits] = {};
    std::uint64_t vary_w[kSortPackedKeys] = {};
    std::uint8_t vary_kind[kSortPackedKeys] = {};
    std::uint64_t common_w[kSortPackedKeys] = {};
    std::uint8_t common_kind[kSortPackedKeys] = {};
    for (std::size_t k = 0; k < key_count; ++k) {
        // Empty cells (word 0) sort after every value by their kind alone and
        // tie among themselves: their words are left out, so that a blank
        // does not make every bit of a text's first bytes vary.
        std::uint64_t all_w = ~std::uint64_t{0}, any_w = 0;
        std::uint8_t all_kind = 0xFF, any_kind = 0;
        bool valued = false;
        for (std::size_t i = 0; i < n; ++i) {
            all_kind &= from[i].kind[k];
            any_kind |= from[i].kind[k];
            if (from[i].kind[k] == 2) continue;
            valued = true;
            all_w &= from[i].word[k];
            any_w |= from[i].word[k];
        }
        if (!valued) all_w = 0;
        for (std::size_t d = 0; d < 8; ++d) varies[k][d] = ((all_w ^ any_w) >> (8 * d) & 0xFF) != 0;
        varies[k][8] = all_kind != any_kind;
        vary_w[k] = all_w ^ any_w;
        vary_kind[k] = static_cast<std::uint8_t>(all_kind ^ any_kind);
        common_w[k] = all_w;
        common_kind[k] = all_kind;
    }
    if (std::none_of(&varies[0][0], &varies[0][0] + kSortPackedKeys * kDigits, [](bool v) { return v; })) {
        std::vector<std::uint32_t> perm(n);
        for (std::size_t i = 0; i < n; ++i) perm[i] = from[i].line;
        return perm;
    }
    if (auto order = composite_radix_order(keys, from.get(), n, vary_w, vary_kind, common_w, common_kind, whole_numbers)) return order;
    std::vector<std::uint32_t> counts(key_count * kDigits * 256);
    for (std::size_t k = 0; k < key_count; ++k) {
        for (std::size_t d = 0; d < kDigits; ++d) {
            if (!varies[k][d]) continue;
            std::uint32_t* const c = counts.data() + (k * kDigits + d) * 256;
            for (std::size_t i = 0; i < n; ++i) ++c[digit_of(from[i], k, d)];
        }
    }
    std::unique_ptr<RadixEntry[]> to(new RadixEntry[n]);
    for (std::size_t k = key_count; k-- > 0;) {
        for (std::size_t d = 0; d < kDigits; ++d) {
            if (!varies[k][d]) continue;
            std::uint32_t* const c = counts.data() + (k * kDigits + d) * 256;
            if (std::find(c, c + 256, static_cast<std::uint32_t>(n)) != c + 256) continue;
            std::uint32_t at = 0;
            for (std::size_t v = 0; v < 256; ++v) {
                const std::uint32_t here = c[v];
                c[v] = at;
                at += here;
            }
            for (std::size_t i = 0; i < n; ++i) to[c[digit_of(from[i], k, d)]++] = from[i];
            from.swap(to);
        }
    }
    for (std::size_t i = 1; i < n; ++i) {
        if (!radix_neighbours_apart(keys, from[i - 1], from[i])) return std::nullopt;
    }
    std::vector<std::uint32_t> perm(n);
    for (std::size_t i = 0; i < n; ++i) perm[i] = from[i].line;
    return perm;
}

// The packed entry of a plain value key read straight from a cell's value,
// as pack_sort_key packs its record.
void pack_sort_value(const Value& v, SortPackedLine& out, std::size_t k) {
    out.word[k] = 0;
    out.short_text[k] = false;
    if (v.is_number()) {
        out.rank[k] = 0;
        out.word[k] = std::bit_cast<std::uint64_t>(v.as_number());
    } else if (v.is_text()) {
        out.rank[k] = 1;
        const SortFoldedPrefix prefix = sort_folded_prefix(v.as_text());
        out.word[k] = prefix.word;
        out.short_text[k] = prefix.whole;
    } else {
        out.rank[k] = v.is_empty() ? 3 : 2;
    }
}

// The radix order of stable_line_order, its entries packed straight from
// the key lines' cells without making a record per key (a copied value and
// a folded string each): for at most two plain value keys without case
// matching. None when the radix order does not apply; the records decide
// then.
std::optional<std::vector<std::uint32_t>> direct_radix_line_order(const Sheet& sheet, const std::vector<SortKey>& keys,
                                                                  std::uint32_t first, std::uint32_t last, bool columns,
                                                                  bool match_case) {
    if (match_case || keys.empty() || keys.size() > kSortPackedKeys || last < first) return std::nullopt;
    for (const SortKey& key : keys) {
        if (key.by != "values" || key.custom_list) return std::nullopt;
    }
    const std::size_t n = std::size_t{last} - first + 1;
    // Each entry written once, blank under every key, not cleared first.
    std::vector<SortPackedLine> entries;
    entries.reserve(n);
    static_assert(kSortPackedKeys == 2);
    const std::uint8_t blank0 = 3;
    const std::uint8_t blank1 = keys.size() > 1 ? 3 : 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Every member given, so that no entry is cleared by a call first.
        entries.push_back(SortPackedLine{{0, 0}, static_cast<std::uint32_t>(i), {blank0, blank1}, {false, false}});
    }
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const std::uint32_t at = keys[k].key_line;
        const RangeRef line = columns ? RangeRef{{at, first}, {at, last}} : RangeRef{{first, at}, {last, at}};
        const auto entry = [&](std::uint32_t r, std::uint32_t c) -> SortPackedLine& { return entries[(columns ? c : r) - first]; };
        // As read_sheet_area reads the line: spilled values, then the stored
        // cells over them.
        for (auto it = sheet.spilled.lower_bound(line.start); it != sheet.spilled.end() && it->first.row <= line.end.row; ++it) {
            if (line.contains(it->first)) pack_sort_value(it->second, entry(it->first.row, it->first.col), k);
        }
        bool fits = true;
        sheet.cells.for_each_in_range(line, [&](std::uint32_t r, std::uint32_t c, const Cell& cell) {
            if (!cell.value.is_empty() || cell.formula) {
                SortPackedLine& e = entry(r, c);
                pack_sort_value(cell.value, e, k);
                fits = fits && (e.rank[k] == 0 || (e.rank[k] == 1 && e.short_text[k]) || e.rank[k] == 3);
            }
        });
        if (!fits) return std::nullopt;
    }
    return sort_radix_line_order(keys, entries);
}

// The stable order of the lines under the keys taken together, as
// compare_sort_lines gives it, in one stable sort. The first keys of the
// plain kind are decided from the packed entries where they can be, so the
// sort mostly walks its own block of memory instead of jumping between lines.
std::vector<std::uint32_t> stable_line_order(const std::vector<SortKey>& keys, const SortLineKeys& records, bool match_case) {
    const std::size_t n = records.line_count();
    const std::size_t packed = std::min(keys.size(), kSortPackedKeys);
    bool fast[kSortPackedKeys] = {};
    for (std::size_t k = 0; k < packed; ++k) fast[k] = keys[k].by == "values" && !keys[k].custom_list && !match_case;
    std::vector<SortPackedLine> entries(n);
    for (std::size_t i = 0; i < n; ++i) {
        SortPackedLine& e = entries[i];
        e.line = static_cast<std::uint32_t>(i);
        const SortKeyRecord* line = records.line(i);
        for (std::size_t k = 0; k < packed; ++k) {
            if (fast[k]) pack_sort_key(line[k], e, k);
        }
    }
    if (keys.size() <= kSortPackedKeys && std::all_of(fast, fast + packed, [](bool f) { return f; })) {
        if (std::optional<std::vector<std::uint32_t>> perm = sort_radix_line_order(keys, entries)) return std::move(*perm);
    }
    const auto slow = [&](const SortPackedLine& a, const SortPackedLine& b, std::size_t k) {
        return compare_sort_key(keys[k], records.line(a.line)[k], records.line(b.line)[k], match_case);
    };
    const auto packed_order = [&](const SortPackedLine& a, const SortPackedLine& b, std::size_t k) -> Ordering {
        const bool descending = keys[k].descending;
        if (a.rank[k] != b.rank[k]) {
            if (a.rank[k] == 3) return Ordering::Greater;  // empty cells last either way
            if (b.rank[k] == 3) return Ordering::Less;
            if (a.rank[k] == 2 || b.rank[k] == 2) return slow(a, b, k);
            return (a.rank[k] < b.rank[k]) != descending ? Ordering::Less : Ordering::Greater;
        }
        if (a.rank[k] == 0) {
            const Ordering o = sort_number_order(std::bit_cast<double>(a.word[k]), std::bit_cast<double>(b.word[k]));
            if (o == Ordering::Equal) return o;
            return (o == Ordering::Less) != descending ? Ordering::Less : Ordering::Greater;
        }
        if (a.rank[k] == 1 && a.word[k] != b.word[k]) return (a.word[k] < b.word[k]) != descending ? Ordering::Less : Ordering::Greater;
        if (a.rank[k] == 1 && a.short_text[k] && b.short_text[k]) return Ordering::Equal;
        return slow(a, b, k);
    };
    const std::span<const SortKey> rest = std::span<const SortKey>(keys).subspan(packed);
    std::stable_sort(entries.begin(), entries.end(), [&](const SortPackedLine& a, const SortPackedLine& b) {
        for (std::size_t k = 0; k < packed; ++k) {
            const Ordering o = fast[k] ? packed_order(a, b, k) : slow(a, b, k);
            if (o != Ordering::Equal) return o == Ordering::Less;
        }
        // The keys past the packed ones decide from the lines' records.
        return compare_sort_lines(rest, match_case, records[a.line].subspan(packed), records[b.line].subspan(packed)) ==
               Ordering::Less;
    });
    std::vector<std::uint32_t> perm(n);
    for (std::size_t i = 0; i < n; ++i) perm[i] = entries[i].line;
    return perm;
}

// A formula moved `delta` lines is rewritten as a copied cell is. A cell
// following a shared formula (a filled column read from a file) stays a
// follower of it where that gives the same tree: a sorted list of formulas
// then costs a follower each, not a tree each, and none where the cell that
// stood at the destination before the sort held that very follower (`was`,
// the cell there then; a filled column sorted within itself). A cell with
// a tree of its own follows that tree at its new place. The follower's
// offsets are decided from its first tree alone, no tree moved: only a
// formula no follower serves (an array formula, a reference wrapping round
// or pushed off the sheet's edge) has its tree moved, into a record of its
// own.
void rewrite_moved_formula(Cell& cell, std::int64_t delta, bool columns, SharedFormulaFollowers& followers,
                           const Cell* was) {
    if (!cell.formula || delta == 0) return;
    const std::int64_t drow = columns ? 0 : delta;
    const std::int64_t dcol = columns ? delta : 0;
    SharedFirstTree first;
    if (SharedFormula follower =
            follower_copy(*cell.formula, first, drow, dcol, &followers, was != nullptr ? &was->formula : nullptr)) {
        cell.formula = std::move(follower);
        return;
    }
    if (std::optional<Expr> tree = cell.formula->ast_copy()) {
        Expr rewritten = offset_relative_refs(std::move(*tree), drow, dcol);
        Formula moved = formula_from_expr_printed_on_demand(std::move(rewritten));
        moved.array = cell.formula->array;
        cell.formula = make_formula(std::move(moved));
    }
}

// The cells taken from a column sort's range at their destinations, in row
// and column order; formulas that move are rewritten.
std::vector<PlacedCell> moved_cells(std::vector<PlacedCell> source, const LineMove& move, SharedFormulaFollowers& followers,
                                    const CellStore& before) {
    for (PlacedCell& p : source) {
        const std::uint32_t to = move.destination(p.col);
        const std::int64_t delta = std::int64_t{to} - p.col;
        p.col = to;
        rewrite_moved_formula(p.cell, delta, true, followers, before.get(p.row, to));
    }
    std::sort(source.begin(), source.end(), [](const PlacedCell& a, const PlacedCell& b) {
        return a.row != b.row ? a.row < b.row : a.col < b.col;
    });
    return source;
}

// The last row a row sort of plain value keys needs to order and move. The
// rows past the last one holding a stored cell, a spilled value, an in-cell
// picture or an anchored object's start or end hold only empty keys: they
// sort after every other row and among themselves in their own order, so
// they stay where they are, and the order is worked out for the rows up to
// it (a sort of A1:E1000000 over a list of 200,000 rows orders 200,000
// rows, not a million). Keys of colours, icons or custom lists may rank an
// empty cell elsewhere: their rows are all ordered.
std::uint32_t last_row_to_sort(const Sheet& sheet, const std::vector<SortKey>& keys, std::uint32_t first,
                               std::uint32_t last) {
    for (const SortKey& key : keys) {
        if (key.by != "values" || key.custom_list) return last;
    }
    std::uint32_t bound = first;
    const auto reach = [&](std::uint32_t row) { bound = std::max(bound, std::min(row, last)); };
    if (const std::optional<RangeRef> used = sheet.cells.used_range()) reach(used->end.row);
    const auto last_key_row = [&](const auto& map) {
        auto it = map.upper_bound(CellRef{last, kLastCol});
        if (it != map.begin()) reach(std::prev(it)->first.row);
    };
    last_key_row(sheet.spilled);
    last_key_row(sheet.cell_pictures);
    const auto anchors = [&](const auto& objects) {
        for (const auto& o : objects) {
            reach(o.anchor.cell.row);
            reach(anchor_end_cell(sheet, o.anchor).row);
        }
    };
    anchors(sheet.images);
    anchors(sheet.charts);
    anchors(sheet.shapes);
    return bound;
}

CmdResult sort_body(EditContext& ctx, std::uint32_t sheet_index, const RangeRef& data, const SortRequest& req) {
    if (sheet_index >= ctx.workbook.sheet_count()) return CmdError::no_such_sheet();
    for (const RangeRef& m : ctx.workbook.sheet(sheet_index).merges) {
        if (m.start != m.end && range_intersection(m, data))
            return CmdError::msg("To do this, all the merged cells need to be the same size.");
    }
    // The sort's long steps (its order worked out from the keys, its lines
    // moved) each end at a budget point: a program asked to stop sorts no
    // further, and the transaction commits none of it.
    const auto stopped = [] { return stop_at_budget_point(BudgetPoint::Sort); };
    const bool columns = req.columns;
    const std::uint32_t first = columns ? data.start.col : data.start.row;
    const std::uint32_t last =
        columns ? data.end.col : last_row_to_sort(ctx.workbook.sheet(sheet_index), req.keys, first, data.end.row);
    std::optional<std::vector<std::uint32_t>> direct =
        direct_radix_line_order(ctx.workbook.sheet(sheet_index), req.keys, first, last, columns, req.match_case);
    const std::vector<std::uint32_t> perm =
        direct ? std::move(*direct)
               : stable_line_order(req.keys, sort_row_keys(ctx.workbook, sheet_index, req.keys, first, last, columns),
                                   req.match_case);
    if (stopped()) return edit_stopped();
    bool identity = true;
    for (std::size_t k = 0; k < perm.size() && identity; ++k) identity = perm[k] == k;
    if (identity) return kg::Json(nullptr);

    LineMove move{first, std::vector<std::uint32_t>(perm.size())};
    for (std::size_t k = 0; k < perm.size(); ++k) move.inverse[perm[k]] = static_cast<std::uint32_t>(k);

    // The anchored objects' end corners in the unsorted geometry.
    const Sheet& current = ctx.workbook.sheet(sheet_index);
    const std::vector<AnchorEnd> image_ends = object_end_anchor(current.images, current);
    const std::vector<AnchorEnd> chart_ends = object_end_anchor(current.charts, current);
    const std::vector<AnchorEnd> shape_ends = object_end_anchor(current.shapes, current);
    auto writable = sheet_by_index_or_err(ctx.workbook, sheet_index);
    if (!writable.ok()) return std::move(writable).error();
    Sheet& sheet = **writable;
    std::vector<std::pair<CellRef, std::shared_ptr<const CellPicture>>> pictures;
    for (auto it = sheet.cell_pictures.begin(); it != sheet.cell_pictures.end();) {
        if (data.contains(it->first)) {
            pictures.emplace_back(it->first, std::move(it->second));
            it = sheet.cell_pictures.erase(it);
        } else {
            ++it;
        }
    }
    SharedFormulaFollowers followers;
    // The cells as they stood, read for the formula each destination held
    // (the bands are shared with the document's sheet already: nothing more
    // is kept or copied).
    const CellStore before = sheet.cells;
    if (columns) {
        std::vector<PlacedCell> cells = moved_cells(sheet.cells.take_range(data), move, followers, before);
        for (PlacedCell& p : cells) sheet.cells.set(p.row, p.col, std::move(p.cell));
    } else {
        sheet.cells.permute_rows(first, data.start.col, data.end.col, perm,
                                 [&](std::uint32_t from, std::uint32_t to, std::uint32_t col, Cell& cell) {
                                     // Most sorted cells hold no formula: no call for them.
                                     if (cell.formula)
                                         rewrite_moved_formula(cell, std::int64_t{to} - from, false, followers, before.get(to, col));
                                 });
    }
    if (stopped()) return edit_stopped();
    for (auto& [at, picture] : pictures) {
        CellRef to = at;
        (columns ? to.col : to.row) = move.destination(columns ? at.col : at.row);
        sheet.cell_pictures[to] = std::move(picture);
    }
    if (!columns) move_row_records(sheet, first, perm);
    remap_anchors_for_sort(sheet.images, image_ends, sheet, data, columns, move);
    remap_anchors_for_sort(sheet.charts, chart_ends, sheet, data, columns, move);
    remap_anchors_for_sort(sheet.shapes, shape_ends, sheet, data, columns, move);

    // A full recalculation follows, so the changed cells only choose the rows
    // to fit; past the fitting limit none are fitted and none are listed.
    ctx.full_recalc = true;
    if (data.row_count() * data.col_count() > kMaxAutoFitCells) return kg::Json(nullptr);
    ctx.changed_cells.reserve(static_cast<std::size_t>(data.row_count() * data.col_count()));
    for (std::uint64_t r = data.start.row; r <= data.end.row; ++r) {
        for (std::uint64_t c = data.start.col; c <= data.end.col; ++c)
            ctx.changed_cells.push_back(ChangedCell{sheet_index, static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c)});
    }
    return kg::Json(nullptr);
}

CmdResult run_sort(Engine& engine, const SortRequest& req) {
    if (auto refused = protection_refusal(engine, ListAction::Sort)) return std::move(*refused);
    RangeRef data = req.range;
    if (req.header) {
        if (req.columns && data.end.col > data.start.col) ++data.start.col;
        if (!req.columns && data.end.row > data.start.row) ++data.start.row;
    }
    if (data.row_count() * data.col_count() > kMaxSortCells) return CmdError::invalid_params(kSortParam, "range too large");
    const std::uint32_t sheet_index = engine.active_document()->workbook->active_sheet;
    CmdResult done = run_edit_transaction(engine, [&](EditContext& ctx) { return sort_body(ctx, sheet_index, data, req); });
    if (!done.ok()) return done;
    return kg::Json{{"sorted", range_ref_to_a1(data)}};
}

// A key's line in column orientation: `row` (1-based) first, else `column`
// read as letters (their index) or an offset from the range's first row.
kg::Result<std::optional<std::uint32_t>, CmdError> column_sort_key_line(const kg::Json& key, const RangeRef& range) {
    if (const auto it = key.find("row"); it != key.end() && it->is_number_integer() && it->get<std::int64_t>() >= 0) {
        const std::uint64_t row = it->get<std::uint64_t>();
        if (row == 0 || row > 4294967295u) return CmdError::invalid_params(kSortParam, "sort key row must be 1 or greater");
        if (row > kSheetRows) return std::optional<std::uint32_t>();
        return std::optional<std::uint32_t>(static_cast<std::uint32_t>(row - 1));
    }
    const auto it = key.find("column");
    if (it == key.end()) return std::optional<std::uint32_t>();
    if (it->is_string()) return std::optional<std::uint32_t>(column_arg(*it, 0));
    if (it->is_number_integer() && it->get<std::int64_t>() >= 0) {
        const std::uint64_t row = std::uint64_t{range.start.row} + it->get<std::uint64_t>();
        if (row > kLastRow) return std::optional<std::uint32_t>();
        return std::optional<std::uint32_t>(static_cast<std::uint32_t>(row));
    }
    return std::optional<std::uint32_t>();
}

CmdResult sort_one_column(Engine& engine, const kg::Json& args, bool descending) {
    auto range = resolve_data_range(engine, args);
    if (!range.ok()) return std::move(range).error();
    const OpenWorkbook* doc = engine.active_document();
    std::optional<std::uint32_t> col;
    if (args.is_object()) {
        if (const auto it = args.find("column"); it != args.end()) col = column_arg(*it, range->start.col);
    }
    const std::uint32_t c = std::clamp(col.value_or(doc->selection.active_cell.col), range->start.col, range->end.col);
    SortRequest req;
    req.range = *range;
    req.keys.push_back(SortKey{"values", std::nullopt, c, descending});
    const Workbook& wb = *doc->workbook;
    req.header = detect_header_row(wb, wb.sheet(wb.active_sheet), *range);
    return run_sort(engine, req);
}

}  // namespace

CmdResult cmd_data_sort_ascending(Engine& engine, kg::Json args) { return sort_one_column(engine, args, false); }
CmdResult cmd_data_sort_descending(Engine& engine, kg::Json args) { return sort_one_column(engine, args, true); }

CmdResult cmd_data_sort(Engine& engine, kg::Json args) {
    if (!args.is_object()) args = kg::Json::object();
    auto range = resolve_data_range(engine, args);
    if (!range.ok()) return std::move(range).error();
    const Workbook& wb = *engine.active_document()->workbook;
    SortRequest req;
    req.range = *range;
    const std::optional<bool> header = arg_bool(args, "header");
    req.header = header ? *header : detect_header_row(wb, wb.sheet(wb.active_sheet), *range);
    req.columns = arg_str(args, "orientation") == std::optional<std::string_view>("columns");
    req.match_case = arg_bool(args, "matchCase") == std::optional<bool>(true);
    if (const auto keys = args.find("keys"); keys != args.end() && keys->is_array()) {
        for (const kg::Json& k : *keys) {
            if (!k.is_object()) continue;
            std::optional<std::uint32_t> line;
            if (req.columns) {
                auto read = column_sort_key_line(k, *range);
                if (!read.ok()) return std::move(read).error();
                line = *read;
            } else if (const auto it = k.find("column"); it != k.end()) {
                line = column_arg(*it, range->start.col);
            }
            if (!line) continue;
            SortKey key;
            key.key_line = *line;
            key.descending = arg_str(k, "order") == std::optional<std::string_view>("desc");
            if (const auto by = arg_str(k, "by")) key.by = std::string(*by);
            if (const auto list = k.find("customList"); list != k.end() && list->is_array()) {
                std::vector<std::string> entries;
                for (const kg::Json& e : *list) {
                    if (e.is_string()) entries.push_back(e.get<std::string>());
                }
                key.custom_list = std::move(entries);
            }
            req.keys.push_back(std::move(key));
        }
    }
    if (req.keys.empty()) {
        queue_dialog(engine, "sort", kg::Json{{"header", req.header}, {"range", range_ref_to_a1(*range)}});
        return kg::Json(nullptr);
    }
    if (req.keys.size() > kMaxSortKeys) return CmdError::invalid_params(kSortParam, "too many sort levels (64 max)");
    return run_sort(engine, req);
}

}  // namespace kg::sheet
