#include "formats/opc/xml_content_scan.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/utf8.h"

namespace kg::formats::opc::detail {
namespace {

// A top-level element with more than this is left to expat: its events are
// held until it ends, so the held ones stay small whatever the piece.
constexpr std::size_t kMaxHeldEvents = 4096;
constexpr std::size_t kMaxHeldChars = std::size_t{1} << 20;
// Duplicate attributes are looked for pair by pair; expat hashes more.
constexpr std::size_t kMaxQuickAttributes = 16;

constexpr bool name_start(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':'; }
bool space(unsigned char c) { return c == ' ' || c == '\t' || c == '\n'; }

// What each byte is to the loops over runs of plain bytes, one look-up a
// byte (the scan is most of a large sheet's read): a name's byte; printable
// ASCII that a text copies as it stands (not '<', '&' or ']'); the same in
// an attribute's value (not '<', '&' or either quote).
enum : unsigned char { kNameByte = 1, kPlainText = 2, kPlainValue = 4 };
struct ByteKinds {
    unsigned char kind[256] = {};
    constexpr ByteKinds() {
        for (int c = 0x20; c < 0x80; ++c) {
            const auto b = static_cast<unsigned char>(c);
            if (name_start(b) || (b >= '0' && b <= '9') || b == '-' || b == '.') kind[c] |= kNameByte;
            if (b != '<' && b != '&' && b != ']') kind[c] |= kPlainText;
            if (b != '<' && b != '&' && b != '"' && b != '\'') kind[c] |= kPlainValue;
        }
    }
};
constexpr ByteKinds kBytes;
bool name_char(unsigned char c) { return (kBytes.kind[c] & kNameByte) != 0; }

// The bytes of one UTF-8 character from `p` (at a byte of 0x80 or more)
// that XML allows: a well-formed sequence of a scalar value, not U+FFFE or
// U+FFFF; 0 for anything else.
std::size_t utf8_char(const unsigned char* p, const unsigned char* end) {
    const std::string_view rest(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p));
    const std::size_t n = utf8_sequence_length(rest, 0);
    if (n == 3 && p[0] == 0xEF && p[1] == 0xBF && p[2] >= 0xBE) return 0;
    return n;
}

struct Event {
    enum class Kind : unsigned char { Start, End, Text };
    Kind kind = Kind::Start;
    std::uint32_t at = 0, size = 0;           // Start: the name; Text: the characters (in `chars`)
    std::uint32_t first = 0, attributes = 0;  // Start: its attributes in `attribute_at`
};

class Scanner {
public:
    Scanner(std::string_view content, const XmlLimits& limits, std::size_t depth, XmlSubtreeSink& sink,
            const std::atomic<bool>* stop)
        : p_(reinterpret_cast<const unsigned char*>(content.data())), begin_(p_), end_(p_ + content.size()),
          limits_(limits), depth_(depth), sink_(sink), stop_(stop) {}

    ContentScan run() {
        ContentScan out;
        for (;;) {
            while (p_ < end_ && space(*p_)) ++p_;
            if (p_ == end_) break;
            const unsigned char* start = p_;
            const Step step = *p_ == '<' ? element() : Step::HandOver;
            if (step == Step::Read && replay()) continue;
            out.end = step == Step::HandOver ? ContentScan::End::HandOver : ContentScan::End::Failed;
            out.at = static_cast<std::size_t>(start - begin_);
            break;
        }
        out.elements = elements_;
        return out;
    }

private:
    enum class Step { Read, Failed, HandOver };

    // One top-level element, from its '<' to its end, into the events.
    Step element() {
        events_.clear();
        chars_.clear();
        attribute_at_.clear();
        held_elements_ = 0;
        for (;;) {
            if (events_.size() > kMaxHeldEvents || chars_.size() > kMaxHeldChars) return Step::HandOver;
            if (p_ == end_) return Step::HandOver;
            if (*p_ != '<') {
                if (!text()) return Step::HandOver;
                continue;
            }
            if (end_ - p_ < 2) return Step::HandOver;
            if (p_[1] == '/') {
                if (!end_tag()) return Step::HandOver;
                if (open_.empty()) return Step::Read;
                continue;
            }
            const Step step = start_tag();
            if (step != Step::Read) return step;
            if (open_.empty()) return Step::Read;
        }
    }

    Step start_tag() {
        ++p_;
        const unsigned char* name = p_;
        if (p_ == end_ || !name_start(*p_)) return Step::HandOver;
        while (p_ < end_ && name_char(*p_)) ++p_;
        const std::size_t name_size = static_cast<std::size_t>(p_ - name);
        // The bounds, as expat's read counts them.
        if (elements_ + held_elements_ + 1 > limits_.max_elements || depth_ + open_.size() >= limits_.max_depth ||
            (stop_ != nullptr && stop_->load(std::memory_order_relaxed)))
            return Step::Failed;
        Event e;
        e.kind = Event::Kind::Start;
        e.at = static_cast<std::uint32_t>(chars_.size());
        e.size = static_cast<std::uint32_t>(name_size);
        chars_.append(reinterpret_cast<const char*>(name), name_size);
        chars_.push_back('\0');
        e.first = static_cast<std::uint32_t>(attribute_at_.size());
        bool empty = false;
        for (;;) {
            const unsigned char* before = p_;
            while (p_ < end_ && space(*p_)) ++p_;
            if (p_ == end_) return Step::HandOver;
            if (*p_ == '>') {
                ++p_;
                break;
            }
            if (*p_ == '/') {
                if (end_ - p_ < 2 || p_[1] != '>') return Step::HandOver;
                p_ += 2;
                empty = true;
                break;
            }
            if (p_ == before || !name_start(*p_)) return Step::HandOver;
            if (++e.attributes > kMaxQuickAttributes) return Step::HandOver;
            if (!attribute(e)) return Step::HandOver;
        }
        if (e.attributes > limits_.max_attributes) return Step::Failed;
        ++held_elements_;
        events_.push_back(e);
        if (empty) events_.push_back(Event{Event::Kind::End, 0, 0, 0, 0});
        else open_.push_back(std::string_view(reinterpret_cast<const char*>(name), name_size));
        return Step::Read;
    }

    // name = "value": the name and the value as expat gives them, each
    // ending in a zero byte.
    bool attribute(const Event& element) {
        const unsigned char* name = p_;
        while (p_ < end_ && name_char(*p_)) ++p_;
        const std::size_t name_size = static_cast<std::size_t>(p_ - name);
        const std::string_view key(reinterpret_cast<const char*>(name), name_size);
        for (std::uint32_t k = element.first; k < attribute_at_.size(); k += 2)
            if (std::string_view(chars_.data() + attribute_at_[k]) == key) return false;  // expat's error
        while (p_ < end_ && space(*p_)) ++p_;
        if (p_ == end_ || *p_ != '=') return false;
        ++p_;
        while (p_ < end_ && space(*p_)) ++p_;
        if (p_ == end_ || (*p_ != '"' && *p_ != '\'')) return false;
        const unsigned char quote = *p_++;
        attribute_at_.push_back(static_cast<std::uint32_t>(chars_.size()));
        chars_.append(key);
        chars_.push_back('\0');
        attribute_at_.push_back(static_cast<std::uint32_t>(chars_.size()));
        for (;;) {
            const unsigned char* run = p_;
            while (p_ < end_ && (kBytes.kind[*p_] & kPlainValue) != 0) ++p_;
            chars_.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p_ - run));
            if (p_ == end_) return false;
            const unsigned char c = *p_;
            if (c == quote) {
                ++p_;
                break;
            }
            if (c == '"' || c == '\'') {
                chars_.push_back(static_cast<char>(c));  // the other quote, inside the value
                ++p_;
            } else if (c == '&') {
                if (!entity()) return false;
            } else if (c == '\t' || c == '\n') {
                chars_.push_back(' ');  // as expat normalizes a value
                ++p_;
            } else if (c >= 0x80) {
                if (!utf8()) return false;
            } else {
                return false;  // '<', a carriage return or another control character
            }
        }
        chars_.push_back('\0');
        return true;
    }

    bool end_tag() {
        if (open_.empty()) return false;
        p_ += 2;
        const unsigned char* name = p_;
        while (p_ < end_ && name_char(*p_)) ++p_;
        if (std::string_view(reinterpret_cast<const char*>(name), static_cast<std::size_t>(p_ - name)) != open_.back())
            return false;
        while (p_ < end_ && space(*p_)) ++p_;
        if (p_ == end_ || *p_ != '>') return false;
        ++p_;
        open_.pop_back();
        events_.push_back(Event{Event::Kind::End, 0, 0, 0, 0});
        return true;
    }

    // Characters up to the next '<'.
    bool text() {
        Event e;
        e.kind = Event::Kind::Text;
        e.at = static_cast<std::uint32_t>(chars_.size());
        for (;;) {
            const unsigned char* run = p_;
            while (p_ < end_ && (kBytes.kind[*p_] & kPlainText) != 0) ++p_;
            chars_.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p_ - run));
            if (p_ == end_) return false;
            const unsigned char c = *p_;
            if (c == '<') break;
            if (c == '&') {
                if (!entity()) return false;
            } else if (c == ']') {
                if (end_ - p_ >= 3 && p_[1] == ']' && p_[2] == '>') return false;  // expat's error
                chars_.push_back(']');
                ++p_;
            } else if (c == '\t' || c == '\n') {
                chars_.push_back(static_cast<char>(c));
                ++p_;
            } else if (c >= 0x80) {
                if (!utf8()) return false;
            } else {
                return false;  // a carriage return or another control character
            }
        }
        e.size = static_cast<std::uint32_t>(chars_.size() - e.at);
        if (e.size > 0) events_.push_back(e);
        return true;
    }

    // One of the five predefined entities; false for anything else.
    bool entity() {
        static constexpr std::pair<std::string_view, char> kEntities[] = {
            {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
        const std::string_view rest(reinterpret_cast<const char*>(p_), static_cast<std::size_t>(end_ - p_));
        for (const auto& [name, c] : kEntities) {
            if (rest.substr(0, name.size()) == name) {
                chars_.push_back(c);
                p_ += name.size();
                return true;
            }
        }
        return false;
    }

    bool utf8() {
        const std::size_t n = utf8_char(p_, end_);
        if (n == 0) return false;
        chars_.append(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return true;
    }

    // The element's events to the sink; false when it refuses them.
    bool replay() {
        std::size_t level = 0;
        for (const Event& e : events_) {
            switch (e.kind) {
            case Event::Kind::Start: {
                const std::string_view name(chars_.data() + e.at, e.size);
                if (level == 0 && !sink_.takes(name)) return false;
                pointers_.clear();
                for (std::uint32_t k = 0; k < e.attributes * 2; ++k)
                    pointers_.push_back(chars_.data() + attribute_at_[e.first + k]);
                pointers_.push_back(nullptr);
                ++level;
                sink_.start(name, pointers_.data());
                break;
            }
            case Event::Kind::End:
                sink_.end();
                if (--level == 0 && !sink_.finish().empty()) return false;
                break;
            case Event::Kind::Text:
                sink_.text(std::string_view(chars_.data() + e.at, e.size));
                break;
            }
        }
        elements_ += held_elements_;
        return true;
    }

    const unsigned char* p_;
    const unsigned char* begin_;
    const unsigned char* end_;
    const XmlLimits& limits_;
    std::size_t depth_;
    XmlSubtreeSink& sink_;
    const std::atomic<bool>* stop_;
    std::size_t elements_ = 0;       // passed to the sink
    std::size_t held_elements_ = 0;  // of the element being read
    std::vector<Event> events_;
    std::string chars_;
    std::vector<std::uint32_t> attribute_at_;  // name, value, name, value, ... (offsets in `chars_`)
    std::vector<std::string_view> open_;
    std::vector<const char*> pointers_;
};

}  // namespace

ContentScan scan_plain_content(std::string_view content, const XmlLimits& limits, std::size_t depth,
                               XmlSubtreeSink& sink, const std::atomic<bool>* stop) {
    Scanner scanner(content, limits, depth, sink, stop);
    return scanner.run();
}

}  // namespace kg::formats::opc::detail
