#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/src/tests/native_fixture.h"
#include "src-pptx-com-addin/src/native/insert_chart.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/redraw.h"
#include "src-pptx-com-addin/src/render/chart_build.h"
#include "src-pptx-com-addin/src/render/prop_batches.h"

namespace kg::addin {
namespace {

// Redraws through the shape cache: a hit reads one Item per element, any
// change of the stored text, the frame or the item count reads the group
// fully again.
class RedrawCache : public testing::NativeDeck {
protected:
    void SetUp() override {
        NativeDeck::SetUp();
        InsertOptions options;
        options.document = *chart::default_document_for_type("stackedBar");
        auto r = insert_native_chart(app_obj.get(), options);
        ASSERT_TRUE(r.ok());
        group = slide1->shapes[0];
    }
    std::uint64_t full_reads(const std::string& key) {
        auto it = app->call_counts.find(key);
        return it == app->call_counts.end() ? 0 : it->second;
    }
    // One redraw from the stored document with the stored text as cache key.
    void redraw() {
        auto doc = parse_json(group->tags.get("KGNATIVEDOC"));
        ASSERT_TRUE(doc.ok());
        auto drawing = build_native_chart_drawing(*doc);
        ASSERT_TRUE(drawing.ok());
        app->clear_calls();
        auto r = redraw_chart_in_place(app->object_of(slide1).get(), app->object_of(group).get(), *doc, *drawing,
                                       group->tags.get("KGNATIVEID"), std::nullopt, group->tags.get("KGNATIVEDOC"));
        ASSERT_TRUE(r.ok()) << r.error().message;
        group = slide1->shapes[0];
    }
    sim::ppt::ShapePtr group;
};

TEST_F(RedrawCache, HitReadsNoShapeAndAnyChangeMisses) {
    redraw();  // fills the cache
    redraw();
    EXPECT_EQ(full_reads("Shape.Type"), 0u) << "served from the cache";
    // The group moved by 0.01 pt: read fully.
    app->user_move(group, 0.01f, 0);
    redraw();
    EXPECT_GT(full_reads("Shape.Type"), 0u);
    redraw();
    EXPECT_EQ(full_reads("Shape.Type"), 0u);
    // The stored text differs in one character: read fully.
    std::string text = group->tags.get("KGNATIVEDOC");
    text.insert(text.size() - 1, " ");
    group->tags.add("KGNATIVEDOC", text);
    redraw();
    EXPECT_GT(full_reads("Shape.Type"), 0u);
    const std::size_t kept = cached_shape_entries_for_tests();
    forget_cached_shapes(app->object_of(group).get());
    EXPECT_LT(cached_shape_entries_for_tests(), kept);
}

}  // namespace
}  // namespace kg::addin
