// The gallery's formula colouring: which spans are references and which of
// the eight colours each takes.
#include <gtest/gtest.h>

#include "toolkit/demo/gallery.h"

namespace kg::toolkit {
namespace {

TEST(DemoGallery, ReferenceSpansColourDistinctReferencesInOrder) {
    struct Case {
        const char* formula;
        std::vector<std::pair<std::string, std::size_t>> want;  // span text and colour index
    };
    const std::vector<Case> cases = {
        {"=A1+B2+A1", {{"A1", 0}, {"B2", 1}, {"A1", 0}}},
        {"=$a$1+A1", {{"$a$1", 0}, {"A1", 0}}},
        {"=SUM(A1:A4)+a1:$A$4*C3", {{"A1:A4", 0}, {"a1:$A$4", 0}, {"C3", 1}}},
        {"=A1+B1+C1+D1+E1+F1+G1+H1+I1", {{"A1", 0}, {"B1", 1}, {"C1", 2}, {"D1", 3}, {"E1", 4}, {"F1", 5},
                                         {"G1", 6}, {"H1", 7}, {"I1", 0}}},
        {"=LOG10(B2)&\"A1\"", {{"B2", 0}}},  // a function name and a text are no references
        {"=ABCD1+X1Y", {}},
        {"A1+B2", {}},  // not a formula
        {"=A1\n+B\xF0\x9F\x98\x80" "2+C2", {{"A1", 0}, {"C2", 1}}},
    };
    for (const Case& c : cases) {
        const std::string text = c.formula;
        std::vector<std::pair<std::string, std::size_t>> got;
        for (const TextSpan& s : reference_spans(text)) {
            std::size_t index = 0;
            while (index < 8 && !(reference_color(index) == s.color)) ++index;
            got.emplace_back(text.substr(s.begin, s.end - s.begin), index);
        }
        EXPECT_EQ(got, c.want) << c.formula;
    }
    EXPECT_EQ(reference_color(0), Color::rgb(0x2E6FD8));
    EXPECT_EQ(reference_color(9), Color::rgb(0xD03C3C));
}

}  // namespace
}  // namespace kg::toolkit
