/*
 * Reads defined names through a hand-written Names collection whose Item returns objects with Name
 * and RefersTo. The cases separate failures that lose the whole entry from the one that only
 * blanks its second text.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/com/dispatch_object.h"
#include "src-pptx-com-addin/com/workbook_names.h"

namespace kg::addin {
namespace {

using namespace platform::com;

class NameObject final : public DispatchObject {
public:
    std::string name, refers_to;
    // Makes RefersTo fail while Name still works, the one partial failure the reader tolerates.
    bool refers_fails = false;
    const MemberTable& members() const override {
        static const MemberTable t =
            Members<NameObject>()
                .get("Name", [](NameObject& n, const Args&, VARIANT* r) { *r = make_bstr(n.name); return S_OK; })
                .get("RefersTo", [](NameObject& n, const Args&, VARIANT* r) {
                    if (n.refers_fails) return E_FAIL;
                    *r = make_bstr(n.refers_to);
                    return S_OK;
                })
                .build();
        return t;
    }
    std::string_view type_name() const override { return "Name"; }
};

class Names final : public DispatchObject {
public:
    // Keyed by the index passed to Item, so an index with no entry acts as one the workbook does
    // not have.
    std::map<int, ComPtr<NameObject>> items;
    const MemberTable& members() const override {
        static const MemberTable t =
            Members<Names>()
                .get("Item", [](Names& s, const Args& a, VARIANT* r) {
                    auto it = s.items.find(a.i4(0));
                    if (it == s.items.end()) return raise_error(E_FAIL, "Names", "Item : no such name.\r\n");
                    *r = make_dispatch(it->second.get());
                    return S_OK;
                }, {p_i4()})
                .build();
        return t;
    }
    std::string_view type_name() const override { return "Names"; }
};

TEST(WorkbookNames, ReadsNameAndRefersTo) {
    auto names = ComPtr<Names>::adopt(new Names);
    auto rate = ComPtr<NameObject>::adopt(new NameObject);
    rate->name = "Rate";
    rate->refers_to = "=Sheet1!$B$2";
    auto broken = ComPtr<NameObject>::adopt(new NameObject);
    broken->name = "Hidden";
    broken->refers_fails = true;
    names->items[1] = rate;
    names->items[2] = broken;
    EXPECT_EQ(read_workbook_name_at(names.get(), 1), (std::pair<std::string, std::string>{"Rate", "=Sheet1!$B$2"}));
    // The entry survives with an empty second text, so a caller can still list the name.
    EXPECT_EQ(read_workbook_name_at(names.get(), 2), (std::pair<std::string, std::string>{"Hidden", ""}));
    // Item raises an error for index 3, which comes back as no value; the error text is dropped.
    EXPECT_EQ(read_workbook_name_at(names.get(), 3), std::nullopt);
    // A null collection is answered before any call is made.
    EXPECT_EQ(read_workbook_name_at(nullptr, 1), std::nullopt);
}

}  // namespace
}  // namespace kg::addin
