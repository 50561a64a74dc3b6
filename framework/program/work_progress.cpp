// TWorkProgress: timing, the progress box and the input read while it shows.
#include <algorithm>
#include <iterator>

#include <picklist/framework/dialogs/dialog.h>
#include <picklist/framework/program/desktop.h>
#include <picklist/framework/program/program.h>
#include <picklist/framework/program/work_progress.h>
#include <picklist/platform/terminal/key_codes.h>
#include <picklist/platform/text/graphemes.h>

namespace tui {

namespace {

// Lets long work report its count and be stopped without returning to an event loop. Step checks
// the clock, builds the box when it is first needed, draws a due count and then drains the waiting
// input. Stop links the two halves: ReadInput sets it on Esc, and Step then returns false before
// it touches the clock or the box. The box is inserted into a group instead of being run modally,
// so control goes back to the working code after each call.
constexpr int BoxWidth = 36;
constexpr int BoxHeight = 6;
constexpr char StopHint[] = "Esc stops";
constexpr char LinesPalette[] = "\x06";  // the dialog's static text

}  // namespace

// The box's interior: the label with the count on its second row, the hint on its third,
// each centred.
class TProgressLines : public TView {
public:
    explicit TProgressLines(const TRect& Bounds) : TView(Bounds) {}

    void Draw() override {
        const uint8_t Color = MapColor(1);
        const std::string_view Rows[] = {"", Count, StopHint};
        TDrawBuffer B;
        for (int Y = 0; Y < Size.Y; ++Y) {
            B.MoveChar(0, ' ', Color, Size.X);
            // The 36 by 6 box leaves 34 by 4 inside, so the fourth row has no text but is still
            // written as blanks. "Esc stops" takes 9 columns and starts at (34 - 9) / 2 = 12.
            if (Y < int(std::size(Rows))) {
                B.MoveStr(std::max(0, (Size.X - TextWidth(Rows[Y])) / 2), Rows[Y], Color, Size.X);
            }
            WriteLine(0, Y, Size.X, 1, B);
        }
    }
    TPalette GetPalette() const override {
        return TPalette(LinesPalette, sizeof(LinesPalette) - 1);
    }

    std::string Count;
};

TWorkProgress::TWorkProgress(std::string_view ALabel) : Label(ALabel) {
    if (Application) Start = Application->ScreenDriver().NowMs();
}

TWorkProgress::~TWorkProgress() {
    if (!Box) return;
    // Remove only detaches the box, so the delete must follow; it destroys Lines too, as a subview
    // of Box.
    if (Box->Owner) Box->Owner->Remove(Box);
    delete Box;
}

bool TWorkProgress::Step(uint64_t Done) {
    if (Stop || !Application) return !Stop;
    const uint64_t Now = Application->ScreenDriver().NowMs();
    if (!Box && Now - Start < ProgressDelayMs) return true;
    // With Start at 1000 the box appears from 1250; if it was drawn then, a call at 1400 only
    // reads input and one at 1450 draws again.
    const bool Due = !Box || Now - Drawn >= ProgressRedrawMs;
    if (!Box) Show();
    if (Due) {
        Lines->Count = Label + " " + GroupedDigits(Done);
        Lines->DrawView();
        Application->Flush();
        Drawn = Now;
    }
    ReadInput();
    return !Stop;
}

void TWorkProgress::Show() {
    Box = new TDialog(TRect(0, 0, BoxWidth, BoxHeight), "");
    Box->Flags = 0;  // neither moved nor closed
    // Both options must be set before Insert, which reads them: without ofSelectable the box does
    // not become the current view, and centring happens only there.
    Box->Options = (Box->Options & ~ofSelectable) | ofCentered;
    TRect Inside = Box->GetExtent();
    Inside.Grow(-1, -1);
    Lines = new TProgressLines(Inside);
    Box->Insert(Lines);
    PGroup Over = Desktop ? PGroup(Desktop) : PGroup(Application);
    Over->Insert(Box);
}

void TWorkProgress::ReadInput() {
    TDriver& Driver = Application->ScreenDriver();
    TInputRecord In;
    while (!Stop && Driver.Poll(In, 0)) {
        switch (In.What) {
            case TInputRecord::Kind::Key:
                // Plain assignment cannot undo a stop, because the loop runs only while Stop is
                // false.
                Stop = In.Key.KeyCode == kbEsc;
                break;
            case TInputRecord::Kind::Resize:
                Application->SetScreenSize(Driver.Columns(), Driver.Rows());
                break;
            case TInputRecord::Kind::Redraw:
                Application->DrawView();
                break;
            default:
                break;
        }
    }
}

std::string GroupedDigits(uint64_t N) {
    std::string Digits = std::to_string(N);
    // Working from the right keeps the lower positions valid: 1234567 gets a comma at 4, then at
    // 1. "999" starts with At at 3 and gets none.
    for (size_t At = Digits.size(); At > 3;) {
        At -= 3;
        Digits.insert(At, ",");
    }
    return Digits;
}

}  // namespace tui
