// Sheet and workbook-structure protection and allow-edit ranges. Every check
// that can refuse runs before the edit transaction; the bodies change only
// protection records, never cells.
#include <sys/random.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdio>
#include <string>
#include <vector>

#include "base/unicode_text.h"
#include "components/calc/eval/evaluator.h"
#include "components/engine/cmd/review/protection_commands.h"
#include "components/engine/cmd/support/data/data_routines.h"
#include "components/engine/cmd/support/names/default_names.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"

namespace kg::sheet {
namespace {

// Names the command in the parameter errors below; it has to stay equal to the id in the module's
// catalog.
constexpr std::string_view kAllowEditRanges = "review.allowEditRanges";
constexpr std::uint64_t kLegacyCheckStart = 0x4B6F727661677261ull;  // "Korvagra"
// Stored check values were computed with this multiplier and the start value above, so changing
// either would make the right password fail on sheets that carry one.
constexpr std::uint64_t kFnvPrime = 0x100000001B3ull;
constexpr double kSerialDayBefore1970 = 45'000.0;  // stands in when the clock reads before 1970

// Shared by all documents and threads of the process; the atomic increment gives each new verifier
// its own number, even when two are made at the same moment.
std::atomic<std::uint64_t> g_hash_counter{0};

const char* const kWrongPassword = "The password you supplied is not correct.";

// None when the password matches the verifier; else the refusal.
std::optional<CmdError> check_password(const PasswordHash& stored, std::string_view password) {
    // Whether the verifier can be used at all is asked first, so one that cannot be evaluated
    // reports its own message rather than a wrong password.
    const PasswordCheck check = verify_protection_password(stored, password);
    if (!check.usable()) return CmdError::msg(check.message);
    if (!check.matches) return CmdError::msg(kWrongPassword);
    return std::nullopt;
}

// The verifier takes precedence: when there is one, the 64-bit check value is not looked at.
// Protection with neither accepts whatever password is given, including none.
std::optional<CmdError> check_sheet_password(const SheetProtection& p, std::string_view password) {
    if (p.password) return check_password(*p.password, password);
    if (p.password_hash && legacy_sheet_check_value(password) != *p.password_hash) return CmdError::msg(kWrongPassword);
    return std::nullopt;
}

bool has_password(const SheetProtection& p) { return p.password.has_value() || p.password_hash.has_value(); }

// A boolean member of the arguments; anything else is absent.
std::optional<bool> bool_member(const kg::Json& args, const char* key) {
    // The type test is strict: the string "true" or the number 1 counts as absent, so the caller's
    // default applies.
    if (!args.is_object()) return std::nullopt;
    const auto it = args.find(key);
    if (it == args.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
}

// The text always has two digits a byte, 32 characters for 16 bytes, however many bytes the system
// call delivered.
std::string random_hex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes, 0);
    std::size_t got = 0;
    while (got < bytes) {
        // One call may return fewer bytes than asked for, so each round requests only the
        // remainder and writes it behind what has already arrived.
        const ssize_t n = ::getrandom(buffer.data() + got, bytes - got, 0);
        if (n <= 0) break;  // the counter, window id and time still make the salt unique
        got += static_cast<std::size_t>(n);
    }
    std::string out;
    // Two hex digits and the terminating NUL that snprintf writes.
    char two[3];
    for (unsigned char b : buffer) {
        std::snprintf(two, sizeof two, "%02x", b);
        out += two;
    }
    return out;
}

// The listing of the sheet's allow-edit ranges in the active workbook (empty
// without one).
kg::Json active_edit_ranges_json(const Engine& engine, std::uint32_t sheet_index) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr || sheet_index >= doc->workbook->sheet_count()) return kg::Json::array();
    return edit_ranges_json(doc->workbook->sheet(sheet_index), *doc);
}

// Titles are compared without regard to ASCII case, so "Budget" finds "budget". `except` leaves
// one index out, which lets a range be renamed without clashing with itself; when it is empty it
// equals no index and every range is compared.
std::optional<std::size_t> edit_range_titled(const Sheet& sheet, std::string_view title, std::optional<std::size_t> except = {}) {
    for (std::size_t i = 0; i < sheet.edit_ranges.size(); ++i) {
        if (i != except && kg::ascii_iequals(sheet.edit_ranges[i].title, title)) return i;
    }
    return std::nullopt;
}

// The NUL keeps the two parts apart: sheet "A" with title "BC" and sheet "AB" with title "C" would
// otherwise give the same text.
std::string range_password_name(const Sheet& sheet, std::string_view title) {
    return sheet.name + '\0' + std::string(title);
}

}  // namespace

std::uint64_t legacy_sheet_check_value(std::string_view password) {
    std::uint64_t h = kLegacyCheckStart;
    // Reading the bytes as unsigned matters for non-ASCII passwords: a signed char above 0x7F
    // would be sign-extended and flip the upper bits of h. The product wraps modulo 2^64, and an
    // empty password yields the start value itself.
    for (unsigned char b : password) h = (h ^ b) * kFnvPrime;
    return h;
}

PasswordHash make_protection_hash(const OpenWorkbook& document, std::string_view name, std::string_view password) {
    const std::uint64_t counter = g_hash_counter.fetch_add(1);
    const double millis = now_unix_millis();
    // Turns Unix milliseconds into a spreadsheet day number, where 25,569 is 1 January 1970:
    // 86,400,000 ms is one day and gives 25,570.
    const double serial = millis > 0 ? millis / 86'400'000.0 + 25'569.0 : kSerialDayBefore1970;
    std::string salt_text(name);
    // NULs separate the parts so that neighbouring digits cannot run together: counter 1 with
    // window 23 differs from counter 12 with window 3. The day number goes in as its raw bits,
    // which keeps its full precision.
    salt_text += '\0' + std::to_string(counter) + '\0' + std::to_string(document.doc_id) + '\0' +
                 std::to_string(std::bit_cast<std::uint64_t>(serial)) + '\0' + random_hex(16);
    // Hashing brings a text of varying length down to a fixed size; the first 16 of the 64 digest
    // bytes become the salt.
    const auto digest = sha512_digest(std::span(reinterpret_cast<const std::uint8_t*>(salt_text.data()), salt_text.size()));
    return hash_password_iterated(password, std::span(digest.data(), 16));
}

CmdResult cmd_review_protect_sheet(Engine& engine, kg::Json args) {
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    if (*sheet >= doc->workbook->sheet_count()) return CmdError::no_such_sheet();
    const Sheet& current = doc->workbook->sheet(*sheet);
    // Protecting again is refused only when a password guards the sheet, since it would otherwise
    // replace that password without asking for it. Protection without a password is simply
    // overwritten.
    if (current.protection && has_password(*current.protection)) {
        return CmdError::msg("The sheet is protected with a password. Unprotect it first (Review › Unprotect Sheet).");
    }
    // The record starts afresh and a permission not named in the arguments is false, so protecting
    // a second time does not keep permissions granted the first time.
    SheetProtection p;
    p.format_cells = bool_member(args, "formatCells").value_or(false);
    p.format_columns = bool_member(args, "formatColumns").value_or(false);
    p.format_rows = bool_member(args, "formatRows").value_or(false);
    p.insert_columns = bool_member(args, "insertColumns").value_or(false);
    p.insert_rows = bool_member(args, "insertRows").value_or(false);
    p.delete_columns = bool_member(args, "deleteColumns").value_or(false);
    p.delete_rows = bool_member(args, "deleteRows").value_or(false);
    p.sort = bool_member(args, "sort").value_or(false);
    p.autofilter = bool_member(args, "autofilter").value_or(false);
    // An empty password means protection without one; hashing it would leave a verifier that later
    // blocks protecting again.
    if (const auto password = arg_str(args, "password"); password && !password->empty()) {
        p.password = make_protection_hash(*doc, current.name, *password);
    }
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto writable = sheet_by_index_or_err(ctx.workbook, *sheet);
        if (!writable.ok()) return std::move(writable).error();
        (*writable)->protection = p;
        return kg::Json(nullptr);
    });
}

CmdResult cmd_review_unprotect_sheet(Engine& engine, kg::Json args) {
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    if (*sheet >= doc->workbook->sheet_count()) return CmdError::no_such_sheet();
    const Sheet& current = doc->workbook->sheet(*sheet);
    if (current.protection) {
        // A missing password is tried as the empty string, so a password-protected sheet gives the
        // same refusal for both.
        if (auto refused = check_sheet_password(*current.protection, arg_str(args, "password").value_or(""))) return *refused;
    }
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto writable = sheet_by_index_or_err(ctx.workbook, *sheet);
        if (!writable.ok()) return std::move(writable).error();
        (*writable)->protection.reset();
        return kg::Json(nullptr);
    });
}

CmdResult cmd_review_protect_workbook(Engine& engine, kg::Json args) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    // Without a boolean `on` the command toggles the current state.
    const bool on = bool_member(args, "on").value_or(!wb.protected_structure);
    // Asking for the state already in force ends here: no transaction runs, and a password passed
    // along is neither checked nor stored.
    if (on == wb.protected_structure) return kg::Json{{"on", on}};
    const std::string_view password = arg_str(args, "password").value_or("");
    std::optional<PasswordHash> hash;
    if (on) {
        if (!password.empty()) hash = make_protection_hash(*doc, "workbook", password);
    } else if (wb.structure_password) {
        if (auto refused = check_password(*wb.structure_password, password)) return *refused;
    }
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        ctx.workbook.protected_structure = on;
        // When protection is switched off `hash` is still empty, so this also removes the old
        // password; nothing of it remains for the next time protection is switched on.
        ctx.workbook.structure_password = hash;
        return kg::Json{{"on", on}};
    });
}

CmdResult cmd_review_allow_edit_ranges(Engine& engine, kg::Json args) {
    auto sheet_index = arg_sheet_index(engine, args);
    if (!sheet_index.ok()) return std::move(sheet_index).error();
    const std::string action(arg_str(args, "action").value_or("list"));
    std::optional<std::string> title;
    if (const auto t = arg_str(args, "title")) {
        const std::string_view trimmed = kg::trim_unicode_space(*t);
        // A title of nothing but spaces counts as missing: "add" then makes one up, and the
        // actions that look a range up report the missing `title`.
        if (!trimmed.empty()) title = std::string(trimmed);
    }
    OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    if (*sheet_index >= doc->workbook->sheet_count()) return CmdError::no_such_sheet();
    const std::uint32_t s = *sheet_index;
    const Sheet& sheet = doc->workbook->sheet(s);
    const bool changes = action == "add" || action == "modify" || action == "delete";
    // Listing and unlocking remain possible on a protected sheet, which is where unlocking a range
    // matters.
    if (changes && sheet.protection) return CmdError::msg("Unprotect the sheet to change its edit ranges.");
    if (!changes && action != "list" && action != "unlock") {
        return CmdError::invalid_params_owned(kAllowEditRanges, "unknown action `" + action + "`");
    }
    // Used by delete, modify and unlock alone; "add" returns before it is called, because there a
    // missing title is allowed.
    const auto find = [&]() -> kg::Result<std::size_t, CmdError> {
        if (!title) return CmdError::invalid_params(kAllowEditRanges, "missing `title`");
        if (auto i = edit_range_titled(sheet, *title)) return *i;
        return CmdError::invalid_params_owned(kAllowEditRanges, "no range titled `" + *title + "`");
    };
    const auto password = arg_str(args, "password");
    // Runs one change of the sheet as one transaction. The index and the new record are worked out
    // beforehand from the current sheet, and the change is applied to the writable sheet that the
    // transaction supplies.
    const auto commit = [&](std::function<void(Sheet&)> change) -> CmdResult {
        auto done = run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
            auto writable = sheet_by_index_or_err(ctx.workbook, s);
            if (!writable.ok()) return std::move(writable).error();
            change(**writable);
            return kg::Json(nullptr);
        });
        if (!done.ok()) return done;
        // The listing is read again through the engine, so the reply shows the ranges after the
        // change.
        return active_edit_ranges_json(engine, s);
    };

    if (action == "list") return active_edit_ranges_json(engine, s);
    if (action == "add") {
        std::string name;
        if (title) {
            name = *title;
        } else {
            name = next_edit_range_title(sheet);
        }
        // The generated title goes through the same test as a given one, so titles stay unique on
        // the sheet and a lookup by title has one answer.
        if (edit_range_titled(sheet, name)) {
            return CmdError::invalid_params_owned(kAllowEditRanges, "a range titled `" + name + "` already exists");
        }
        auto ranges = arg_ranges(engine, args);
        if (!ranges.ok()) return std::move(ranges).error();
        EditRange added{name, *ranges, std::nullopt, std::nullopt};
        if (password && !password->empty()) added.password = make_protection_hash(*doc, range_password_name(sheet, name), *password);
        return commit([&](Sheet& w) { w.edit_ranges.push_back(added); });
    }
    auto found = find();
    if (!found.ok()) return std::move(found).error();
    const std::size_t index = *found;
    if (action == "delete") {
        return commit([&](Sheet& w) { w.edit_ranges.erase(w.edit_ranges.begin() + static_cast<std::ptrdiff_t>(index)); });
    }
    if (action == "modify") {
        // All edits go into a copy, so an error in the title or the range further down leaves the
        // stored record as it was.
        EditRange copy = sheet.edit_ranges[index];
        if (const auto t = arg_str(args, "newTitle")) {
            const std::string_view new_title = kg::trim_unicode_space(*t);
            if (!new_title.empty()) {
                // Leaving out the range's own index permits a change of case alone, such as
                // "budget" to "Budget".
                if (edit_range_titled(sheet, new_title, index)) {
                    return CmdError::invalid_params_owned(kAllowEditRanges,
                                                          "a range titled `" + std::string(new_title) + "` already exists");
                }
                copy.title = std::string(new_title);
            }
        }
        // Three cases: no password argument keeps the present one, an empty one removes it, and
        // any other replaces it. This comes after the renaming so that the new salt is built from
        // the new title.
        if (password) {
            if (password->empty()) copy.password.reset();
            else copy.password = make_protection_hash(*doc, range_password_name(sheet, copy.title), *password);
        }
        // `range` is resolved only when it is given, so changing just the title or the password
        // keeps the cells.
        if (args.is_object() && args.contains("range")) {
            auto ranges = arg_ranges(engine, args);
            if (!ranges.ok()) return std::move(ranges).error();
            copy.ranges = *ranges;
        }
        return commit([&](Sheet& w) { w.edit_ranges[index] = copy; });
    }
    // unlock: remembered for this window only, never saved or undone.
    const EditRange& range = sheet.edit_ranges[index];
    // A range without a password needs no unlocking, so the command only returns the listing.
    if (range.password) {
        if (auto refused = check_password(*range.password, password.value_or(""))) return *refused;
        const std::pair<std::string, std::string> pair{sheet.name, range.title};
        // Unlocking the same range twice leaves a single entry. The pair holds the sheet name and
        // the title as stored, not as typed, so a title given in another case still finds the
        // entry.
        if (std::find(doc->unlocked_ranges.begin(), doc->unlocked_ranges.end(), pair) == doc->unlocked_ranges.end()) {
            doc->unlocked_ranges.push_back(pair);
        }
    }
    return active_edit_ranges_json(engine, s);
}

}  // namespace kg::sheet
