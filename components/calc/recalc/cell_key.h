// CellKey: one cell of one sheet, the key of the dependency graph and of
// recalculation, with the fast unkeyed hash every map of the graph and of a
// recalculation pass uses.
#pragma once

#include <algorithm>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace kg::sheet {

struct CellKey {
    std::uint64_t sheet = 0;
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    friend auto operator<=>(const CellKey&, const CellKey&) = default;
    friend bool operator==(const CellKey&, const CellKey&) = default;
};

// Hash order never reaches a user-visible result: recalculation sorts its
// cell lists, so a plain multiply-and-fold mix is enough.
inline std::uint64_t mix_hash(std::uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    return x;
}

struct CellKeyHash {
    std::size_t operator()(const CellKey& k) const {
        return mix_hash((k.sheet << 52) ^ (std::uint64_t{k.row} << 14) ^ k.col ^ (k.sheet >> 12));
    }
};

// (sheet, column): the key of a column index.
struct SheetColumn {
    std::uint64_t sheet = 0;
    std::uint32_t col = 0;
    friend bool operator==(const SheetColumn&, const SheetColumn&) = default;
};

struct SheetColumnHash {
    std::size_t operator()(const SheetColumn& k) const { return mix_hash((k.sheet << 20) ^ k.col); }
};

// An open-addressing map from CellKey to a 32-bit number: one probe into one
// array, where a node-based map costs a pointer chase per look-up. Used for
// the per-pass tables that hold every cell of a recalculation.
class CellIndexMap {
public:
    explicit CellIndexMap(std::size_t expected = 0) { rehash(std::max<std::size_t>(16, std::bit_ceil(expected * 2 + 1))); }

    // Adds the key with the value unless it is present; true when added.
    bool insert(const CellKey& key, std::uint32_t value) {
        if ((size_ + 1) * 2 > slots_.size()) rehash(slots_.size() * 2);
        Slot& slot = probe(key);
        if (slot.used) return false;
        slot = Slot{key, value, true};
        ++size_;
        return true;
    }
    const std::uint32_t* find(const CellKey& key) const {
        const Slot& slot = const_cast<CellIndexMap*>(this)->probe(key);
        return slot.used ? &slot.value : nullptr;
    }
    bool contains(const CellKey& key) const { return find(key) != nullptr; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    template <class Fn>
    void for_each(Fn&& fn) const {
        for (const Slot& s : slots_) {
            if (s.used) fn(s.key, s.value);
        }
    }

private:
    struct Slot {
        CellKey key;
        std::uint32_t value = 0;
        bool used = false;
    };
    // Cells of one row and nearby columns land in neighbouring slots, so a
    // pass walking a sheet row by row touches the table in order; wider
    // columns and other sheets are spread by odd multipliers.
    static std::size_t slot_of(const CellKey& k) {
        return static_cast<std::size_t>((std::uint64_t{k.row} << 3) ^ (k.col & 7u) ^
                                        (std::uint64_t{k.col >> 3} * 0x632BE59BD9B4E019ull) ^
                                        (k.sheet * 0x9E3779B97F4A7C15ull));
    }
    Slot& probe(const CellKey& key) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = slot_of(key) & mask;; i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (!s.used || s.key == key) return s;
        }
    }
    void rehash(std::size_t capacity) {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(capacity, Slot{});
        size_ = 0;
        for (const Slot& s : old) {
            if (s.used) {
                probe(s.key) = s;
                ++size_;
            }
        }
    }
    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

// The readers of one cell: a short list while there are few (most cells are
// read by one or two formulas), a hash set once there are many.
class ReaderSet {
public:
    ReaderSet() = default;
    ReaderSet(const ReaderSet& other)
        : small_(other.small_),
          big_(other.big_ ? std::make_unique<std::unordered_set<CellKey, CellKeyHash>>(*other.big_) : nullptr) {}
    ReaderSet(ReaderSet&&) noexcept = default;
    ReaderSet& operator=(const ReaderSet& other) {
        if (this != &other) *this = ReaderSet(other);
        return *this;
    }
    ReaderSet& operator=(ReaderSet&&) noexcept = default;

    bool insert(const CellKey& k) {
        if (big_) return big_->insert(k).second;
        if (std::find(small_.begin(), small_.end(), k) != small_.end()) return false;
        small_.push_back(k);
        if (small_.size() > kSmall) {
            big_ = std::make_unique<std::unordered_set<CellKey, CellKeyHash>>(small_.begin(), small_.end());
            small_.clear();
            small_.shrink_to_fit();
        }
        return true;
    }
    bool erase(const CellKey& k) {
        if (big_) return big_->erase(k) != 0;
        const auto it = std::find(small_.begin(), small_.end(), k);
        if (it == small_.end()) return false;
        *it = small_.back();
        small_.pop_back();
        return true;
    }
    // Maps every reader in place through fn(CellKey&), which answers whether
    // it changed the key; the mapping must keep distinct readers distinct.
    template <class Fn>
    void remap(Fn&& fn) {
        if (!big_) {
            for (CellKey& k : small_) fn(k);
            return;
        }
        std::vector<CellKey> keys(big_->begin(), big_->end());
        bool changed = false;
        for (CellKey& k : keys) changed = fn(k) || changed;
        if (changed) big_ = std::make_unique<std::unordered_set<CellKey, CellKeyHash>>(keys.begin(), keys.end());
    }
    bool empty() const { return big_ ? big_->empty() : small_.empty(); }
    std::size_t size() const { return big_ ? big_->size() : small_.size(); }
    template <class Fn>
    void for_each(Fn&& fn) const {
        if (big_) {
            for (const CellKey& k : *big_) fn(k);
        } else {
            for (const CellKey& k : small_) fn(k);
        }
    }

private:
    static constexpr std::size_t kSmall = 16;
    std::vector<CellKey> small_;
    std::unique_ptr<std::unordered_set<CellKey, CellKeyHash>> big_;
};

}  // namespace kg::sheet
