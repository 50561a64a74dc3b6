// picklist's dialog on a headless screen: its layout, the keys that end it, what it took.
#include "picker/pick_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <picklist/testkit/test_app.h>

namespace tui::picker {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(PickLayout, TheDialogFitsItsListAndItsTextsWithinTheDesktop) {
    struct TCase {
        const char* Name;
        TPoint Desk;
        int Count, Longest, Columns;
        TDialogTexts Texts;
        TLayout Expected;
    };
    const TDialogTexts Title{8, 0, 0};  // "picklist"
    const std::vector<TCase> Cases = {
        // The pick button's four columns of 15 cells and 12 rows; its width, 71.
        {"many short", {80, 24}, 1000, 12, 0, Title, {{4, 3, 75, 20}, 4, true, false, false}},
        {"many long", {80, 24}, 1000, 40, 0, Title, {{17, 3, 62, 20}, 1, true, false, false}},
        // Few items: two columns, 6 rows; the buttons ask for 25 cells.
        {"three", {80, 24}, 3, 4, 0, Title, {{27, 6, 52, 17}, 2, true, false, false}},
        {"a long title", {80, 24}, 3, 4, 0, {50, 0, 0}, {{9, 6, 71, 17}, 2, true, false, false}},
        {"a header per column",
         {80, 24},
         1000,
         2,
         0,
         {8, 12, 0},
         {{13, 2, 66, 21}, 4, true, true, false}},
        {"a header wider than the desktop",
         {80, 24},
         1000,
         2,
         0,
         {8, 20, 0},
         {{0, 2, 80, 21}, 4, true, true, false}},
        {"a footer", {80, 24}, 3, 4, 0, {8, 0, 40}, {{19, 5, 61, 18}, 2, true, false, true}},
        {"given columns", {80, 24}, 10, 5, 3, Title, {{26, 6, 54, 17}, 3, true, false, false}},
        {"given columns, many",
         {80, 24},
         100,
         5,
         3,
         Title,
         {{26, 3, 54, 20}, 3, true, false, false}},
        {"wider than the desktop",
         {40, 24},
         1000,
         60,
         0,
         Title,
         {{0, 3, 40, 20}, 1, true, false, false}},
        // Too small: rows go first, then the buttons, the footer, the header.
        {"short", {80, 10}, 1000, 12, 0, Title, {{4, 0, 75, 10}, 4, true, false, false}},
        {"too narrow for buttons",
         {20, 7},
         3,
         4,
         0,
         Title,
         {{0, 0, 20, 7}, 2, false, false, false}},
        {"header and footer on 20x7",
         {20, 7},
         3,
         4,
         0,
         {8, 4, 6},
         {{0, 0, 20, 7}, 2, false, true, true}},
        {"header and footer on 30x6",
         {30, 6},
         3,
         4,
         0,
         {8, 4, 6},
         {{2, 0, 27, 6}, 2, false, true, false}},
        {"header and footer on 30x4",
         {30, 4},
         3,
         4,
         0,
         {8, 4, 6},
         {{2, 0, 27, 4}, 2, false, false, false}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const TLayout L = LayoutFor(C.Desk, C.Count, C.Longest, C.Columns, C.Texts);
        EXPECT_EQ(L.Columns, C.Expected.Columns);
        EXPECT_EQ(L.Buttons, C.Expected.Buttons);
        EXPECT_EQ(L.Header, C.Expected.Header);
        EXPECT_EQ(L.Footer, C.Expected.Footer);
        EXPECT_TRUE(L.Bounds == C.Expected.Bounds)
            << L.Bounds.A.X << "," << L.Bounds.A.Y << " " << L.Bounds.B.X << "," << L.Bounds.B.Y;
    }
}

// The dialog's width on a wide screen for each title: measured in columns, capped at 80.
TEST(PickLayout, ALongTitleWidensTheDialogByItsColumnsUpTo80) {
    test::TTestApp<TPickApp> Screen(200, 30);
    auto WidthFor = [&Screen](const std::string& Title) {
        TPickListBuilder Builder({"", false, false, {}});
        Builder.Add(BlockOf("a\nb\nc\n"), '\n');
        TPickList Items = Builder.Finish();
        TPickOptions Options;
        Options.Filter = false;
        Options.Title = Title;
        Screen.Driver.FallbackKey = kbEsc;
        const TDialogResult R = RunPickDialog(Items, Options);
        Screen.Driver.FallbackKey = 0;
        return R.Dialog->Size.X;
    };
    auto Times = [](int N, const std::string& S) {
        std::string All;
        for (int I = 0; I < N; ++I) All += S;
        return All;
    };
    const int Sixty = WidthFor(std::string(60, 'x'));
    const int Eighty = WidthFor(std::string(80, 'x'));
    EXPECT_GT(Sixty, WidthFor(std::string(40, 'x')));
    EXPECT_GT(Eighty, Sixty);
    EXPECT_EQ(WidthFor(Times(30, "日")), Sixty) << "60 columns in 90 bytes";
    EXPECT_EQ(WidthFor(Times(60, "e\u0301")), Sixty) << "60 columns in 180 bytes";
    EXPECT_EQ(WidthFor(std::string(120, 'x')), Eighty);
    EXPECT_EQ(WidthFor(Times(100, "日")), Eighty);
}

// The classic dialog, without a filter line, unless a test sets one.
class PickRun : public ::testing::Test {
protected:
    PickRun() { Options.Filter = false; }

    // Runs the dialog over four items with the input queued; once it is used up, Fallback.
    TDialogResult Run(const std::vector<uint16_t>& Keys, bool Multi = false,
                      uint16_t Fallback = kbEsc) {
        Options.Multi = Multi;
        const TItemRules Rules{"", Multi, false, Options.Selected};
        TPickListBuilder Builder(Rules);
        Builder.Add(BlockOf("delta\nalpha\ncharlie\nbravo\n"), '\n');
        Items = Builder.Finish();
        for (uint16_t K : Keys) Screen.Key(K);
        Screen.Driver.FallbackKey = Fallback;
        TDialogResult R = RunPickDialog(Items, Options);
        Screen.Driver.FallbackKey = 0;
        return R;
    }

    // The texts of the items taken.
    static std::vector<std::string> TextsOf(const TDialogResult& R) {
        std::vector<std::string> Texts;
        for (const TPickItem* Item : R.Chosen) Texts.emplace_back(StrView(Item->Text).substr(1));
        return Texts;
    }

    test::TTestApp<test::TProbeApp<TPickApp>> Screen;
    TPickOptions Options;
    TPickList Items;
};

// List order: alpha, bravo, charlie, delta.
TEST_F(PickRun, KeysEndTheDialogWithTheirOutcome) {
    struct TCase {
        std::vector<uint16_t> Keys;
        bool Multi;
        TOutcome Outcome;
        std::vector<std::string> Chosen;
    };
    const std::vector<TCase> Cases = {
        {{kbEnter}, false, TOutcome::Taken, {"alpha"}},
        {{kbDown, kbDown, kbEnter}, false, TOutcome::Taken, {"charlie"}},
        {{kbCtrlPgDn, kbEnter}, false, TOutcome::Taken, {"delta"}},
        {{kbEsc}, false, TOutcome::Cancelled, {}},
        {{kbDown, kbCtrlC}, false, TOutcome::Interrupted, {}},
        {{kbSpace, kbDown, kbSpace, kbEnter}, true, TOutcome::Taken, {"alpha", "charlie"}},
        {{kbDown, kbEnter}, true, TOutcome::Taken, {"bravo"}},  // none marked: the focused one
        {{kbSpace, kbEsc}, true, TOutcome::Cancelled, {}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(::testing::PrintToString(C.Keys));
        const TDialogResult R = Run(C.Keys, C.Multi);
        EXPECT_EQ(R.Outcome, C.Outcome);
        EXPECT_EQ(TextsOf(R), C.Chosen);
        EXPECT_TRUE(R.Dialog);
    }
}

// The dialog has two columns of 11 cells and six rows, so it is 27 wide and 11 high, at
// column 26 and row 6 of the desktop above the key hints: its button row is row 14, Cancel at
// columns 41 to 50, the close icon at columns 28 to 30 of row 6.
TEST_F(PickRun, TheCancelButtonAndTheCloseIconCancelAndDeleteIsNotShown) {
    std::string ButtonRow;
    Screen.App->OnIdle = [&] { ButtonRow = Screen.Row(14); };
    EXPECT_EQ(Run({}).Outcome, TOutcome::Cancelled);
    EXPECT_THAT(ButtonRow, ::testing::HasSubstr("Select"));
    EXPECT_THAT(ButtonRow, ::testing::HasSubstr("Cancel"));
    EXPECT_THAT(ButtonRow, ::testing::Not(::testing::HasSubstr("Delete")));

    // Were the clicks missed, Enter would take an item.
    for (TPoint At : {TPoint{45, 14}, TPoint{29, 6}}) {
        Screen.Click(At.X, At.Y);
        EXPECT_EQ(Run({}, false, kbEnter).Outcome, TOutcome::Cancelled) << At.X << "," << At.Y;
    }
}

TEST_F(PickRun, TheKeyHintsShowWhatWorksAndTheirClicksDoIt) {
    struct TCase {
        bool Multi;
        const char* Hints;
        int ClickAt;  // column of a hint on the bottom row
        TOutcome Outcome;
        std::vector<std::string> Chosen;
    };
    const std::vector<TCase> Cases = {
        {false, " Enter Take  Esc Cancel ", 2, TOutcome::Taken, {"alpha"}},
        {false, " Enter Take  Esc Cancel ", 14, TOutcome::Cancelled, {}},
        {true,
         " Enter Take  Space Mark  Ctrl+Space All  Alt+Space None  Esc Cancel ",
         14,
         TOutcome::Taken,
         {"alpha"}},  // marked, then the focus moved on
        {true,
         " Enter Take  Space Mark  Ctrl+Space All  Alt+Space None  Esc Cancel ",
         27,
         TOutcome::Taken,
         {"alpha", "bravo", "charlie", "delta"}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Hints + std::to_string(C.ClickAt));
        std::string Hints;
        // The hints show once the dialog is up; the click comes after them, Enter after that.
        Screen.App->OnIdle = [&] {
            Hints = Screen.Row(24);
            Screen.Click(C.ClickAt, 24);
            Screen.Driver.FallbackKey = kbEnter;
        };
        const TDialogResult R = Run({}, C.Multi, 0);
        EXPECT_EQ(Hints.substr(0, std::string(C.Hints).size()), C.Hints);
        EXPECT_EQ(R.Outcome, C.Outcome);
        EXPECT_EQ(TextsOf(R), C.Chosen);
    }
}

TEST_F(PickRun, TheFilterLineNarrowsAndItsKeysMark) {
    struct TStep {
        const char* Typed;  // first, when not null
        uint16_t Key;       // then, when not 0
    };
    struct TCase {
        const char* Query;
        bool Multi;
        std::vector<TStep> Steps;
        TOutcome Outcome;
        std::vector<std::string> Chosen;
    };
    const std::vector<TCase> Cases = {
        {"", false, {{"ch", kbEnter}}, TOutcome::Taken, {"charlie"}},
        {"", false, {{"^b", kbEnter}}, TOutcome::Taken, {"bravo"}},  // after the items' blank
        {"ar", false, {{nullptr, kbEnter}}, TOutcome::Taken, {"charlie"}},
        {"",
         true,
         {{nullptr, kbTab}, {nullptr, kbTab}, {nullptr, kbEnter}},
         TOutcome::Taken,
         {"alpha", "bravo"}},
        // Marked, then hidden by the filter: still taken.
        {"", true, {{"d", kbTab}, {nullptr, kbEsc}, {"zz", kbEnter}}, TOutcome::Taken, {"delta"}},
        {"x", false, {{nullptr, kbEsc}, {nullptr, kbEsc}}, TOutcome::Cancelled, {}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Query << " " << C.Multi << " " << C.Chosen.size());
        Options.Filter = true;
        Options.Query = C.Query;
        for (const TStep& S : C.Steps) {
            if (S.Typed) Screen.Type(S.Typed);
            if (S.Key) Screen.Key(S.Key);
        }
        const TDialogResult R = Run({}, C.Multi, kbEsc);
        EXPECT_EQ(R.Outcome, C.Outcome);
        EXPECT_EQ(TextsOf(R), C.Chosen);
    }
}

// Lines that come while the dialog runs join the sorted list; the focus and the marks stay on
// their items.
TEST_F(PickRun, ItemsReadWhileTheDialogRunsKeepTheFocusAndTheMarks) {
    struct TCase {
        bool Multi;
        uint16_t Key;  // on the second of "m", "x"
        std::vector<std::string> Chosen;
    };
    const std::vector<TCase> Cases = {
        {false, kbDown, {"x"}}, {true, kbTab, {"m"}},  // marks m and moves to x
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Multi);
        Options.Filter = true;
        Options.Multi = C.Multi;
        TPickListBuilder Builder(TItemRules{"", C.Multi, false, Options.Selected, Options.Order});
        const auto Made = [&Builder](size_t N) {
            while (Builder.Count() < N) std::this_thread::yield();
        };
        Builder.Add(BlockOf("x\nm\n"), '\n');
        Made(2);
        std::atomic<bool> Ended = false;
        const TReading Reading{Builder, Ended};
        Items = TPickList{};
        Items.List = std::make_unique<TPickCollection>(4, 4);
        Items.List->Order = Options.Order;
        std::string Title;
        Screen.App->OnIdle = [&] {
            Builder.Add(BlockOf("z\nb\na\n"), '\n');
            Made(5);
            Ended = true;
            Screen.Driver.FallbackKey = kbEnter;
        };
        Screen.Key(C.Key);
        const TDialogResult R = RunPickDialog(Items, Options, &Reading);
        EXPECT_EQ(R.Outcome, TOutcome::Taken);
        EXPECT_EQ(TextsOf(R), C.Chosen);
        EXPECT_EQ(R.Dialog->ListBox->List->Count, 5);
        EXPECT_EQ(R.Dialog->Title, "picklist");
    }
}

// Once the input has ended, no merge comes while items are still being made, not even for
// more items than the list holds; the last items made are then taken by one merge, and their
// marks (--select-all) are counted. The builder has no threads: a block is made when the test
// waits on its pool.
TEST_F(PickRun, AfterTheEndOneMergeTakesTheLastItemsOnceAllAreMade) {
    Options.Multi = true;
    TPickListBuilder Builder(TItemRules{"", true, true, {}, Options.Order},
                             [](const std::function<void()>&) -> std::thread {
                                 throw std::system_error(std::make_error_code(
                                     std::errc::resource_unavailable_try_again));
                             });
    Builder.Add(BlockOf("delta\nalpha\ncharlie\nbravo\n"), '\n');
    Builder.Pool().Wait();
    std::atomic<bool> Ended = false;
    const TReading Reading{Builder, Ended};
    Items = TPickList{};
    Items.List = std::make_unique<TPickCollection>(4, 4);
    Items.List->Order = Options.Order;
    const TPickCollection* List = Items.List.get();
    std::vector<int> Counts;  // of the list at each idle pass after the end
    std::function<void()> Step = [&] {
        if (!Ended) {
            Builder.Add(BlockOf("echo\nfoxtrot\ngolf\nhotel\nindia\n"), '\n');
            Builder.Pool().Wait();
            Builder.Add(BlockOf("juliet\n"), '\n');  // the last block, not made yet
            Ended = true;
        } else {
            Counts.push_back(List->Count);
            if (Counts.size() == 1) Builder.Pool().Wait();
            if (Counts.size() == 2) Screen.Driver.FallbackKey = kbEnter;
        }
        Screen.App->OnIdle = Step;
    };
    Screen.App->OnIdle = Step;
    const TDialogResult R = RunPickDialog(Items, Options, &Reading);
    EXPECT_EQ(R.Outcome, TOutcome::Taken);
    EXPECT_THAT(Counts, ElementsAre(4, 10)) << "none while juliet is made, then one for all";
    EXPECT_EQ(R.Dialog->ListBox->MarkedCount(), 10);
    EXPECT_EQ(R.Chosen.size(), 10U);
    EXPECT_EQ(R.Dialog->Title, "picklist");
}

TEST_F(PickRun, FilterKeyHints) {
    Options.Filter = true;
    std::string Hints;
    Screen.App->OnIdle = [&] {
        Hints = Screen.Row(24);
        Screen.Click(15, 24);  // Tab Mark
        Screen.Click(15, 24);
        Screen.Driver.FallbackKey = kbEnter;
    };
    const TDialogResult R = Run({}, true, 0);
    EXPECT_THAT(Hints, ::testing::StartsWith(" Enter Take  Tab Mark  Ctrl+Space Shown  Alt+Space "
                                             "None  Esc Clear/Cancel "));
    EXPECT_EQ(TextsOf(R), (std::vector<std::string>{"alpha", "bravo"}));
}

bool Within(const TRect& Outer, const TRect& R) {
    return R.A.X >= Outer.A.X && R.A.Y >= Outer.A.Y && R.B.X <= Outer.B.X && R.B.Y <= Outer.B.Y;
}

bool Overlap(TRect A, const TRect& B) {
    A.Intersect(B);
    return !A.Empty();
}

// At every screen size from 20x8 up, with and without a header and a footer, the parts of the
// dialog lie apart inside it, and it lies on the desktop.
TEST(PickDialogSizes, NothingOverlaps) {
    struct TTexts {
        const char* Title;
        const char* Header;
        const char* Footer;
    } const Texts[] = {{"picklist", "", ""}, {"A rather long title here", "Name", "Space marks"}};
    for (int W = 20; W <= 90; W += 7) {
        for (int H : {8, 9, 10, 12, 15, 20, 30}) {
            for (const TTexts& T : Texts) {
                SCOPED_TRACE(::testing::Message() << W << "x" << H << " " << T.Title);
                test::TTestApp<TPickApp> Screen(W, H);
                TPickOptions Options;
                Options.Title = T.Title;
                Options.Header = T.Header;
                Options.Footer = T.Footer;
                TPickListBuilder Builder({});
                Builder.Add(BlockOf("bat\ncat\ndog\n"), '\n');
                TPickList Items = Builder.Finish();
                Screen.Driver.FallbackKey = kbEsc;
                const TDialogResult R = RunPickDialog(Items, Options);
                const TPickDialog& D = *R.Dialog;
                ASSERT_TRUE(Within(TRect({}, Desktop->Size), D.GetBounds()));
                std::vector<TRect> Parts;
                D.ForEach([&](PView V) {
                    if (V != D.Frame && V->GetState(sfVisible)) Parts.push_back(V->GetBounds());
                });
                const TRect Inside(0, 0, D.Size.X, D.Size.Y);
                for (size_t I = 0; I < Parts.size(); ++I) {
                    EXPECT_TRUE(Within(Inside, Parts[I]));
                    for (size_t J = I + 1; J < Parts.size(); ++J) {
                        EXPECT_FALSE(Overlap(Parts[I], Parts[J]))
                            << I << " and " << J << ": " << Parts[I].A.X << "," << Parts[I].A.Y
                            << " " << Parts[I].B.X << "," << Parts[I].B.Y << " / " << Parts[J].A.X
                            << "," << Parts[J].A.Y << " " << Parts[J].B.X << "," << Parts[J].B.Y;
                    }
                }
                EXPECT_GE(D.ListBox->Size.Y, 1);
            }
        }
    }
}

TEST_F(PickRun, TheFirstNamedItemIsFocused) {
    Options.Selected = {"charlie", "delta"};
    const TDialogResult R = Run({kbEnter});
    EXPECT_THAT(TextsOf(R), ElementsAre("charlie"));
}

// A run of the dialog on a screen of Start cells: Typed and Keys, then the screen becomes
// Size (when it differs), then at the first idle pass the rows are seen and Enter is pressed.
struct TResizeRun {
    TPoint Start, Size;
    const char* Lines;
    const char* Typed;
    std::vector<uint16_t> Keys;
    bool Reading;  // the input is still being read, from the first two lines on
};

struct TSeen {
    std::vector<std::string> Rows;
    std::vector<std::string> Taken;
};

TSeen RunResized(const TResizeRun& Run, const TPickOptions& Options) {
    test::TTestApp<test::TProbeApp<TPickApp>> Screen(Run.Start.X, Run.Start.Y);
    const TItemRules Rules{"", Options.Multi, false, Options.Selected, Options.Order};
    TPickListBuilder Builder(Rules);
    std::atomic<bool> Ended = false;
    const TReading Reading{Builder, Ended};
    TPickList Items;
    if (Run.Reading) {
        Builder.Add(BlockOf(Run.Lines), '\n');
        while (Builder.Count() < 2) std::this_thread::yield();
        Items.List = std::make_unique<TPickCollection>(4, 4);
        Items.List->Order = Options.Order;
    } else {
        Builder.Add(BlockOf(Run.Lines), '\n');
        Items = Builder.Finish();
    }
    Screen.Type(Run.Typed);
    for (uint16_t K : Run.Keys) Screen.Key(K);
    if (Run.Size != Run.Start) Screen.Driver.Resize(Run.Size.X, Run.Size.Y);
    TSeen Seen;
    Screen.App->OnIdle = [&] {
        for (int Y = 0; Y < Run.Size.Y; ++Y) Seen.Rows.push_back(Screen.Row(Y));
        Screen.Driver.FallbackKey = kbEnter;
    };
    const TDialogResult R = RunPickDialog(Items, Options, Run.Reading ? &Reading : nullptr);
    Ended = true;
    for (const TPickItem* Item : R.Chosen) Seen.Taken.emplace_back(StrView(Item->Text).substr(1));
    return Seen;
}

// A resize lays the dialog out as a start at the new size would, with the focus, the marks and
// the filter kept: the screens are the same.
TEST(PickResize, TheDialogIsLaidOutAgainForTheNewSize) {
    struct TCase {
        const char* Name;
        TPoint Size;
        bool Multi, Filter;
        const char* Footer;
        const char* Typed;
        std::vector<uint16_t> Keys;
        bool Reading;
        std::vector<std::string> Taken;
    };
    const char* const Four = "delta\nalpha\ncharlie\nbravo\n";
    const std::vector<TCase> Cases = {
        {"grown", {140, 40}, false, false, "", "", {kbDown, kbDown}, false, {"charlie"}},
        {"shrunk, filtered and marked",
         {60, 15},
         true,
         true,
         "Tab marks",
         "a",
         {kbTab, kbDown},
         false,
         {"alpha"}},
        {"too small for the buttons", {24, 9}, false, false, "keys", "", {kbEnd}, false, {"delta"}},
        {"Cancel focused", {140, 40}, false, false, "", "", {kbShiftTab}, false, {}},
        {"Cancel focused, no room for it",
         {24, 9},
         false,
         false,
         "",
         "",
         {kbShiftTab},
         false,
         {"alpha"}},
        {"still reading", {140, 40}, false, true, "", "", {kbDown}, true, {"bravo"}},
        {"still reading, shrunk", {50, 12}, true, true, "", "", {kbTab}, true, {"alpha"}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TPickOptions Options;
        Options.Multi = C.Multi;
        Options.Filter = C.Filter;
        Options.Footer = C.Footer;
        const TSeen Resized =
            RunResized({{80, 25}, C.Size, Four, C.Typed, C.Keys, C.Reading}, Options);
        const TSeen Started =
            RunResized({C.Size, C.Size, Four, C.Typed, C.Keys, C.Reading}, Options);
        EXPECT_EQ(Resized.Rows, Started.Rows);
        EXPECT_EQ(Resized.Taken, C.Taken);
        EXPECT_EQ(Started.Taken, C.Taken);
    }
}

// The focused item deep in a long list stays in sight when the list has fewer rows or columns.
TEST(PickResize, TheFocusedItemStaysInSight) {
    std::string Lines;
    for (int I = 0; I < 100; ++I) Lines += "line" + std::to_string(100 + I) + "\n";
    struct TCase {
        TPoint Size;
        int Columns;
        std::vector<uint16_t> Keys;
        const char* Focused;
    };
    const std::vector<TCase> Cases = {
        {{60, 12}, 1, {kbCtrlPgDn}, "line199"},
        {{40, 12}, 0, {kbCtrlPgDn}, "line199"},
        {{140, 40}, 0, {kbCtrlPgDn}, "line199"},
        {{60, 10}, 1, {kbPgDn, kbDown}, "line113"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(::testing::Message() << C.Size.X << "x" << C.Size.Y << " " << C.Columns);
        TPickOptions Options;
        Options.Filter = false;
        Options.Columns = C.Columns;
        const TSeen Seen =
            RunResized({{80, 25}, C.Size, Lines.c_str(), "", C.Keys, false}, Options);
        const auto Shows = [&](const std::string& Row) {
            return Row.find(C.Focused) != std::string::npos;
        };
        EXPECT_TRUE(std::any_of(Seen.Rows.begin(), Seen.Rows.end(), Shows));
        EXPECT_THAT(Seen.Taken, ElementsAre(C.Focused));
    }
}

}  // namespace
}  // namespace tui::picker
