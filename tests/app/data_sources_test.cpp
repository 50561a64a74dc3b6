// Tests of the demo's list builders on real temporary directories and on fake drives.
#include "app/data_sources.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <picklist/platform/system/os_services.h>

#include "tests/support/temp_directory.h"

namespace tui {
namespace {

namespace fs = std::filesystem;

using TListPtr = std::unique_ptr<TCollection>;

// The collection hands out untyped pointers, so the cast holds only for lists whose items are
// TPickItem, as those of both builders are.
PPickItem ItemAt(const TCollection& List, int Index) {
    return static_cast<PPickItem>(List.At(Index));
}

// Copies the texts in list order, so that the result can be compared whole and does not depend on
// the list's lifetime.
std::vector<std::string> Texts(const TCollection& List) {
    std::vector<std::string> Result;
    List.ForEach([&](void* P) { Result.emplace_back(StrView(static_cast<PPickItem>(P)->Text)); });
    return Result;
}

// A Value as text, or nullopt for a null PString.
std::optional<std::string> ValueOf(const TPickItem& Item) {
    // Null and empty stay apart: a null Value is what the tests expect for a name without an
    // extension, such as MAKEFILE.
    if (Item.Value == nullptr) return std::nullopt;
    return std::string(StrView(Item.Value));
}

// Copies DataSize bytes, zero bytes included; a null Data gives an empty vector.
std::vector<uint8_t> Payload(const TPickItem& Item) {
    auto* P = static_cast<const uint8_t*>(Item.Data);
    return P ? std::vector<uint8_t>(P, P + Item.DataSize) : std::vector<uint8_t>();
}

// Every item as a builder leaves it: unmarked, and the collection trimmed to its items.
void ExpectFreshList(const TCollection& List, uint16_t DataSize) {
    EXPECT_EQ(List.Limit, List.Count);
    EXPECT_EQ(List.Delta, 5);
    // The cast is unchecked: this helper may only be given a list that really is a
    // TSortedCollection.
    EXPECT_FALSE(static_cast<const TSortedCollection&>(List).Duplicates);
    List.ForEach([&](void* P) {
        const TPickItem& Item = *static_cast<PPickItem>(P);
        SCOPED_TRACE(Item);
        EXPECT_EQ(Item.Selected, 0);
        EXPECT_EQ(Item.DataSize, DataSize);
        EXPECT_NE(Item.Data, nullptr);
    });
}

// Runs each test inside a fresh temporary directory and returns to the old one afterwards.
using FileListTest = test::TTempDirectoryTest;

TEST_F(FileListTest, ListsVisibleOrdinaryFilesInTextOrderWithTheirValues) {
    for (const char* Name : {"readme.txt", "README.TXT", "MAKEFILE", "a.b.c", "x.", ".hidden",
                             ".hidden.txt", "zz-target"}) {
        MakeFile(Name);
    }
    // Of these four, only link.txt is listed, under its own name, because it leads to an ordinary
    // file. A directory, a link to one and a link that leads nowhere stay out.
    fs::create_directory("subdir.d");
    fs::create_symlink("zz-target", "link.txt");
    fs::create_symlink("missing", "dangling.txt");
    fs::create_directory_symlink("subdir.d", "dirlink");

    TListPtr List(BuildFileList());
    ASSERT_NE(List, nullptr);
    // Text is the name after a blank; Value is the name up to its first dot, without the blank:
    // "a.b.c" gives "a" and "x." gives "x". The order is by byte, so capitals come before small
    // letters.
    const struct {
        const char* Text;
        std::optional<std::string> Value;
    } Expected[] = {
        {" MAKEFILE", std::nullopt},  {" README.TXT", "README"}, {" a.b.c", "a"},
        {" link.txt", "link"},        {" readme.txt", "readme"}, {" x.", "x"},
        {" zz-target", std::nullopt},
    };
    // Has to be an ASSERT: the loop below indexes Expected by the list's count and would run past
    // its end if there were more items.
    ASSERT_EQ(List->Count, int(std::size(Expected))) << testing::PrintToString(Texts(*List));
    for (int I = 0; I < List->Count; ++I) {
        SCOPED_TRACE(Expected[I].Text);
        EXPECT_EQ(StrView(ItemAt(*List, I)->Text), Expected[I].Text);
        EXPECT_EQ(ValueOf(*ItemAt(*List, I)), Expected[I].Value);
    }
    ExpectFreshList(*List, SearchRecSize);
}

TEST_F(FileListTest, OrderIsByteOrderWhereTextsShareTheirFirstCharacters) {
    // Alike in their first eight characters or shorter than eight; 0xC3 (the first byte of
    // the UTF-8 e acute) sorts after '~' as an unsigned byte.
    const std::vector<std::string> Names = {
        "abcdefgh1", "abcdefgh",    "abcdefgh0", "abcdefg", "abcdefgi",         "b",
        "a",         "caf\xc3\xa9", "cafe",      "caf~",    "abcdefgh\xc3\xa9", "ab"};
    for (const std::string& Name : Names) MakeFile(Name);
    TListPtr List(BuildFileList());
    // Compared as signed chars, 0xC3 would be -61 and " café" would come before " cafe". A text
    // that is the start of another one comes first, as " abcdefgh" does before " abcdefgh0".
    EXPECT_EQ(Texts(*List), (std::vector<std::string>{
                                " a", " ab", " abcdefg", " abcdefgh", " abcdefgh0", " abcdefgh1",
                                " abcdefghé", " abcdefgi", " b", " cafe", " caf~", " café"}));
}

using test::LocalTime;

TEST_F(FileListTest, PayloadIsTheDirectorySearchRecord) {
    MakeFile("README.TXT", "hello");
    // 70000 is 0x11170, which does not fit in 16 bits, so the upper half of the size field is
    // tested too.
    MakeFile("Locked.Document.txt", std::string(70000, 'x'));
    // Without write permission the file's attribute byte becomes 33, that is 32 with the lowest
    // bit set; README.TXT keeps 32.
    ASSERT_EQ(::chmod("Locked.Document.txt", 0444), 0);
    // The odd second shows the two-second steps of the time field: 31 is stored as 15.
    const time_t When = LocalTime(2024, 2, 29, 13, 45, 31);
    for (const char* Name : {"README.TXT", "Locked.Document.txt"}) {
        timeval Times[2] = {{When, 0}, {When, 0}};
        // Comes after the files are written, since writing would set a new modification time. The
        // read-only file is no obstacle: setting explicit times takes ownership of the file, not
        // write permission.
        ASSERT_EQ(::utimes(Name, Times), 0);
    }
    // date (2024 - 1980) << 9 | 2 << 5 | 29 = 0x585D, time 13 << 11 | 45 << 5 | 31 / 2 = 0x6DAF
    auto Record = [](uint8_t Attr, uint32_t Size, std::string_view Name) {
        // Starts from zeros, so the comparison also requires the bytes before the attribute and
        // those after the name to be zero.
        std::vector<uint8_t> Rec(SearchRecSize, 0);
        Rec[21] = Attr;
        // Low byte first, the time before the date: 0x6DAF, then 0x585D.
        const uint8_t Time[] = {0xAF, 0x6D, 0x5D, 0x58};
        std::copy(std::begin(Time), std::end(Time), Rec.begin() + 22);
        for (int I = 0; I < 4; ++I) Rec[26 + I] = uint8_t(Size >> (8 * I));
        // The name field is a length byte followed by the characters, without a terminator of its
        // own.
        Rec[30] = uint8_t(Name.size());
        std::copy(Name.begin(), Name.end(), Rec.begin() + 31);
        return Rec;
    };

    TListPtr List(BuildFileList());
    ASSERT_EQ(Texts(*List), (std::vector<std::string>{" Locked.Document.txt", " README.TXT"}));
    // The record holds the first 12 bytes of the name, while the item's Text above keeps all of
    // it.
    EXPECT_EQ(Payload(*ItemAt(*List, 0)), Record(33, 70000, "Locked.Docum"));
    EXPECT_EQ(Payload(*ItemAt(*List, 1)), Record(32, 5, "README.TXT"));
}

std::string Repeat(std::string_view Piece, int Times) {
    std::string Result;
    for (int I = 0; I < Times; ++I) Result += Piece;
    return Result;
}

// Finds an item by its exact text, so a test need not work out the sort position of names in mixed
// scripts. Null when no item has that text.
PPickItem FindText(const TCollection& List, std::string_view Text) {
    for (int I = 0; I < List.Count; ++I) {
        if (StrView(ItemAt(List, I)->Text) == Text) return ItemAt(List, I);
    }
    return nullptr;
}

TEST_F(FileListTest, NamesShowAsThemselvesAndWhatCouldHideAsEscapes) {
    // A backslash in a name is doubled so that it can't pass for an escape. For the cut, the
    // leading blank counts: 84 characters of 3 bytes make 253 bytes and one more would make 256;
    // 63 escapes of 4 bytes also make 253 and one more would make 257.
    const struct {
        std::string Name;
        std::string Text;  // after the leading space, cut to 255 bytes in all
        std::optional<std::string> Value;
    } Cases[] = {
        {"Отчёт.txt", "Отчёт.txt", "Отчёт"},
        {"Ωμέγα.dat", "Ωμέγα.dat", "Ωμέγα"},
        {"日本語.txt", "日本語.txt", "日本語"},
        {"👍🏽.png", "👍🏽.png", "👍🏽"},
        {"cafe\xcc\x81.txt", "cafe\xcc\x81.txt", "cafe\xcc\x81"},  // combining accent
        {"invoice\xe2\x80\xaetxt.exe", "invoice\\u{202E}txt.exe", "invoice\\u{202E}txt"},
        {"zero\xe2\x80\x8bwidth", "zero\\u{200B}width", std::nullopt},
        {"bad\xff\xc3.txt", "bad\\xFF\\xC3.txt", "bad\\xFF\\xC3"},
        {"\x1b[31mred\x1b[0m", "\\x1B[31mred\\x1B[0m", std::nullopt},
        {"back\\slash", "back\\\\slash", std::nullopt},
        {"back\n", "back\\x0A", std::nullopt},
        {"back\\x0A", "back\\\\x0A", std::nullopt},  // stays apart from the line end
        // Names that would look like others: invisible code points.
        {"a\u034Fb", "a\\u{034F}b", std::nullopt},
        {"a\uFE0Fb", "a\\u{FE0F}b", std::nullopt},
        {"\u2764\uFE0Flove.txt", "\u2764\uFE0Flove.txt", "\u2764\uFE0Flove"},
        // Cuts to 255 bytes between characters and never inside an escape.
        {Repeat("日", 85), Repeat("日", 84), std::nullopt},
        {std::string(70, '\x01') + ".x", Repeat("\\x01", 63), Repeat("\\x01", 63)},
    };
    for (const auto& Case : Cases) MakeFile(Case.Name);

    TListPtr List(BuildFileList());
    // An equal count shows that no name was dropped and that no two of them were merged into one
    // item.
    ASSERT_EQ(List->Count, int(std::size(Cases))) << testing::PrintToString(Texts(*List));
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Text);
        PPickItem Item = FindText(*List, " " + Case.Text);
        ASSERT_NE(Item, nullptr) << testing::PrintToString(Texts(*List));
        EXPECT_EQ(ValueOf(*Item), Case.Value);
    }
}

TEST_F(FileListTest, TheRecordHoldsTheFirstTwelveBytesOfTheNameInWholeCharacters) {
    // Escapes are made before the cut and count with their full length. "Отчёт " takes 11 bytes
    // and the next letter would make 13; the accented e takes 3 bytes and would bring 10 to 13;
    // "abcd" and an 8-byte escape make exactly 12.
    const struct {
        const char* Name;
        const char* Field;
    } Cases[] = {
        {"Отчёт за май.txt", "Отчёт "},
        {"a日本語テキスト.txt", "a日本語"},
        {"abcdefghije\xcc\x81.txt", "abcdefghij"},  // e and its accent stay together
        {"abcde\x01.txt", "abcde\\x01.tx"},
        {"abcd\xe2\x80\xae.txt", "abcd\\u{202E}"},
    };
    for (const auto& Case : Cases) MakeFile(Case.Name);

    TListPtr List(BuildFileList());
    ASSERT_EQ(List->Count, int(std::size(Cases)));
    std::vector<std::string> Fields;
    for (int I = 0; I < List->Count; ++I) {
        const std::vector<uint8_t> Rec = Payload(*ItemAt(*List, I));
        ASSERT_EQ(Rec.size(), SearchRecSize);
        const size_t Length = Rec[srName];
        // Checked before the length is used, since a larger one would take the iterators below
        // past the end of the record.
        ASSERT_LE(Length, SearchRecNameMax);
        Fields.emplace_back(Rec.begin() + srName + 1, Rec.begin() + srName + 1 + long(Length));
        // The unused rest of the field must be zero, so that nothing of the longer name is left
        // behind the cut.
        EXPECT_TRUE(std::all_of(Rec.begin() + srName + 1 + long(Length), Rec.end(),
                                [](uint8_t B) { return B == 0; }));
    }
    std::vector<std::string> Expected;
    for (const auto& Case : Cases) Expected.emplace_back(Case.Field);
    // The list is in the order of the texts, not of Cases, so both sides are sorted before they
    // are compared.
    std::sort(Fields.begin(), Fields.end());
    std::sort(Expected.begin(), Expected.end());
    EXPECT_EQ(Fields, Expected);
}

TEST_F(FileListTest, TextsThatMeetAfterTheCutAreAllListed) {
    // The first three names' Texts are cut to " " + 252 a's + "AB"; the third name's own Text
    // is what the second's first suffix makes of it.
    const std::string Prefix(252, 'a');
    // Two names that convert to more than 254 bytes and differ only after them; the cut keeps
    // the escape of the last control byte out whole.
    const std::string Escaped = std::string(200, 'e') + std::string(13, '\x7f') + "\x01";
    // Three names whose Texts meet at 255 bytes; a suffix takes the place of a whole character.
    const std::string Cjk = "ab" + Repeat("日", 84);
    for (const std::string& Name :
         {Prefix + "AB1", Prefix + "AB2", Prefix + "~1x", Escaped + "first.txt",
          Escaped + "other.txt", Cjk + "1", Cjk + "2", Cjk + "3"}) {
        MakeFile(Name);
    }

    TListPtr List(BuildFileList());
    // The blank, 200 letters and 13 escapes of 4 bytes make 253 bytes. The next escape would make
    // 257 and is left out, which leaves just enough room for "~1" without cutting further.
    const std::string Shared = " " + std::string(200, 'e') + Repeat("\\x7F", 13);
    // " " + Cjk fills all 255 bytes. A suffix needs two of them, but a whole 3-byte character has
    // to go, so the suffixed texts have 254 bytes.
    const std::string CjkCut = " ab" + Repeat("日", 83);
    std::vector<std::string> Expected = {
        " " + Prefix + "AB", " " + Prefix + "~1", " " + Prefix + "~2", Shared,
        Shared + "~1",       " " + Cjk,           CjkCut + "~1",       CjkCut + "~2"};
    std::sort(Expected.begin(), Expected.end());
    // Only the texts are compared here; which file carries which suffix is tested with the fake
    // listing further down.
    EXPECT_EQ(Texts(*List), Expected);
    ExpectFreshList(*List, SearchRecSize);
}

TEST_F(FileListTest, AnEmptyOrDeletedDirectoryGivesAnEmptyList) {
    TListPtr Empty(BuildFileList());
    EXPECT_EQ(Empty->Count, 0);

    // Lies in the parent directory: it would turn up in the list if the builder read that one in
    // place of the deleted directory.
    MakeFile("file");
    fs::create_directory("doomed");
    fs::current_path("doomed");
    MakeFile("inside");
    // Needs the path from Dir, because the current directory is by now the one being removed. The
    // process stays in it, with no entries left to list.
    fs::remove_all(Dir / "doomed");
    TListPtr Deleted(BuildFileList());
    EXPECT_EQ(Deleted->Count, 0);
}

TEST_F(FileListTest, AnUnreadableDirectoryGivesAnEmptyListThatSaysWhy) {
    MakeFile("file");
    TListPtr List;
    {
        // The inner scope ends the lock before the second list is built, which has to read the
        // same folder again.
        test::TUnreadableCurrentDirectory Locked;
        List.reset(BuildFileList());
    }
    ASSERT_NE(List, nullptr);
    EXPECT_EQ(List->Count, 0);
    EXPECT_EQ(static_cast<TPickCollection&>(*List).EmptyNote,
              "cannot read this folder: Permission denied");
    TListPtr Readable(BuildFileList());
    EXPECT_EQ(Readable->Count, 1);
    // The note belongs to one list: a later successful build starts without it.
    EXPECT_EQ(static_cast<TPickCollection&>(*Readable).EmptyNote, "");
}

// The directory holds what Files says.
class TFakeListing : public TOsServices {
public:
    TListingResult ListFiles(const TFileBatchSink& Take, const TFileBatchWork& Work) override {
        return FinishedOrStopped(HandOn(Files, Take, Work));
    }
    std::vector<TFileEntry> Files;
};

// A listing that a read error ended: the files read before it are listed, and the note says
// that the rest is missing, after them or, with none, in their place.
TEST(FileListFromServicesTest, AListingCutShortByAnErrorKeepsItsFilesAndSaysWhy) {
    class TCutShort : public TFakeListing {
    public:
        TListingResult ListFiles(const TFileBatchSink& Take, const TFileBatchWork& Work) override {
            // A stop asked for by the receiver goes before the error: Incomplete is reported only
            // when all files were handed on.
            if (!HandOn(Files, Take, Work)) return FinishedOrStopped(false);
            return {TListingStatus::Incomplete, EIO};
        }
    };
    const std::string Note = "cannot read all of this folder: Input/output error";
    // The note goes to one place only: EndNote when there are files to stand after, EmptyNote when
    // there are none.
    const struct {
        std::vector<TFileEntry> Files;
        std::vector<std::string> Texts;
        std::string EmptyNote, EndNote;
    } Cases[] = {
        {{{"B.TXT"}, {"A.TXT"}}, {" A.TXT", " B.TXT"}, "", Note},
        {{}, {}, Note, ""},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Files.size());
        TCutShort Listing;
        Listing.Files = C.Files;
        // Listing is declared before Use and so outlives it; the services in force must not be
        // destroyed while the scope lasts.
        TScopedOsServices Use(Listing);
        TListPtr List(BuildFileList());
        ASSERT_NE(List, nullptr);
        EXPECT_EQ(Texts(*List), C.Texts);
        EXPECT_EQ(static_cast<TPickCollection&>(*List).EmptyNote, C.EmptyNote);
        EXPECT_EQ(static_cast<TPickCollection&>(*List).EndNote, C.EndNote);
    }
}

TEST(FileListFromServicesTest, EntriesWithTheDirectoryBitAreSkipped) {
    TFakeListing Listing;
    // 16 | 32 shows that the bit is tested, not the whole value: OLD.D is skipped although its
    // attribute is not equal to 16. The 33 of B.TXT lacks the bit, so that file stays.
    Listing.Files = {{"DOCS", 16}, {"A.TXT", 32}, {"OLD.D", 16 | 32}, {"B.TXT", 33}};
    TScopedOsServices Use(Listing);
    TListPtr List(BuildFileList());
    EXPECT_EQ(Texts(*List), (std::vector<std::string>{" A.TXT", " B.TXT"}));
}

// Files in batches of two, with a pause (an empty batch) before each.
class TBatchedListing : public TFakeListing {
public:
    TListingResult ListFiles(const TFileBatchSink& Take, const TFileBatchWork& Work) override {
        for (size_t I = 0; I < Files.size(); I += 2) {
            // The last batch may be a single file: the five files of the test below come as two,
            // two and one.
            const size_t Count = std::min<size_t>(2, Files.size() - I);
            // The empty batch is the pause. When either call returns false the listing ends at
            // once, without handing on the remaining files.
            if (!Take({}) || !HandOn(std::span(Files).subspan(I, Count), Take, Work))
                return FinishedOrStopped(false);
        }
        return FinishedOrStopped(true);
    }
};

TEST(FileListFromServicesTest, BatchesAndPausesMakeOneList) {
    TBatchedListing Listing;
    Listing.Files = {{"E"}, {"C", 33}, {"DIR", 16}, {"A"}, {"D"}};
    TScopedOsServices Use(Listing);
    TListPtr List(BuildFileList());
    EXPECT_EQ(Texts(*List), (std::vector<std::string>{" A", " C", " D", " E"}));
    // Item 1 is " C", so its attribute has moved with its name through the batches and the
    // sorting.
    EXPECT_EQ(Payload(*ItemAt(*List, 1))[srAttr], 33);
    ExpectFreshList(*List, SearchRecSize);
}

TEST(FileListFromServicesTest, OfNamesThatMeetOnceCutTheFirstByWholeNameKeepsItsText) {
    // Both names are cut to the same 255 bytes; the size tells the files apart. Whatever the
    // listing's order, the one whose whole name sorts first shows the plain cut.
    const std::string Long(260, 'n');
    const TFileEntry First{Long + "a", 32, 0, 1};
    const TFileEntry Second{Long + "b", 32, 0, 2};
    const std::string Cut = " " + Long.substr(0, 254);
    // Both orders must give the same result, so that a file's text does not depend on the order in
    // which a directory happens to be read.
    for (const auto& Order : {std::vector{First, Second}, std::vector{Second, First}}) {
        SCOPED_TRACE(Order[0].Name.back());
        TFakeListing Listing;
        Listing.Files = Order;
        TScopedOsServices Use(Listing);
        TListPtr List(BuildFileList());
        ASSERT_EQ(Texts(*List), (std::vector<std::string>{Cut, Cut.substr(0, 253) + "~1"}));
        // One byte is enough to tell the files apart: the size is stored low byte first and is 1
        // or 2 here.
        EXPECT_EQ(Payload(*ItemAt(*List, 0))[srSize], 1);
        EXPECT_EQ(Payload(*ItemAt(*List, 1))[srSize], 2);
    }
}

// Drives present are the letters of Present; every query is recorded.
class TFakeDrives : public TOsServices {
public:
    explicit TFakeDrives(std::string APresent) : Present(std::move(APresent)) {}
    bool DriveValid(char Letter) override {
        // Recorded before the lookup, so letters that are absent count as queried too; that is how
        // the tests see where the search stopped.
        Queried += Letter;
        return Present.find(Letter) != std::string::npos;
    }

    std::string Present;
    std::string Queried;
};

TEST(DriveListTest, AAndBThenEveryLetterUpToTheFirstGapAndNeverZ) {
    // A and B are listed without a query, present or not. With "CDF", C and D are found, E is the
    // gap that ends the search, and F is not asked about. With every letter from C on present, Z
    // is still queried but not listed.
    const struct {
        const char* Present;
        const char* Listed;
        const char* Queried;
    } Cases[] = {
        {"CDF", "ABCD", "CDE"},
        {"", "AB", "C"},
        {"ABDE", "AB", "C"},
        {"CDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRSTUVWXY", "CDEFGHIJKLMNOPQRSTUVWXYZ"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Present);
        TFakeDrives Drives(Case.Present);
        TScopedOsServices Use(Drives);
        TListPtr List(BuildDriveList());
        std::string Listed;
        for (int I = 0; I < List->Count; ++I) {
            const TPickItem& Item = *ItemAt(*List, I);
            // The item's data is the bare drive letter, a single byte with no terminator, so only
            // the first character may be read.
            const char Letter = static_cast<const char*>(Item.Data)[0];
            // Unlike a file's text, a drive's has no leading blank, and its Value is the same
            // string.
            EXPECT_EQ(StrView(Item.Text), std::string(1, Letter) + ":\\");
            EXPECT_EQ(ValueOf(Item), std::string(StrView(Item.Text)));
            Listed += Letter;
        }
        EXPECT_EQ(Listed, Case.Listed);
        EXPECT_EQ(Drives.Queried, Case.Queried);
        ExpectFreshList(*List, 1);
    }
}

TEST(DriveListTest, DriveValidAsksTheServicesInForce) {
    TFakeDrives Drives("CQ");
    TScopedOsServices Use(Drives);
    // Q is found although D to P are missing: the rule of the first gap belongs to the list
    // builder, not to this query.
    EXPECT_TRUE(DriveValid('Q'));
    EXPECT_FALSE(DriveValid('D'));
    // Each call passes its letter on once and unchanged, with no other letters asked about.
    EXPECT_EQ(Drives.Queried, "QD");
}

}  // namespace
}  // namespace tui
