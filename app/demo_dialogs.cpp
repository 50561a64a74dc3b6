// The two test procedures: their dialogs, and the result lines they write to the console.
#include "app/demo_dialogs.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <picklist/framework/dialogs/button.h>
#include <picklist/framework/dialogs/dialog.h>
#include <picklist/framework/dialogs/input_line.h>
#include <picklist/framework/program/desktop.h>
#include <picklist/framework/program/program.h>
#include <picklist/picklist/pick_button.h>
#include <picklist/picklist/pick_dialog.h>
#include <picklist/picklist/pick_list_box.h>
#include <picklist/platform/system/internal/console_output.h>
#include <picklist/platform/system/worker_pool.h>

#include "app/data_sources.h"

namespace tui {

namespace {

TScopedTestProcedures::TProcedure Test1Override = nullptr;
TScopedTestProcedures::TProcedure Test2Override = nullptr;

using TLines = std::vector<std::string>;
using TDialogPtr = std::unique_ptr<TDialog>;

constexpr char DialogTitle[] = "Test";
constexpr int InputMaxLen = 79;

// The worker that releases the lists of closed dialogs; it ends, once they are released, when
// the program does.
TWorkerPool& Releases() {
    static TWorkerPool Pool(1);
    return Pool;
}

// A centred, empty test dialog; null when it cannot be made.
TDialogPtr NewTestDialog(const TRect& Bounds) {
    auto* D = static_cast<PDialog>(Application->ValidView(new TDialog(Bounds, DialogTitle)));
    if (D) D->Options |= ofCentered;
    return TDialogPtr(D);
}

// "Cancel" at the bottom right and the default "O~K~" at the bottom left.
void InsertCloseButtons(TDialog& D) {
    const TPoint S = D.Size;
    D.Insert(new TButton(TRect(S.X - 12, S.Y - 3, S.X - 2, S.Y - 1), "Cancel", cmCancel, bfNormal));
    D.Insert(new TButton(TRect(2, S.Y - 3, 12, S.Y - 1), "O~K~", cmOK, bfDefault));
}

// Focuses D's first selectable view and runs D on the desktop; true unless it was cancelled.
// D has left the desktop when this returns.
bool RunAccepted(TDialog& D) {
    D.SelectNext(false);
    return Desktop->ExecView(&D) != cmCancel;
}

// The lines on the console, shown as one batch.
void WriteLines(const TLines& Lines) {
    if (Lines.empty()) return;
    TConsoleOutput& Out = Console();
    for (const std::string& Line : Lines) Out.WriteLine(Line);
    Out.Flush();
}

// An input line on row Y and, beside it, a pick button that fills it from Builder.
PPickButton InsertPickRow(TDialog& D, int Y, TListBuilder Builder) {
    auto* Line = new TInputLine(TRect(2, Y, 15, Y + 1), InputMaxLen);
    D.Insert(Line);
    const TPickListRec Source{nullptr, 0, false, Builder};
    auto* Button = new TPickButton(TRect(17, Y, 20, Y + 1), Source, DialogTitle, Line);
    D.Insert(Button);
    return Button;
}

// Text, Value and the attribute byte of the file picked, each where present.
std::string FileRow(TPickButton& Button) {
    TPickItem Picked;
    Button.GetPicked(Picked);
    std::string Line;
    if (Picked.Text) Line.append(StrView(Picked.Text)).append("  ");
    if (Picked.Value) Line.append(StrView(Picked.Value)).append(" ");
    if (Picked.DataSize > srAttr) {
        Line += std::to_string(static_cast<const uint8_t*>(Picked.Data)[srAttr]);
    }
    return Line;
}

// Text and Value of the drive picked; no line when none was.
void AddDriveRow(TPickButton& Button, TLines& Lines) {
    TPickItem Picked;
    Button.GetPicked(Picked);
    if (!Picked.Text) return;
    Lines.push_back(std::string(StrView(Picked.Text)) + "  " + std::string(StrView(Picked.Value)));
}

// The focused item with its index (when one is shown), then every marked item in list order;
// nothing for an empty list.
TLines ListLines(TPickListBox& ListBox) {
    TPickListRec Rec{};
    ListBox.GetData(&Rec);
    TLines Lines;
    if (!Rec.List || Rec.List->Count == 0 || Rec.Selection >= Rec.List->Count) return Lines;
    auto ItemAt = [&Rec](int I) { return static_cast<PPickItem>(Rec.List->At(I)); };
    if (Rec.Selection >= 0) {
        Lines.push_back(std::string(StrView(ItemAt(Rec.Selection)->Text)) + " pos in col " +
                        std::to_string(Rec.Selection));
    }
    if (!Rec.MultiSelect) return Lines;
    Rec.List->ForEach([&Lines](void* P) {
        const TPickItem& Item = *static_cast<PPickItem>(P);
        if (Item.Selected) Lines.emplace_back(StrView(Item.Text));
    });
    return Lines;
}

void RunTest1() {
    TDialogPtr D = NewTestDialog(TRect(1, 1, 36, 15));
    if (!D) return;
    PPickButton Files = InsertPickRow(*D, 2, BuildFileList);
    PPickButton Drives = InsertPickRow(*D, 4, BuildDriveList);
    InsertCloseButtons(*D);
    if (!RunAccepted(*D)) return;
    TLines Lines{FileRow(*Files)};
    AddDriveRow(*Drives, Lines);
    WriteLines(Lines);
}

// Test2 on a pick dialog with a filter line: the same files, as the list box of Test2 shows
// them, narrowed by typing.
void RunFilteredTest2() {
    const TPickFilterOptions Filter{true, false};
    auto* P = static_cast<PPickDialog>(Application->ValidView(
        new TPickDialog(TRect(1, 1, 60, 20), DialogTitle, "", "", 3, 0, Filter)));
    if (!P) return;
    std::unique_ptr<TPickDialog> D(P);
    D->Options |= ofCentered;
    TPickListRec Rec{nullptr, 0, true, BuildFileList};
    D->SetData(&Rec);
    if (!Rec.List) return;  // the listing was stopped
    if (Desktop->ExecView(D.get()) == cmCancel) return;
    WriteLines(ListLines(*D->ListBox));
}

void RunTest2() {
    TDialogPtr D = NewTestDialog(TRect(1, 1, 60, 20));
    if (!D) return;
    PScrollBar Bar = D->StandardScrollBar(sbVertical | sbHandleKeyboard);
    auto* ListBox = new TPickListBox(TRect(2, 1, 56, 15), 3, false, Bar);
    D->Insert(ListBox);
    TPickListRec Rec{nullptr, 0, true, BuildFileList};
    ListBox->SetData(&Rec);
    if (!Rec.List) return;  // the listing was stopped
    InsertCloseButtons(*D);
    if (RunAccepted(*D)) WriteLines(ListLines(*ListBox));
    // The dialog has left the desktop and the results are out: the items go on a worker, so
    // that the main screen comes back at once however many there are.
    std::shared_ptr<TCollection> Items(std::exchange(ListBox->List, nullptr));
    Releases().Post([Items]() mutable { Items.reset(); });
}

}  // namespace

void Test1() {
    if (Test1Override) {
        Test1Override();
    } else {
        RunTest1();
    }
}

void Test2() {
    if (Test2Override) {
        Test2Override();
    } else {
        RunTest2();
    }
}

void FilteredTest2() {
    if (Test2Override) {
        Test2Override();
    } else {
        RunFilteredTest2();
    }
}

TScopedTestProcedures::TScopedTestProcedures(TProcedure ATest1, TProcedure ATest2)
    : Saved1(std::exchange(Test1Override, ATest1)), Saved2(std::exchange(Test2Override, ATest2)) {}

TScopedTestProcedures::~TScopedTestProcedures() {
    Test1Override = Saved1;
    Test2Override = Saved2;
}

}  // namespace tui
