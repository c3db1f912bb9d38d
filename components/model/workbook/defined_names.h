// A workbook's defined names and the index that finds one by its text.
//
// The list keeps the order names were defined in (saved as it stands); the
// index maps each text, ASCII case-insensitively, to the places it is defined
// at, so a look-up costs one hash of the text whatever the number of names.
// The index lives beside the list and every change goes through this class,
// which brings the index up to date with it: reads are const, in-place edits
// go through `edit()`, whose end re-indexes. Copies share the index until one
// of them changes (a workbook is copied for every undo step).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kg::sheet {

struct DefinedName {
    std::string name;                  // as the user spelled it
    std::optional<std::uint32_t> scope;  // none: workbook-wide; else local to that sheet
    std::string formula;               // the defining formula; may start with "="
    std::string comment;
    bool hidden = false;
    friend bool operator==(const DefinedName&, const DefinedName&) = default;
};

class DefinedNames {
public:
    using value_type = DefinedName;
    using List = std::vector<DefinedName>;
    using const_iterator = List::const_iterator;
    using iterator = const_iterator;
    using size_type = std::size_t;

    DefinedNames() = default;
    DefinedNames(List list);  // NOLINT(google-explicit-constructor): a list converts as it stands
    DefinedNames(std::initializer_list<DefinedName> list) : DefinedNames(List(list)) {}

    // ---- reading, in list order
    const List& list() const { return list_; }
    operator const List&() const { return list_; }  // NOLINT(google-explicit-constructor): read as a list
    const_iterator begin() const { return list_.begin(); }
    const_iterator end() const { return list_.end(); }
    std::size_t size() const { return list_.size(); }
    bool empty() const { return list_.empty(); }
    const DefinedName& operator[](std::size_t i) const { return list_[i]; }
    const DefinedName& front() const { return list_.front(); }
    const DefinedName& back() const { return list_.back(); }

    // ---- look-ups by text (ASCII case-insensitive), the first in list order
    // The name local to `sheet` if there is one, else the workbook-wide one.
    const DefinedName* find(std::string_view name, std::uint32_t sheet) const;
    // The name defined in exactly that scope (none: workbook-wide).
    const DefinedName* find_in_scope(std::string_view name, std::optional<std::uint32_t> scope) const;
    // Defined in any scope.
    bool contains(std::string_view name) const;
    // Every place in the list the text is defined at, ascending (empty when
    // none); valid until the next change.
    std::span<const std::uint32_t> positions(std::string_view name) const;

    // ---- changes; each leaves the index matching the list
    void push_back(DefinedName name);
    template <class Pred>
    std::size_t erase_if(Pred pred) {
        return edit_list([&](List& list) { return std::erase_if(list, pred); });
    }
    void clear() { *this = DefinedNames(); }

    // In-place changes of the names (their texts and scopes too): the list
    // for writing while the returned edit lives (a statement, or a range-for
    // over it); its end re-indexes. Hold no reference past it.
    class Edit {
    public:
        explicit Edit(DefinedNames& owner) : owner_(owner) {}
        Edit(const Edit&) = delete;
        Edit& operator=(const Edit&) = delete;
        ~Edit() { owner_.reindex(); }
        List& list() { return owner_.list_; }
        List::iterator begin() { return owner_.list_.begin(); }
        List::iterator end() { return owner_.list_.end(); }
        DefinedName& operator[](std::size_t i) { return owner_.list_[i]; }
        DefinedName& back() { return owner_.list_.back(); }
        std::size_t size() const { return owner_.list_.size(); }

    private:
        DefinedNames& owner_;
    };
    [[nodiscard]] Edit edit() { return Edit(*this); }

    friend bool operator==(const DefinedNames& a, const DefinedNames& b) { return a.list_ == b.list_; }

private:
    struct Index;
    template <class F>
    auto edit_list(F&& f) {
        Edit e(*this);
        return f(e.list());
    }
    void reindex();

    List list_;
    // Shared by copies, never written once shared (a change builds a new one
    // or, when this list is its only holder, adds to it). Null for no names.
    std::shared_ptr<Index> index_;
};

}  // namespace kg::sheet
