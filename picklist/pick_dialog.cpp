// TPickDialog: building the header, buttons, footer, scroll bar and list; accepting a choice.
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <picklist/framework/dialogs/button.h>
#include <picklist/framework/dialogs/static_text.h>
#include <picklist/framework/program/program.h>
#include <picklist/framework/program/run_modal.h>
#include <picklist/picklist/pick_commands.h>
#include <picklist/picklist/pick_dialog.h>
#include <picklist/picklist/strutil.h>
#include <picklist/platform/terminal/key_codes.h>
#include <picklist/platform/text/graphemes.h>

namespace tui {

namespace {

constexpr int MaxTextWidth = 80;
constexpr char DoubleLine = '\xCD';

constexpr int ButtonWidth = 10;
constexpr int HelpWaitMs = 5;
constexpr int PartialFrameMs = 50;
constexpr int ButtonGap = 4;

struct TEditButton {
    // One row of the table below; its order is both the left-to-right order on screen and the
    // order of insertion.
    const char* Title;
    uint16_t Command;
    uint16_t Bit;  // in AButtons; Delete is made whatever AButtons holds but pbNoDelete
};
constexpr std::array<TEditButton, 3> EditButtons{{
    {"~D~elete", cmDeleteItem, pbDelete},
    {"~A~dd", cmAddItem, pbAdd},
    {"~R~estore", cmRestoreItems, pbRestore},
}};

// S cut to the columns shown, between characters.
std::string_view Cut(std::string_view S) {
    // The result is a view into S, so the caller's text must outlive its use.
    return S.substr(0, FitWidth(S, MaxTextWidth));
}

bool IsEditCommand(uint16_t Command) {
    return Command == cmDeleteItem || Command == cmAddItem || Command == cmRestoreItems;
}

}  // namespace

// The filter line has to exist before LayOut runs, because LayOut tests it to pick the list's
// first row. ListBox is still null at that point, which makes LayOut create one.
TPickDialog::TPickDialog(const TRect& Bounds, std::string_view ATitle, std::string_view AFooter,
                         std::string_view AHeader, uint16_t ANumCols, uint16_t AButtons,
                         const TPickFilterOptions& AFilter)
    : TDialog(Bounds, Cut(ATitle)), Fuzzy(AFilter.Fuzzy) {
    if (AFilter.Filter) {
        FilterLine = new TFilterLine(TRect(1, 1, Size.X - 1, 2));
        Insert(FilterLine);
    }
    LayOut(AFooter, AHeader, ANumCols, AButtons);
}

void TPickDialog::Rebuild(const TRect& Bounds, std::string_view AFooter, std::string_view AHeader,
                          uint16_t ANumCols, uint16_t AButtons) {
    // The button itself is deleted below, so its command number is kept instead to find its
    // successor. 0 stands for no button focused, also when Current is null.
    const auto* Focused = dynamic_cast<const TButton*>(Current);
    const uint16_t FocusedCommand = Focused ? Focused->Command : 0;
    // Taking the list box out of the subviews spares it from the deletion loop, so its list, marks
    // and filter survive. Its scroll bar does not, hence the cleared pointer until FitListBox sets
    // the new one.
    Remove(ListBox);
    ListBox->VScrollBar = nullptr;
    // The loop walks a copy, since deleting views while walking the dialog's own chain would pull
    // it from under the loop.
    const std::vector<PView> Old = SubViews();
    for (PView V : Old) {
        if (V != Frame && V != FilterLine) delete V;
    }
    ChangeBounds(Bounds);
    if (FilterLine) FilterLine->ChangeBounds(TRect(1, 1, Size.X - 1, 2));
    LayOut(AFooter, AHeader, ANumCols, AButtons);
    if (FocusedCommand != 0) {
        const PView Button = FirstThat([FocusedCommand](PView V) {
            const auto* B = dynamic_cast<const TButton*>(V);
            return B && B->Command == FocusedCommand;
        });
        // There may be no such button any more, for instance Add when the new AButtons lacks
        // pbAdd; the focus then stays as LayOut left it.
        if (Button) Button->Select();
    }
    DrawView();
}

void TPickDialog::LayOut(std::string_view AFooter, std::string_view AHeader, uint16_t ANumCols,
                         uint16_t AButtons) {
    // InsertHeader divides by the column count, so a 0 must not get past this line.
    const uint16_t NumCols = ANumCols == 0 ? 1 : ANumCols;
    const uint16_t Orientation = NumCols == 1 ? sbVertical : sbHorizontal;
    // L is what remains for the list box as each part takes its rows. With Size.Y 20, a header,
    // buttons and a footer but no filter line, L goes from rows 1..18 to 3..18, then 3..15, then
    // 3..14; the separator lands on 15, the footer on 16 and the buttons on 17 and 18.
    TRect L(1, FilterLine ? 2 : 1, Size.X - 1, Size.Y - 1);
    if (!AHeader.empty()) {
        InsertHeader(Cut(AHeader), NumCols, L.A.Y);
        L.A.Y += 2;
    }
    if (AButtons != 0) L.B.Y -= 3;
    InsertButtons(AButtons);
    if (!AFooter.empty()) InsertFooter(Cut(AFooter), L);
    PScrollBar Bar = StandardScrollBar(Orientation | sbHandleKeyboard);
    if (ListBox) {
        FitListBox(L, NumCols, Bar);
    } else {
        ListBox = new TPickListBox(L, NumCols, false, Bar);
    }
    // Needed on both paths: a new list box was never inserted, and Rebuild removed the old one.
    Insert(ListBox);
    if (FilterLine) UpdateStatus();
}

void TPickDialog::FitListBox(const TRect& Bounds, uint16_t NumCols, PScrollBar Bar) {
    ListBox->NumCols = NumCols;
    ListBox->VScrollBar = Bar;
    ListBox->ChangeBounds(Bounds);
    // The top as it was, but in the first row of a column and with no rows left empty below
    // the last item; then the focused item scrolled into view.
    const int Rows = std::max(ListBox->Size.Y, 1);
    // With 100 items, 10 rows and 3 columns the top is at most 70, so 85 becomes 70, while 64 goes
    // back to 60, the head of its column. Rows is at least 1, which also keeps the remainder below
    // from dividing by zero.
    int Top = std::min(ListBox->TopItem, std::max(ListBox->Range - Rows * NumCols, 0));
    if (NumCols > 1) Top -= Top % Rows;
    ListBox->TopItem = Top;
    ListBox->SetRange(ListBox->Range);
    if (ListBox->Range > 0) ListBox->FocusItem(ListBox->Focused);
}

void TPickDialog::HandleEvent(TEvent& Event) {
    // ApplyFilter stops waiting when input is pending, so matching may be unfinished here; each
    // later event polls it again before acting on the list.
    if (FilterLine) ListBox->PollFilter();
    // The filter gets keys before TDialog does; otherwise Esc would cancel the dialog with a
    // filter still set.
    if (FilterLine && Event.What == evKeyDown && FilterKey(Event)) {
        ClearEvent(Event);
    } else {
        TDialog::HandleEvent(Event);
        if (AcceptsSelection(Event)) {
            AcceptSelection();
        } else if (Event.What == evCommand && IsEditCommand(Event.Command)) {
            EditCommand(Event);
        }
    }
    if (FilterLine) UpdateStatus();
}

void TPickDialog::SetData(void* Rec) {
    TDialog::SetData(Rec);
    UpdateStatus();
}

void TPickDialog::EditCommand(TEvent& /*Event*/) {}

void TPickDialog::AcceptSelection() {
    PutEvent(TEvent::Message(evCommand, cmOK, nullptr));
}

void TPickDialog::SetFilterText(std::string_view Text) {
    if (!FilterLine) return;
    FilterLine->SetText(Text);
    ApplyFilter();
}

void TPickDialog::UpdateStatus() {
    if (!FilterLine) return;
    const PCollection List = ListBox->List;
    // Reads like "12/340 · 3 marked": items shown, items in the whole list, then the marks. Before
    // any list is set the total is 0.
    std::string Status =
        std::to_string(ListBox->Range) + "/" + std::to_string(List ? List->Count : 0);
    if (ListBox->MultiSelect)
        Status += " \u00B7 " + std::to_string(ListBox->MarkedCount()) + " marked";
    FilterLine->SetStatus(Status);
}

void TPickDialog::SetList(std::unique_ptr<TPickCollection> AList, int Focus, bool AMultiSelect) {
    TPickListRec Rec{AList.get(), Focus, AMultiSelect, nullptr};
    // AList keeps ownership until SetData has returned, so an exception there still frees the
    // list. The release must follow, or the list would be deleted twice.
    SetData(&Rec);
    static_cast<void>(AList.release());  // the list box's now
}

std::optional<std::string> TPickDialog::FocusedValue() const {
    TPickListRec Rec{};
    ListBox->GetData(&Rec);  // the index in the list, under a filter too
    // Selection may name no item, so it is checked against the list before At is called.
    if (!Rec.List || Rec.Selection < 0 || Rec.Selection >= Rec.List->Count) return std::nullopt;
    return std::string(StrView(static_cast<PPickItem>(Rec.List->At(Rec.Selection))->Value));
}

std::vector<std::string> TPickDialog::MarkedValues() const {
    std::vector<std::string> Marked;
    if (!ListBox->List) return Marked;
    // This walks the whole list, not just the shown items, so marks hidden by the filter count
    // too.
    ListBox->List->ForEach([&Marked](void* P) {
        const auto& Item = *static_cast<PPickItem>(P);
        if (Item.Selected) Marked.emplace_back(StrView(Item.Value));
    });
    return Marked;
}

std::optional<std::string> TPickDialog::RunForValue() {
    if (RunModal(*this) == cmCancel) return std::nullopt;
    return FocusedValue();
}

std::vector<std::string> TPickDialog::RunForMarked() {
    if (RunModal(*this) == cmCancel) return {};
    return MarkedValues();
}

bool TPickDialog::AcceptsSelection(const TEvent& Event) const {
    // Marks on hidden items are enough to accept: 0 shown with 2 marked passes, 0 shown with 0
    // marked does not.
    if (FilterLine && ListBox->Range == 0 && ListBox->MarkedCount() == 0) return false;
    switch (Event.What) {
        case evMouseDown:
            return Event.Buttons == mbRightButton && ListBox->MultiSelect;
        case evCommand:
            return Event.Command == cmSelectItem;
        case evBroadcast:
            return Event.Command == cmDefault ||
                   (Event.Command == cmListItemSelected && !ListBox->MultiSelect);
        default:
            return false;
    }
}

// True makes HandleEvent clear the event, so TDialog never sees it; false passes the key on.
// Several keys return true even when they change nothing, such as Backspace on an empty filter.
bool TPickDialog::FilterKey(const TEvent& Event) {
    const bool Ctrl = Event.Shift & kbCtrlShift;
    switch (Event.KeyCode) {
        case kbEsc:
            if (FilterLine->Text().empty()) return false;
            SetFilterText({});
            return true;
        case kbTab:
        case kbShiftTab:
            // The mark is toggled before the move, so it falls on the item that was focused when
            // the key was pressed.
            ListBox->ToggleFocused();
            ListBox->FocusItemNum(int64_t(ListBox->Focused) + (Event.KeyCode == kbTab ? 1 : -1));
            return true;
        case kbAltSpace:
            if (ListBox->MultiSelect) ListBox->MarkShown(false);
            return true;
        case kbBack:
            if (FilterLine->TakeBack()) ApplyFilter();
            return true;
        default:
            break;
    }
    // This must precede the test below, which hands every other Ctrl combination to the dialog.
    if (Event.KeyCode == kbSpace && Ctrl) {
        if (ListBox->MultiSelect) ListBox->MarkShown(true);
        return true;
    }
    // Text typed with Alt is left to the dialog, so the buttons' Alt shortcuts keep working.
    if (Event.Text().empty() || Ctrl || (Event.Shift & kbAltShift)) return false;
    if (FilterLine->Append(Event.Text())) ApplyFilter();
    return true;
}

void TPickDialog::ApplyFilter() {
    ListBox->SetFilter(TItemFilter(FilterLine->Text(), Fuzzy));
    // Without an Application there is no driver and the loop is skipped; HandleEvent's polling
    // then carries the matching on.
    TDriver* Driver = Application ? &Application->ScreenDriver() : nullptr;
    uint64_t Shown = Driver ? Driver->NowMs() : 0;
    while (Driver && ListBox->PollFilter() && !Driver->InputPending()) {
        ListBox->HelpFilter(HelpWaitMs);
        // Shown holds the time of the last partial display: starting at 1000 ms, the first comes
        // at 1050 or later, and the next at least 50 ms after that one.
        if (Driver->NowMs() - Shown >= PartialFrameMs) {
            UpdateStatus();
            if (Application) Application->Flush();
            Shown = Driver->NowMs();
        }
    }
    UpdateStatus();
}

void TPickDialog::InsertHeader(std::string_view AHeader, uint16_t NumCols, int Y) {
    // Column width, column count and separator length are byte quantities.
    const int ColWidth = uint8_t(Size.X / NumCols);
    const int Columns = uint8_t(NumCols);
    for (int I = 1; I <= Columns; ++I) {
        // With Size.X 62 and 3 columns the texts span 1..19, 21..39 and 41..59. For a single
        // column the product is 62, and the minimum of 61 keeps the text off the right frame.
        const int Right = std::min(ColWidth * I, Size.X - 1);
        Insert(new TStaticText(TRect(ColWidth * (I - 1) + 1, Y, Right, Y + 1), AHeader));
    }
    InsertSeparator(Y + 1);
}

// The same test counts the edit buttons and inserts them, so the spread fits what is made. Three
// buttons spread over 3 * 14 - 2 = 40 columns and start at 20, 34 and 48 in a dialog 80 wide. At
// width 30 the difference of -10 wraps to 65526, and X becomes 32763.
void TPickDialog::InsertButtons(uint16_t AButtons) {
    auto Shown = [AButtons](const TEditButton& B) {
        return B.Bit == pbDelete ? !(AButtons & pbNoDelete) : (AButtons & B.Bit) != 0;
    };
    constexpr int Step = ButtonWidth + ButtonGap;
    // Step per button, less 2.
    const int Spread = int(std::count_if(EditButtons.begin(), EditButtons.end(), Shown)) * Step - 2;
    const int Y = Size.Y - 3;
    Insert(new TButton(TRect(2, Y, 2 + ButtonWidth, Y + 2), "~S~elect", cmSelectItem, bfDefault));
    // Halved as an unsigned 16-bit difference: a dialog narrower than the row puts the edit
    // buttons far to the right, out of sight.
    int X = uint16_t(Size.X - Spread) >> 1;
    for (const TEditButton& B : EditButtons) {
        if (!Shown(B)) continue;
        Insert(new TButton(TRect(X, Y, X + ButtonWidth, Y + 2), B.Title, B.Command, bfNormal));
        X += Step;
    }
    Insert(new TButton(TRect(Size.X - 12, Y, Size.X - 2, Y + 2), "Cancel", cmCancel, bfNormal));
}

// Runs after LayOut has set the button rows aside, because the footer's place is taken from the
// bottom of ListBounds; the shrunken bounds go back to the caller for the list box.
void TPickDialog::InsertFooter(std::string_view AFooter, TRect& ListBounds) {
    ListBounds.B.Y -= 1;
    const int Y = ListBounds.B.Y;
    InsertSeparator(Y);
    Insert(new TStaticText(TRect(1, Y + 1, Size.X - 1, Y + 2), AFooter));
}

void TPickDialog::InsertSeparator(int Y) {
    std::string Line;
    RepeatChar(Line, uint8_t(Size.X - 1), DoubleLine);
    Insert(new TStaticText(TRect(1, Y, Size.X - 1, Y + 1), Line));
}

}  // namespace tui
