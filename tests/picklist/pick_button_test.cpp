// TPickButton: the dialog's size and place, activation, the kept copy of the chosen item and
// the input line written back, on a headless screen.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <picklist/framework/dialogs/dialog.h>
#include <picklist/picklist/pick_button.h>
#include <picklist/picklist/pick_dialog.h>
#include <picklist/testkit/test_app.h>

#include "tests/picklist/live_blocks.h"

namespace tui {
namespace {

TEST(PickGridTest, SizesTheDialogToTheList) {
    struct TCase {
        int N, L;
        TPickGrid Grid;
    } const Cases[] = {
        {30, 12, {2, 14, 35}},
        {56, 12, {4, 14, 71}},
        {8, 12, {2, 8, 35}},
        {3, 2, {2, 8, 21}},
        {50, 15, {3, 14, 62}},
        {20, 25, {2, 10, 61}},
        {100, 40, {1, 14, 45}},
        {0, 8, {2, 8, 27}},
        {0, 40, {1, 8, 45}},
        // One column of long texts is wider than the screen; nothing wraps.
        {10, 72, {1, 10, 77}},
        {1, 255, {1, 8, 260}},
        // The column count on either side of each threshold, with items enough for all.
        {100, 12, {4, 14, 71}},
        {100, 13, {3, 14, 56}},
        {100, 17, {3, 14, 68}},
        {100, 18, {2, 14, 47}},
        {100, 27, {2, 14, 65}},
        {100, 28, {1, 14, 33}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(testing::Message() << "N " << C.N << " L " << C.L);
        EXPECT_EQ(PickGrid(C.N, C.L), C.Grid);
    }
}

// The screens of the tables; their desktops leave a row at the top and at the bottom.
struct TScreenSize {
    int Cols, Rows;
    TPoint Screen() const { return {Cols, Rows}; }
    TPoint Desk() const { return {Cols, Rows - 2}; }
};

struct TPlaceCase {
    const char* Name;
    TPoint At;
    TPoint Size;  // W, H
    TRect Expected;
};

void ExpectPlacements(TScreenSize S, std::initializer_list<TPlaceCase> Cases) {
    for (const auto& C : Cases) {
        SCOPED_TRACE(testing::Message() << S.Cols << "x" << S.Rows << ": " << C.Name);
        EXPECT_EQ(PlacePickDialog(C.At, C.Size, S.Screen(), S.Desk()), C.Expected);
    }
}

TEST(PlacePickDialogTest, BelowTheInputLineOrCentredOn80x25) {
    ExpectPlacements({80, 25}, {
                                   {"fits", {2, 3}, {35, 14}, {2, 3, 37, 17}},
                                   {"too low", {2, 10}, {35, 14}, {2, 4, 37, 18}},
                                   {"too far right", {20, 3}, {62, 14}, {7, 3, 69, 17}},
                                   {"H 8 on row 13", {2, 13}, {35, 8}, {2, 13, 37, 21}},
                                   {"H 8 on row 14", {2, 14}, {35, 8}, {2, 7, 37, 15}},
                                   {"W 35 at column 41", {41, 3}, {35, 14}, {41, 3, 76, 17}},
                                   {"W 35 at column 42", {42, 3}, {35, 14}, {20, 3, 55, 17}},
                                   {"W 77 centres at 0", {2, 3}, {77, 8}, {0, 3, 77, 11}},
                                   {"W 79 kept on the screen", {2, 3}, {79, 8}, {0, 3, 79, 11}},
                                   {"W 260 capped to the screen", {2, 3}, {260, 8}, {0, 3, 80, 11}},
                               });
}

// The rule's margins stay 3 rows, 3 columns (4 for centring) from the screen's edges.
TEST(PlacePickDialogTest, OtherScreensKeepTheMarginsOfTheRule) {
    ExpectPlacements({120, 40},
                     {
                         {"fits", {2, 3}, {35, 14}, {2, 3, 37, 17}},
                         {"H 14 on row 22", {2, 22}, {35, 14}, {2, 22, 37, 36}},
                         {"H 14 on row 23", {2, 23}, {35, 14}, {2, 11, 37, 25}},
                         {"W 62 at column 54", {54, 3}, {62, 14}, {54, 3, 116, 17}},
                         {"W 62 at column 55", {55, 3}, {62, 14}, {27, 3, 89, 17}},
                         {"W 117 centres at 0", {2, 3}, {117, 8}, {0, 3, 117, 11}},
                         {"W 260 capped to the screen", {2, 3}, {260, 8}, {0, 3, 120, 11}},
                     });
    ExpectPlacements({200, 60},
                     {
                         {"H 8 on row 48", {2, 48}, {35, 8}, {2, 48, 37, 56}},
                         {"H 8 on row 49", {2, 49}, {35, 8}, {2, 24, 37, 32}},
                         {"W 71 at column 125", {125, 3}, {71, 14}, {125, 3, 196, 17}},
                         {"W 71 at column 126", {126, 3}, {71, 14}, {62, 3, 133, 17}},
                         {"W 260 capped to the screen", {2, 3}, {260, 8}, {0, 3, 200, 11}},
                     });
    ExpectPlacements({40, 15},
                     {
                         {"too low", {2, 9}, {25, 8}, {2, 2, 27, 10}},
                         {"too far right", {20, 3}, {25, 8}, {5, 3, 30, 11}},
                         {"too high and too wide: capped", {2, 3}, {35, 14}, {0, 0, 35, 13}},
                     });
}

// The pick dialog that Idle found running, in screen coordinates, and the character at its
// top-left corner.
struct TSeenDialog {
    TRect Bounds;
    std::string Corner;
    int Cols;
};

class TWatchingApp : public TApplication {
public:
    using TApplication::TApplication;
    void Idle() override {
        TApplication::Idle();
        auto* D = dynamic_cast<PPickDialog>(Desktop->Current);
        if (!D || Seen) return;
        TPoint A = D->MakeGlobal(TPoint{0, 0});
        Seen = TSeenDialog{TRect(A, A + D->Size), std::string(Screen.At(A.X, A.Y).Text()),
                           D->ListBox->NumCols};
    }
    std::optional<TSeenDialog> Seen;
};

struct TItemSpec {
    const char* Text;
    const char* Value;
    std::vector<uint8_t> Data;
    bool Selected;
};

// The builders' lists; each call makes a new collection of them.
std::vector<TItemSpec> Items;
int Builds = 0;
int OtherBuilds = 0;

PCollection BuildItems() {
    ++Builds;
    auto* List = new TPickCollection(10, 10);
    for (const auto& S : Items) {
        PPickItem P = NewPickItem(S.Text, S.Value ? S.Value : "", S.Data);
        P->Selected = S.Selected;
        List->Insert(P);
    }
    return List;
}
PCollection BuildOther() {
    ++OtherBuilds;
    auto* List = new TPickCollection(1, 1);
    List->Insert(NewPickItem("other", "OTHER"));
    return List;
}
PCollection BuildNothing() {
    ++Builds;
    return nullptr;
}

// The heap blocks that an item's strings and payload take.
long OwnBlocks(const TPickItem& P) {
    return (P.Text != nullptr) + (P.Value != nullptr) + (P.Data != nullptr);
}

const std::vector<TItemSpec> Fruit = {
    {"apple", "A-1", {1, 2, 3}, false},
    {"banana", nullptr, {}, false},
    {"cherry", "C-3", {}, true},
    {"date", "0123456789ABCDEF", {9}, false},
};

// A dialog at the desktop's corner: input line 1 at screen (2, 3) with its button, input line 2
// at screen (2, 5) with its own button; input line 1 is selected.
class PickButtonTest : public ::testing::Test {
protected:
    PickButtonTest() {
        Items = Fruit;
        Builds = OtherBuilds = 0;
        Build(BuildItems);
    }

    void Build(TListBuilder Builder, int32_t Selection = 0) {
        Dialog = std::make_unique<TDialog>(TRect(0, 0, 60, 12), "Outer");
        Line1 = new TInputLine(TRect(2, 2, 22, 3), 10);
        Line2 = new TInputLine(TRect(2, 4, 22, 5), 10);
        Button1 =
            new TPickButton(TRect(22, 2, 25, 3), {nullptr, Selection, 1, Builder}, "Fruit", Line1);
        Button2 = new TPickButton(TRect(22, 4, 25, 5), {nullptr, 0, 0, BuildOther}, "Other", Line2);
        Dialog->Insert(Line1);
        Dialog->Insert(Button1);
        Dialog->Insert(Line2);
        Dialog->Insert(Button2);
        Desktop->Insert(Dialog.get());
        Line1->Select();
    }

    // Runs the outer dialog with Keys queued; Esc ends whichever dialog is left open.
    void Run(std::initializer_list<uint16_t> Keys) {
        for (uint16_t K : Keys) T.Key(K);
        T.Exec(Dialog.get());
    }
    // Opens the pick dialog with Up, moves Down times and accepts with Enter.
    void Choose(int Down) {
        std::vector<uint16_t> Keys{kbUp};
        Keys.insert(Keys.end(), Down, kbDown);
        Keys.push_back(kbEnter);
        for (uint16_t K : Keys) T.Key(K);
        T.Exec(Dialog.get());
    }
    TPickItem Picked() {
        TPickItem P;
        std::memset(&P, 0xA5, sizeof P);
        Button1->GetPicked(P);
        return P;
    }

    test::TTestApp<TWatchingApp> T;
    std::unique_ptr<TDialog> Dialog;
    PInputLine Line1 = nullptr;
    PInputLine Line2 = nullptr;
    PPickButton Button1 = nullptr;
    PPickButton Button2 = nullptr;
};

TEST_F(PickButtonTest, FaceInTheHistoryButtonColours) {
    TPoint At = Button1->MakeGlobal(TPoint{0, 0});
    EXPECT_EQ(T.Text(At.Y, At.X, 3), "▌↑▐");
    const uint8_t Attr = uint8_t(Dialog->GetColor(22));
    EXPECT_EQ(uint8_t(Button1->GetColor(1)), Attr);
    EXPECT_EQ(uint8_t(Button1->GetColor(2)), uint8_t(Dialog->GetColor(23)));
    for (int X = 0; X < 3; ++X) EXPECT_EQ(T.Driver.At(At.X + X, At.Y).Attr, Attr) << X;
}

TEST_F(PickButtonTest, TitleIsCutTo80Columns) {
    auto Times = [](int N, std::string_view S) {
        std::string All;
        for (int I = 0; I < N; ++I) All += S;
        return All;
    };
    const struct {
        std::string Long;
        size_t Kept;  // bytes: 80 columns at most, between characters
    } Cases[] = {
        {std::string(90, 't'), 80},        {std::string(79, 't') + "Ж", 81},
        {std::string(79, 't') + "日", 79}, {Times(41, "日"), 40 * 3},
        {Times(100, "é"), 80 * 2},         {Times(80, "e\u0301"), 80 * 3},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Long);
        TPickButton B(TRect(0, 0, 3, 1), {}, C.Long, Line1);
        EXPECT_EQ(B.Title, C.Long.substr(0, C.Kept));
    }
}

TEST_F(PickButtonTest, SizedByTheWidestTextInColumns) {
    // The widest text takes six columns (日本語, nine bytes): two columns of eight rows, 23
    // wide, as for the fruit below.
    Items = {{"日本語", "J", {}, false},
             {"Отчёт", "R", {}, false},
             {"한국", "K", {}, false},
             {"e\xCC\x81t\xC3\xA9", "E", {}, false}};
    Run({kbUp});
    ASSERT_TRUE(T.App->Seen);
    EXPECT_EQ(T.App->Seen->Bounds, TRect(2, 4, 25, 12));
    EXPECT_EQ(T.App->Seen->Cols, 2);
}

TEST_F(PickButtonTest, GetPickedIsZerosBeforeAnyChoice) {
    TPickItem P = Picked();
    EXPECT_EQ(P.Text, nullptr);
    EXPECT_EQ(P.Value, nullptr);
    EXPECT_EQ(P.Data, nullptr);
    EXPECT_EQ(P.DataSize, 0);
    EXPECT_EQ(P.Selected, 0);
}

TEST_F(PickButtonTest, OpensBelowTheInputLineWithTheDialogsGrid) {
    Run({kbUp});
    ASSERT_TRUE(T.App->Seen);
    // 4 items of at most 6 characters: 2 columns, 8 rows, 23 wide; the input line is at
    // screen (2, 3) and the desktop starts on screen row 1.
    EXPECT_EQ(T.App->Seen->Bounds, TRect(2, 4, 25, 12));
    EXPECT_EQ(T.App->Seen->Corner, "╔");  // the double-line frame's corner
    EXPECT_EQ(T.App->Seen->Cols, 2);
}

TEST_F(PickButtonTest, SuccessiveChoicesReplaceTheCopy) {
    struct TStep {
        const char* Name;
        int Down;  // Down keys from the first item
        const char* Text;
        const char* Value;
        std::vector<uint8_t> Data;
        uint8_t Selected;
        const char* Line;  // the input line afterwards
    } const Steps[] = {
        {"with payload", 0, "apple", "A-1", {1, 2, 3}, 0, "A-1"},
        {"no Value: the line stays", 1, "banana", nullptr, {}, 0, "A-1"},
        {"with payload again", 0, "apple", "A-1", {1, 2, 3}, 0, "A-1"},
        {"no payload after one with", 2, "cherry", "C-3", {}, 1, "C-3"},
        {"Value cut to MaxLen", 3, "date", "0123456789ABCDEF", {9}, 0, "0123456789"},
    };
    Dialog.reset();
    { SCOPED_TRACE("gtest keeps the blocks of its first trace for good"); }
    const long Base = LiveBlocks();
    Build(BuildItems);
    for (const auto& S : Steps) {
        SCOPED_TRACE(S.Name);
        const long Before = LiveBlocks() - OwnBlocks(Picked());
        Choose(S.Down);
        // The dialog and its collection are gone: everything below reads the button's copy.
        TPickItem P = Picked();
        EXPECT_EQ(StrView(P.Text), S.Text);
        EXPECT_EQ(P.Value == nullptr, S.Value == nullptr);
        EXPECT_EQ(StrView(P.Value), S.Value ? S.Value : "");
        ASSERT_EQ(P.DataSize, S.Data.size());
        EXPECT_EQ(P.Data == nullptr, S.Data.empty());
        if (P.Data) {
            auto* Bytes = static_cast<const uint8_t*>(P.Data);
            EXPECT_EQ(std::vector<uint8_t>(Bytes, Bytes + P.DataSize), S.Data);
        }
        EXPECT_EQ(P.Selected, S.Selected);
        EXPECT_EQ(P.Text, Button1->Item->Text);  // lent, not copied
        EXPECT_EQ(Line1->Data, S.Line);
        EXPECT_EQ(Line1->SelStart, 0);
        EXPECT_EQ(Line1->SelEnd, int(Line1->Data.size()));
        // Of all that one activation made, only the new copy's blocks are left.
        EXPECT_EQ(LiveBlocks(), Before + OwnBlocks(P));
    }
    EXPECT_EQ(Builds, int(std::size(Steps)));
    EXPECT_EQ(OtherBuilds, 0);
    Dialog.reset();
    EXPECT_EQ(LiveBlocks(), Base);
}

TEST_F(PickButtonTest, AValueTooLongForTheLineIsCutBetweenCharacters) {
    Items = {{"long", "aЖЖЖЖЖ", {}, false}};  // 11 bytes for a MaxLen of 10
    Build(BuildItems);
    Choose(0);
    EXPECT_EQ(Line1->Data, "aЖЖЖЖ");
}

TEST_F(PickButtonTest, CancelKeepsTheCopyAndTheLine) {
    Choose(2);
    const TPickItem Kept = Picked();
    const long Before = LiveBlocks();
    Run({kbUp, kbDown, kbEsc});
    EXPECT_EQ(Builds, 2);
    EXPECT_EQ(LiveBlocks(), Before);  // the second collection went with its dialog
    TPickItem P = Picked();
    EXPECT_EQ(P.Text, Kept.Text);
    EXPECT_EQ(StrView(P.Text), "cherry");
    EXPECT_EQ(Line1->Data, "C-3");
}

TEST_F(PickButtonTest, OpensWithTheSourceSelectionFocused) {
    Build(BuildItems, 2);
    Run({kbUp, kbEnter});
    EXPECT_EQ(StrView(Picked().Text), "cherry");
}

TEST_F(PickButtonTest, ChecksMarksAreOffInThePickDialog) {
    // The source asks for multi-select; Space then selects the item instead of marking it.
    ASSERT_TRUE(Button1->Source.MultiSelect);
    Run({kbUp, kbSpace});
    EXPECT_EQ(StrView(Picked().Text), "apple");
    EXPECT_EQ(Line1->Data, "A-1");
}

TEST_F(PickButtonTest, NothingToPickLeavesCopyAndLine) {
    struct TCase {
        const char* Name;
        TListBuilder Builder;
        int Builds;
    } const Cases[] = {
        {"no Builder", nullptr, 0},
        {"a Builder that returns null", BuildNothing, 1},
        {"an empty list", BuildItems, 1},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Items.clear();
        Builds = 0;
        T.App->Seen.reset();
        Build(C.Builder);
        Line1->Data = "kept";
        const long Before = LiveBlocks();
        T.Driver.FallbackKey = kbEnter;  // Enter accepts in an empty pick dialog
        TEvent E = TEvent::Key(kbUp);
        Button1->HandleEvent(E);
        T.Driver.FallbackKey = 0;
        EXPECT_EQ(E.What, evNothing);
        EXPECT_EQ(Builds, C.Builds);
        EXPECT_EQ(T.App->Seen.has_value(), C.Builder == BuildItems);
        EXPECT_EQ(LiveBlocks(), Before);
        EXPECT_EQ(Picked().Text, nullptr);
        EXPECT_EQ(Line1->Data, "kept");
    }
}

TEST_F(PickButtonTest, UpActsOnlyForTheSelectedInputLine) {
    struct TCase {
        const char* Name;
        int Selected;  // 1 or 2: the input line selected; 0: another view
        int Builds, OtherBuilds;
    } const Cases[] = {
        {"line 1", 1, 1, 0},
        {"line 2", 2, 0, 1},
        {"neither", 0, 0, 0},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Build(BuildItems);
        Builds = OtherBuilds = 0;
        if (C.Selected == 0) Dialog->Insert(new TInputLine(TRect(2, 6, 22, 7), 10));
        if (C.Selected == 2) Line2->Select();
        Run({kbUp});
        EXPECT_EQ(Builds, C.Builds);
        EXPECT_EQ(OtherBuilds, C.OtherBuilds);
    }
}

TEST_F(PickButtonTest, UpIsLeftAloneWhileAnotherViewIsSelected) {
    Line2->Select();
    TEvent E = TEvent::Key(kbUp);
    Button1->HandleEvent(E);
    EXPECT_EQ(E.What, evKeyDown);
    EXPECT_EQ(E.KeyCode, kbUp);
    EXPECT_EQ(Builds, 0);
}

TEST_F(PickButtonTest, AnyClickOpensWithoutMovingTheFocus) {
    Line2->Select();
    const TPoint At = Button1->MakeGlobal(TPoint{1, 0});
    struct TCase {
        const char* Name;
        uint8_t Button;
    } const Cases[] = {
        {"left", mbLeftButton}, {"right", mbRightButton}, {"middle", mbMiddleButton}};
    int Expected = 0;
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        T.Click(At.X, At.Y, C.Button);
        T.Exec(Dialog.get());
        EXPECT_EQ(Builds, ++Expected);
        EXPECT_EQ(Dialog->Current, Line2);
    }
}

TEST(PickButtonScreenTest, WideAndSmallScreensKeepTheDialogOnTheDesktop) {
    struct TCase {
        const char* Name;
        int Cols, Rows;
        std::string Text;
        TRect Bounds;  // on the screen
    } const Cases[] = {
        {"one column of 100 characters", 80, 25, std::string(100, 'w'), {0, 4, 80, 12}},
        {"40 x 12", 40, 12, "x", {2, 1, 23, 9}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        test::TTestApp<TWatchingApp> T(C.Cols, C.Rows);
        Items = {{C.Text.c_str(), nullptr, {}, false}};
        auto Outer = std::make_unique<TDialog>(TRect(0, 0, 30, 6), "Outer");
        auto* Line = new TInputLine(TRect(2, 2, 22, 3), 10);
        auto* Button = new TPickButton(TRect(22, 2, 25, 3), {nullptr, 0, 0, BuildItems}, "W", Line);
        Outer->Insert(Line);
        Outer->Insert(Button);
        Desktop->Insert(Outer.get());
        T.Key(kbUp);
        T.Exec(Outer.get());
        ASSERT_TRUE(T.App->Seen);
        EXPECT_EQ(T.App->Seen->Bounds, C.Bounds);
    }
}

// A builder that captures runs at every opening and lists what it sees then; one that
// returns nothing opens nothing. Up Enter takes the first item in sorted order.
TEST(PickButtonBuilderTest, ACapturingBuilderListsWhatItSeesAtEachOpening) {
    test::TTestApp<> T;
    std::vector<std::string> Colours{"Red", "Green"};
    int Calls = 0;
    TDialog Outer(TRect(0, 0, 30, 6), "Outer");
    auto* Line = Outer.Insert(std::make_unique<TInputLine>(TRect(2, 2, 22, 3), 10));
    auto* Button = Outer.Insert(std::make_unique<TPickButton>(
        TRect(22, 2, 25, 3),
        [&] {
            ++Calls;
            return Colours.empty() ? nullptr : MakePickList(Colours, "- ");
        },
        "Colours", Line));
    EXPECT_EQ(Button->PickedValue(), std::nullopt);
    const struct {
        std::vector<std::string> Colours;
        std::string Line;
    } Steps[] = {{{"Red", "Green"}, "Green"}, {{"Blue", "Teal"}, "Blue"}, {{}, "Blue"}};
    for (const auto& S : Steps) {
        SCOPED_TRACE(S.Line);
        Colours = S.Colours;
        Line->Select();
        T.Key(kbUp);
        T.Key(kbEnter);
        T.Exec(&Outer);
        EXPECT_EQ(Line->Data, S.Line);
        EXPECT_EQ(Button->PickedValue(), S.Line);
    }
    EXPECT_EQ(Calls, 3);
    const TListBuilder Classic = Button->Source.Builder;  // a copy: the record is packed
    EXPECT_EQ(Classic, nullptr);
}

}  // namespace
}  // namespace tui
