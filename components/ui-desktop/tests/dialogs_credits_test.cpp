// The credits lists: number texts, the contributors' order under each sort
// key and direction, names and hover texts, and the Models tab's shares.
#include <gtest/gtest.h>

#include <limits>

#include "components/ui-desktop/dialogs/bodies/credits.h"

namespace kg::sheet::ui {
namespace {

Contributor row(std::string user, std::uint64_t commits, std::string first, std::optional<std::string> display = {}) {
    Contributor c;
    c.username = std::move(user);
    c.commits = commits;
    c.first_commit = std::move(first);
    c.display_name = std::move(display);
    return c;
}

std::string order(const std::vector<Contributor>& rows) {
    std::string out;
    for (const Contributor& c : rows) out += (out.empty() ? "" : ",") + c.username;
    return out;
}

}  // namespace

TEST(Credits, NumberTexts) {
    const std::pair<std::uint64_t, const char*> plain[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {83111, "83,111"}, {1234567, "1,234,567"}};
    for (const auto& [n, text] : plain) EXPECT_EQ(format_thousands(n), text);
    EXPECT_EQ(format_signed_thousands(0), "+0");
    EXPECT_EQ(format_signed_thousands(1178), "+1,178");
    EXPECT_EQ(format_signed_thousands(-4992), "\xE2\x88\x92" "4,992");
    EXPECT_EQ(format_signed_thousands(std::numeric_limits<std::int64_t>::min()), "\xE2\x88\x92" "9,223,372,036,854,775,808");
    // Two counts beyond the signed range still give their true difference.
    EXPECT_EQ(format_signed_thousands(line_delta(0, std::numeric_limits<std::uint64_t>::max())), "\xE2\x88\x92" "18,446,744,073,709,551,615");
    EXPECT_EQ(format_signed_thousands(line_delta(5, 5)), "+0");
    // Shares of max(148, total), halves to even.
    EXPECT_EQ(model_commit_share(58, 58), "39%");
    EXPECT_EQ(model_commit_share(3, 58), "2%");
    EXPECT_EQ(model_commit_share(1, 200), "0%");
    EXPECT_EQ(model_commit_share(3, 200), "2%");
    EXPECT_EQ(model_commit_share(5, 200), "2%");
    EXPECT_EQ(model_commit_share(7, 200), "4%");
    EXPECT_EQ(short_commit_date("2024-03-01T10:00:00Z"), "2024-03-01");
    EXPECT_EQ(short_commit_date(""), "\xE2\x80\x94");
    EXPECT_EQ(short_commit_date("2024-03-0\xC3\xA9x"), "2024-03-0\xC3\xA9x");  // byte 10 inside a character
}

TEST(Credits, SortOrdersWithTiesByNameThenUsername) {
    const std::vector<Contributor> rows = {row("zed", 5, "2024-03-01T00:00:00Z"), row("Bob", 9, ""),
                                           row("amy", 5, "2023-01-01T00:00:00Z", "@@Zara"), row("bob", 5, "2024-01-01T00:00:00Z")};
    CreditsViewState state;  // ascending by first commit: the first opening
    EXPECT_EQ(order(sorted_contributors(rows, state)), "amy,bob,zed,Bob");  // empty stamps last
    state.ascending = false;
    EXPECT_EQ(order(sorted_contributors(rows, state)), "Bob,zed,bob,amy");  // and first reversed
    state = {false, 0, ShownName::Username, 2};  // Commits, descending
    EXPECT_EQ(order(sorted_contributors(rows, state)), "Bob,amy,bob,zed");
    state.ascending = true;  // equal counts keep name order both ways
    EXPECT_EQ(order(sorted_contributors(rows, state)), "amy,bob,zed,Bob");
    // Names without at signs and case: "@@Zara" sorts as zara, "@bob" and
    // "@Bob" tie and go by username bytes.
    state = {true, 0, ShownName::DisplayName, 0};
    EXPECT_EQ(order(sorted_contributors(rows, state)), "Bob,bob,amy,zed");
    EXPECT_EQ(contributor_name(rows[0], ShownName::DisplayName), "@zed");
    EXPECT_EQ(contributor_name(rows[2], ShownName::DisplayName), "@@Zara");
    EXPECT_EQ(contributor_name(rows[2], ShownName::RealName), "@amy");
    // Line delta compares signed: a loss below any gain.
    Contributor gain = row("g", 0, ""), loss = row("l", 0, "");
    gain.lines_added = 1;
    loss.lines_deleted = 100;
    EXPECT_LT(compare_contributors(loss, gain, ShownName::Username, 5), 0);
}

TEST(Credits, TooltipAndShippedRows) {
    Contributor c = row("ana", 12, "2024-01-02T03:04:05Z");
    c.merged_prs = 3;
    c.lines_added = 1234;
    c.lines_deleted = 56;
    c.binary_added = 2;
    c.last_commit = "";
    EXPECT_EQ(contributor_tooltip(c),
              "@ana: 3 PRs, 12 commits, +1,234 / \xE2\x88\x92" "56 lines (\xCE\x94 +1,178), +2 / \xE2\x88\x92" "0 binary assets, "
              "2024-01-02 \xE2\x80\x93 \xE2\x80\x94");
    ASSERT_EQ(built_in_model_credits().size(), 2u);
    EXPECT_EQ(built_in_model_credits()[0].model, "Claude Opus");
    EXPECT_EQ(built_in_model_credits()[1].commits, 3u);
    EXPECT_TRUE(built_in_contributors().empty());
}

}  // namespace kg::sheet::ui
