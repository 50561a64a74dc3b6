// The pick dialog of picklist: the application with its key hints, the layout, Ctrl+C and
// Ctrl+Z, the buttons hidden when not wanted, the run.
#include "picker/pick_screen.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include <picklist/framework/dialogs/button.h>
#include <picklist/framework/dialogs/static_text.h>
#include <picklist/framework/menus/status_line.h>
#include <picklist/framework/program/desktop.h>
#include <picklist/framework/program/program.h>
#include <picklist/picklist/pick_button.h>
#include <picklist/picklist/pick_commands.h>
#include <picklist/platform/terminal/key_codes.h>
#include <picklist/platform/text/graphemes.h>

namespace tui::picker {

namespace {

constexpr uint16_t cmInterrupt = 1100;
// The key hints that mark: the dialog hands their keys to the list box.
constexpr uint16_t cmMarkItem = 1101;
constexpr uint16_t cmMarkAll = 1102;
constexpr uint16_t cmMarkNone = 1103;
constexpr uint16_t cmMarkMove = 1104;
constexpr uint16_t cmEscKey = 1105;   // Esc: the filter's clearing before the cancel
constexpr uint16_t cmNoItems = 1106;  // the input ended without an item
// A list still being read is laid out for this many items, as wide as the widest line made so
// far, or this wide before any.
constexpr int StreamingCount = 1 << 20;
constexpr int StreamingWidth = 30;
constexpr std::string_view ReadingMark = " (reading)";
// While the input is read, the lines made join the list at least this often.
constexpr auto TakeAtLeastEvery = std::chrono::seconds(1);
constexpr int ReadingWakeMs = 20;  // how soon lines read join the list
constexpr uint16_t hcSingle = 1;   // the dialog's help context, for the hints
constexpr uint16_t hcMulti = 2;
constexpr uint16_t hcFilterSingle = 3;
constexpr uint16_t hcFilterMulti = 4;
constexpr int ColumnMargin = 3;  // as the pick button sizes its columns
constexpr int MinColumnWidth = 3;
constexpr int MinDialogWidth = 20;
constexpr int TitleRoom = 12;     // the close icon and the frame around a title
constexpr int MaxTextWidth = 80;  // the pick dialog cuts its texts there
constexpr int ButtonsWidth = 25;  // Select and Cancel with a blank between them
constexpr int MinRows = 6;        // list rows, as the pick button's 8 to 14 dialog rows
constexpr int MaxRows = 12;
constexpr int FrameRows = 2;
constexpr int ButtonRows = 3;
constexpr int TextRows = 2;      // a header or a footer and its separator
constexpr int FilterField = 12;  // cells for the filter at least

struct TGrid {
    int Columns, Rows, Width;
};

// Columns and rows of the list, and the dialog's width for them.
TGrid GridFor(TPoint Desk, int Count, int LongestWidth, int Columns) {
    const int Longest = std::min(LongestWidth, 255);
    const int ColW = Longest + ColumnMargin;
    // Columns of ColW cells with a separator between them, inside the frame.
    auto WidthFor = [ColW](int C) { return C * ColW + (C - 1) + 2; };
    if (Columns == 0) {
        const TPickGrid Pick = PickGrid(Count, Longest);
        int C = Pick.Cols;
        while (C > 1 && WidthFor(C) > Desk.X) --C;
        return {C, Pick.Height - FrameRows, C == Pick.Cols ? Pick.Width : WidthFor(C)};
    }
    const int C = std::clamp(Columns, 1, std::max((Desk.X - 2) / MinColumnWidth, 1));
    const int Rows = std::clamp((Count + C - 1) / C, MinRows, MaxRows);
    return {C, Rows, WidthFor(C)};
}

// The width that the texts and the buttons ask for with C columns.
int WidthForTexts(const TDialogTexts& Texts, int C, bool Buttons) {
    int Width = std::max(Texts.Title + TitleRoom, MinDialogWidth);
    if (Texts.Header > 0) Width = std::max(Width, C * (Texts.Header + 1) + 1);
    if (Texts.Footer > 0) Width = std::max(Width, Texts.Footer + 2);
    if (Texts.Filter > 0) Width = std::max(Width, Texts.Filter + 2);
    return Buttons ? std::max(Width, ButtonsWidth) : Width;
}

// The filter line's width: its prompt, a field of FilterField cells and the counter of Count
// items shown and marked.
int FilterWidth(int Count, bool Multi) {
    const int Digits = int(std::to_string(Count).size());
    return 3 + FilterField + 2 + Digits * 2 + 1 + (Multi ? 10 + Digits : 0);
}

// The buttons stay out of sight when there is no room for them, and the list has the focus.
void HideButtons(TPickDialog& Dialog) {
    Dialog.ForEach([](PView V) {
        if (dynamic_cast<TButton*>(V)) V->Hide();
    });
    Dialog.ListBox->Select();
}

// A footer under a list that reaches the bottom of the interior (no buttons) would stand on
// the frame: it and its separator go up a row, and the list ends above them.
void LiftFooter(TPickDialog& Dialog) {
    Dialog.ForEach([&Dialog](PView V) {
        if (dynamic_cast<TStaticText*>(V) && V->Origin.Y >= Dialog.Size.Y - 2) {
            V->MoveTo(V->Origin.X, V->Origin.Y - 1);
        }
    });
    TRect List = Dialog.ListBox->GetBounds();
    List.B.Y -= 1;
    Dialog.ListBox->ChangeBounds(List);
    if (Dialog.ListBox->Range > 0) Dialog.ListBox->FocusItem(Dialog.ListBox->Focused);
}

// The layout of the dialog on a desktop of Desk cells for Count items (a long list while
// Reading) whose widest text takes Longest columns.
TLayout CommandLayout(TPoint Desk, int Count, int Longest, bool Reading,
                      const TPickOptions& Options) {
    const auto WidthOf = [](const std::string& S) { return std::min(TextWidth(S), MaxTextWidth); };
    if (Reading) {
        Count = StreamingCount;
        if (Longest == 0) Longest = StreamingWidth;
    }
    const TDialogTexts Texts{WidthOf(Options.Title), WidthOf(Options.Header),
                             WidthOf(Options.Footer),
                             Options.Filter ? FilterWidth(Count, Options.Multi) : 0};
    return LayoutFor(Desk, Count, Longest, Options.Columns, Texts);
}

// The parts that Layout leaves out, out of sight, and the footer above the frame.
void FitParts(TPickDialog& Dialog, const TLayout& Layout) {
    if (!Layout.Buttons) HideButtons(Dialog);
    if (Layout.Footer && !Layout.Buttons) LiftFooter(Dialog);
}

// A pick dialog that Ctrl+C ends as an interrupt and Ctrl+Z suspends; the raw terminal
// delivers them as keys.
class TCommandDialog : public TPickDialog {
public:
    // Laid out by Layout for the items of AItems and AOptions, which outlive its run.
    TCommandDialog(const TLayout& Layout, const TPickOptions& AOptions, TPickList& AItems)
        : TPickDialog(Layout.Bounds, AOptions.Title, Layout.Footer ? AOptions.Footer : "",
                      Layout.Header ? AOptions.Header : "", uint16_t(Layout.Columns),
                      Layout.Buttons ? pbNoDelete : 0,  // picking edits nothing: no Delete
                      TPickFilterOptions{AOptions.Filter, AOptions.Fuzzy}),
          Options(&AOptions),
          Items(&AItems) {
        FitParts(*this, Layout);
    }

    // The desktop has a new size: the dialog is laid out for it as at the start, for the
    // items read so far while the input is still being read.
    void CalcBounds(TRect& Bounds, TPoint /*Delta*/) override {
        const int Count = ListBox->List ? ListBox->List->Count : 0;
        const TLayout Layout =
            CommandLayout(Owner->Size, Count, Items->LongestWidth, Reading != nullptr, *Options);
        Rebuild(Layout.Bounds, Layout.Footer ? Options->Footer : "",
                Layout.Header ? Options->Header : "", uint16_t(Layout.Columns),
                Layout.Buttons ? pbNoDelete : 0);
        FitParts(*this, Layout);
        Bounds = GetBounds();
    }

    void HandleEvent(TEvent& Event) override {
        if (Reading) TakeRead();
        if (Event.What == evKeyDown && Event.KeyCode == kbCtrlC) {
            EndModal(cmInterrupt);
            ClearEvent(Event);
            return;
        }
        if (Event.What == evKeyDown && Event.KeyCode == kbCtrlZ) {
            // The terminal driver restores the terminal on the stop and takes it back on
            // SIGCONT, with the screen drawn again.
            std::raise(SIGTSTP);
            ClearEvent(Event);
            return;
        }
        if (Event.What == evCommand) MarkByHint(Event);
        TPickDialog::HandleEvent(Event);
    }

    // Starts taking the items of Input into the list; their Values go to the items'.
    void Follow(const TReading& Input) {
        Reading = &Input;
        Title += ReadingMark;
        TakeRead();
    }

private:
    // The items made since the last look; the end of the reading. Not again from the
    // broadcasts that the list's change sends.
    void TakeRead() {
        const TReading* Input = std::exchange(Reading, nullptr);
        const bool Ended = Input->Ended.load();
        // A merge costs the whole list: the next waits until the items made since are as many
        // as it holds, so that all the merges together cost about two passes, or until a
        // while has gone by, so that a slow input still shows as it comes. Once the input has
        // ended, the last items are made in a moment: the next merge waits for all of them
        // (or the while), and takes them at once.
        const auto Now = std::chrono::steady_clock::now();
        const bool Complete = Ended && Input->Builder.AllMade();
        if (!Complete && (Ended || Input->Builder.Waiting() < size_t(ListBox->List->Count)) &&
            Now - LastTake < TakeAtLeastEvery) {
            Reading = Input;
            if (Application) Application->WakeWithin(ReadingWakeMs);
            return;
        }
        LastTake = Now;
        const int32_t MarkedBefore = Items->Marked;
        std::vector<PPickItem> New = Input->Builder.TakeMade(*Items);
        if (!New.empty()) {
            auto* List = static_cast<PPickCollection>(ListBox->List);
            ListBox->ChangeList(
                [&](int Focused) {
                    const int Moved = Input->Builder.JoinItems(*List, std::move(New), Focused);
                    List->NoteSharedBlanks(Items->Blanks);  // every item came through TakeMade
                    return Moved;
                },
                Items->Marked - MarkedBefore);
            UpdateStatus();
        }
        if (!Ended || !Input->Builder.AllTaken()) {
            Reading = Input;
            if (Application) Application->WakeWithin(ReadingWakeMs);
            return;
        }
        Title.resize(Title.size() - ReadingMark.size());
        if (Frame) Frame->DrawView();
        if (ListBox->List->Count == 0) EndModal(cmNoItems);
    }

    // The key of a marking hint, to the list box.
    void MarkByHint(TEvent& Event) {
        const TMarkKey* Key =
            std::find_if(MarkKeys.begin(), MarkKeys.end(),
                         [&](const TMarkKey& K) { return K.Command == Event.Command; });
        if (Key == MarkKeys.end()) return;
        ClearEvent(Event);
        TEvent KeyEvent = TEvent::Key(Key->KeyCode, Key->Shift);
        HandleEvent(KeyEvent);
    }

    struct TMarkKey {
        uint16_t Command, KeyCode;
        uint8_t Shift;
    };
    static constexpr std::array<TMarkKey, 5> MarkKeys{{
        {cmMarkItem, kbSpace, 0},
        {cmMarkMove, kbTab, 0},
        {cmEscKey, kbEsc, 0},
        {cmMarkAll, kbSpace, kbCtrlShift},
        {cmMarkNone, kbAltSpace, kbAltShift},
    }};
    const TReading* Reading = nullptr;  // while the input is still being read
    std::chrono::steady_clock::time_point LastTake{};
    const TPickOptions* Options;
    TPickList* Items;
};

struct THint {
    const char* Text;
    uint16_t Command;
};
constexpr std::array<THint, 2> SingleHints{
    {{"~Enter~ Take", cmSelectItem}, {"~Esc~ Cancel", cmCancel}}};
constexpr std::array<THint, 5> MultiHints{{
    {"~Enter~ Take", cmSelectItem},
    {"~Space~ Mark", cmMarkItem},
    {"~Ctrl+Space~ All", cmMarkAll},
    {"~Alt+Space~ None", cmMarkNone},
    {"~Esc~ Cancel", cmCancel},
}};
constexpr std::array<THint, 2> FilterSingleHints{
    {{"~Enter~ Take", cmSelectItem}, {"~Esc~ Clear/Cancel", cmEscKey}}};
constexpr std::array<THint, 5> FilterMultiHints{{
    {"~Enter~ Take", cmSelectItem},
    {"~Tab~ Mark", cmMarkMove},
    {"~Ctrl+Space~ Shown", cmMarkAll},
    {"~Alt+Space~ None", cmMarkNone},
    {"~Esc~ Clear/Cancel", cmEscKey},
}};

// Status keys that show the hints; their keys go on to the dialog.
PStatusItem HintsOf(std::span<const THint> Hints) {
    PStatusItem Items = nullptr;
    for (auto It = Hints.rbegin(); It != Hints.rend(); ++It) {
        Items = NewStatusKey(It->Text, kbNoKey, It->Command, Items);
    }
    return Items;
}

}  // namespace

void TPickApp::InitDesktop() {
    TRect R = GetExtent();
    R.B.Y -= 1;
    Desktop = new TDeskTop(R);
}

void TPickApp::InitStatusLine() {
    TRect R = GetExtent();
    R.A.Y = R.B.Y - 1;
    StatusLine = new TStatusLine(
        R, NewStatusDef(
               hcSingle, hcSingle, HintsOf(SingleHints),
               NewStatusDef(hcMulti, hcMulti, HintsOf(MultiHints),
                            NewStatusDef(hcFilterSingle, hcFilterSingle, HintsOf(FilterSingleHints),
                                         NewStatusDef(hcFilterMulti, hcFilterMulti,
                                                      HintsOf(FilterMultiHints))))));
}

TLayout LayoutFor(TPoint Desk, int Count, int LongestWidth, int Columns,
                  const TDialogTexts& Texts) {
    const TGrid Grid = GridFor(Desk, Count, LongestWidth, Columns);
    TLayout L{{}, Grid.Columns, true, Texts.Header > 0, Texts.Footer > 0};
    const int FilterRows = Texts.Filter > 0 ? 1 : 0;
    auto Fixed = [&L, FilterRows] {
        return FrameRows + FilterRows + (L.Buttons ? ButtonRows : 0) + (L.Header ? TextRows : 0) +
               (L.Footer ? TextRows : 0);
    };
    const int Width = std::min(std::max(Grid.Width, WidthForTexts(Texts, L.Columns, true)), Desk.X);
    L.Buttons = Width >= ButtonsWidth;
    for (bool* Part : {&L.Buttons, &L.Footer, &L.Header}) {
        if (Desk.Y - Fixed() >= 1) break;
        *Part = false;
    }
    const int Height = std::min(Grid.Rows + Fixed(), Desk.Y);
    const TPoint At{(Desk.X - Width) / 2, (Desk.Y - Height) / 2};
    L.Bounds = TRect(At.X, At.Y, At.X + Width, At.Y + Height);
    return L;
}

TDialogResult RunPickDialog(TPickList& Items, const TPickOptions& Options,
                            const TReading* Reading) {
    if (Reading) {
        // The lines made so far are in the list from the start, and their widths lay it out.
        std::vector<PPickItem> First = Reading->Builder.TakeMade(Items);
        if (!First.empty()) Reading->Builder.JoinItems(*Items.List, std::move(First), -1);
        Items.List->NoteSharedBlanks(Items.List->Count > 0 ? Items.Blanks : 0);
    }
    const TLayout Layout = CommandLayout(Desktop->Size, Items.List->Count, Items.LongestWidth,
                                         Reading != nullptr, Options);
    auto Dialog = std::make_unique<TCommandDialog>(Layout, Options, Items);
    Dialog->HelpCtx = Options.Filter ? (Options.Multi ? hcFilterMulti : hcFilterSingle)
                                     : (Options.Multi ? hcMulti : hcSingle);
    TPickListRec Rec{Items.List.release(), Items.Focus, Options.Multi, nullptr};
    Dialog->SetData(&Rec);
    Dialog->SetFilterText(Options.Query);
    if (Reading) Dialog->Follow(*Reading);

    TDialogResult Result;
    const uint16_t End = Desktop->ExecView(Dialog.get());
    if (End == cmInterrupt) {
        Result.Outcome = TOutcome::Interrupted;
    } else if (End == cmNoItems) {
        Result.Outcome = TOutcome::Empty;
    } else if (End != cmCancel) {
        Dialog->GetData(&Rec);
        Result.Outcome = TOutcome::Taken;
        Result.Chosen = ChosenItems(*Rec.List, Options.Multi, Rec.Selection);
    }
    Result.Dialog = std::move(Dialog);
    return Result;
}

}  // namespace tui::picker
