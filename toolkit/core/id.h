// Widget ids: a 64-bit hash of a parent id and a salt, so that a widget keeps
// its id across frames as long as its parent and salt stay the same. The
// hash (FNV-1a over the parent's value and the salt's bytes) is the same on
// every run and machine.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace kg::toolkit {

class Id {
public:
    constexpr Id() = default;
    static Id make(std::string_view salt) { return Id{}.with(salt); }
    Id with(std::string_view salt) const {
        std::uint64_t h = mix(0xcbf29ce484222325ull ^ value_, value_);
        for (char c : salt) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
        return Id(h == 0 ? 1 : h);
    }
    Id with(std::uint64_t salt) const { return Id(mix(value_ * 0x100000001b3ull + 0x9E3779B97F4A7C15ull, salt)); }
    std::uint64_t value() const { return value_; }
    friend bool operator==(Id, Id) = default;

private:
    constexpr explicit Id(std::uint64_t v) : value_(v) {}
    static std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
        for (int i = 0; i < 8; ++i) h = (h ^ ((v >> (8 * i)) & 0xFF)) * 0x100000001b3ull;
        return h == 0 ? 1 : h;
    }
    std::uint64_t value_ = 0;
};

struct IdHash {
    std::size_t operator()(Id id) const { return static_cast<std::size_t>(id.value()); }
};

// Temporary memory per id and type: a value lives until it is removed or
// replaced (or the memory is cleared); two types under one id are two entries.
class IdTypeMap {
public:
    template <class T>
    std::optional<T> get_temp(Id id) const {
        auto it = map_.find(Key{id, std::type_index(typeid(T))});
        if (it == map_.end()) return std::nullopt;
        return std::any_cast<T>(it->second);
    }
    template <class T>
    void insert_temp(Id id, T value) {
        map_[Key{id, std::type_index(typeid(T))}] = std::move(value);
    }
    template <class T>
    T& get_temp_mut_or(Id id, T fallback) {
        auto [it, fresh] = map_.try_emplace(Key{id, std::type_index(typeid(T))}, std::move(fallback));
        return *std::any_cast<T>(&it->second);
    }
    template <class T>
    void remove(Id id) {
        map_.erase(Key{id, std::type_index(typeid(T))});
    }
    std::size_t size() const { return map_.size(); }
    void clear() { map_.clear(); }

private:
    struct Key {
        Id id;
        std::type_index type;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const { return static_cast<std::size_t>(k.id.value()) ^ k.type.hash_code(); }
    };
    std::unordered_map<Key, std::any, KeyHash> map_;
};

}  // namespace kg::toolkit
