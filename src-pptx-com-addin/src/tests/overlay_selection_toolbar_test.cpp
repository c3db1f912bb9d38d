// The module toolbar's view of a selection, built once for its askers: the
// same view for the same question, a view of its own for any other.
#include "src-pptx-com-addin/src/overlay/selection_toolbar.h"

#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/platform/platform.h"

namespace kg::addin {
namespace {

TEST(SelectionToolbar, KeptForTheSameDocumentElementAndSelectionOnly) {
    Json doc = *chart::default_document_for_type("stackedBar");
    doc["canvas"] = Json{{"width", 600}, {"height", 400}};
    const std::vector<std::string> plot{"plotArea"};
    const auto first = selection_toolbar(doc, std::string("plotArea"), plot);
    ASSERT_TRUE(first);
    // What a build of its own gives, pointing into its own copy of the document.
    const auto drawing = overlay::drawing_from_document_value(doc);
    ASSERT_TRUE(drawing.ok());
    const toolbar::ToolbarView own = toolbar::toolbar_view_for_selection(doc, drawing.value(), "plotArea", plot);
    EXPECT_EQ(first->view.reply, own.reply);
    EXPECT_EQ(first->view.groups.size(), own.groups.size());
    EXPECT_EQ(first->view.context.document, &first->document);
    EXPECT_EQ(selection_toolbar(Json(doc), std::string("plotArea"), plot), first);

    Json as_float = doc;
    as_float["canvas"]["width"] = 600.0;  // equal under ==, not to the engine
    const auto floated = selection_toolbar(as_float, std::string("plotArea"), plot);
    ASSERT_TRUE(floated);
    EXPECT_NE(floated, first);
    EXPECT_TRUE(same_json_exactly(floated->document, as_float));
    EXPECT_NE(selection_toolbar(as_float, std::string("segment-0-0"), {"segment-0-0"}), floated);
    EXPECT_NE(selection_toolbar(as_float, std::string("plotArea"), {"plotArea", "legend"}), floated);
    EXPECT_FALSE(selection_toolbar(Json{{"chartType", "nothing"}}, std::string("plotArea"), plot));
}

}  // namespace
}  // namespace kg::addin
