#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/test_files.h"

namespace kg::platform {
namespace {

TEST(MemoryRegistry, KeysAndNamesIgnoreLetterCaseAndKeepWriteOrder) {
    MemoryRegistry reg;
    ASSERT_TRUE(reg.write_value(Hive::LocalMachine, "SOFTWARE\\Fonts", "Zeta", RegistryValue::text("z")));
    ASSERT_TRUE(reg.write_value(Hive::LocalMachine, "software/fonts/", "Alpha", RegistryValue::dword(7)));
    ASSERT_TRUE(reg.write_value(Hive::LocalMachine, "Software\\Fonts", "ZETA", RegistryValue::text("z2")));

    const auto names = reg.value_names(Hive::LocalMachine, "software\\FONTS");
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, (std::vector<std::string>{"Zeta", "Alpha"}));
    const auto zeta = reg.read_value(Hive::LocalMachine, "SOFTWARE\\Fonts", "zeta");
    ASSERT_TRUE(zeta);
    EXPECT_EQ(zeta->strings, std::vector<std::string>{"z2"});
    // Hives are apart.
    EXPECT_EQ(reg.value_names(Hive::CurrentUser, "SOFTWARE\\Fonts").error().code, "not_found");
}

TEST(MemoryRegistry, MissingAndDeniedReads) {
    MemoryRegistry reg;
    EXPECT_EQ(reg.read_value(Hive::CurrentUser, "A", "x").error().code, "not_found");
    ASSERT_TRUE(reg.write_value(Hive::CurrentUser, "A", "x", RegistryValue::text("1")));
    EXPECT_EQ(reg.read_value(Hive::CurrentUser, "A", "y").error().code, "not_found");
    reg.deny_read(Hive::CurrentUser, "a", "X");
    EXPECT_EQ(reg.read_value(Hive::CurrentUser, "A", "x").error().code, "access_denied");
    EXPECT_TRUE(reg.value_names(Hive::CurrentUser, "A"));  // the name is still listed
}

TEST(MemoryRegistry, DeleteTreeTakesTheKeyAndWhatLiesBelowOnly) {
    MemoryRegistry reg;
    ASSERT_TRUE(reg.write_value(Hive::CurrentUser, "Software\\Classes\\CLSID\\{x}", "", RegistryValue::text("a")));
    ASSERT_TRUE(reg.write_value(Hive::CurrentUser, "Software\\Classes\\CLSID\\{x}\\InprocServer32", "",
                                RegistryValue::text("b")));
    ASSERT_TRUE(reg.write_value(Hive::CurrentUser, "Software\\Classes\\CLSID\\{x}y", "", RegistryValue::text("c")));
    ASSERT_TRUE(reg.delete_tree(Hive::CurrentUser, "software/classes/clsid/{X}"));
    EXPECT_EQ(reg.value_names(Hive::CurrentUser, "Software\\Classes\\CLSID\\{x}").error().code, "not_found");
    EXPECT_EQ(reg.value_names(Hive::CurrentUser, "Software\\Classes\\CLSID\\{x}\\InprocServer32").error().code,
              "not_found");
    EXPECT_TRUE(reg.value_names(Hive::CurrentUser, "Software\\Classes\\CLSID\\{x}y"));  // a sibling stays
    EXPECT_EQ(reg.delete_tree(Hive::CurrentUser, "Software\\Classes\\CLSID\\{x}").error().code, "not_found");
    // A parent that only exists through keys below it is found too.
    EXPECT_TRUE(reg.delete_tree(Hive::CurrentUser, "Software\\Classes"));
}

TEST(MemoryRegistry, SubkeyNamesAreTheDirectChildrenInNameOrder) {
    MemoryRegistry reg;
    const std::string ids = "Software\\Office\\Identities";
    ASSERT_TRUE(reg.write_value(Hive::CurrentUser, ids + "\\Zed\\Settings", "Data", RegistryValue::dword(1)));
    ASSERT_TRUE(reg.write_value(Hive::CurrentUser, ids + "\\Beta", "x", RegistryValue::dword(2)));
    ASSERT_TRUE(reg.write_value(Hive::CurrentUser, ids + "\\beta\\Deeper", "x", RegistryValue::dword(3)));
    ASSERT_TRUE(reg.write_value(Hive::CurrentUser, ids + "-other\\Alpha", "x", RegistryValue::dword(4)));
    ASSERT_TRUE(reg.create_key(Hive::CurrentUser, "Software\\Empty"));
    EXPECT_EQ(reg.subkey_names(Hive::CurrentUser, "software/office/identities").value(),
              (std::vector<std::string>{"beta", "zed"}));
    // A parent that only exists through keys below it has subkeys too; a
    // key without any has none; a missing key is an error.
    EXPECT_EQ(reg.subkey_names(Hive::CurrentUser, "Software\\Office").value(),
              (std::vector<std::string>{"identities", "identities-other"}));
    EXPECT_TRUE(reg.subkey_names(Hive::CurrentUser, "Software\\Empty").value().empty());
    EXPECT_EQ(reg.subkey_names(Hive::CurrentUser, "Software\\Missing").error().code, "not_found");
    EXPECT_EQ(reg.subkey_names(Hive::LocalMachine, ids).error().code, "not_found");
}

TEST(MemoryRegistry, RefusedWrites) {
    MemoryRegistry reg;
    reg.deny_write(Hive::CurrentUser, "A\\B");
    EXPECT_EQ(reg.write_value(Hive::CurrentUser, "a/b", "x", RegistryValue::dword(1)).error().code, "access_denied");
    EXPECT_TRUE(reg.write_value(Hive::CurrentUser, "A", "x", RegistryValue::dword(1)));
    reg.clear();
    EXPECT_TRUE(reg.write_value(Hive::CurrentUser, "a/b", "x", RegistryValue::dword(1)));
}

TEST(MemoryRegistry, CreatesKeysAndDeletesSingleValues) {
    MemoryRegistry reg;
    ASSERT_TRUE(reg.create_key(Hive::CurrentUser, "A\\Empty"));
    EXPECT_TRUE(reg.value_names(Hive::CurrentUser, "a\\empty")->empty());
    ASSERT_TRUE(reg.write_value(Hive::CurrentUser, "A", "x", RegistryValue::dword(1)));
    ASSERT_TRUE(reg.write_value(Hive::CurrentUser, "A", "y", RegistryValue::dword(2)));
    EXPECT_TRUE(reg.delete_value(Hive::CurrentUser, "a", "X"));
    EXPECT_EQ(*reg.value_names(Hive::CurrentUser, "A"), std::vector<std::string>{"y"});
    EXPECT_EQ(reg.delete_value(Hive::CurrentUser, "A", "x").error().code, "not_found");
    EXPECT_EQ(reg.delete_value(Hive::CurrentUser, "B", "x").error().code, "not_found");
    reg.deny_write(Hive::CurrentUser, "A");
    EXPECT_EQ(reg.delete_value(Hive::CurrentUser, "A", "y").error().code, "access_denied");
}

TEST(MemoryRegistry, SavesAndLoadsEveryKeyAndValue) {
    MemoryRegistry reg;
    RegistryValue multi;
    multi.type = RegistryType::MultiString;
    multi.strings = {"a", "b"};
    RegistryValue binary;
    binary.type = RegistryType::Binary;
    binary.bytes = std::string("\0\xFF", 2);
    ASSERT_TRUE(reg.write_value(Hive::CurrentUser, "K", "multi", multi));
    ASSERT_TRUE(reg.write_value(Hive::CurrentUser, "K", "bin", binary));
    ASSERT_TRUE(reg.write_value(Hive::LocalMachine, "K", "n", RegistryValue::dword(7)));
    ASSERT_TRUE(reg.create_key(Hive::CurrentUser, "Empty"));
    MemoryRegistry copy;
    ASSERT_TRUE(copy.load_text(reg.save_text().value()));
    EXPECT_EQ(copy.save_text().value(), reg.save_text().value());
    EXPECT_EQ(*copy.read_value(Hive::CurrentUser, "K", "bin"), binary);
    EXPECT_EQ(*copy.value_names(Hive::CurrentUser, "K"), (std::vector<std::string>{"multi", "bin"}));
    EXPECT_EQ(copy.read_value(Hive::LocalMachine, "K", "n")->number, 7u);
    for (const char* bad : {"", "[]", R"({"keys":{"x":[{"name":1,"type":"sz"}]}})", R"({"keys":{"x":[{"name":"a","type":"?"}]}})"})
        EXPECT_EQ(copy.load_text(bad).error().code, "invalid_registry") << bad;
    EXPECT_EQ(copy.save_text().value(), reg.save_text().value());  // a refused text changes nothing
}

// A file written by hand may spell a key, or two values of one key, in
// letter cases that lookups do not tell apart: the key is one, the first of
// the values is kept (the one reads found), and each one dropped is said.
TEST(MemoryRegistry, LoadTakesNamesOfOtherLetterCaseAsOne) {
    MemoryRegistry reg;
    const auto loaded = reg.load_text(R"({"keys":{
        "HKCU\\Software\\K":[{"name":"foo","type":"sz","strings":["other spelling"]},
                               {"name":"Extra","type":"dword","number":3}],
        "hkcu\\software\\k":[{"name":"Foo","type":"sz","strings":["first"]},
                               {"name":"FOO","type":"dword","number":1}]}})");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, (std::vector<std::string>{
                           R"(value "FOO" (dword) of key hkcu\software\k repeats "Foo" in another letter case; )"
                           "the first is kept, this one dropped",
                           R"(value "foo" (sz) of key HKCU\Software\K repeats "Foo" in another letter case; )"
                           "the first is kept, this one dropped"}));
    EXPECT_EQ(*reg.value_names(Hive::CurrentUser, "Software\\K"), (std::vector<std::string>{"Foo", "Extra"}));
    EXPECT_EQ(reg.read_value(Hive::CurrentUser, "software\\k", "FOO")->strings, std::vector<std::string>{"first"});
    EXPECT_EQ(reg.read_value(Hive::CurrentUser, "SOFTWARE\\K", "extra")->number, 3u);
    // A deleted value stays deleted: no dropped twin takes its place.
    ASSERT_TRUE(reg.delete_value(Hive::CurrentUser, "Software\\K", "foo"));
    EXPECT_EQ(reg.read_value(Hive::CurrentUser, "Software\\K", "Foo").error().code, "not_found");
    // What it saves is one key of unique names, which loads with nothing dropped.
    MemoryRegistry copy;
    const auto again = copy.load_text(reg.save_text().value());
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->empty());
    EXPECT_EQ(copy.save_text().value(), reg.save_text().value());
}

// A 32-bit number holds 0 to 4294967295, in a write as in a file; a 64-bit
// one all 64 bits. A negative number is no registry number at all.
TEST(MemoryRegistry, NumbersStayWithinTheirWidth) {
    constexpr std::uint64_t past32 = 4294967296u;
    const struct {
        RegistryType type;
        std::uint64_t number;
        bool held;
    } writes[] = {
        {RegistryType::Dword, 0, true},
        {RegistryType::Dword, 4294967295u, true},
        {RegistryType::Dword, past32, false},
        {RegistryType::Qword, past32, true},
        {RegistryType::Qword, UINT64_MAX, true},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.number);
        MemoryRegistry reg;
        RegistryValue value;
        value.type = w.type;
        value.number = w.number;
        const auto written = reg.write_value(Hive::CurrentUser, "K", "n", value);
        if (w.held) {
            ASSERT_TRUE(written);
            EXPECT_EQ(reg.read_value(Hive::CurrentUser, "K", "n")->number, w.number);
        } else {
            ASSERT_FALSE(written);
            EXPECT_EQ(written.error().code, "invalid_value");
            EXPECT_EQ(written.error().message,
                      "a 32-bit registry number (REG_DWORD) holds 0 to 4294967295, not 4294967296");
            EXPECT_EQ(reg.read_value(Hive::CurrentUser, "K", "n").error().code, "not_found");
        }
    }
    const struct {
        const char* type;
        const char* number;
        const char* refusal;  // null: it loads
    } files[] = {
        {"dword", "0", nullptr},
        {"dword", "4294967295", nullptr},
        {"dword", "4294967296",
         R"(value "n" of key hkcu\k: a 32-bit registry number (REG_DWORD) holds 0 to 4294967295, not 4294967296)"},
        {"dword", "-1", "not a saved registry"},
        {"qword", "4294967296", nullptr},
        {"qword", "18446744073709551615", nullptr},
        {"qword", "-1", "not a saved registry"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(std::string(f.type) + " " + f.number);
        MemoryRegistry reg;
        const auto loaded = reg.load_text(std::string(R"({"keys":{"hkcu\\k":[{"name":"n","type":")") + f.type +
                                          R"(","number":)" + f.number + "}]}}");
        if (!f.refusal) {
            ASSERT_TRUE(loaded);
            EXPECT_EQ(std::to_string(reg.read_value(Hive::CurrentUser, "K", "n")->number), f.number);
        } else {
            ASSERT_FALSE(loaded);
            EXPECT_EQ(loaded.error().code, "invalid_registry");
            EXPECT_EQ(loaded.error().message, f.refusal);
        }
    }
}

// The writer and the reader agree on the bound: a text exactly at it saves
// and loads back; one byte more is refused by both, so no saved file is one
// the next start cannot read.
TEST(MemoryRegistry, SavesNoTextItsLoadWouldRefuse) {
    constexpr std::size_t bound = MemoryRegistry::kMaxRegistryTextBytes;
    MemoryRegistry reg;
    ASSERT_TRUE(reg.write_value(Hive::CurrentUser, "K", "v", RegistryValue::text("")));
    const std::size_t overhead = reg.save_text().value().size();
    const std::string fill(bound - overhead, 'x');
    ASSERT_TRUE(reg.write_value(Hive::CurrentUser, "K", "v", RegistryValue::text(fill)));
    const auto at = reg.save_text();
    ASSERT_TRUE(at.ok());
    ASSERT_EQ(at->size(), bound);
    MemoryRegistry copy;
    ASSERT_TRUE(copy.load_text(*at));
    EXPECT_EQ(copy.read_value(Hive::CurrentUser, "K", "v")->strings, std::vector<std::string>{fill});

    ASSERT_TRUE(reg.write_value(Hive::CurrentUser, "K", "v", RegistryValue::text(fill + "x")));
    const auto over = reg.save_text();
    ASSERT_FALSE(over.ok());
    EXPECT_EQ(over.error().code, "registry_too_large");
    std::string longer = *at;
    longer.insert(longer.find(fill), "x");
    EXPECT_EQ(copy.load_text(longer).error().code, "invalid_registry");
}

// The registry's file is read within the same bound: a file over it, or
// one that never ends, is refused once a byte over is in, and leaves the
// registry as it was.
TEST(MemoryRegistry, LoadsItsFileWithinTheBound) {
    namespace fs = std::filesystem;
    const kg::test_files::TempFolder dir("kg-registry-file");
    MemoryRegistry saved;
    ASSERT_TRUE(saved.write_value(Hive::CurrentUser, "K", "v", RegistryValue::text("kept")));
    test_files::write_text(dir / "registry.json", saved.save_text().value());
    test_files::write_text(dir / "over.json", std::string(MemoryRegistry::kMaxRegistryTextBytes + 1, ' '));
    test_files::write_text(dir / "broken.json", "{");

    MemoryRegistry reg;
    ASSERT_TRUE(reg.load_file((dir / "registry.json").string()));
    const auto before = reg.save_text().value();
    EXPECT_EQ(before, saved.save_text().value());
    const struct {
        std::string path;
        const char* code;
    } refused[] = {
        {(dir / "over.json").string(), "registry_too_large"},
        {"/dev/zero", "not_a_file"},
        {(dir / "broken.json").string(), "invalid_registry"},
        {(dir / "missing.json").string(), "not_found"},
        {dir.string(), "not_a_file"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        const auto loaded = reg.load_file(c.path);
        ASSERT_FALSE(loaded.ok());
        EXPECT_EQ(loaded.error().code, c.code);
        EXPECT_EQ(reg.save_text().value(), before);
    }
}

}  // namespace
}  // namespace kg::platform
