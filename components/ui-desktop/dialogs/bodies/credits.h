// The About dialog's credits: the coding models that contributed commits and
// the human contributors, both built into the program (it never fetches
// them), with the contributors sortable and shown as a flowing list of
// linked names or as a table of figures.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

struct Contributor {
    std::string username;
    std::string first_commit;  // "YYYY-MM-DDTHH:MM:SSZ" in UTC, or empty
    std::string last_commit;
    std::optional<std::string> display_name;
    std::optional<std::string> real_name;
    std::uint64_t merged_prs = 0;
    std::uint64_t commits = 0;
    std::uint64_t lines_added = 0;
    std::uint64_t lines_deleted = 0;
    std::uint64_t binary_added = 0;
    std::uint64_t binary_removed = 0;
};

struct ModelCredit {
    std::string company;
    std::string model;
    std::string version;
    std::uint64_t commits = 0;
    std::uint64_t lines_added = 0;
    std::uint64_t lines_deleted = 0;
};

enum class ShownName : std::uint8_t { Username = 0, DisplayName = 1, RealName = 2 };

// Kept per window under the id "credits_view" from frame to frame.
struct CreditsViewState {
    bool ascending = true;
    std::uint8_t view = 0;  // 0 the flowing list, 1 the table
    ShownName names = ShownName::Username;
    std::uint8_t sort_key = 8;  // 0 to 9, see kCreditsSortKeys
};

struct CreditsSortKey {
    const char* combo_name;
    const char* column;
    bool ascending_by_default;
};
// Name, PRs, commits, +LOC, −LOC, ΔLOC, +Bin, −Bin, first and last commit.
extern const CreditsSortKey kCreditsSortKeys[10];

// The rows built into this copy, and the commit total its caption shows.
std::span<const Contributor> built_in_contributors();
std::span<const ModelCredit> built_in_model_credits();
inline constexpr std::uint64_t kCreditsCommitTotal = 148;
// The commits the Models tab counts its shares against (at least the total).
inline constexpr std::uint64_t kModelsCommitTotal = 58;
// Where a contributor's profile page is: this prefix and the username.
inline constexpr const char* kProfileAddressPrefix = "https://github.com/";

// 83111 → "83,111".
std::string format_thousands(std::uint64_t n);
// A signed count as sign and magnitude, so the difference of any two
// unsigned counts fits without overflow.
struct SignedCount {
    bool negative = false;
    std::uint64_t magnitude = 0;
    SignedCount(std::int64_t n)  // implicit: any signed integer is one
        : negative(n < 0), magnitude(n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n)) {}
    SignedCount(bool is_negative, std::uint64_t size) : negative(is_negative && size != 0), magnitude(size) {}
};
// "+" or "−" (U+2212) and the magnitude with thousands separators; 0 → "+0".
std::string format_signed_thousands(SignedCount n);
// Lines added minus lines deleted.
SignedCount line_delta(std::uint64_t added, std::uint64_t deleted);
// The display or real name when asked for and present, else "@username".
std::string contributor_name(const Contributor& row, ShownName names);
std::string contributor_tooltip(const Contributor& row);
// A time stamp cut to its date; "—" when empty.
std::string short_commit_date(const std::string& stamp);
// <0, 0, >0 by the key (see the sort key table); never reversed.
int compare_contributors(const Contributor& a, const Contributor& b, ShownName names, std::uint8_t key);
// Stable: by the state's key (reversed when not ascending), then by name
// ascending, then by username.
std::vector<Contributor> sorted_contributors(std::span<const Contributor> rows, const CreditsViewState& state);
// "39%": commits × 100 / max(148, total), rounded half to even.
std::string model_commit_share(std::uint64_t commits, std::uint64_t total);

// The Contributors tab over `rows`, and its table view.
void credits_view(toolkit::Ui& ui, std::span<const Contributor> rows);
void credits_table(toolkit::Ui& ui, const std::vector<Contributor>& sorted, CreditsViewState& state);
// The Models tab.
void models_credits_view(toolkit::Ui& ui, std::span<const ModelCredit> rows, std::uint64_t total);

}  // namespace kg::sheet::ui
