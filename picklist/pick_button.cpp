// TPickButton: its face, activation, the pick dialog's size and place, and the chosen copy.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <picklist/framework/program/desktop.h>
#include <picklist/framework/program/program.h>
#include <picklist/picklist/pick_button.h>
#include <picklist/picklist/pick_dialog.h>
#include <picklist/picklist/strutil.h>
#include <picklist/platform/text/graphemes.h>

namespace tui {

namespace {

constexpr int MaxTitleWidth = 80;

constexpr char ButtonPalette[] = "\x16\x17";
constexpr char Face[] = "▌↑▐";

// One axis of the placement, for a screen of Length cells on this axis: the dialog stays at
// the input line when it ends before Length - BelowMargin, otherwise it starts at
// (Length - CentreMargin - its length) div 2. On 80 x 25 these are 77 and 76 columns, 22 rows.
struct TAxisRule {
    int BelowMargin;
    int CentreMargin;
};
constexpr TAxisRule Vertical{3, 3};
constexpr TAxisRule Horizontal{3, 4};

// The start of a span of Len cells for an input line at At on an axis of Screen cells whose
// desktop holds Limit cells. A span that the rule would put partly off the desktop is capped
// to Limit cells and centred again, then kept within 0 .. Limit.
int PlaceSpan(int At, int& Len, const TAxisRule& Rule, int Screen, int Limit) {
    const int Centre = Screen - Rule.CentreMargin;
    int Start = Len + At < Screen - Rule.BelowMargin ? At : (Centre - Len) / 2;
    if (Start >= 0 && Start + Len <= Limit) return Start;
    Len = std::min(Len, Limit);
    return std::clamp((Centre - Len) / 2, 0, Limit - Len);
}

// The widest Text, or note that the list shows: in place of its items when it has none, after
// them when they stop short.
int LongestTextOf(const TCollection& List) {
    const auto* Picks = dynamic_cast<const TPickCollection*>(&List);
    int Longest = !Picks ? 0 : TextWidth(List.Count == 0 ? Picks->EmptyNote : Picks->EndNote);
    List.ForEach([&Longest](void* P) {
        Longest = std::max(Longest, TextWidth(StrView(static_cast<PPickItem>(P)->Text)));
    });
    return Longest;
}

}  // namespace

TPickGrid PickGrid(int Count, int LongestText) {
    const int ColW = LongestText + 3;
    int C = ColW < 16 ? 4 : ColW < 21 ? 3 : ColW < 31 ? 2 : 1;
    int H = 14;
    while (H * C > Count) {
        if (C > 2) {
            --C;
        } else if (H > 8) {
            --H;
        } else {
            break;
        }
    }
    int W = MaxWord(uint16_t(ColW * C + (C - 1) + 2), 20);
    while (W % C != 0) ++W;
    W += C - 1;
    return {C, H, W};
}

TRect PlacePickDialog(TPoint At, TPoint Size, TPoint ScreenSize, TPoint DeskSize) {
    const int Top = PlaceSpan(At.Y, Size.Y, Vertical, ScreenSize.Y, DeskSize.Y);
    const int Left = PlaceSpan(At.X, Size.X, Horizontal, ScreenSize.X, DeskSize.X);
    return TRect(Left, Top, Left + Size.X, Top + Size.Y);
}

TPickButton::TPickButton(const TRect& Bounds, const TPickListRec& ASource, std::string_view ATitle,
                         PInputLine ALink)
    : TView(Bounds),
      Link(ALink),
      Title(ATitle.substr(0, FitWidth(ATitle, MaxTitleWidth))),
      Source(ASource),
      Item(new TPickItem{}) {
    Options |= ofPostProcess;
    EventMask |= evBroadcast;
}

TPickButton::~TPickButton() {
    DisposePickItem(Item);
}

void TPickButton::Draw() {
    const uint16_t Colors = GetColor(0x0201);
    TDrawBuffer B;
    B.MoveChar(0, ' ', uint8_t(Colors), Size.X);
    B.MoveCStr(0, Face, Colors);
    WriteLine(0, 0, Size.X, 1, B);
}

TPalette TPickButton::GetPalette() const {
    return TPalette(ButtonPalette, sizeof(ButtonPalette) - 1);
}

void TPickButton::HandleEvent(TEvent& Event) {
    TView::HandleEvent(Event);
    if (!Activates(Event)) return;
    Pick();
    ClearEvent(Event);
}

void TPickButton::GetPicked(TPickItem& Picked) {
    Picked = *Item;
}

std::optional<std::string> TPickButton::PickedValue() const {
    if (!Item->Text) return std::nullopt;
    return std::string(StrView(Item->Value));
}

bool TPickButton::Activates(const TEvent& Event) const {
    if (Event.What == evMouseDown) return true;
    return Event.What == evKeyDown && Event.KeyCode == kbUp && Link && Link->GetState(sfSelected);
}

std::unique_ptr<TCollection> TPickButton::MakeList() const {
    if (Build) return Build();
    return std::unique_ptr<TCollection>(Source.Builder ? Source.Builder() : nullptr);
}

void TPickButton::Pick() {
    // Ours until the dialog's list box takes it over.
    std::unique_ptr<TCollection> List = MakeList();
    if (!List || !Link) return;
    TPickListRec Rec = Source;
    Rec.List = List.get();
    Rec.MultiSelect = false;

    const TPickGrid Grid = PickGrid(List->Count, LongestTextOf(*List));
    const TPoint At = Link->Owner ? Link->Owner->MakeGlobal(Link->Origin) : Link->Origin;
    const TRect R =
        PlacePickDialog(At, {Grid.Width, Grid.Height}, Application->Size, Desktop->Size);
    std::unique_ptr<TPickDialog> Dialog(static_cast<PPickDialog>(
        Application->ValidView(new TPickDialog(R, Title, "", "", uint16_t(Grid.Cols), 0))));
    if (!Dialog) return;

    Dialog->SetData(&Rec);
    static_cast<void>(List.release());  // the list box owns it now
    if (Desktop->ExecView(Dialog.get()) != cmCancel) {
        Dialog->GetData(&Rec);
        TakeChoice(Rec);
    }
}

void TPickButton::TakeChoice(const TPickListRec& Rec) {
    if (!Rec.List || Rec.Selection < 0 || Rec.Selection >= Rec.List->Count) return;
    CopyPickItem(*Item, *static_cast<PPickItem>(Rec.List->At(Rec.Selection)));
    if (!Item->Value) return;
    const std::string_view Value = StrView(Item->Value);
    Link->Data = Value.substr(0, FitBytes(Value, size_t(std::max(Link->MaxLen, 0))));
    Link->SelectAll(true);
}

}  // namespace tui
