/*
 * Exercises the dotted-path helpers that read, write and remove values inside a JSON document.
 * Reading hands back a pointer to the value, or null when the path leads nowhere. Writing and
 * removing change the document in place and report nothing, so the cases compare the whole
 * document with the expected one. A write or removal that cannot apply leaves the document as it
 * was. The last test covers the limits on array length, path length and nesting.
 */
#include <string>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

#include "src-pptx-com-addin/ui-model/path/path_edit.h"

namespace kg::addin {
namespace {

using testing::J;

// A trailing dot makes an empty last segment, so "a." reads the member named "" inside "a". Array
// segments may carry a plus sign or leading zeros, but spaces, a minus sign, an exponent or a
// value beyond 64 bits find nothing.
TEST(PathRead, SegmentFormsOnObjectsAndArrays) {
    const Json doc = J(R"({"a": {"": 1}, "list": [10, 20, 30], "x": [1]})");
    struct Case {
        const char* path;
        const char* expected;  // nullptr: none
    } cases[] = {
        {"", nullptr},          {"a.", "1"},           {"x.", nullptr},        {"list.2", "30"},
        {"list.+2", "30"},      {"list.002", "30"},    {"list.3", nullptr},    {"list.-0", nullptr},
        {"list.+", nullptr},    {"list.-", nullptr},   {"list. 1", nullptr},   {"list.1 ", nullptr},
        {"list.1e0", nullptr},  {"list.0.x", nullptr}, {"missing.x", nullptr},
        {"list.99999999999999999999", nullptr},
    };
    for (const Case& c : cases) {
        const Json* v = get_path_value(doc, c.path);
        if (!c.expected) {
            EXPECT_EQ(v, nullptr) << c.path;
            continue;
        }
        ASSERT_NE(v, nullptr) << c.path;
        EXPECT_EQ(*v, J(c.expected)) << c.path;
    }
}

// Writing index 4 into a one-element list fills positions 1 to 3 with null. A missing container is
// created as an object even for a numeric segment, so "a.0.b" on {} gives a member "0". A scalar
// on the way is replaced, but a scalar at the root stays.
TEST(PathWrite, CreatesObjectsReplacesScalarsGrowsArrays) {
    struct Case {
        const char* before;
        const char* path;
        const char* value;
        const char* after;
    } cases[] = {
        {R"({"x": 4})", "x.y", "true", R"({"x": {"y": true}})"},
        {R"({"list": [0]})", "list.4", "1", R"({"list": [0, null, null, null, 1]})"},
        {R"({"list": [0]})", "list.4.name", R"("n")", R"({"list": [0, null, null, null, {"name": "n"}]})"},
        {R"({})", "a.0.b", "5", R"({"a": {"0": {"b": 5}}})"},
        {R"({"list": [1, 2]})", "list.first", "1", R"({"list": [1, 2]})"},
        {R"({"list": [1, 2]})", "list.first.deeper", "1", R"({"list": [1, 2]})"},
        {R"({"list": [1, 2]})", "list.", "1", R"({"list": [1, 2]})"},
        {R"({"a": 1})", "a..b", "2", R"({"a": {"": {"b": 2}}})"},
        {R"([1, 2])", "a", "9", R"([1, 2])"},
        {R"([1, 2])", "0", "9", R"([9, 2])"},
        {R"("text")", "a", "9", R"("text")"},
        {R"({"a": {"b": 1}})", "a.b", "2", R"({"a": {"b": 2}})"},
    };
    for (const Case& c : cases) {
        Json doc = J(c.before);
        set_path_value(doc, c.path, J(c.value));
        EXPECT_EQ(doc, J(c.after)) << c.before << " " << c.path;
    }
}

// Removing an array element leaves null in its place, so later elements keep their indices; an
// object member disappears altogether.
TEST(PathRemove, MembersAndArrayElements) {
    struct Case {
        const char* path;
        const char* after;
    } cases[] = {
        {"list.1", R"({"legend": {"visible": true, "x": 1}, "list": [1, null, 3]})"},
        {"list.7", R"({"legend": {"visible": true, "x": 1}, "list": [1, 2, 3]})"},
        {"legend.visible", R"({"legend": {"x": 1}, "list": [1, 2, 3]})"},
        {"missing.deep.path", R"({"legend": {"visible": true, "x": 1}, "list": [1, 2, 3]})"},
        {"list", R"({"legend": {"visible": true, "x": 1}})"},
    };
    for (const Case& c : cases) {
        Json doc = J(R"({"legend": {"visible": true, "x": 1}, "list": [1, 2, 3]})");
        remove_path_value(doc, c.path);
        EXPECT_EQ(doc, J(c.after)) << c.path;
    }
}

// Documents come from slides: a hostile path or index must not grow memory
// or nesting without bound.
TEST(PathBounds, HugeIndexDeepPathAndLongPathAreDropped) {
    Json doc = J(R"({"list": [0]})");
    const Json before = doc;
    // This is the largest 64-bit index: the length it would need, index plus one, wraps to 0.
    set_path_value(doc, "list.18446744073709551615", 1);
    set_path_value(doc, "list." + std::to_string(kMaxEditArrayLength), 1);
    std::string deep = "a";
    for (int i = 0; i < 70; ++i) deep += ".a";
    set_path_value(doc, deep, 1);
    // The path is a single segment here, so the 70 nested arrays of the value are what gets it
    // dropped.
    set_path_value(doc, "x", Json::parse(std::string(70, '[') + std::string(70, ']')));
    set_path_value(doc, std::string(kMaxEditPathBytes + 1, 'k'), 1);
    EXPECT_EQ(doc, before);
    EXPECT_EQ(get_path_value(doc, deep), nullptr);

    // The last allowed index grows the list to exactly the limit, which shows that the refusals
    // above start one past it.
    set_path_value(doc, "list." + std::to_string(kMaxEditArrayLength - 1), 1);
    EXPECT_EQ(doc["list"].size(), kMaxEditArrayLength);
}

}  // namespace
}  // namespace kg::addin
