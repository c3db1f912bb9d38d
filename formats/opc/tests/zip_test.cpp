#include "formats/opc/zip.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "base/mapped_file.h"
#include "base/test_files.h"
#include "formats/opc/tests/fixture.h"

namespace kg::formats::opc {
namespace {

using testing::read_fixture;

TEST(Zip, WritesDeterministicallyAndReadsBack) {
    const std::vector<ZipEntry> entries = {
        {"[Content_Types].xml", "<Types/>"},
        {"ppt/slides/slide1.xml", std::string(5000, 'a') + "b"},
        {"empty.bin", ""},
        {"docs/übersicht.xml", std::string("\0\1\2", 3)},
    };
    const auto first = write_zip(entries);
    const auto second = write_zip(entries);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, *second);
    EXPECT_EQ(first->find("PK\6\6"), std::string::npos);  // no zip64 records when none is needed
    const auto read = read_zip(*first);
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(*read, entries);
}

TEST(Zip, LargeEntryDeflatedInPiecesIsOneStream) {
    // 5.5 MB of sheet-like rows: pieces deflated apart on threads and
    // joined into one stream, the last one short.
    std::string rows;
    for (std::uint32_t r = 0; rows.size() < 5'500'000; ++r) {
        rows += "<row r=\"" + std::to_string(r) + "\"><c t=\"n\"><v>" + std::to_string(r * 7919 % 100'003) +
                "</v></c></row>";
    }
    const std::vector<ZipEntry> entries = {{"xl/worksheets/sheet1.xml", rows}, {"small.xml", "<a/>"}};
    const auto first = write_zip(entries);
    const auto second = write_zip(entries);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, *second);  // the threads change nothing
    EXPECT_LT(first->size(), rows.size() / 4);
    const auto read = read_zip(*first);
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(*read, entries);

    // The sheet deflated ahead by its maker, in uneven pieces (one empty),
    // reads back as the same entry; pieces that do not make one stream
    // (one left open at the end, or one ending it before the last) are
    // refused, as is an entry with both data and pieces.
    const std::size_t cuts[] = {0, 1000, 1000, 2'100'000, 4'500'000, rows.size()};
    ZipEntry ahead{"xl/worksheets/sheet1.xml", ""};
    for (std::size_t i = 0; i + 1 < std::size(cuts); ++i) {
        auto piece = deflate_entry_piece(std::string_view(rows).substr(cuts[i], cuts[i + 1] - cuts[i]),
                                         i + 2 == std::size(cuts));
        ASSERT_TRUE(piece);
        ahead.deflated.push_back(std::move(*piece));
    }
    const auto written = write_zip({ahead, {"small.xml", "<a/>"}});
    ASSERT_TRUE(written);
    const auto back = read_zip(*written);
    ASSERT_TRUE(back) << back.error().message;
    EXPECT_EQ(*back, entries);
    ZipEntry open_at_end = ahead, ended_early = ahead, both = ahead;
    open_at_end.deflated.back().ends_stream = false;
    ended_early.deflated[1].ends_stream = true;
    both.data = "<a/>";
    for (const ZipEntry& bad : {open_at_end, ended_early, both}) {
        const auto refused = write_zip({bad});
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().message, "the deflated pieces of entry xl/worksheets/sheet1.xml are not one stream");
    }
}

// Written to a sink, an archive is the same bytes as written whole (small
// entries gathered into runs, a large deflated entry straight from its
// pieces); a sink that refuses ends the writing with an error.
TEST(Zip, WrittenToASinkAsWrittenWhole) {
    std::string rows;
    for (std::uint32_t r = 0; rows.size() < 3'000'000; ++r)
        rows += "<row r=\"" + std::to_string(r) + "\"><c><v>" + std::to_string(r * 31) + "</v></c></row>";
    ZipEntry ahead{"xl/worksheets/sheet1.xml", ""};
    for (const auto& [from, last] : {std::pair<std::size_t, bool>{0, false}, {1'500'000, true}}) {
        auto piece = deflate_entry_piece(std::string_view(rows).substr(from, last ? std::string::npos : 1'500'000), last);
        ASSERT_TRUE(piece);
        ahead.deflated.push_back(std::move(*piece));
    }
    // Past a run's size packed too: bytes that do not compress.
    std::string noise(1'500'000, '\0');
    std::uint32_t seed = 12345;
    for (char& c : noise) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
    std::vector<ZipEntry> entries = {{"[Content_Types].xml", "<Types/>"}, {"empty.bin", ""}, ahead,
                                     {"big.xml", std::string(2'500'000, 'x')}, {"noise.bin", noise}};
    for (int i = 0; i < 40; ++i) entries.push_back({"many/part" + std::to_string(i) + ".xml", std::string(40'000, 'a' + i % 26)});
    const auto whole = write_zip(entries);
    ASSERT_TRUE(whole);
    std::string streamed;
    std::size_t calls = 0;
    const auto written = write_zip_to(entries, [&](std::string_view bytes) {
        streamed += bytes;
        ++calls;
        return true;
    });
    ASSERT_TRUE(written) << written.error().message;
    EXPECT_EQ(streamed, *whole);
    EXPECT_GT(calls, 2u);

    // The large entry's pieces kept in a spill until the writing: the same
    // archive, whole or to a sink.
    const auto spill = PieceSpill::create(::testing::TempDir());
    ASSERT_NE(spill, nullptr);
    std::vector<ZipEntry> spilled = entries;
    for (DeflatedPiece& piece : spilled[2].deflated) {
        ASSERT_TRUE(spill->keep(piece));
        EXPECT_TRUE(piece.packed.empty());
    }
    const auto from_spill = write_zip(spilled);
    ASSERT_TRUE(from_spill);
    EXPECT_TRUE(*from_spill == *whole);
    std::string spilled_streamed;
    ASSERT_TRUE(write_zip_to(spilled, [&](std::string_view bytes) {
        spilled_streamed += bytes;
        return true;
    }));
    EXPECT_TRUE(spilled_streamed == *whole);

    for (const std::size_t refuse_at : {std::size_t{0}, std::size_t{2}}) {
        std::size_t seen = 0;
        const auto refused = write_zip_to(entries, [&](std::string_view) { return seen++ < refuse_at; });
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().message, "the archive could not be written");
        EXPECT_EQ(seen, refuse_at + 1);  // nothing more after the refusal
    }
}

// An entry left packed in a mapped file gives back the pages it has been
// inflated from; what it inflates to is the same, again and again (a
// released page is read from the file once more).
TEST(Zip, EntryLeftPackedInAMappedFileInflatesAlike) {
    std::string rows;
    for (std::uint32_t r = 0; rows.size() < 4'000'000; ++r)
        rows += "<row r=\"" + std::to_string(r) + "\"><c><v>" + std::to_string(r * 7919 % 100'003) + "</v></c></row>";
    const auto zip = write_zip({{"small.xml", "<a/>"}, {"sheet.xml", rows}});
    ASSERT_TRUE(zip);
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / kg::test_files::own_temp_name("kg_zip_mapped.zip");
    kg::test_files::write_text(path, *zip);
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    const MappedFile mapped(::fileno(file), zip->size());
    std::fclose(file);
    std::filesystem::remove(path);
    ASSERT_TRUE(mapped.mapped());
    ZipLimits packed;
    packed.keep_packed_from = 1000;
    const auto read = read_zip(mapped.bytes(), packed);
    ASSERT_TRUE(read) << read.error().message;
    ASSERT_TRUE((*read)[1].kept_packed);
    for (int round = 0; round < 2; ++round) {
        EntryInflater inflater((*read)[1]);
        std::string back;
        for (;;) {
            auto piece = inflater.next(std::size_t{1} << 16);
            ASSERT_TRUE(piece) << piece.error().message;
            if (piece->empty()) break;
            back += *piece;
        }
        EXPECT_TRUE(back == rows) << round;
    }
    EXPECT_EQ(mapped.bytes(), *zip);
}

// Some tools leave bytes after the end record; readers search back for it.
TEST(Zip, FindsTheEndRecordBeforeTrailingBytes) {
    const std::vector<ZipEntry> entries = {{"a.xml", "<a/>"}, {"b.xml", "<b/>"}};
    const auto zip = write_zip(entries);
    ASSERT_TRUE(zip);
    for (const std::string& trailer : {std::string("\n"), std::string(300, '\0'), std::string("PK\5\6 junk")}) {
        const auto read = read_zip(*zip + trailer);
        ASSERT_TRUE(read) << read.error().message;
        EXPECT_EQ(*read, entries);
    }
    // A record that does not close its central directory is no end record.
    std::string forged = zip->substr(0, zip->size() - 22);
    forged += zip->substr(zip->size() - 22, 16) + std::string("\1\0\0\0", 4) + std::string(2, '\0') + "\n";
    EXPECT_FALSE(read_zip(forged));
}

TEST(Zip, RefusesDamagedAndHostileArchives) {
    const struct {
        const char* file;
        const char* message;  // a part of the error message
        std::string_view code = "bad_zip";
    } cases[] = {
        {"bomb.zip", "inflates more than 100 times", kZipTooLarge},
        {"dotdot.zip", "\"../evil.xml\" is not a safe relative path"},
        {"count.zip", "60000 entries, more than 10000", kZipTooLarge},
        {"crc.zip", "fails its CRC check"},
        {"duplicate.zip", "entry A.xml appears twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto read = read_zip(read_fixture(c.file));
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().code, c.code);
        EXPECT_NE(read.error().message.find(c.message), std::string::npos) << read.error().message;
    }
}

TEST(Zip, TruncatedOrForgedSizesAreRefusedNotTrusted) {
    const auto zip = write_zip({{"a.xml", std::string(3000, 'x')}});
    ASSERT_TRUE(zip);
    // Every cut of the archive is refused (most lose the end record; none crash).
    for (std::size_t cut = 0; cut < zip->size(); cut += 7) EXPECT_FALSE(read_zip(zip->substr(0, cut)));
    EXPECT_EQ(read_zip("PK\5\6 this is not a zip archive at all").error().message, "not a zip file: no end of central directory");

    // The declared size of the entry made smaller, or larger, than its data.
    std::string small = *zip, large = *zip;
    const std::size_t central = zip->find("PK\1\2");
    small[central + 24] = 10;  // uncompressed size 10 (little endian low byte), the rest zero
    small[central + 25] = 0;
    EXPECT_NE(read_zip(small).error().message.find("more than its declared 10 bytes"), std::string::npos);
    large[central + 25] = 0x30;  // 0x30B8 > 3000
    EXPECT_NE(read_zip(large).error().message.find("fewer bytes than declared"), std::string::npos);

    ZipLimits tight;
    tight.max_entry_bytes = 2999;
    EXPECT_NE(read_zip(*zip, tight).error().message.find("more than 2999"), std::string::npos);
}

// An entry left packed is checked when the archive is read, as any other
// (the same messages), and inflates again piece by piece to its bytes.
TEST(Zip, EntriesLeftPackedAreCheckedAlikeAndInflateInPieces) {
    std::string rows;
    for (int r = 0; r < 2000; ++r) rows += "<row r=\"" + std::to_string(r) + "\"><c><v>" + std::to_string(r * 31) + "</v></c></row>";
    const auto zip = write_zip({{"small.xml", "<a/>"}, {"sheet.xml", rows}, {"empty.bin", ""}});
    ASSERT_TRUE(zip);
    ZipLimits packed;
    packed.keep_packed_from = 1000;
    const auto read = read_zip(*zip, packed);
    ASSERT_TRUE(read) << read.error().message;
    ASSERT_EQ(read->size(), 3u);
    EXPECT_EQ((*read)[0].data, "<a/>");
    EXPECT_FALSE((*read)[0].kept_packed);
    const ZipEntry& sheet = (*read)[1];
    ASSERT_TRUE(sheet.kept_packed);
    EXPECT_TRUE(sheet.data.empty());
    EXPECT_EQ(sheet.size, rows.size());
    for (const std::size_t most : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 20}) {
        EntryInflater inflater(sheet);
        std::string back;
        for (;;) {
            auto piece = inflater.next(most);
            ASSERT_TRUE(piece) << piece.error().message;
            if (piece->empty()) break;
            EXPECT_LE(piece->size(), most);
            back += *piece;
        }
        EXPECT_EQ(back, rows) << most;
    }

    // Damaged entries: refused with read_zip's own messages.
    std::string small = *zip, large = *zip;
    const std::size_t central = zip->find("PK\1\2", zip->find("PK\1\2") + 1);  // the sheet's record
    small[central + 24] = 10;
    small[central + 25] = 0;
    large[central + 26] = 0x7F;
    ZipLimits all_packed;
    all_packed.keep_packed_from = 0;
    for (const std::string& bytes : {small, large, read_fixture("crc.zip")}) {
        const auto whole = read_zip(bytes);
        const auto left = read_zip(bytes, all_packed);
        ASSERT_FALSE(whole);
        ASSERT_FALSE(left);
        EXPECT_EQ(left.error().message, whole.error().message);
    }
}

TEST(Zip, ReadsOnlyTheWantedEntriesButChecksThemAll) {
    const auto zip = write_zip({{"a.xml", "first"}, {"big.xml", std::string(100'000, 'z')}, {"c.xml", "third"}});
    ASSERT_TRUE(zip);
    const auto some = read_zip_entries(*zip, [](std::string_view name) { return name != "big.xml"; });
    ASSERT_TRUE(some) << some.error().message;
    EXPECT_EQ(*some, (std::vector<ZipEntry>{{"a.xml", "first"}, {"c.xml", "third"}}));
    // An archive with a hostile entry is refused whichever entries are wanted.
    const auto nothing = [](std::string_view) { return false; };
    EXPECT_FALSE(read_zip_entries(read_fixture("dotdot.zip"), nothing));
    EXPECT_FALSE(read_zip_entries(read_fixture("duplicate.zip"), nothing));
}

// What Python's zipfile finds in an archive: its entry count and the data of
// its last entry, after testzip() read every entry and checked its CRC.
std::string python_zipfile_reads(const std::string& zip) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / kg::test_files::own_temp_name("kg-zip64.zip");
    kg::test_files::write_text(path, zip);
    const std::string command =
        "/usr/bin/python3 -c 'import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "bad = z.testzip()\n"
        "names = z.namelist()\n"
        "print(bad, len(names), z.read(names[-1]).decode(), end=\"\")' " +
        path.string() + " 2>&1";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        const int status = ::pclose(pipe);
        if (status != 0) out += " (exit status " + std::to_string(status) + ")";
    }
    std::filesystem::remove(path);
    return out;
}

// Past 65,534 entries the package carries the zip64 end record and its
// locator; ours and an independent reader read it back whole.
TEST(Zip, Zip64PackageOfManyEntries) {
    std::vector<ZipEntry> entries;
    for (int i = 0; i < 70'000; ++i)
        entries.push_back({"xl/p/" + std::to_string(i) + ".xml", i % 3 == 2 ? "" : "<c>" + std::to_string(i) + "</c>"});
    const auto zip = write_zip(entries);
    ASSERT_TRUE(zip) << zip.error().message;
    // The end record is preceded by the zip64 locator and end record; its
    // entry counts hold their largest value.
    ASSERT_GT(zip->size(), 98u);
    const std::size_t end = zip->size() - 22;
    EXPECT_EQ(zip->substr(end, 4), "PK\5\6");
    EXPECT_EQ(zip->substr(end + 8, 4), "\xFF\xFF\xFF\xFF");
    EXPECT_EQ(zip->substr(end - 20, 4), "PK\6\7");
    EXPECT_EQ(zip->substr(end - 76, 4), "PK\6\6");
    EXPECT_EQ(zip->substr(end - 76 + 14, 2), std::string("\x2D\0", 2));  // version 4.5 to extract
    // Entries need no zip64 field of their own: version 2.0 stays.
    EXPECT_EQ(zip->substr(4, 2), std::string("\x14\0", 2));

    ZipLimits many;
    many.max_entries = 70'000;
    const auto read = read_zip(*zip, many);
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(*read, entries);
    // The limits hold for zip64 archives as for any other.
    EXPECT_NE(read_zip(*zip).error().message.find("70000 entries, more than 10000"), std::string::npos);

    EXPECT_EQ(python_zipfile_reads(*zip), "None 70000 <c>69999</c>");
}

// Sizes and offsets past 4 GiB - 1 go into zip64 extra fields (both sizes in
// the local header, each value that does not fit in the central header) and
// the directory's into the zip64 end record: written here from a lower
// threshold, so that every field, or some of them, takes the zip64 form.
TEST(Zip, Zip64FieldsOfLargeEntriesAndOffsets) {
    const std::vector<ZipEntry> entries = {
        {"[Content_Types].xml", "<Types/>"},
        {"big.xml", std::string(70'000, 'x') + "y"},
        {"empty.bin", ""},
        {"last.xml", "the end"},
    };
    const auto plain = write_zip(entries);
    ASSERT_TRUE(plain);
    for (const std::uint64_t from : {std::uint64_t{0}, std::uint64_t{200}}) {
        SCOPED_TRACE(from);
        const auto zip = detail::write_zip_zip64_from(entries, from);
        ASSERT_TRUE(zip) << zip.error().message;
        EXPECT_NE(zip->find("PK\6\6"), std::string::npos);
        // The first entry's local header: version 4.5 and a zip64 field below
        // 200 bytes only when every value takes the zip64 form.
        EXPECT_EQ((*zip)[4], from == 0 ? 45 : 20);
        const auto read = read_zip(*zip);
        ASSERT_TRUE(read) << read.error().message;
        EXPECT_EQ(*read, entries);
        EXPECT_EQ(python_zipfile_reads(*zip), "None 4 the end");
    }
}

// A zip64 archive whose records disagree, point outside the file or claim
// more than the limits allow is refused, never trusted.
TEST(Zip, ForgedZip64RecordsAreRefused) {
    const auto zip = detail::write_zip_zip64_from({{"a.xml", std::string(3000, 'a')}, {"b.xml", "bee"}}, 0);
    ASSERT_TRUE(zip);
    const std::size_t end = zip->size() - 22, locator = end - 20, record = locator - 56;
    const std::size_t central = zip->find("PK\1\2");
    const std::size_t extra = central + 46 + 5;  // the first entry's zip64 field: usize, csize, offset
    struct Write {
        std::size_t at;
        std::uint64_t value;
        int bytes;
    };
    const struct {
        const char* what;
        std::vector<Write> writes;
        const char* message;
        std::string_view code = "bad_zip";
    } cases[] = {
        {"end record count disagrees", {{end + 8, 3, 2}, {end + 10, 3, 2}}, "disagree"},
        {"zip64 entry count",
         {{end + 8, 0xFFFF, 2}, {end + 10, 0xFFFF, 2}, {record + 24, std::uint64_t{1} << 40, 8},
          {record + 32, std::uint64_t{1} << 40, 8}},
         "1099511627776 entries, more than 10000", kZipTooLarge},
        {"zip64 directory offset", {{record + 48, std::uint64_t{1} << 62, 8}}, "lies outside the file"},
        {"zip64 directory size", {{record + 40, ~std::uint64_t{0}, 8}}, "lies outside the file"},
        {"locator offset", {{locator + 8, 1, 8}}, "zip64 end of central directory is damaged"},
        {"locator signature", {{locator, 0, 4}}, "zip64 end of central directory is missing"},
        {"another disk", {{locator + 16, 2, 4}}, "multi-disk"},
        {"zip64 field id", {{extra, 0x9999, 2}}, "zip64 sizes of entry a.xml are missing or damaged"},
        {"zip64 field cut short", {{extra + 2, 16, 2}}, "zip64 sizes of entry a.xml are missing or damaged"},
        {"inflated size", {{extra + 4, std::uint64_t{1} << 62, 8}}, "the entries inflate to more than", kZipTooLarge},
        {"compressed size", {{extra + 12, std::uint64_t{1} << 63, 8}}, "the data of entry a.xml is cut short"},
        {"local header offset", {{extra + 20, ~std::uint64_t{0} - 10, 8}}, "the local header of entry a.xml is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string forged = *zip;
        for (const Write& w : c.writes)
            for (int i = 0; i < w.bytes; ++i) forged[w.at + i] = static_cast<char>((w.value >> (8 * i)) & 0xFF);
        const auto read = read_zip(forged);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().code, c.code);
        EXPECT_NE(read.error().message.find(c.message), std::string::npos) << read.error().message;
    }
    ASSERT_TRUE(read_zip(*zip));
}

TEST(Zip, EntryNames) {
    const struct {
        const char* name;
        bool safe;
    } cases[] = {{"ppt/slides/slide1.xml", true}, {"[Content_Types].xml", true}, {"folder/", true},
                 {"", false}, {"/abs.xml", false}, {"a/../b.xml", false}, {"..", false}, {"./a", false},
                 {"a\\b.xml", false}, {"C:x", false}, {"a//b", false}};
    for (const auto& c : cases) EXPECT_EQ(is_safe_entry_name(c.name), c.safe) << c.name;
    EXPECT_EQ(write_zip({{"../x", "1"}}).error().code, "bad_zip");
}

}  // namespace
}  // namespace kg::formats::opc
