// A dialog with an input line, a three-column sorted list and two buttons on the real terminal;
// prints "<ok|cancel>|<input text>|<focused item>" to standard output when it closes.
#include <memory>
#include <string>
#include <string_view>

#include <picklist/framework/dialogs/button.h>
#include <picklist/framework/dialogs/dialog.h>
#include <picklist/framework/dialogs/input_line.h>
#include <picklist/framework/dialogs/list_box.h>
#include <picklist/framework/objects/collection.h>
#include <picklist/framework/objects/strings.h>
#include <picklist/framework/program/program.h>

#include "tests/e2e/probe_main.h"

namespace {

using namespace tui;

// PStrings in ascending order; each is its own key.
class TNameCollection : public TSortedCollection {
public:
    TNameCollection() : TSortedCollection(20, 5) {}
    ~TNameCollection() override { FreeAll(); }

    void FreeItem(void* Item) override { DisposeStr(static_cast<PString>(Item)); }
    int Compare(void* Key1, void* Key2) override {
        return StrView(static_cast<const char*>(Key1))
            .compare(StrView(static_cast<const char*>(Key2)));
    }
};

constexpr std::string_view Names[] = {
    "alpha", "bravo", "charlie", "delta", "echo",   "foxtrot", "golf",
    "hotel", "india", "juliett", "kilo",  "lima",   "mike",    "november",
    "oscar", "papa",  "quebec",  "romeo", "sierra", "tango",
};

// 60 x 18: the input line on row 2, the list (6 rows of 3 columns, so the last two names start
// out of sight) on rows 5-10 with the bar on the bottom frame line, the buttons on rows 13-14.
struct TProbeDialog {
    TProbeDialog() : Dialog(new TDialog(TRect(0, 0, 60, 18), "Probe")) {
        Dialog->Options |= ofCentered;
        Dialog->Insert(Input = new TInputLine(TRect(3, 2, 35, 3), 30));
        PScrollBar Bar = Dialog->StandardScrollBar(sbHorizontal | sbHandleKeyboard);
        Dialog->Insert(List = new TSortedListBox(TRect(3, 5, 56, 11), 3, Bar));
        auto* Items = new TNameCollection;
        for (std::string_view Name : Names) Items->Insert(NewStr(Name));
        List->NewList(Items);
        Dialog->Insert(new TButton(TRect(17, 13, 29, 15), "O~K~", cmOK, bfDefault));
        Dialog->Insert(new TButton(TRect(31, 13, 43, 15), "Cancel", cmCancel, bfNormal));
        Input->Select();
    }

    std::string Report(uint16_t Command) const {
        return std::string(Command == cmOK ? "ok" : "cancel") + "|" + Input->Data + "|" +
               List->GetText(List->Focused, int(MaxStrLen));
    }

    std::unique_ptr<TDialog> Dialog;  // lent to the desktop while it runs
    PInputLine Input;
    PSortedListBox List;
};

}  // namespace

int main() {
    return tui::probe::Run([] {
        TProbeDialog Probe;
        return Probe.Report(Desktop->ExecView(Probe.Dialog.get())) + "\n";
    });
}
