// Sheet and workbook protection and allow-edit ranges: verifiers instead of
// passwords, the refusals, and the ranges' list with their unlocked state.
#include <gtest/gtest.h>

#include "components/engine/cmd/review/protection_commands.h"
#include "components/engine/tests/command_test_support.h"

namespace kg::sheet {
namespace {

using cmdtest::engine_with;
using cmdtest::engine_with_new_book;
using cmdtest::error_text;
using cmdtest::run;

// The reference points into the active document's current workbook, so a value that must be
// compared after a later command is copied first, as `before` and `stored` are below.
const Workbook& book(const Engine& engine) { return *engine.active_document()->workbook; }
const std::optional<SheetProtection>& protection(const Engine& engine, std::uint32_t sheet = 0) {
    return book(engine).sheet(sheet).protection;
}
// A refused command records a test failure with its error text and yields a default Json. The test
// then carries on instead of dereferencing a result that holds no value.
kg::Json ok_json(const CmdResult& r) {
    EXPECT_TRUE(r.ok()) << error_text(r);
    return r.ok() ? *r : kg::Json();
}

TEST(SheetProtection, OptionsPasswordsAndRefusals) {
    Workbook wb = new_workbook();
    wb.push_sheet(new_sheet("Sheet2"));
    Engine engine = engine_with(std::move(wb));
    // An empty password counts as no password: the stored protection equals a default
    // `SheetProtection`, with no verifier in it.
    EXPECT_EQ(ok_json(run(engine, "review.protectSheet", R"({"password":""})")), kg::Json(nullptr));
    SheetProtection expected;
    EXPECT_EQ(protection(engine), expected);

    // The sheet is still protected from the step above, but without a password, so protecting it
    // again is accepted and replaces the options. Once a password is stored, the same command is
    // refused.
    ASSERT_TRUE(run(engine, "review.protectSheet", R"({"sort":true,"formatRows":1,"password":"s3cret"})").ok());
    ASSERT_TRUE(protection(engine)->password.has_value());
    EXPECT_TRUE(protection(engine)->sort);
    EXPECT_FALSE(protection(engine)->format_rows);  // not a JSON boolean
    // The pointer refers to the verifier inside the workbook's own protection, so it is read
    // before another command can replace that protection.
    const auto* verifier = std::get_if<IteratedPasswordHash>(&*protection(engine)->password);
    ASSERT_NE(verifier, nullptr);
    EXPECT_EQ(verifier->algorithm, "SHA-512");
    EXPECT_EQ(verifier->spin_count, 100'000u);
    // The password is in neither the saved workbook nor the command log.
    EXPECT_EQ(cmdtest::saved_text(engine).find("s3cret"), std::string::npos);
    EXPECT_FALSE(engine.command_log.back().args.contains("password"));

    // Without this refusal, a plain protect call would swap the stored protection for one without
    // a password, and anyone could then unprotect the sheet. The copy shows that both the options
    // and the verifier survive.
    const auto before = protection(engine);
    EXPECT_EQ(error_text(run(engine, "review.protectSheet")),
              "The sheet is protected with a password. Unprotect it first (Review › Unprotect Sheet).");
    EXPECT_EQ(protection(engine), before);
    // Leaving the password out gives the same error as a wrong one. The next call differs from the
    // real password only in its capital S, so the comparison is case-sensitive.
    EXPECT_EQ(error_text(run(engine, "review.unprotectSheet")), "The password you supplied is not correct.");
    EXPECT_EQ(error_text(run(engine, "review.unprotectSheet", R"({"password":"S3cret"})")),
              "The password you supplied is not correct.");

    // The same password on another sheet gets another salt, and both verify.
    ASSERT_TRUE(run(engine, "review.protectSheet", R"({"sheet":"Sheet2","password":"s3cret"})").ok());
    EXPECT_NE(protection(engine, 1)->password, protection(engine, 0)->password);
    for (const char* sheet : {"Sheet1", "Sheet2"}) {
        ASSERT_TRUE(run(engine, "review.unprotectSheet", std::string(R"({"password":"s3cret","sheet":")") + sheet + "\"}").ok());
    }
    EXPECT_FALSE(protection(engine).has_value());
    EXPECT_EQ(ok_json(run(engine, "review.unprotectSheet")), kg::Json(nullptr));  // already unprotected
}

// Each case writes its protection straight into the workbook: `verifier` goes to `password` and
// `legacy` to the older numeric `password_hash`. The last two cases expect an error about the
// verifier itself rather than about the password. Its spin count of 10000001 is one above the
// limit, the smallest count that is refused.
TEST(SheetProtection, StoredVerifiersOfOtherKinds) {
    struct Case {
        std::optional<PasswordHash> verifier;
        std::optional<std::uint64_t> legacy;
        const char* password;
        const char* error;  // null: unprotected
    } cases[] = {
        {std::nullopt, legacy_sheet_check_value("old"), "old", nullptr},
        {std::nullopt, legacy_sheet_check_value("old"), "new", "The password you supplied is not correct."},
        // With both, the verifier decides and the legacy value is ignored.
        {PasswordHash(LegacyPasswordHash{legacy_password_hash("abc")}), legacy_sheet_check_value("old"), "abc", nullptr},
        {PasswordHash(IteratedPasswordHash{"MD5", "AAAA", "AAAA", 1}), std::nullopt, "x",
         "passwords hashed with MD5 aren't supported"},
        {PasswordHash(IteratedPasswordHash{"SHA-512", "AAAA", "AAAA", 10'000'001}), std::nullopt, "x",
         "the password uses a spin count of 10000001, more than the 10000000 allowed"},
    };
    // Every case builds its own workbook and engine, so a protection removed by one case can't
    // affect the next.
    for (const Case& c : cases) {
        Workbook wb = new_workbook();
        SheetProtection p;
        p.password = c.verifier;
        p.password_hash = c.legacy;
        wb.sheet_mut(0)->protection = p;
        Engine engine = engine_with(std::move(wb));
        // The password is pasted into the JSON text unescaped, so a case's password must not
        // contain quotes or backslashes.
        auto done = run(engine, "review.unprotectSheet", std::string(R"({"password":")") + c.password + "\"}");
        if (c.error == nullptr) {
            EXPECT_TRUE(done.ok()) << error_text(done);
            EXPECT_FALSE(protection(engine).has_value());
        } else {
            EXPECT_EQ(error_text(done), c.error);
        }
    }
}

TEST(WorkbookProtection, TogglesAndAsksForItsPassword) {
    Engine engine = engine_with_new_book();
    // Without `on` the command flips the current state. The structure is unprotected here, so this
    // call turns protection on and stores the password.
    EXPECT_EQ(ok_json(run(engine, "review.protectWorkbook", R"({"password":"pw"})")), kg::Json({{"on", true}}));
    const auto stored = book(engine).structure_password;
    ASSERT_TRUE(stored.has_value());
    const std::size_t undo = engine.active_document()->undo.size();
    // Asking for the state already in force changes nothing: the different password is not checked
    // or stored, the verifier stays as it was, and no undo entry is added.
    EXPECT_EQ(ok_json(run(engine, "review.protectWorkbook", R"({"on":true,"password":"other"})")), kg::Json({{"on", true}}));
    EXPECT_EQ(book(engine).structure_password, stored);
    EXPECT_EQ(engine.active_document()->undo.size(), undo);
    // With protection on, the flip means turning it off, which needs the password. The refusal
    // leaves it on, so the next call, identical to the first one of this test, turns it off and
    // clears the verifier.
    EXPECT_EQ(error_text(run(engine, "review.protectWorkbook")), "The password you supplied is not correct.");
    EXPECT_EQ(ok_json(run(engine, "review.protectWorkbook", R"({"password":"pw"})")), kg::Json({{"on", false}}));
    EXPECT_FALSE(book(engine).structure_password.has_value());

    // The older kind of verifier must also open the structure. Here `on` is given as false, so the
    // call doesn't depend on the flip.
    Workbook legacy = new_workbook();
    legacy.protected_structure = true;
    legacy.structure_password = LegacyPasswordHash{legacy_password_hash("abc")};
    Engine imported = engine_with(std::move(legacy));
    EXPECT_EQ(ok_json(run(imported, "review.protectWorkbook", R"({"on":false,"password":"abc"})")), kg::Json({{"on", false}}));
}

TEST(AllowEditRanges, AddModifyDeleteAndUnlock) {
    Engine engine = engine_with_new_book();
    // Without an `action` the command lists the ranges. The changing actions below return the same
    // full list, which is why their results can be indexed directly.
    EXPECT_EQ(ok_json(run(engine, "review.allowEditRanges")), kg::Json::array());
    ASSERT_TRUE(run(engine, "review.allowEditRanges", R"({"action":"add","title":"range1","range":"A1"})").ok());
    ASSERT_TRUE(run(engine, "review.allowEditRanges", R"({"action":"add","title":" Range3 ","range":"B2:C3,E:E"})").ok());
    // The next call gives neither range nor title. The range then comes from the selection, D4,
    // and the title is the first free number: `range1` already takes Range1 whatever its case, so
    // the new one becomes Range2 although Range3 exists.
    ASSERT_TRUE(run(engine, "selection.set", R"({"range":"D4"})").ok());
    const kg::Json added = ok_json(run(engine, "review.allowEditRanges", R"({"action":"add","password":"pw"})"));
    // The list keeps the order of adding, not of titles. A range without a password counts as
    // unlocked from the start; one with a password stays locked until it is unlocked.
    EXPECT_EQ(added, kg::Json::parse(R"([
        {"password":false,"range":"A1","title":"range1","unlocked":true},
        {"password":false,"range":"B2:C3,E:E","title":"Range3","unlocked":true},
        {"password":true,"range":"D4","title":"Range2","unlocked":false}])"));
    EXPECT_EQ(error_text(run(engine, "review.allowEditRanges", R"({"action":"add","title":"RANGE1"})")),
              "invalid parameters for `review.allowEditRanges`: a range titled `RANGE1` already exists");
    // Action names are matched with their case, unlike titles: `List` is unknown.
    EXPECT_EQ(error_text(run(engine, "review.allowEditRanges", R"({"action":"List"})")),
              "invalid parameters for `review.allowEditRanges`: unknown action `List`");
    EXPECT_EQ(error_text(run(engine, "review.allowEditRanges", R"({"action":"delete"})")),
              "invalid parameters for `review.allowEditRanges`: missing `title`");
    EXPECT_EQ(error_text(run(engine, "review.allowEditRanges", R"({"action":"delete","title":"nope"})")),
              "invalid parameters for `review.allowEditRanges`: no range titled `nope`");

    // Modify keeps the ranges without `range`; an empty password removes it.
    ASSERT_TRUE(run(engine, "review.allowEditRanges", R"({"action":"modify","title":"range1","newTitle":"Range1"})").ok());
    // The rename just above changed only the case of the range's own title and passed, so a range
    // doesn't clash with itself. Another range's title still clashes, whatever its case.
    EXPECT_EQ(error_text(run(engine, "review.allowEditRanges", R"({"action":"modify","title":"Range1","newTitle":"range3"})")),
              "invalid parameters for `review.allowEditRanges`: a range titled `range3` already exists");
    const kg::Json modified =
        ok_json(run(engine, "review.allowEditRanges", R"({"action":"modify","title":"Range3","password":"","range":"F6"})"));
    // The first range still covers A1 after its rename, and the changed Range3 keeps its place at
    // index 1.
    EXPECT_EQ(modified[0]["title"], "Range1");
    EXPECT_EQ(modified[0]["range"], "A1");
    EXPECT_EQ(modified[1]["range"], "F6");

    // Unlocking lasts for this window, and only under the sheet's name.
    ASSERT_TRUE(run(engine, "review.protectSheet").ok());
    // Protection blocks changes to the list, while `unlock` must keep working, since it is of use
    // just when the sheet is protected.
    EXPECT_EQ(error_text(run(engine, "review.allowEditRanges", R"({"action":"delete","title":"Range1"})")),
              "Unprotect the sheet to change its edit ranges.");
    EXPECT_EQ(error_text(run(engine, "review.allowEditRanges", R"({"action":"unlock","title":"Range2","password":"no"})")),
              "The password you supplied is not correct.");
    EXPECT_EQ(ok_json(run(engine, "review.allowEditRanges", R"({"action":"unlock","title":"range2","password":"pw"})"))[2]["unlocked"],
              true);
    // Unlocking the same range again, now with the title in its other case, must not add a second
    // entry.
    ASSERT_TRUE(run(engine, "review.allowEditRanges", R"({"action":"unlock","title":"Range2","password":"pw"})").ok());
    EXPECT_EQ(engine.active_document()->unlocked_ranges.size(), 1u);
    // D4 lies in the unlocked Range2, so typing there passes on the protected sheet. A2 lies in
    // none of A1, F6 and D4, so it is refused.
    auto typed = run(engine, "cell.set", R"({"cell":"D4","input":"ok"})");
    EXPECT_TRUE(typed.ok()) << error_text(typed);
    EXPECT_FALSE(run(engine, "cell.set", R"({"cell":"A2","input":"no"})").ok());
    // The sheet is unprotected first because the delete below would be refused otherwise. The
    // rename alone then makes Range2 show as locked again.
    ASSERT_TRUE(run(engine, "review.unprotectSheet").ok());
    ASSERT_TRUE(run(engine, "sheet.rename", R"({"name":"Renamed"})").ok());
    EXPECT_EQ(ok_json(run(engine, "review.allowEditRanges"))[2]["unlocked"], false);
    ASSERT_TRUE(run(engine, "review.allowEditRanges", R"({"action":"delete","title":"Range2"})").ok());
    EXPECT_EQ(book(engine).sheet(0).edit_ranges.size(), 2u);
}

}  // namespace
}  // namespace kg::sheet
