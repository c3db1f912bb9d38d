// Rich texts of a chart document (a title's "text" with font tags and style
// attributes) through the quick-style font edits: the colour and family
// rewrites and the count of the colour in use must answer every text, and
// a colour change made once changes nothing when made again.
#include <string>
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "src-pptx-com-addin/ui-model/chart_writes/quick_styles.h"

KG_FUZZ_TARGET(quick_style_markup) {
    using namespace kg::addin;
    const std::string text(reinterpret_cast<const char*>(data), size);
    kg::Json document = {{"title", {{"text", text}, {"fontColor", "#123456"}}},
                         {"legend", {{"fontColor", text}, {"fontFamily", "Arial"}}}};
    (void)quick_style_current_value(document, "fontColor");
    (void)rich_text_entries(document);
    for (const DocumentWrite& write : font_family_writes(document, "Cal\"ibri")) KG_FUZZ_EXPECT(write.value.is_string());
    const auto writes = font_color_writes(document, "#abcdef");
    for (const DocumentWrite& write : writes) {
        KG_FUZZ_EXPECT(write.value.is_string());
        const std::string_view path = write.path;
        KG_FUZZ_EXPECT(path == "title.text" || path == "title.fontColor" || path == "legend.fontColor");
        if (path == "title.text") document["title"]["text"] = write.value;
        else if (path == "title.fontColor") document["title"]["fontColor"] = write.value;
        else document["legend"]["fontColor"] = write.value;
    }
    for (const DocumentWrite& again : font_color_writes(document, "#abcdef")) KG_FUZZ_EXPECT(again.path != "title.text");
    return 0;
}
