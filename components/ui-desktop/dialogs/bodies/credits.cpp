/*
 * Draws the credits tabs from tables compiled into the program and turns their counts, dates and
 * names into text. A call to credits_view loads a small state record from the context's temporary
 * data, lets the controls edit it, sorts a copy of the rows by it, draws the list or the table,
 * and stores the record again at the end. The table's headers edit that same record through a
 * reference. The comparison, sorting and formatting functions work from their arguments alone, and
 * models_credits_view prints its rows in the order given.
 */
#include "components/ui-desktop/dialogs/bodies/credits.h"

#include <algorithm>
#include <array>

#include "base/unicode_case.h"
#include "components/ui-desktop/dialogs/bodies/dialog_host.h"
#include "toolkit/core/context.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {

namespace {

using toolkit::Ui;

constexpr const char* kMinus = "\xE2\x88\x92";  // U+2212
constexpr const char* kUp = "\xE2\x96\xB2";
constexpr const char* kDown = "\xE2\x96\xBC";

// The human contributors are build data; this copy was built without any.
constexpr std::array<Contributor, 0> kContributors{};

// The values are positional, in the member order of ModelCredit: commits, lines added, then lines
// deleted after the three texts. Reordering that struct would shift the counts without an error.
const ModelCredit kModelCredits[] = {
    {"Anthropic", "Claude Opus", "5.5", 58, 83111, 4992},
    {"OpenAI", "Codex", "", 3, 173, 24},
};

// Sorts by the text on show, without its leading @ signs and in full Unicode lowercase. If the
// signs stayed, rows falling back to "@username" would group ahead of names that start with a
// letter; this way "@bob" and "Bob" both give "bob".
std::string name_key(const Contributor& row, ShownName names) {
    std::string name = contributor_name(row, names);
    std::size_t at = 0;
    while (at < name.size() && name[at] == '@') ++at;
    return unicode_full_lower(std::string_view(name).substr(at));
}

// Needs only operator< and yields exactly -1, 0 or 1, so a caller may negate the result to reverse
// an order.
template <class T>
int three_way(const T& a, const T& b) {
    return a < b ? -1 : b < a ? 1 : 0;
}

// Empty stamps after every other one.
int compare_stamps(const std::string& a, const std::string& b) {
    // Comparing the two empty flags works because false sorts before true: one empty stamp gives 1
    // or -1, two give 0. A descending sort negates this, so rows without a stamp then come first.
    if (a.empty() || b.empty()) return three_way(a.empty(), b.empty());
    // Stamps in the fixed-width UTC form fall in time order when compared as plain text, so
    // nothing is parsed.
    return three_way(a, b);
}

SignedCount row_line_delta(const Contributor& row) { return line_delta(row.lines_added, row.lines_deleted); }

std::string profile_address(const Contributor& row) { return kProfileAddressPrefix + row.username; }

// With nothing stored yet this gives the defaults: the flowing list, usernames, earliest first
// commit at the front. The caller gets a copy, so its edits last only once store_state writes them
// back under the same id.
CreditsViewState load_state(const Ui& ui) {
    return ui.ctx().data().get_temp<CreditsViewState>(toolkit::Id::make("credits_view")).value_or(CreditsViewState{});
}

void store_state(Ui& ui, const CreditsViewState& state) {
    ui.ctx().data().insert_temp(toolkit::Id::make("credits_view"), state);
}

// key must be 0 to 9, as it indexes the table unchecked. A new key also resets the direction to
// its own default, so going from Name to Commits turns A to Z into largest first.
void choose_sort_key(CreditsViewState& state, std::uint8_t key) {
    state.sort_key = key;
    state.ascending = kCreditsSortKeys[key].ascending_by_default;
}

}  // namespace

// A row's position here is its sort key: compare_contributors switches on it and credits_table
// emits its cells in this order, so moving a row means changing both. The literal before "Bin" is
// split because B is a hex digit and would be read as part of the escape.
const CreditsSortKey kCreditsSortKeys[10] = {
    {"Name (A\xE2\x80\x93Z)", "Name", true},
    {"Merged PRs", "PRs", false},
    {"Commits", "Commits", false},
    {"Lines added", "+LOC", false},
    {"Lines deleted", "\xE2\x88\x92LOC", false},
    {"Line delta", "\xCE\x94LOC", false},
    {"Binary assets added", "+Bin", false},
    {"Binary assets removed", "\xE2\x88\x92" "Bin", false},
    {"First commit", "First", true},
    {"Last commit", "Last", true},
};

std::span<const Contributor> built_in_contributors() { return kContributors; }
std::span<const ModelCredit> built_in_model_credits() { return kModelCredits; }

std::string format_thousands(std::uint64_t n) {
    const std::string digits = std::to_string(n);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    // A comma goes before a digit when the number of digits from it to the end is a multiple of
    // three: in 83111 that holds at i = 2, with three left. The i > 0 test keeps 111 from becoming
    // ",111".
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string format_signed_thousands(SignedCount n) {
    return (n.negative ? std::string(kMinus) : std::string("+")) + format_thousands(n.magnitude);
}

// Takes the smaller from the larger, so the unsigned difference never wraps: 24 added and 173
// deleted give minus 149. Equal counts give a zero that is not negative.
SignedCount line_delta(std::uint64_t added, std::uint64_t deleted) {
    return added >= deleted ? SignedCount(false, added - deleted) : SignedCount(true, deleted - added);
}

// The fallback is decided row by row, so one list can mix display names with @ usernames.
std::string contributor_name(const Contributor& row, ShownName names) {
    if (names == ShownName::DisplayName && row.display_name) return *row.display_name;
    if (names == ShownName::RealName && row.real_name) return *row.real_name;
    return "@" + row.username;
}

std::string short_commit_date(const std::string& stamp) {
    if (stamp.empty()) return "\xE2\x80\x94";
    // Cuts after ten bytes unless the next byte is a UTF-8 continuation byte, where the cut would
    // split a character. Text of ten bytes or fewer comes back whole.
    if (stamp.size() > 10 && (static_cast<unsigned char>(stamp[10]) & 0xC0) != 0x80) return stamp.substr(0, 10);
    return stamp;
}

// Gives the username whichever name the list shows, so the account can be told from a real name
// too.
std::string contributor_tooltip(const Contributor& row) {
    return "@" + row.username + ": " + std::to_string(row.merged_prs) + " PRs, " + std::to_string(row.commits) +
           " commits, +" + format_thousands(row.lines_added) + " / " + kMinus + format_thousands(row.lines_deleted) +
           " lines (\xCE\x94 " + format_signed_thousands(row_line_delta(row)) + "), +" +
           std::to_string(row.binary_added) + " / " + kMinus + std::to_string(row.binary_removed) + " binary assets, " +
           short_commit_date(row.first_commit) + " \xE2\x80\x93 " + short_commit_date(row.last_commit);
}

int compare_contributors(const Contributor& a, const Contributor& b, ShownName names, std::uint8_t key) {
    switch (key) {
        case 1: return three_way(a.merged_prs, b.merged_prs);
        case 2: return three_way(a.commits, b.commits);
        case 3: return three_way(a.lines_added, b.lines_added);
        case 4: return three_way(a.lines_deleted, b.lines_deleted);
        case 5: {
            const SignedCount da = row_line_delta(a);
            const SignedCount db = row_line_delta(b);
            // Different signs settle the order at once. Two negatives compare with the operands
            // swapped, because the larger magnitude is the smaller number: for -5 against -3,
            // three_way(3, 5) gives -1.
            if (da.negative != db.negative) return da.negative ? -1 : 1;
            return da.negative ? three_way(db.magnitude, da.magnitude) : three_way(da.magnitude, db.magnitude);
        }
        case 6: return three_way(a.binary_added, b.binary_added);
        case 7: return three_way(a.binary_removed, b.binary_removed);
        case 8: return compare_stamps(a.first_commit, b.first_commit);
        case 9: return compare_stamps(a.last_commit, b.last_commit);
        // Key 0 and values above 9 compare by name.
        default: return three_way(name_key(a, names), name_key(b, names));
    }
}

std::vector<Contributor> sorted_contributors(std::span<const Contributor> rows, const CreditsViewState& state) {
    std::vector<Contributor> sorted(rows.begin(), rows.end());
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Contributor& a, const Contributor& b) {
        int c = compare_contributors(a, b, state.names, state.sort_key);
        // The negation comes before the tie-breaks, so rows with equal commits still run A to Z
        // when the order is largest first. Username settles rows whose shown names match apart
        // from letter case.
        if (!state.ascending) c = -c;
        if (c == 0) c = compare_contributors(a, b, state.names, 0);
        if (c == 0) c = three_way(a.username, b.username);
        return c < 0;
    });
    return sorted;
}

std::string model_commit_share(std::uint64_t commits, std::uint64_t total) {
    // 128 bits hold commits × 100 for any 64-bit count.
    const unsigned __int128 whole = static_cast<unsigned __int128>(commits) * 100;
    // The divisor is at least 148, so it is never zero, and as it exceeds 100 the quotient fits
    // back into 64 bits.
    const unsigned __int128 of = std::max<std::uint64_t>(total, kCreditsCommitTotal);
    unsigned __int128 q = whole / of;
    const unsigned __int128 r = whole % of;
    // Rounds up past a half, and at exactly a half only from an odd quotient. With a total of 200,
    // 5 commits make 2.5 and stay at 2%, while 3 make 1.5 and become 2%.
    if (r * 2 > of || (r * 2 == of && q % 2 == 1)) ++q;
    return std::to_string(static_cast<std::uint64_t>(q)) + "%";
}

// The rows were ordered before this call, so a header click changes the state for the next drawing
// and not the rows below it now.
void credits_table(Ui& ui, const std::vector<Contributor>& sorted, CreditsViewState& state) {
    toolkit::Grid("credits_table").striped(true).show(ui, [&](Ui& grid) {
        for (std::uint8_t key = 0; key < 10; ++key) {
            std::string text = kCreditsSortKeys[key].column;
            if (key == state.sort_key) text += std::string(" ") + (state.ascending ? kUp : kDown);
            toolkit::Response header = grid.add_button(toolkit::ButtonOptions(text, {}, false));
            header.on_hover_text(kCreditsSortKeys[key].combo_name);
            if (header.clicked()) {
                if (key == state.sort_key) state.ascending = !state.ascending;
                else choose_sort_key(state, key);
            }
        }
        grid.end_row();
        for (const Contributor& row : sorted) {
            toolkit::hyperlink(grid, contributor_name(row, state.names), profile_address(row)).on_hover_text(contributor_tooltip(row));
            // The linked name and these nine labels fill the ten columns, so their order must
            // match the headers.
            for (const std::string& cell : {format_thousands(row.merged_prs), format_thousands(row.commits),
                                            format_thousands(row.lines_added), format_thousands(row.lines_deleted),
                                            format_signed_thousands(row_line_delta(row)),
                                            format_thousands(row.binary_added), format_thousands(row.binary_removed),
                                            short_commit_date(row.first_commit), short_commit_date(row.last_commit)})
                grid.label(cell);
            grid.end_row();
        }
    });
}

void credits_view(Ui& ui, std::span<const Contributor> rows) {
    // The controls run before the sort, so a choice made in them shows in the same pass. The store
    // comes last because the table's headers edit the state too.
    CreditsViewState state = load_state(ui);
    ui.horizontal_wrapped([&](Ui& row) {
        row.label("Show");
        const std::pair<ShownName, const char*> modes[] = {
            {ShownName::Username, "Username"}, {ShownName::DisplayName, "Display name"}, {ShownName::RealName, "Real name"}};
        for (const auto& [mode, caption] : modes)
            if (selectable_label(row, state.names == mode, caption).clicked()) state.names = mode;
        row.separator();
        row.label("Sort");
        std::vector<std::string> names;
        for (const CreditsSortKey& key : kCreditsSortKeys) names.emplace_back(key.combo_name);
        std::size_t chosen = state.sort_key;
        // The combo box works on a size_t, so the key passes through a local and is narrowed back
        // after the bounds check that choose_sort_key relies on.
        if (toolkit::combo_box(row, "credits_sort", chosen, names, 140, "Sort").changed() && chosen < names.size())
            choose_sort_key(state, static_cast<std::uint8_t>(chosen));
        toolkit::ButtonOptions reverse(state.ascending ? kUp : kDown);
        toolkit::Response flip = row.add_button(reverse);
        flip.on_hover_text("Reverse the order");
        if (flip.clicked()) state.ascending = !state.ascending;
        row.separator();
        if (selectable_label(row, state.view == 0, "Grab bag").clicked()) state.view = 0;
        if (selectable_label(row, state.view == 1, "Table").clicked()) state.view = 1;
    });
    const std::vector<Contributor> sorted = sorted_contributors(rows, state);
    // The contributor count follows the rows passed in, but the commit figure is a constant and is
    // not summed from them.
    ui.label(std::to_string(rows.size()) + " contributors \xC2\xB7 " + format_thousands(kCreditsCommitTotal) + " commits");
    ui.separator();
    toolkit::ScrollArea::vertical("credits").max_height(340).show(ui, [&](Ui& area) {
        area.allocate_space({64, 0});
        // Without rows this message replaces both views, while the controls above still work and
        // keep their choices.
        if (sorted.empty()) {
            area.label("No contributor data was built into this copy.");
        } else if (state.view == 1) {
            credits_table(area, sorted, state);
        } else {
            area.horizontal_wrapped([&](Ui& flow) {
                for (std::size_t i = 0; i < sorted.size(); ++i) {
                    if (i > 0) flow.label("\xC2\xB7");
                    toolkit::hyperlink(flow, contributor_name(sorted[i], state.names), profile_address(sorted[i]))
                        .on_hover_text(contributor_tooltip(sorted[i]));
                }
            });
        }
    });
    store_state(ui, state);
}

// A total below 148 is raised by model_commit_share, so passing kModelsCommitTotal (58) shows 58
// commits as 39%, not 100%.
void models_credits_view(Ui& ui, std::span<const ModelCredit> rows, std::uint64_t total) {
    toolkit::ScrollArea::vertical("credits_models_area").max_height(340).show(ui, [&](Ui& area) {
        area.allocate_space({64, 0});
        toolkit::Grid("credits_models").striped(true).show(area, [&](Ui& grid) {
            for (const char* header : {"Company", "Model", "Version", "Commits", "% of all commits", "Lines +/\xE2\x88\x92"})
                grid.strong(header);
            grid.end_row();
            // A row must supply six cells to line up with the headers; an empty version still gets
            // its label, which holds the column's place.
            for (const ModelCredit& row : rows) {
                grid.label(row.company);
                grid.label(row.model);
                grid.label(row.version);
                grid.label(format_thousands(row.commits));
                grid.label(model_commit_share(row.commits, total));
                grid.label("+" + format_thousands(row.lines_added) + " / " + kMinus + format_thousands(row.lines_deleted));
                grid.end_row();
            }
        });
    });
}

}  // namespace kg::sheet::ui
