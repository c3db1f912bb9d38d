#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src-pptx-com-addin/ui-model/overlay/elements/overlay_element.h"

namespace kg::addin::overlay {
namespace {

OverlayElement label_cap_element(std::string id, std::uint8_t kind) {
    OverlayElement e;
    e.id = std::move(id);
    e.kind = kind;
    return e;
}

// Groups of 100 data labels (kind 3) with a background (kind 0) each, and
// `others` labels of group 9 that are drawn as some other kind.
std::vector<OverlayElement> label_cap_elements(int groups, int others) {
    std::vector<OverlayElement> out;
    for (int g = 0; g < groups; ++g)
        for (int i = 0; i < 100; ++i) {
            const std::string key = std::to_string(g) + "-" + std::to_string(i);
            out.push_back(label_cap_element("dataLabelBackground-" + key, 0));
            out.push_back(label_cap_element("dataLabel-" + key, 3));
        }
    for (int i = 0; i < others; ++i) out.push_back(label_cap_element("dataLabel-9-" + std::to_string(i), 1));
    out.push_back(label_cap_element("frame", 0));
    return out;
}

TEST(OverlayLabelCap, TextLabelsOrEveryElement) {
    // 300 text labels: whole groups kept, 200 of 300, and a dropped label
    // hides its background and lead line too.
    std::vector<OverlayElement> many = label_cap_elements(3, 0);
    for (const auto& outcome : {cap_overlay_text_labels(many), cap_overlay_labels(many)}) {
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->kept, 200u);
        EXPECT_EQ(outcome->total, 300u);
        EXPECT_EQ(outcome->hidden.size(), 300u);
    }
    const auto outcome = cap_overlay_labels(many);
    std::size_t hidden_labels = 0;
    for (const OverlayElement& e : many) hidden_labels += e.kind == 3 && outcome->hidden.contains(e.id);
    EXPECT_EQ(hidden_labels, 100u);
    remove_names_in_set(many, outcome->hidden);
    EXPECT_EQ(many.size(), 401u);

    // 150 text labels and 100 label ids on elements of another kind: only the
    // whole list needs a cap.
    const std::vector<OverlayElement> mixed = [] {
        std::vector<OverlayElement> v = label_cap_elements(1, 100);
        std::vector<OverlayElement> half = label_cap_elements(1, 0);
        for (OverlayElement& e : half)
            if (const std::size_t at = e.id.find("-0-"); at != std::string::npos) e.id.replace(at, 3, "-1-");
        v.insert(v.end(), half.begin(), half.begin() + 100);
        return v;
    }();
    EXPECT_FALSE(cap_overlay_text_labels(mixed));
    const auto all = cap_overlay_labels(mixed);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->total, 250u);
    EXPECT_LE(all->kept, 200u);

    EXPECT_FALSE(cap_overlay_labels(label_cap_elements(2, 0))) << "200 labels need no cap";
}

}  // namespace
}  // namespace kg::addin::overlay
