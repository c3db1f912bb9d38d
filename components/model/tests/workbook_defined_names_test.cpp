// Defined names found through their index: the answers a walk over the list
// gives, in every scope and case, and after every kind of change, on copies too.
#include <gtest/gtest.h>

#include "components/model/workbook/workbook.h"

namespace kg::sheet {
namespace {

DefinedName named(const char* name, std::optional<std::uint32_t> scope, const char* formula, bool hidden = false) {
    return DefinedName{name, scope, formula, "", hidden};
}

struct Query {
    const char* name;
    std::uint32_t sheet;
    const char* want;  // the formula found, or null for none
};

void expect_finds(const Workbook& wb, std::initializer_list<Query> queries, const char* when) {
    for (const Query& q : queries) {
        const DefinedName* found = find_defined_name(wb, q.name, q.sheet);
        if (q.want == nullptr) EXPECT_EQ(found, nullptr) << when << ": " << q.name << "@" << q.sheet;
        else if (found == nullptr) ADD_FAILURE() << when << ": " << q.name << "@" << q.sheet << " not found";
        else EXPECT_EQ(found->formula, q.want) << when << ": " << q.name << "@" << q.sheet;
    }
}

TEST(DefinedNameIndex, ScopeCaseAndOrder) {
    Workbook wb = new_workbook();
    wb.names = {named("Rate", std::nullopt, "=1"),  named("RATE", std::nullopt, "=2"),  // a repeat: the first wins
                named("rate", 1, "=3"),             named("Rate", 1, "=4"),
                named("Local", 2, "=5"),            named("_zr_watch", std::nullopt, "\"[]\"", true),
                named("Ums\xC3\xA4tze", std::nullopt, "=6")};
    expect_finds(wb,
                 {{"rate", 0, "=1"},  // no local one on sheet 0: the workbook's
                  {"RaTe", 1, "=3"},  // the sheet's own comes first, the first of its two
                  {"Rate", 7, "=1"},  // a sheet index past the tabs: the workbook's
                  {"local", 2, "=5"},
                  {"Local", 0, nullptr},  // another sheet's name is not seen
                  {"_ZR_WATCH", 0, "\"[]\""},  // hidden names are found like any other
                  {"UMS\xC3\xA4TZE", 0, "=6"},  // ASCII letters fold, others compare as bytes
                  {"UMS\xC3\x84TZE", 0, nullptr},
                  {"Rat", 0, nullptr},
                  {"", 0, nullptr}},
                 "defined");
    EXPECT_EQ(wb.names.find_in_scope("RATE", 1u)->formula, "=3");
    EXPECT_EQ(wb.names.find_in_scope("local", std::nullopt), nullptr);
    EXPECT_TRUE(wb.names.contains("LOCAL"));
    EXPECT_FALSE(wb.names.contains("Locals"));
    EXPECT_EQ(std::vector<std::uint32_t>(wb.names.positions("rate").begin(), wb.names.positions("rate").end()),
              (std::vector<std::uint32_t>{0, 1, 2, 3}));
}

// Each change leaves the look-ups answering for the list as it now stands,
// and a copy taken before a change keeps answering for its own list.
TEST(DefinedNameIndex, ChangesAndCopies) {
    Workbook wb = new_workbook();
    wb.names.push_back(named("Rate", std::nullopt, "=1"));
    wb.names.push_back(named("Rate", 1, "=2"));
    const Workbook before = wb;

    wb.names.push_back(named("Added", std::nullopt, "=3"));
    for (DefinedName& n : wb.names.edit())
        if (n.name == "Rate" && n.scope) n.name = "Levy";  // renamed in place
    expect_finds(wb, {{"added", 0, "=3"}, {"rate", 1, "=1"}, {"levy", 1, "=2"}, {"levy", 0, nullptr}}, "changed");
    expect_finds(before, {{"added", 0, nullptr}, {"rate", 1, "=2"}, {"levy", 1, nullptr}}, "copy before the change");

    for (DefinedName& n : wb.names.edit())
        if (n.name == "Levy") n.scope = 0;  // moved to another sheet
    expect_finds(wb, {{"levy", 1, nullptr}, {"levy", 0, "=2"}}, "scope moved");

    EXPECT_EQ(wb.names.erase_if([](const DefinedName& n) { return n.name == "Rate"; }), 1u);
    expect_finds(wb, {{"rate", 0, nullptr}, {"added", 0, "=3"}, {"levy", 0, "=2"}}, "erased");
    {
        auto names = wb.names.edit();
        names.list().erase(names.list().begin());  // Levy, through the list itself
    }
    expect_finds(wb, {{"levy", 0, nullptr}, {"added", 0, "=3"}}, "erased from the list");

    Workbook copy = wb;
    copy.names.push_back(named("Only", std::nullopt, "=9"));  // the shared index is not written
    expect_finds(wb, {{"only", 0, nullptr}}, "original after the copy grew");
    expect_finds(copy, {{"only", 0, "=9"}, {"added", 0, "=3"}}, "copy grown");

    Workbook moved = std::move(copy);
    expect_finds(moved, {{"only", 0, "=9"}}, "moved");
    wb.names.clear();
    expect_finds(wb, {{"added", 0, nullptr}}, "cleared");
    EXPECT_EQ(before.names.size(), 2u);
}

}  // namespace
}  // namespace kg::sheet
