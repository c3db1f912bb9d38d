/*
 * Turns a chart's link to an Excel range into JSON and back, and supplies the ids, hashes, texts
 * and path arithmetic the link needs. Reading goes through member(), which answers null for
 * anything absent, so a damaged document yields defaults or no link instead of an exception. The
 * ids hash a process-wide call counter, the time and the process id under a per-thread key, which
 * makes the counter and that key the state that lives between calls. The path helpers work on text
 * alone and never look at the disk: relative_path_between produces what resolve_relative_path
 * later applies to a possibly different folder.
 */
#include "src-pptx-com-addin/excel-link/link_record.h"

#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <vector>

#include <cstdio>

#include "base/ascii_text.h"

namespace kg::addin::excel {
namespace {

// Lookups chain without checks in between: a missing key, or a parent that is not an object, gives
// the shared static null, and looking inside that gives null again. The reference otherwise points
// into the document, so it must not outlive it.
const Json& member(const Json& object, const char* key) {
    static const Json null_value;
    if (!object.is_object()) return null_value;
    auto it = object.find(key);
    return it == object.end() ? null_value : *it;
}

std::string string_or_empty(const Json& value) { return value.is_string() ? value.get<std::string>() : std::string(); }

// Fills from the right, so short values are padded with zeros and bits above the requested digits
// are dropped: hex_digits(0x1a2b, 3) is "a2b".
std::string hex_digits(std::uint64_t value, int digits) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i) {
        out[static_cast<std::size_t>(i)] = kHex[value & 0xF];
        value >>= 4;
    }
    return out;
}

// SipHash with one compression and three finalisation rounds.
std::uint64_t rotl(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

struct SipState {
    std::uint64_t v0, v1, v2, v3;
    void round() {
        v0 += v1; v1 = rotl(v1, 13); v1 ^= v0; v0 = rotl(v0, 32);
        v2 += v3; v3 = rotl(v3, 16); v3 ^= v2;
        v0 += v3; v3 = rotl(v3, 21); v3 ^= v0;
        v2 += v1; v1 = rotl(v1, 17); v1 ^= v2; v2 = rotl(v2, 32);
    }
};

// Reads the input as little-endian 8-byte words; each is mixed into v3 before the round and into
// v0 after it. The 36 bytes that id_random_bits builds make four full words, then a last one with
// the 4 remaining bytes.
std::uint64_t siphash13(std::uint64_t k0, std::uint64_t k1, const std::vector<std::uint8_t>& bytes) {
    SipState s{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
               k1 ^ 0x7465646279746573ULL};
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t m = 0;
        for (int b = 0; b < 8; ++b) m |= std::uint64_t(bytes[i + std::size_t(b)]) << (8 * b);
        s.v3 ^= m;
        s.round();
        s.v0 ^= m;
    }
    // The last word is hashed even when no bytes remain, as its top byte carries the length modulo
    // 256. This separates inputs that differ only in trailing zero bytes.
    std::uint64_t last = std::uint64_t(n & 0xFF) << 56;
    for (std::size_t b = 0; i + b < n; ++b) last |= std::uint64_t(bytes[i + b]) << (8 * b);
    s.v3 ^= last;
    s.round();
    s.v0 ^= last;
    s.v2 ^= 0xFF;
    for (int r = 0; r < 3; ++r) s.round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

void put_le(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
    // Positions past the eighth byte are written as 0 rather than shifted out, since shifting a
    // 64-bit value by 64 or more is undefined. The 16-byte time field depends on this.
    for (int b = 0; b < bytes; ++b) out.push_back(static_cast<std::uint8_t>(b < 8 ? (v >> (8 * b)) & 0xFF : 0));
}

struct ThreadKey {
    std::uint64_t k0 = 0, k1 = 0;
    ThreadKey() {
        std::array<std::uint64_t, 2> words{};
        std::size_t got = 0;
        auto* p = reinterpret_cast<unsigned char*>(words.data());
        // getrandom may deliver fewer bytes than asked for, so the loop continues from where the
        // last call stopped.
        while (got < sizeof(words)) {
            const ssize_t n = getrandom(p + got, sizeof(words) - got, 0);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        k0 = words[0];
        k1 = words[1];
    }
};

// Shared by all threads, so two threads calling at the same instant still hash different counts.
std::atomic<std::uint64_t> g_id_calls{0};

// Windows path components: an optional prefix (drive or share), the root,
// then the names; "." after the first is dropped.
struct PathParts {
    bool has_prefix = false;
    bool has_root = false;
    // The prefix and the root are stored here as entries of their own, ahead of the names, so
    // paths can be compared entry by entry.
    std::vector<std::string> parts;
};

bool is_separator(char c) { return c == '\\' || c == '/'; }

// `C:\Reports\.\Q1` gives "C:", "\", "Reports", "Q1". Runs of separators count as one and "/"
// works like "\", but ".." and letter case are kept as written.
PathParts split_windows_path(std::string_view path) {
    PathParts out;
    std::size_t i = 0;
    if (path.size() >= 2 && is_separator(path[0]) && is_separator(path[1])) {
        // A share or verbatim/device prefix: two further names.
        std::size_t at = 2;
        // The prefix is rebuilt with backslashes, so `//srv/share/a` and `\\srv\share\a` both give
        // `\\srv\share`, "\", "a".
        std::string prefix = "\\\\";
        for (int k = 0; k < 2 && at < path.size(); ++k) {
            std::size_t end = at;
            while (end < path.size() && !is_separator(path[end])) ++end;
            if (k > 0) prefix += '\\';
            prefix.append(path.substr(at, end - at));
            at = end < path.size() ? end + 1 : end;
            if (end >= path.size()) break;
        }
        out.has_prefix = true;
        out.parts.push_back(prefix);
        i = at;
        // A share has a root even when nothing follows it, so `\\srv\share` and `\\srv\share\`
        // split alike.
        out.has_root = true;
        out.parts.push_back("\\");
    } else if (path.size() >= 2 && path[1] == ':' &&
               ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
        out.has_prefix = true;
        out.parts.emplace_back(path.substr(0, 2));
        i = 2;
    }
    // A drive without a separator gets no root entry: `C:Reports` gives "C:", "Reports" and so
    // stays distinct from `C:\Reports`.
    if (!out.has_root && i < path.size() && is_separator(path[i])) {
        out.has_root = true;
        out.parts.push_back("\\");
    }
    while (i < path.size()) {
        while (i < path.size() && is_separator(path[i])) ++i;
        std::size_t end = i;
        while (end < path.size() && !is_separator(path[end])) ++end;
        if (end > i) {
            std::string_view name = path.substr(i, end - i);
            if (!(name == "." && !out.parts.empty())) out.parts.emplace_back(name);
        }
        i = end;
    }
    return out;
}

}  // namespace

std::string_view orientation_word(LinkOrientation orientation) {
    return orientation == LinkOrientation::Columns ? "columns" : "rows";
}

// No level is checked for being an object, because member() turns each missing one into null. Only
// the type and linkId decide whether there is a link at all; the other fields are optional.
std::optional<ExcelLink> read_excel_link(const Json& document) {
    const Json& origin = member(document, "origin");
    const Json& type = member(origin, "type");
    if (!type.is_string() || type.get_ref<const std::string&>() != "excel") return std::nullopt;
    const Json& connection = member(origin, "connection");
    const Json& id = member(connection, "linkId");
    if (!id.is_string()) return std::nullopt;
    ExcelLink link;
    link.linkId = id.get<std::string>();
    const Json& name = member(connection, "definedName");
    // A record without a name falls back to the one new_excel_link would have built from the same
    // id, so the two must use the same prefix.
    link.definedName = name.is_string() ? name.get<std::string>() : "_kgLink_" + link.linkId;
    link.workbookId = string_or_empty(member(connection, "workbookId"));
    link.path = string_or_empty(member(connection, "path"));
    link.sheet = string_or_empty(member(connection, "sheet"));
    link.a1 = string_or_empty(member(connection, "a1"));
    link.fingerprint = string_or_empty(member(connection, "fingerprint"));
    if (const Json& rel = member(connection, "relativePath"); rel.is_string()) link.relativePath = rel.get<std::string>();
    const Json& orientation = member(connection, "orientation");
    link.orientation = orientation.is_string() && orientation.get_ref<const std::string&>() == "columns"
                           ? LinkOrientation::Columns : LinkOrientation::Rows;
    // The link's own flag sits in the connection, while lastUpdated is taken from the origin
    // around it; write_excel_link_origin places them the same way.
    if (const Json& a = member(connection, "autoUpdate"); a.is_boolean()) link.autoUpdate = a.get<bool>();
    if (const Json& t = member(origin, "lastUpdated"); t.is_string()) link.lastUpdated = t.get<std::string>();
    return link;
}

// Looks at the type alone, so it is also true for an Excel origin that read_excel_link rejects for
// lack of a text linkId.
bool origin_is_excel(const Json& document) {
    const Json& type = member(member(document, "origin"), "type");
    return type.is_string() && type.get_ref<const std::string&>() == "excel";
}

// Absent optionals are written as null, which read_excel_link takes as absent again because null
// is not a string. The origin's "name" is derived from the path and not read back, and its
// "autoUpdate" stays false whatever the link's own flag says.
Json write_excel_link_origin(const ExcelLink& link) {
    Json connection = {
        {"version", 1},
        {"linkId", link.linkId},
        {"workbookId", link.workbookId},
        {"path", link.path},
        {"relativePath", link.relativePath ? Json(*link.relativePath) : Json(nullptr)},
        {"definedName", link.definedName},
        {"sheet", link.sheet},
        {"a1", link.a1},
        {"orientation", std::string(orientation_word(link.orientation))},
        {"fingerprint", link.fingerprint},
        {"autoUpdate", link.autoUpdate},
    };
    return Json{{"type", "excel"},
                {"name", file_name_of_path(link.path)},
                {"connection", std::move(connection)},
                {"lastUpdated", link.lastUpdated ? Json(*link.lastUpdated) : Json(nullptr)},
                {"autoUpdate", false}};
}

ExcelLink new_excel_link(std::string link_id, std::string workbook_id, std::string path, std::string sheet,
                         std::string a1, LinkOrientation orientation) {
    ExcelLink link;
    // Has to come before link_id is moved from on the next line. The fingerprint is left empty,
    // which matches() never accepts, so a new link does not count as up to date until one is
    // stored.
    link.definedName = "_kgLink_" + link_id;
    link.linkId = std::move(link_id);
    link.workbookId = std::move(workbook_id);
    link.path = std::move(path);
    link.sheet = std::move(sheet);
    link.a1 = std::move(a1);
    link.orientation = orientation;
    return link;
}

void reset_origin_to_local(Json& document) {
    Json local = {{"type", "local-spreadsheet"}, {"name", ""},          {"connection", Json::object()},
                  {"lastUpdated", nullptr},      {"lastChecked", nullptr}, {"autoUpdate", false}};
    // A null document only receives the origin, having no colours to drop. A document of another
    // kind, such as an array, is left untouched.
    if (document.is_object()) {
        document["origin"] = std::move(local);
        document.erase("seriesDataColors");
    } else if (document.is_null()) {
        document["origin"] = std::move(local);
    }
}

// Hashes 36 bytes: purpose (8), call count (8), nanoseconds (16) and process id (4). The purpose
// keeps ids of different uses apart even for otherwise equal input.
std::uint64_t id_random_bits(std::uint64_t purpose) {
    thread_local ThreadKey key;
    std::vector<std::uint8_t> bytes;
    put_le(bytes, purpose, 8);
    put_le(bytes, g_id_calls.fetch_add(1), 8);
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
    put_le(bytes, ns > 0 ? static_cast<std::uint64_t>(ns) : 0, 16);
    put_le(bytes, static_cast<std::uint64_t>(getpid()) & 0xFFFFFFFFu, 4);
    const std::uint64_t digest = siphash13(key.k0, key.k1, bytes);
    // Changes the key for this thread's next call, so that even the same message would be hashed
    // under another key.
    ++key.k0;
    return digest;
}

// The mask keeps 40 bits, exactly the 10 hex digits that are printed.
std::string new_link_id() { return "kgx_" + hex_digits(id_random_bits(1) & 0xFFFFFFFFFFULL, 10); }

// The literal 4 is the UUID version digit. Masking to 14 bits and setting 0x8000 puts the variant
// in the fourth group, which therefore runs from "8000" to "bfff". Bits 12 to 15 of the first
// number go unused because the version digit takes their place.
std::string new_workbook_id() {
    const std::uint64_t a = id_random_bits(2);
    const std::uint64_t b = id_random_bits(3);
    return hex_digits(a >> 32, 8) + "-" + hex_digits((a >> 16) & 0xFFFF, 4) + "-4" + hex_digits(a & 0xFFF, 3) + "-" +
           hex_digits(((b >> 48) & 0x3FFF) | 0x8000, 4) + "-" + hex_digits(b & 0xFFFFFFFFFFFFULL, 12);
}

std::string fnv64_fingerprint(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    // Iterating as unsigned char matters: a signed char above 0x7F would be sign-extended and
    // change the upper bits of the hash. Empty input gives the start value,
    // "fnv64:cbf29ce484222325".
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return "fnv64:" + hex_digits(hash, 16);
}

bool RangeFingerprint::matches(std::string_view stored) const {
    if (stored.empty()) return false;
    return stored == current || std::find(earlier.begin(), earlier.end(), stored) != earlier.end();
}

std::string update_time_text(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    auto secs = duration_cast<seconds>(time.time_since_epoch()).count();
    // Clamped before the split into day and rest, as a negative count would leave a negative
    // remainder and garble the clock part. For a rest of 32700 the format below gets 32700 / 3600
    // = 9 hours, 545 % 60 = 5 minutes and 0 seconds.
    if (secs < 0) secs = 0;
    const sys_days day{days{secs / 86400}};
    const long rest = static_cast<long>(secs % 86400);
    const year_month_day ymd{day};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02ld:%02ld:%02ldZ", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()), rest / 3600, (rest / 60) % 60, rest % 60);
    return buf;
}

std::string excel_link_label(const ExcelLink& link) {
    // Drops the absolute markers for display only: "$B$2:$E$9" is shown as "B2:E9" while the link
    // keeps its own text.
    std::string range;
    for (char c : link.a1)
        if (c != '$') range += c;
    return file_name_of_path(link.path) + ", " + link.sheet + "!" + range;
}

std::string file_name_of_path(std::string_view path) {
    const auto at = path.find_last_of("\\/");
    return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

// Skips the shared leading parts, then climbs once per base part left. From `C:\Decks\Q1` to
// `C:\Data\Sales.xlsx` the shared parts are "C:" and "\", giving `..\..\Data\Sales.xlsx`. Parts
// are compared with letter case, unlike in same_file_path, and equal paths give an empty text, not
// none.
std::optional<std::string> relative_path_between(std::string_view base, std::string_view target) {
    const PathParts b = split_windows_path(base);
    const PathParts t = split_windows_path(target);
    if (b.parts.empty() || t.parts.empty() || !(b.has_prefix || b.has_root)) return std::nullopt;
    if (b.parts[0] != t.parts[0]) return std::nullopt;
    std::size_t j = 0;
    while (j < b.parts.size() && j < t.parts.size() && b.parts[j] == t.parts[j]) ++j;
    std::string out;
    auto add = [&](std::string_view part) {
        if (!out.empty()) out += '\\';
        out.append(part);
    };
    for (std::size_t k = j; k < b.parts.size(); ++k) add("..");
    for (std::size_t k = j; k < t.parts.size(); ++k) add(t.parts[k]);
    return out;
}

// Applies one segment at a time to the end of the base. `C:\Decks\Q1\` with
// `..\..\Data\Sales.xlsx` becomes `C:\Decks\Q1`, `C:\Decks`, `C:\`, `C:\Data` and finally
// `C:\Data\Sales.xlsx`.
std::string resolve_relative_path(std::string_view base, std::string_view relative) {
    const char sep = base.find('\\') == std::string_view::npos && base.find('/') != std::string_view::npos ? '/' : '\\';
    std::string out(base);
    // The root's length: a drive and its separator, or a leading separator.
    std::size_t root = 0;
    if (out.size() >= 2 && out[1] == ':') root = 2;
    if (root < out.size() && is_separator(out[root])) ++root;
    while (out.size() > root && is_separator(out.back())) out.pop_back();
    std::vector<std::string_view> segments;
    for (std::size_t i = 0; i <= relative.size();) {
        std::size_t end = i;
        while (end < relative.size() && !is_separator(relative[end])) ++end;
        segments.push_back(relative.substr(i, end - i));
        i = end + 1;
    }
    for (std::string_view segment : segments) {
        if (segment.empty() || segment == ".") continue;
        if (segment == "..") {
            const auto at = out.find_last_of("\\/");
            if (out.size() <= root) continue;
            // The last separator may belong to the root itself: in `C:\Decks` it is at 2 while the
            // root is 3 long. Cutting there would leave "C:", so the cut stops at the root's
            // length.
            if (at == std::string::npos || at < root) out.resize(root);
            else out.resize(std::max(at, root));
            continue;
        }
        if (!out.empty() && !is_separator(out.back())) out += sep;
        out.append(segment);
    }
    return out;
}

bool same_file_path(std::string_view a, std::string_view b) {
    // Enough as an early exit because both mappings below replace one byte by one byte. Dots are
    // not resolved, so `C:\a\..\b` and `C:\b` count as different.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] == '/' ? '\\' : a[i];
        const char y = b[i] == '/' ? '\\' : b[i];
        if (ascii_lower(x) != ascii_lower(y)) return false;
    }
    return true;
}

}  // namespace kg::addin::excel
