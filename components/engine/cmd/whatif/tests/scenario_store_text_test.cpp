// The scenario store cut into formula string literals.
#include <gtest/gtest.h>

#include "components/engine/cmd/whatif/scenario_store.h"

namespace kg::sheet {
namespace {

TEST(ScenarioStorePieces, CutByCharactersQuotedAndJoinedBack) {
    const std::string text(600, 'x');
    // 600 characters are cut as 250 + 250 + 100, and the quotes around the last 100 make its 102.
    const std::vector<std::string> pieces = scenario_store_pieces(text);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].size(), 252u);  // 250 characters and the two quotes
    EXPECT_EQ(pieces[1].size(), 252u);
    EXPECT_EQ(pieces[2].size(), 102u);
    EXPECT_TRUE(scenario_store_pieces("").empty());

    // The literal is broken before the `e` because a hex escape takes in every hex digit after it,
    // so `\x9Fe` would be read as one escape.
    std::string mixed = "{\"name\":\"Gr\xC3\xBC\xC3\x9F" "e\"}";
    for (int i = 0; i < 60; ++i) mixed += "\xC3\xA4\"";  // two-byte letters and quotes across the cut
    const std::vector<std::string> quoted = scenario_store_pieces(mixed);
    std::string joined;
    // Pieces are joined by the formula operator `&`, with none before the first, as in the stored
    // formula.
    for (const std::string& p : quoted) joined += (joined.empty() ? "" : "&") + p;
    EXPECT_EQ(scenario_store_text(joined), mixed);
    // A quote inside a piece is doubled, as a formula string needs.
    EXPECT_EQ(scenario_store_pieces("a\"b"), (std::vector<std::string>{"\"a\"\"b\""}));
}

TEST(ScenarioStorePieces, Names) {
    std::vector<Scenario> list(2);
    list[0].name = "Best";
    list[1].name = "Worst";
    EXPECT_EQ(scenario_names(list), (std::vector<std::string>{"Best", "Worst"}));
}

}  // namespace
}  // namespace kg::sheet
