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
#include <type_traits>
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

// An open-addressing map from CellKey to V (linear probing, erasing by
// shifting the entries after a gap back): the keys sit in one array and the
// values in another, so a look-up reads one or two cache lines where a
// node-based map chases a pointer per entry, and carrying every key to a
// new place (rows inserted above them) moves no node and allocates nothing.
// Iteration follows the table: an order no caller may rely on (every list
// taken from a walk is sorted before its order matters). Erasing moves other
// entries, so it invalidates iterators and references.
template <class V>
class CellKeyMap {
    template <bool Const>
    class Iter;

public:
    using mapped_type = V;
    // What an iterator points at: the key and the value, by reference.
    template <bool Const>
    struct EntryRef {
        const CellKey& first;
        std::conditional_t<Const, const V&, V&> second;
    };
    using iterator = Iter<false>;
    using const_iterator = Iter<true>;

    CellKeyMap() = default;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear() {
        keys_.clear();
        values_.clear();
        size_ = 0;
    }
    // Room for n entries without growing.
    void reserve(std::size_t n) {
        const std::size_t want = std::bit_ceil(std::max<std::size_t>(16, n + n / 3 + 1));
        if (want > keys_.size()) rehash(want);
    }

    iterator begin() { return iterator(this, first_used(0)); }
    iterator end() { return iterator(this, keys_.size()); }
    const_iterator begin() const { return const_iterator(this, first_used(0)); }
    const_iterator end() const { return const_iterator(this, keys_.size()); }

    iterator find(const CellKey& key) {
        const std::size_t i = slot_of_key(key);
        return i == kNone ? end() : iterator(this, i);
    }
    const_iterator find(const CellKey& key) const {
        const std::size_t i = slot_of_key(key);
        return i == kNone ? end() : const_iterator(this, i);
    }
    bool contains(const CellKey& key) const { return slot_of_key(key) != kNone; }
    // The value of the key, a default one added when missing.
    V& operator[](const CellKey& key) { return values_[slot_for_insert(key)]; }
    void insert_or_assign(const CellKey& key, V value) { values_[slot_for_insert(key)] = std::move(value); }
    void erase(const_iterator it) { erase_slot(it.index_); }
    void erase(iterator it) { erase_slot(it.index_); }
    bool erase(const CellKey& key) {
        const std::size_t i = slot_of_key(key);
        if (i == kNone) return false;
        erase_slot(i);
        return true;
    }

    // Moves every entry whose key move_key(CellKey&) changes to its new key,
    // in one walk into a new table. The mapping must keep distinct keys
    // distinct; nothing is reallocated when no key moves.
    template <class MoveKey>
    void rekey(MoveKey&& move_key) {
        // The keys are moved out and changed where they lie; when none
        // changed they are put back as they were.
        std::vector<CellKey> keys = std::move(keys_);
        bool moved = false;
        for (CellKey& k : keys) {
            if (k.sheet != kEmpty) moved = move_key(k) || moved;
        }
        if (!moved) {
            keys_ = std::move(keys);
            return;
        }
        std::vector<V> values = std::move(values_);
        keys_.assign(keys.size(), CellKey{kEmpty, 0, 0});
        values_.clear();
        values_.resize(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i].sheet == kEmpty) continue;
            const std::size_t at = probe(keys[i]);
            keys_[at] = keys[i];
            values_[at] = std::move(values[i]);
        }
    }

private:
    static constexpr std::uint64_t kEmpty = UINT64_MAX;  // the sheet of a free slot
    static constexpr std::size_t kNone = SIZE_MAX;

    template <bool Const>
    class Iter {
    public:
        using Map = std::conditional_t<Const, const CellKeyMap, CellKeyMap>;
        struct Arrow {
            EntryRef<Const> ref;
            const EntryRef<Const>* operator->() const { return &ref; }
        };
        Iter() = default;
        Iter(Map* map, std::size_t index) : map_(map), index_(index) {}
        operator Iter<true>() const
            requires(!Const)
        {
            return Iter<true>(map_, index_);
        }
        EntryRef<Const> operator*() const { return EntryRef<Const>{map_->keys_[index_], map_->values_[index_]}; }
        Arrow operator->() const { return Arrow{**this}; }
        Iter& operator++() {
            index_ = map_->first_used(index_ + 1);
            return *this;
        }
        friend bool operator==(const Iter& a, const Iter& b) { return a.index_ == b.index_; }

    private:
        friend class CellKeyMap;
        Map* map_ = nullptr;
        std::size_t index_ = 0;
    };

    static std::size_t home_of(const CellKey& k) { return CellKeyHash{}(k); }
    std::size_t first_used(std::size_t i) const {
        while (i < keys_.size() && keys_[i].sheet == kEmpty) ++i;
        return i;
    }
    // The key's slot, or the free slot where it would go.
    std::size_t probe(const CellKey& key) const {
        const std::size_t mask = keys_.size() - 1;
        for (std::size_t i = home_of(key) & mask;; i = (i + 1) & mask) {
            if (keys_[i].sheet == kEmpty || keys_[i] == key) return i;
        }
    }
    std::size_t slot_of_key(const CellKey& key) const {
        if (size_ == 0) return kNone;
        const std::size_t i = probe(key);
        return keys_[i].sheet == kEmpty ? kNone : i;
    }
    std::size_t slot_for_insert(const CellKey& key) {
        if ((size_ + 1) * 4 > keys_.size() * 3) rehash(std::max<std::size_t>(16, keys_.size() * 2));
        const std::size_t i = probe(key);
        if (keys_[i].sheet == kEmpty) {
            keys_[i] = key;
            ++size_;
        }
        return i;
    }
    void erase_slot(std::size_t gap) {
        const std::size_t mask = keys_.size() - 1;
        // Entries after the gap whose home is not between the gap and them
        // move back into it, so every probe run stays unbroken.
        for (std::size_t i = (gap + 1) & mask; keys_[i].sheet != kEmpty; i = (i + 1) & mask) {
            const std::size_t home = home_of(keys_[i]) & mask;
            if (((i - home) & mask) >= ((i - gap) & mask)) {
                keys_[gap] = keys_[i];
                values_[gap] = std::move(values_[i]);
                gap = i;
            }
        }
        keys_[gap] = CellKey{kEmpty, 0, 0};
        values_[gap] = V{};
        --size_;
    }
    void rehash(std::size_t capacity) {
        std::vector<CellKey> keys = std::move(keys_);
        std::vector<V> values = std::move(values_);
        keys_.assign(capacity, CellKey{kEmpty, 0, 0});
        values_.clear();
        values_.resize(capacity);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i].sheet == kEmpty) continue;
            const std::size_t at = probe(keys[i]);
            keys_[at] = keys[i];
            values_[at] = std::move(values[i]);
        }
    }

    std::vector<CellKey> keys_;
    std::vector<V> values_;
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
