// Native charts stored in slides from anyone: the three tags of a chart
// group (format marker, chart id, chart document) are put on a group of the
// simulated PowerPoint and read through its Tags object as the add-in reads
// them, written back, the marker classified and checked, and the stored
// document parsed with the stored-document limits. A document that parses is written in its
// compact form and must read back to the same value and the same text.
//
// Input: marker, NUL, id, NUL, document (missing parts are empty).
#include <memory>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/unicode_text.h"
#include "fuzz/fuzz_target.h"
#include "sim/ppt/model.h"
#include "src-pptx-com-addin/src/native/checks.h"
#include "src-pptx-com-addin/src/native/native_tags.h"

namespace {

// One application and one chart group for the whole run: each input
// replaces the group's tags.
struct NativeDeck {
    std::shared_ptr<kg::sim::ppt::SimApp> app = kg::sim::ppt::SimApp::create();
    kg::sim::ppt::ShapePtr group;
    kg::platform::com::ComPtr<kg::platform::com::IDispatch> group_object;

    NativeDeck() {
        auto pres = app->add_presentation();
        auto slide = app->add_slide(*pres, 1);
        auto frame = app->add_shape(*slide, kg::sim::ppt::msoAutoShape, 100, 50, 400, 300);
        auto bar = app->add_shape(*slide, kg::sim::ppt::msoAutoShape, 120, 100, 40, 200);
        group = app->group_shapes({frame, bar}, "Korvagraph chart");
        group_object = app->object_of(group);
    }
};

std::string_view next_part(std::string_view& rest) {
    const auto nul = rest.find('\0');
    const std::string_view part = rest.substr(0, nul);
    rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
    return part;
}

}  // namespace

KG_FUZZ_TARGET(native_document) {
    static NativeDeck deck;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string_view marker = next_part(rest);
    const std::string_view id = next_part(rest);
    const kg::addin::NativeTags stored{std::string(marker), std::string(id), std::string(rest)};

    // The tags as a loaded presentation holds them, read as the add-in reads.
    // (The application's call record would keep every document otherwise.)
    deck.app->clear_calls();
    deck.group->tags.entries.clear();
    deck.group->tags.add(std::string(kg::addin::kTagFormat), stored.marker);
    deck.group->tags.add(std::string(kg::addin::kTagId), stored.id);
    deck.group->tags.add(std::string(kg::addin::kTagDocument), stored.document);
    auto tags = kg::addin::read_native_tags(deck.group_object.get());
    KG_FUZZ_EXPECT(tags.ok());
    // Tag texts travel as UTF-16; well-formed UTF-8 comes back unchanged.
    if (kg::is_valid_utf8(stored.marker) && kg::is_valid_utf8(stored.id) && kg::is_valid_utf8(stored.document))
        KG_FUZZ_EXPECT(*tags == stored);
    // What was read writes back (the write checks each tag by reading it
    // again) unless the document is over the limit.
    auto written = kg::addin::write_native_tags(*tags, deck.group_object.get());
    KG_FUZZ_EXPECT(written.ok() == (tags->document.size() <= kg::addin::kMaxStoredDocumentBytes));

    (void)kg::addin::native_chart_id_of_shape(deck.group_object.get());
    const auto format = kg::addin::classify_format(tags->marker);
    // A newer format is logged by the check; the log stays out of the run.
    if (format != kg::addin::FormatClass::newer) {
        auto checked = kg::addin::check_stored_format(*tags, tags->id);
        KG_FUZZ_EXPECT(checked.ok() == (format == kg::addin::FormatClass::editable));
    }

    auto document = kg::addin::parse_stored_document(tags->document);
    if (!document) {
        KG_FUZZ_EXPECT(document.error().code == "damaged_document");
        return 0;
    }
    const std::string text = kg::addin::document_to_json_text(*document);
    auto again = kg::addin::parse_stored_document(text);
    KG_FUZZ_EXPECT(again.ok());
    KG_FUZZ_EXPECT(kg::strict_equal(*again, *document));
    KG_FUZZ_EXPECT(kg::addin::document_to_json_text(*again) == text);
    return 0;
}
