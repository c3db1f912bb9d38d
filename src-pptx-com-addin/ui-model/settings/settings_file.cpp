/*
 * Reads the text of a settings file into a SettingsFile, or gives one error that names the problem
 * with its line and column. Parsing comes first: a counting iterator feeds the JSON parser, and a
 * SAX handler builds a tree whose nodes remember their byte offsets. The read functions then walk
 * that tree through Record and the typed readers, and stop at the first refusal. Both stages share
 * a single byte counter, and only the last step turns an offset into a line and column. What is
 * checked is form, meaning keys, types and number ranges, not whether the settings make sense
 * together.
 */
#include "src-pptx-com-addin/ui-model/settings/settings_file.h"

#include <cmath>
#include <iterator>
#include <memory>
#include <set>

#include "base/json.h"

namespace kg::addin {

namespace {

// Node holds a vector of this type before it is defined. A vector allows that as long as the
// definition follows before any of its members is used.
struct NodeMember;

// A JSON value of the file as written: members in the order of the text,
// repeated keys kept, and where each value was found.
struct Node {
    // The parser reports a whole number without a minus sign as Unsigned, one with a minus sign as
    // Integer, and one too large for 64 bits as Float.
    enum class Kind { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    std::int64_t integer = 0;
    std::uint64_t unsigned_value = 0;
    // Filled for all three number kinds, so as_number needs no conversion. Large whole numbers
    // lose digits here, which is why the exact integer is kept beside it.
    double number = 0;
    std::string text;
    std::vector<Node> items;
    std::vector<NodeMember> members;
    std::size_t offset = 0;  // byte offset just past the value's first token
};

// An object's member: its key and value (a pair cannot hold a Node while
// Node is still being defined).
struct NodeMember {
    std::string first;
    Node second;
};

// An iterator over the text that keeps how many bytes the parser has read,
// so that every parse event knows where it stands.
struct CountingIterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* p = nullptr;
    const char* begin = nullptr;
    // Points at a counter outside the iterator, so the copies that the parser makes all report to
    // the same place. Null for the end iterator, which is not advanced.
    std::size_t* consumed = nullptr;

    reference operator*() const { return *p; }
    CountingIterator& operator++() {
        ++p;
        if (consumed) *consumed = static_cast<std::size_t>(p - begin);
        return *this;
    }
    // Goes through the prefix form so that the counter is kept up to date here too.
    CountingIterator operator++(int) {
        CountingIterator old = *this;
        ++*this;
        return old;
    }
    // The parser's a != b is rewritten as !(a == b).
    friend bool operator==(const CountingIterator& a, const CountingIterator& b) { return a.p == b.p; }
};

// Turns parse events into a tree of Nodes. Scalars go through add, containers through open and
// close, and a handler that returns false makes the parser stop. The stack holds the containers
// still open, with the innermost last.
class TreeBuilder : public nlohmann::json_sax<Json> {
public:
    // Keeps a reference to the counter, so this must be the same variable that the iterator writes
    // to, and it must outlive the builder.
    explicit TreeBuilder(const std::size_t& consumed) : consumed_(consumed) {}

    Node root;
    std::optional<std::string> error;
    std::size_t error_offset = 0;

    bool null() override { return add(Node{}); }
    bool boolean(bool v) override {
        Node n;
        n.kind = Node::Kind::Boolean;
        n.boolean = v;
        return add(std::move(n));
    }
    bool number_integer(number_integer_t v) override {
        Node n;
        n.kind = Node::Kind::Integer;
        n.integer = v;
        n.number = static_cast<double>(v);
        return add(std::move(n));
    }
    bool number_unsigned(number_unsigned_t v) override {
        Node n;
        n.kind = Node::Kind::Unsigned;
        n.unsigned_value = v;
        n.number = static_cast<double>(v);
        return add(std::move(n));
    }
    bool number_float(number_float_t v, const string_t&) override {
        Node n;
        n.kind = Node::Kind::Float;
        n.number = v;
        return add(std::move(n));
    }
    bool string(string_t& v) override {
        Node n;
        n.kind = Node::Kind::String;
        n.text = std::move(v);
        return add(std::move(n));
    }
    // The interface demands this handler, though JSON text has no binary values.
    bool binary(binary_t&) override { return fail("binary values are not JSON", consumed_); }
    bool start_object(std::size_t) override { return open(Node::Kind::Object); }
    // The key waits here until its value arrives. A nested container is added to its parent, and
    // so takes the key, before its own first key can overwrite it.
    bool key(string_t& k) override {
        pending_key_ = std::move(k);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Node::Kind::Array); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
        std::string what = ex.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." -> the part
        // after the position, which this reader states itself.
        if (auto colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
        // The parser counts from 1 the byte it stopped at, while offsets here count the bytes
        // before that place; position 0 has nothing before it and stays 0.
        return fail(what, position == 0 ? 0 : position - 1);
    }

private:
    // The first error is the one kept, as it stands nearest to the cause. The false that is
    // returned goes back to the parser and ends the parse.
    bool fail(std::string message, std::size_t offset) {
        if (!error) {
            error = std::move(message);
            error_offset = offset;
        }
        return false;
    }
    bool add(Node n) {
        // Stamped at the moment of the event, while the shared counter still stands at this value.
        // For an object or array that is its opening bracket.
        n.offset = consumed_;
        if (stack_.empty()) {
            root = std::move(n);
            return true;
        }
        Node& parent = *stack_.back();
        if (parent.kind == Node::Kind::Object) {
            parent.members.push_back(NodeMember{std::move(pending_key_), std::move(n)});
        } else {
            parent.items.push_back(std::move(n));
        }
        return true;
    }
    // Finds the node where it now lives. The one passed to add was moved into its parent's vector,
    // so its earlier address is of no use to the stack.
    Node* last_added() {
        if (stack_.empty()) return &root;
        Node& parent = *stack_.back();
        return parent.kind == Node::Kind::Object ? &parent.members.back().second : &parent.items.back();
    }
    bool open(Node::Kind kind) {
        // The stack is counted before the new container joins it, so exactly kMaxSettingsFileDepth
        // levels are allowed. The limit also bounds the recursion in which nested Nodes are
        // destroyed.
        if (static_cast<int>(stack_.size()) >= kMaxSettingsFileDepth)
            return fail("nesting deeper than " + std::to_string(kMaxSettingsFileDepth) + " levels", consumed_);
        Node n;
        n.kind = kind;
        add(std::move(n));
        stack_.push_back(last_added());
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }

    const std::size_t& consumed_;
    // Pointers into the vectors of other nodes. They stay valid because only the innermost open
    // container gets new elements, and none of its own elements is on the stack at that time.
    // Adding to a container further out while an inner one is open would leave pointers dangling.
    // The first entry points at root, so the builder must not be moved during a parse.
    std::vector<Node*> stack_;
    std::string pending_key_;
};

// A refusal: the problem and where it stands.
struct Refusal {
    std::string message;
    std::size_t offset = 0;
};

template <class T>
using Read = Result<T, Refusal>;

// The names carry their article because they end a sentence: "`label` must be a string, not a
// number".
const char* kind_name(Node::Kind kind) {
    switch (kind) {
        case Node::Kind::Null: return "null";
        case Node::Kind::Boolean: return "a boolean";
        case Node::Kind::Integer:
        case Node::Kind::Unsigned:
        case Node::Kind::Float: return "a number";
        case Node::Kind::String: return "a string";
        case Node::Kind::Array: return "an array";
        case Node::Kind::Object: return "an object";
    }
    return "a value";
}

Refusal type_error(std::string_view key, std::string_view expected, const Node& n) {
    return {"`" + std::string(key) + "` must be " + std::string(expected) + ", not " + kind_name(n.kind), n.offset};
}

// The members of one record by key, with the keys it knows; unknown keys are
// skipped, a key given twice is refused.
class Record {
public:
    // Repeated keys are tested before the known ones are picked out, so an unknown key given twice
    // is refused as well. The record keeps views of the names in the known list and pointers into
    // the node; the names are string literals in the calls here, and the tree must outlive the
    // record.
    static Read<Record> of(const Node& n, std::string_view what, std::initializer_list<std::string_view> known) {
        if (n.kind != Node::Kind::Object) return Refusal{std::string(what) + " must be an object", n.offset};
        Record r;
        r.node_ = &n;
        std::set<std::string_view> seen;
        for (const auto& [key, value] : n.members) {
            if (!seen.insert(key).second)
                return Refusal{std::string(what) + ": key `" + key + "` is given twice", value.offset};
            for (std::string_view k : known)
                if (k == key) r.members_.emplace_back(k, &value);
        }
        return r;
    }
    // Finds only keys that were in the list given to of. A key missing from that list looks absent
    // even when the file has it, so a new key must be added in both places.
    const Node* get(std::string_view key) const {
        for (const auto& [k, v] : members_)
            if (k == key) return v;
        return nullptr;
    }
    // Only presence is tested: a key given as null passes here and is refused by the typed reader
    // that follows. A missing key has no place of its own, so the refusal points at the record.
    Read<const Node*> required(std::string_view key) const {
        const Node* n = get(key);
        if (!n) return Refusal{"missing key `" + std::string(key) + "`", node_->offset};
        return n;
    }

private:
    const Node* node_ = nullptr;
    std::vector<std::pair<std::string_view, const Node*>> members_;
};

Read<std::string> as_string(std::string_view key, const Node& n) {
    if (n.kind != Node::Kind::String) return type_error(key, "a string", n);
    return n.text;
}

Read<bool> as_bool(std::string_view key, const Node& n) {
    if (n.kind != Node::Kind::Boolean) return type_error(key, "true or false", n);
    return n.boolean;
}

// Accepts whole numbers in either integer form. A Float is refused even when its value is whole,
// so 3.0 does not pass where 3 does.
Read<std::uint64_t> as_unsigned(std::string_view key, const Node& n, std::uint64_t max) {
    const std::string expected = "an integer from 0 to " + std::to_string(max);
    if (n.kind == Node::Kind::Unsigned && n.unsigned_value <= max) return n.unsigned_value;
    if (n.kind == Node::Kind::Integer && n.integer >= 0 && static_cast<std::uint64_t>(n.integer) <= max)
        return static_cast<std::uint64_t>(n.integer);
    // A number of the wrong size or form gets the range alone; the ending "not a number" from
    // type_error would mislead here.
    if (n.kind == Node::Kind::Integer || n.kind == Node::Kind::Unsigned || n.kind == Node::Kind::Float)
        return Refusal{"`" + std::string(key) + "` must be " + expected, n.offset};
    return type_error(key, expected, n);
}

Read<double> as_number(std::string_view key, const Node& n) {
    switch (n.kind) {
        case Node::Kind::Integer:
        case Node::Kind::Unsigned:
        case Node::Kind::Float: return n.number;
        default: return type_error(key, "a number", n);
    }
}

Read<std::vector<std::string>> as_strings(std::string_view key, const Node& n) {
    if (n.kind != Node::Kind::Array) return type_error(key, "an array of strings", n);
    std::vector<std::string> out;
    for (const Node& item : n.items) {
        // The message names the array's key, but the position is that of the offending item.
        if (item.kind != Node::Kind::String) return type_error(key, "an array of strings", item);
        out.push_back(item.text);
    }
    return out;
}

// Optional keys: absent gives nothing; `nullable` keys also take null as absent.
template <class T, class F>
Read<std::optional<T>> optional_of(const Record& r, std::string_view key, bool nullable, F read) {
    const Node* n = r.get(key);
    // When null is not allowed for the key, it goes on to the reader and is refused as a wrong
    // type: "min" may be null, "templatable" may not.
    if (!n || (nullable && n->kind == Node::Kind::Null)) return std::optional<T>{};
    auto v = read(key, *n);
    if (!v) return std::move(v).error();
    return std::optional<T>(std::move(*v));
}

// Assigns the value read, or leaves the enclosing function with the refusal. The target must be
// declared beforehand, and the function's return type must be constructible from a Refusal. A
// comma outside parentheses, as in a template argument list, would split the macro's argument.
#define KG_TRY_READ(target, expr)                 \
    do {                                          \
        auto _r = (expr);                         \
        if (!_r) return std::move(_r).error();    \
        target = std::move(*_r);                  \
    } while (0)

// Path, set and suffix are read independently of one another; which of them belong together is not
// checked here. Without a shape the binding keeps the default of RawBinding.
Read<RawBinding> read_binding(const Node& n) {
    auto rec = Record::of(n, "a binding", {"path", "set", "suffix", "shape"});
    if (!rec) return std::move(rec).error();
    RawBinding b;
    KG_TRY_READ(b.path, optional_of<std::string>(*rec, "path", true, as_string));
    KG_TRY_READ(b.set, optional_of<std::string>(*rec, "set", true, as_string));
    KG_TRY_READ(b.suffix, optional_of<std::string>(*rec, "suffix", true, as_string));
    std::optional<std::string> shape;
    KG_TRY_READ(shape, optional_of<std::string>(*rec, "shape", true, as_string));
    if (shape) {
        if (*shape == "value") b.shape = BindingShape::Value;
        else if (*shape == "item") b.shape = BindingShape::Item;
        else if (*shape == "list") b.shape = BindingShape::List;
        else return Refusal{"unknown shape \"" + *shape + "\"", rec->get("shape")->offset};
    }
    return b;
}

Read<SettingDef> read_setting(const Node& n) {
    auto rec = Record::of(n, "a setting",
                          {"id", "label", "group", "type", "templatable", "min", "max", "options", "aliases",
                           "maxLength", "format", "allowEmpty", "minItems", "maxItems", "excludeChartTypes",
                           "since", "deprecated", "bindings"});
    if (!rec) return std::move(rec).error();
    SettingDef s;
    // The target is a pointer to the field, so one loop fills all three. They are read in this
    // order, so a setting that lacks several is refused for the first.
    for (auto [key, target] : {std::pair{"id", &s.id}, std::pair{"label", &s.label}, std::pair{"group", &s.group}}) {
        const Node* v = nullptr;
        KG_TRY_READ(v, rec->required(key));
        KG_TRY_READ(*target, as_string(key, *v));
    }
    const Node* type = nullptr;
    KG_TRY_READ(type, rec->required("type"));
    std::string type_text;
    KG_TRY_READ(type_text, as_string("type", *type));
    // The type has no influence on which of the other keys are read: an integer setting with
    // "options" is taken without complaint.
    if (type_text == "string") s.type = SettingType::String;
    else if (type_text == "boolean") s.type = SettingType::Boolean;
    else if (type_text == "integer") s.type = SettingType::Integer;
    else if (type_text == "enum") s.type = SettingType::Enum;
    else if (type_text == "colorList") s.type = SettingType::ColorList;
    else return Refusal{"unknown type \"" + type_text + "\"", type->offset};

    // One variable serves three keys. Each read assigns it anew, and an absent key assigns an
    // empty optional, so no flag carries over to the next.
    std::optional<bool> flag;
    KG_TRY_READ(flag, optional_of<bool>(*rec, "templatable", false, as_bool));
    s.templatable = flag.value_or(false);
    KG_TRY_READ(flag, optional_of<bool>(*rec, "allowEmpty", false, as_bool));
    s.allow_empty = flag.value_or(false);
    KG_TRY_READ(flag, optional_of<bool>(*rec, "deprecated", false, as_bool));
    s.deprecated = flag.value_or(false);
    KG_TRY_READ(s.min, optional_of<double>(*rec, "min", true, as_number));
    KG_TRY_READ(s.max, optional_of<double>(*rec, "max", true, as_number));
    KG_TRY_READ(s.options, optional_of<std::vector<std::string>>(*rec, "options", true, as_strings));
    // Fixes the upper limit, because optional_of calls its reader with only a key and a node.
    const auto u64 = [](std::string_view key, const Node& v) { return as_unsigned(key, v, UINT64_MAX); };
    KG_TRY_READ(s.max_length, optional_of<std::uint64_t>(*rec, "maxLength", true, u64));
    KG_TRY_READ(s.min_items, optional_of<std::uint64_t>(*rec, "minItems", true, u64));
    KG_TRY_READ(s.max_items, optional_of<std::uint64_t>(*rec, "maxItems", true, u64));
    std::optional<std::uint64_t> since;
    KG_TRY_READ(since, optional_of<std::uint64_t>(*rec, "since", true, [](std::string_view key, const Node& v) {
                    return as_unsigned(key, v, UINT32_MAX);
                }));
    // The reader has already limited the value to 32 bits, so the cast loses nothing.
    if (since) s.since = static_cast<std::uint32_t>(*since);
    KG_TRY_READ(s.format, optional_of<std::string>(*rec, "format", true, as_string));
    std::optional<std::vector<std::string>> excluded;
    KG_TRY_READ(excluded, optional_of<std::vector<std::string>>(*rec, "excludeChartTypes", false, as_strings));
    if (excluded) s.exclude_chart_types = std::move(*excluded);

    // Aliases are names of the file's own choosing, so they are read directly from the members
    // instead of through a Record. They keep the order of the text, which is the order in which
    // check_enum searches them.
    if (const Node* aliases = rec->get("aliases")) {
        if (aliases->kind != Node::Kind::Object) return type_error("aliases", "an object of strings", *aliases);
        for (const auto& [alias, option] : aliases->members) {
            if (option.kind != Node::Kind::String) return type_error("aliases", "an object of strings", option);
            s.aliases.emplace_back(alias, option.text);
        }
    }
    if (const Node* bindings = rec->get("bindings")) {
        if (bindings->kind != Node::Kind::Array) return type_error("bindings", "an array", *bindings);
        for (const Node& b : bindings->items) {
            RawBinding binding;
            KG_TRY_READ(binding, read_binding(b));
            s.bindings.push_back(std::move(binding));
        }
    }
    return s;
}

Read<SettingsFile> read_file(const Node& root) {
    auto rec = Record::of(root, "the file", {"version", "surfaces", "bindingSets", "settings"});
    if (!rec) return std::move(rec).error();
    SettingsFile file;
    const Node* n = nullptr;
    KG_TRY_READ(n, rec->required("version"));
    std::uint64_t version = 0;
    KG_TRY_READ(version, as_unsigned("version", *n, UINT32_MAX));
    file.version = static_cast<std::uint32_t>(version);

    KG_TRY_READ(n, rec->required("surfaces"));
    if (n->kind != Node::Kind::Object) return type_error("surfaces", "an object", *n);
    // Surface names are free, and a Record would drop all names it was not told of, so the test
    // for repeated names is made by hand. The set holds views into the tree, which outlives it.
    std::set<std::string_view> seen;
    for (const auto& [name, def] : n->members) {
        if (!seen.insert(name).second) return Refusal{"surface `" + name + "` is given twice", def.offset};
        auto surface = Record::of(def, "a surface", {"onViolation"});
        if (!surface) return std::move(surface).error();
        const Node* policy = nullptr;
        KG_TRY_READ(policy, surface->required("onViolation"));
        std::string text;
        KG_TRY_READ(text, as_string("onViolation", *policy));
        // The policy is kept as the text that was given; no list of permitted words is applied
        // here.
        file.surfaces.emplace_back(name, std::move(text));
    }

    if (const Node* sets = rec->get("bindingSets")) {
        if (sets->kind != Node::Kind::Object) return type_error("bindingSets", "an object", *sets);
        // Emptied so that a binding set may have the same name as a surface.
        seen.clear();
        for (const auto& [name, paths] : sets->members) {
            if (!seen.insert(name).second) return Refusal{"binding set `" + name + "` is given twice", paths.offset};
            std::vector<std::string> list;
            // A type error names "bindingSets" rather than the set itself; the position tells
            // which one it was.
            KG_TRY_READ(list, as_strings("bindingSets", paths));
            file.binding_sets.emplace_back(name, std::move(list));
        }
    }

    KG_TRY_READ(n, rec->required("settings"));
    if (n->kind != Node::Kind::Array) return type_error("settings", "an array", *n);
    for (const Node& item : n->items) {
        SettingDef s;
        KG_TRY_READ(s, read_setting(item));
        file.settings.push_back(std::move(s));
    }
    return file;
}

#undef KG_TRY_READ

std::string at_line_column(std::string_view text, std::size_t offset) {
    // An error at the end of the text may lie beyond the last byte; without this limit the loop
    // would read past the text.
    offset = std::min(offset, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return " at line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

Result<SettingsFile> read_settings_file(std::string_view text) {
    // Tested before parsing, so an oversized text costs no memory for a tree.
    if (text.size() > kMaxSettingsFileBytes)
        return Error{"invalid_settings", "the text is longer than " + std::to_string(kMaxSettingsFileBytes) + " bytes"};
    // Declared ahead of the builder and the iterators, since they all refer to it.
    std::size_t consumed = 0;
    TreeBuilder builder(consumed);
    CountingIterator first{text.data(), text.data(), &consumed};
    CountingIterator last{text.data() + text.size(), text.data(), nullptr};
    bool ok = false;
    try {
        // Json::sax_parse's JSON road, without the binary formats' reader it
        // generates beside it for every iterator type (a twentieth of this
        // file's batch).
        using Input = nlohmann::detail::iterator_input_adapter<CountingIterator>;
        // This class belongs to the library's internal namespace, so an update of the library may
        // change its constructor. The null argument is the callback for building a Json value,
        // which is not used on this route.
        nlohmann::detail::parser<Json, Input> parser(Input(first, last), nullptr, /*allow_exceptions=*/true,
                                                     /*skip_comments=*/false);
        // Strict mode makes anything but white space after the first value an error.
        ok = parser.sax_parse(&builder, /*strict=*/true);
    } catch (const std::exception& e) {
        // The parser reports through the builder; this is a last guard.
        return Error{"invalid_settings", e.what()};
    }
    // Either sign of failure is enough. The fallback text covers a parse that ended without
    // reporting an error.
    if (!ok || builder.error)
        return Error{"invalid_settings", builder.error.value_or("not JSON") + at_line_column(text, builder.error_offset)};
    // The strings are copied out of the tree, so the result stays valid once the builder is gone.
    auto file = read_file(builder.root);
    if (!file) return Error{"invalid_settings", file.error().message + at_line_column(text, file.error().offset)};
    return std::move(*file);
}

}  // namespace kg::addin
