/*
 * Finds defined names by text through a hash index that holds list positions, not the names
 * themselves. Constructing from a list or ending an edit builds the index anew, while appending
 * extends it. Look-ups fetch the ascending positions for a text and choose among them by scope, so
 * an index out of step with the list would yield wrong names.
 */
#include "components/model/workbook/defined_names.h"

#include <unordered_map>
#include <utility>

#include "base/ascii_text.h"

namespace kg::sheet {

namespace defined_names_index {

// FNV-1a over the ASCII-lowered bytes: texts equal but for case hash alike.
struct CaselessHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
        std::uint64_t h = 14695981039346656037ull;
        for (const char c : text) {
            // The cast keeps a byte above 127 from sign-extending where char is signed, which
            // would disturb the upper bits of the hash too.
            h ^= static_cast<unsigned char>(ascii_lower(c));
            h *= 1099511628211ull;
        }
        return static_cast<std::size_t>(h);
    }
};

struct CaselessEqual {
    using is_transparent = void;
    // Must fold case just as the hash does: texts equal here but hashed apart would be missed by a
    // look-up.
    bool operator()(std::string_view a, std::string_view b) const noexcept { return ascii_iequals(a, b); }
};

}  // namespace defined_names_index

struct DefinedNames::Index {
    // Text (as first spelled) -> positions in the list, ascending.
    std::unordered_map<std::string, std::vector<std::uint32_t>, defined_names_index::CaselessHash,
                       defined_names_index::CaselessEqual>
        places;

    void add(const DefinedName& name, std::size_t position) {
        places[name.name].push_back(static_cast<std::uint32_t>(position));
    }
    const std::vector<std::uint32_t>* at(std::string_view name) const {
        const auto it = places.find(name);
        return it == places.end() ? nullptr : &it->second;
    }
};

DefinedNames::DefinedNames(List list) : list_(std::move(list)) { reindex(); }

void DefinedNames::reindex() {
    if (list_.empty()) {
        index_.reset();
        return;
    }
    // A fresh index rather than a cleared one, since copies of this list may still read the old
    // one.
    auto index = std::make_shared<Index>();
    index->places.reserve(list_.size());
    for (std::size_t i = 0; i < list_.size(); ++i) index->add(list_[i], i);
    index_ = std::move(index);
}

void DefinedNames::push_back(DefinedName name) {
    list_.push_back(std::move(name));
    // A loader adds names one by one: the index this list alone holds grows
    // in place; one a copy shares is copied first.
    if (index_ == nullptr) index_ = std::make_shared<Index>();
    else if (index_.use_count() > 1) index_ = std::make_shared<Index>(*index_);
    index_->add(list_.back(), list_.size() - 1);
}

const DefinedName* DefinedNames::find(std::string_view name, std::uint32_t sheet) const {
    if (index_ == nullptr) return nullptr;
    const std::vector<std::uint32_t>* at = index_->at(name);
    if (at == nullptr) return nullptr;
    // Held back while the walk goes on, since a local name may come later: with "Tax"
    // workbook-wide at 0 and local to sheet 2 at 1, sheet 2 gets position 1 and sheet 3 position
    // 0.
    const DefinedName* workbook_wide = nullptr;
    for (const std::uint32_t i : *at) {
        const DefinedName& n = list_[i];
        if (n.scope && *n.scope == sheet) return &n;
        if (!n.scope && workbook_wide == nullptr) workbook_wide = &n;
    }
    return workbook_wide;
}

const DefinedName* DefinedNames::find_in_scope(std::string_view name, std::optional<std::uint32_t> scope) const {
    if (index_ == nullptr) return nullptr;
    const std::vector<std::uint32_t>* at = index_->at(name);
    if (at == nullptr) return nullptr;
    // Compares the optionals whole: an empty scope matches only an empty one, with no fallback to
    // the workbook-wide name.
    for (const std::uint32_t i : *at)
        if (list_[i].scope == scope) return &list_[i];
    return nullptr;
}

bool DefinedNames::contains(std::string_view name) const { return index_ != nullptr && index_->at(name) != nullptr; }

std::span<const std::uint32_t> DefinedNames::positions(std::string_view name) const {
    if (index_ == nullptr) return {};
    const std::vector<std::uint32_t>* at = index_->at(name);
    return at == nullptr ? std::span<const std::uint32_t>() : std::span<const std::uint32_t>(*at);
}

}  // namespace kg::sheet
