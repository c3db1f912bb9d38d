// think-cell's description of a slide, from anyone: opened as objects by
// number, every element's shapes gathered, each shape's element found, its
// pie or scatter model read and mapped onto a chart document.
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "src-pptx-com-addin/tc/map_chart.h"

KG_FUZZ_TARGET(tc_document) {
    using namespace kg::tc;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto doc = TcDocument::open(text);
    if (!doc) {
        KG_FUZZ_EXPECT(!doc.error().text.empty());
        return 0;
    }
    for (const auto& entry : doc->container_elements()) {
        for (const auto& name : entry.shape_names) {
            KG_FUZZ_EXPECT(!name.empty());
            auto element = doc->find_element_by_shape(name);
            KG_FUZZ_EXPECT(element.has_value());
            const kg::formats::opc::XmlNode* object = doc->object_by_id(element->id);
            KG_FUZZ_EXPECT(object != nullptr);
            TcChart chart;
            chart.class_name = element->class_name;
            chart.attached_classes = element->attached_classes;
            if (element->class_name == "CPieChartSE") chart.pie = read_pie_chart(*doc, object);
            if (element->class_name == "CScatterChartSE") chart.scatter = read_scatter_chart(*doc, object);
            if (element->class_name == "CSequenceChartSE") chart.sequence = read_sequence_chart(*doc, object);
            auto mapped = map_tc_chart(chart, 300, 200);
            KG_FUZZ_EXPECT(mapped ? mapped->document.is_object() : !mapped.error().code.empty());
            (void)doc->legend_labels_of(element->id);
            break;  // one shape an element is enough
        }
    }
    return 0;
}
