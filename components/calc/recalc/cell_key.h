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
#include <utility>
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

// A map from CellKey to V: the entries sit densely in two arrays (keys and
// values, in the order they were added, an erased entry's place taken by the
// last one), found through an open-addressing table of slots (linear probing,
// erasing by shifting the slots after a gap back) that hold an entry's index
// and its key's hash. A look-up reads a slot and the entry where a
// node-based map chases a pointer per entry; a walk reads only the entries;
// carrying keys to new places (rows inserted above them) changes the keys
// where they lie and refills the slots, moving no value and allocating
// nothing. Iteration follows the entries: an order no caller may rely on
// (every list taken from a walk is sorted before its order matters). Adding
// may reallocate the entries and erasing moves the last one, so both
// invalidate iterators and references.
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

    std::size_t size() const { return keys_.size(); }
    bool empty() const { return keys_.empty(); }
    void clear() {
        keys_.clear();
        values_.clear();
        slots_.clear();
    }
    // Room for n entries without growing.
    void reserve(std::size_t n) {
        keys_.reserve(n);
        values_.reserve(n);
        const std::size_t want = std::bit_ceil(std::max<std::size_t>(16, n + n / 3 + 1));
        if (want > slots_.size()) refill(want);
    }

    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, keys_.size()); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, keys_.size()); }

    iterator find(const CellKey& key) {
        const std::size_t i = entry_of_key(key);
        return i == kNone ? end() : iterator(this, i);
    }
    const_iterator find(const CellKey& key) const {
        const std::size_t i = entry_of_key(key);
        return i == kNone ? end() : const_iterator(this, i);
    }
    bool contains(const CellKey& key) const { return entry_of_key(key) != kNone; }
    // The value of the key, a default one added when missing.
    V& operator[](const CellKey& key) { return values_[entry_for_insert(key)]; }
    void insert_or_assign(const CellKey& key, V value) { values_[entry_for_insert(key)] = std::move(value); }
    void erase(const_iterator it) { erase_entry(it.index_); }
    void erase(iterator it) { erase_entry(it.index_); }
    bool erase(const CellKey& key) {
        const std::size_t i = entry_of_key(key);
        if (i == kNone) return false;
        erase_entry(i);
        return true;
    }

    // Moves every entry whose key move_key(CellKey&) changes to its new key:
    // the keys change where they lie and the slots are filled again. The
    // mapping must keep distinct keys distinct; the slots stay as they were
    // when no key moves.
    template <class MoveKey>
    void rekey(MoveKey&& move_key) {
        bool moved = false;
        for (CellKey& k : keys_) moved = move_key(k) || moved;
        if (moved) refill(slots_.size());
    }

private:
    static constexpr std::uint32_t kFree = UINT32_MAX;  // the entry of a free slot
    static constexpr std::size_t kNone = SIZE_MAX;

    struct Slot {
        std::uint32_t entry = kFree;
        std::uint32_t hash = 0;  // the low bits of the key's hash: its home slot
    };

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
            ++index_;
            return *this;
        }
        friend bool operator==(const Iter& a, const Iter& b) { return a.index_ == b.index_; }

    private:
        friend class CellKeyMap;
        Map* map_ = nullptr;
        std::size_t index_ = 0;
    };

    static std::uint32_t hash_of(const CellKey& k) { return static_cast<std::uint32_t>(CellKeyHash{}(k)); }
    // The key's slot, or the free slot where it would go.
    std::size_t probe(const CellKey& key, std::uint32_t hash) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& s = slots_[i];
            if (s.entry == kFree || (s.hash == hash && keys_[s.entry] == key)) return i;
        }
    }
    std::size_t entry_of_key(const CellKey& key) const {
        if (keys_.empty()) return kNone;
        const std::uint32_t entry = slots_[probe(key, hash_of(key))].entry;
        return entry == kFree ? kNone : entry;
    }
    std::size_t entry_for_insert(const CellKey& key) {
        if ((keys_.size() + 1) * 4 > slots_.size() * 3) refill(std::max<std::size_t>(16, slots_.size() * 2));
        const std::uint32_t hash = hash_of(key);
        Slot& slot = slots_[probe(key, hash)];
        if (slot.entry == kFree) {
            slot = Slot{static_cast<std::uint32_t>(keys_.size()), hash};
            keys_.push_back(key);
            values_.emplace_back();
        }
        return slot.entry;
    }
    void erase_entry(std::size_t entry) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t gap = probe(keys_[entry], hash_of(keys_[entry]));
        // Slots after the gap whose home is not between the gap and them
        // move back into it, so every probe run stays unbroken.
        for (std::size_t i = (gap + 1) & mask; slots_[i].entry != kFree; i = (i + 1) & mask) {
            const std::size_t home = slots_[i].hash & mask;
            if (((i - home) & mask) >= ((i - gap) & mask)) {
                slots_[gap] = slots_[i];
                gap = i;
            }
        }
        slots_[gap] = Slot{};
        // The last entry takes the erased one's place.
        const std::size_t last = keys_.size() - 1;
        if (entry != last) {
            slots_[probe(keys_[last], hash_of(keys_[last]))].entry = static_cast<std::uint32_t>(entry);
            keys_[entry] = keys_[last];
            values_[entry] = std::move(values_[last]);
        }
        keys_.pop_back();
        values_.pop_back();
    }
    // Sizes the slots to capacity (a power of two) and fills them from the entries.
    void refill(std::size_t capacity) {
        slots_.assign(capacity, Slot{});
        const std::size_t mask = capacity - 1;
        for (std::size_t e = 0; e < keys_.size(); ++e) {
            const std::uint32_t hash = hash_of(keys_[e]);
            std::size_t i = hash & mask;
            while (slots_[i].entry != kFree) i = (i + 1) & mask;
            slots_[i] = Slot{static_cast<std::uint32_t>(e), hash};
        }
    }

    std::vector<CellKey> keys_;
    std::vector<V> values_;
    std::vector<Slot> slots_;
};

// The readers of one cell: a short list while there are few (most cells are
// read by one or two formulas), a hash set once there are many. A single
// reader is kept in the set itself, without a heap block: a column of a
// million formulas each reading its neighbour has a million such cells. The
// list or the set is pointed at from the same room: 24 bytes a set.
class ReaderSet {
public:
    ReaderSet() = default;
    ReaderSet(const ReaderSet& other) : size_(other.size_), cap_(other.cap_) {
        if (cap_ == 0) {
            store_.one = other.store_.one;
        } else if (cap_ == kBig) {
            store_.big = new Big(*other.store_.big);
        } else {
            store_.many = new CellKey[cap_];
            std::copy(other.store_.many, other.store_.many + size_, store_.many);
        }
    }
    ReaderSet(ReaderSet&& other) noexcept
        : store_(other.store_), size_(std::exchange(other.size_, 0)), cap_(std::exchange(other.cap_, 0)) {}
    ReaderSet& operator=(const ReaderSet& other) {
        if (this != &other) *this = ReaderSet(other);
        return *this;
    }
    ReaderSet& operator=(ReaderSet&& other) noexcept {
        if (this != &other) {
            release();
            store_ = other.store_;
            size_ = std::exchange(other.size_, 0);
            cap_ = std::exchange(other.cap_, 0);
        }
        return *this;
    }
    ~ReaderSet() { release(); }

    bool insert(const CellKey& k) {
        if (cap_ == kBig) return store_.big->insert(k).second;
        CellKey* keys = list();
        if (std::find(keys, keys + size_, k) != keys + size_) return false;
        if (size_ == 0 && cap_ == 0) {
            store_.one = k;
            size_ = 1;
            return true;
        }
        if (size_ == cap_ || cap_ == 0) {
            const std::uint32_t cap = cap_ == 0 ? 4 : cap_ * 2;
            CellKey* grown = new CellKey[cap];
            std::copy(keys, keys + size_, grown);
            release_list();
            store_.many = grown;
            cap_ = cap;
            keys = grown;
        }
        keys[size_++] = k;
        if (size_ > kSmall) {
            Big* big = new Big(keys, keys + size_);
            release_list();
            store_.big = big;
            size_ = 0;
            cap_ = kBig;
        }
        return true;
    }
    bool erase(const CellKey& k) {
        if (cap_ == kBig) return store_.big->erase(k) != 0;
        CellKey* keys = list();
        CellKey* const it = std::find(keys, keys + size_, k);
        if (it == keys + size_) return false;
        *it = keys[size_ - 1];
        --size_;
        return true;
    }
    // Maps every reader in place through fn(CellKey&), which answers whether
    // it changed the key; the mapping must keep distinct readers distinct.
    template <class Fn>
    void remap(Fn&& fn) {
        if (cap_ != kBig) {
            CellKey* keys = list();
            for (std::uint32_t i = 0; i < size_; ++i) fn(keys[i]);
            return;
        }
        std::vector<CellKey> keys(store_.big->begin(), store_.big->end());
        bool changed = false;
        for (CellKey& k : keys) changed = fn(k) || changed;
        if (changed) *store_.big = Big(keys.begin(), keys.end());
    }
    bool empty() const { return cap_ == kBig ? store_.big->empty() : size_ == 0; }
    std::size_t size() const { return cap_ == kBig ? store_.big->size() : size_; }
    template <class Fn>
    void for_each(Fn&& fn) const {
        if (cap_ == kBig) {
            for (const CellKey& k : *store_.big) fn(k);
        } else {
            const CellKey* keys = list();
            for (std::uint32_t i = 0; i < size_; ++i) fn(keys[i]);
        }
    }

private:
    using Big = std::unordered_set<CellKey, CellKeyHash>;
    static constexpr std::uint32_t kSmall = 16;
    // cap_ of a set kept as a hash set.
    static constexpr std::uint32_t kBig = UINT32_MAX;
    // One key in place (cap_ 0), a heap array of cap_, or the hash set (cap_ kBig).
    union Store {
        CellKey one;
        CellKey* many;
        Big* big;
        Store() : one{} {}
    };
    static_assert(std::is_trivially_copyable_v<CellKey> && std::is_trivially_destructible_v<CellKey>);
    CellKey* list() { return cap_ == 0 ? &store_.one : store_.many; }
    const CellKey* list() const { return cap_ == 0 ? &store_.one : store_.many; }
    // Frees the heap array; the caller sets what the set holds next.
    void release_list() noexcept {
        if (cap_ != 0 && cap_ != kBig) delete[] store_.many;
        cap_ = 0;
    }
    void release() noexcept {
        if (cap_ == kBig) delete store_.big;
        else release_list();
        cap_ = 0;
        size_ = 0;
    }

    Store store_;
    std::uint32_t size_ = 0;
    std::uint32_t cap_ = 0;
};
static_assert(sizeof(void*) != 8 || sizeof(ReaderSet) == 24);

}  // namespace kg::sheet
