// The pick dialog of picklist on the screen of the running application: its layout and its
// run, with what was taken.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include <picklist/framework/events/geometry.h>
#include <picklist/framework/program/program.h>
#include <picklist/picklist/pick_dialog.h>

#include "picker/options.h"
#include "picker/pick_list.h"

namespace tui::picker {

// The application of picklist: the desktop over all rows but the last, and there the key
// hints of the pick dialog, single or multi-select as the dialog's help context says.
class TPickApp : public TApplication {
public:
    using TApplication::TApplication;

    void InitDesktop() override;
    void InitStatusLine() override;
};

// The display widths of the texts that the dialog holds besides its list; 0 for a header, a
// footer or a filter line that is not given.
struct TDialogTexts {
    int Title = 0;
    int Header = 0;
    int Footer = 0;
    int Filter = 0;  // a filter line on a row of its own
};

struct TLayout {
    TRect Bounds;  // on the desktop
    int Columns;
    bool Buttons, Header, Footer;  // shown
    friend bool operator==(const TLayout&, const TLayout&) = default;
};

// The dialog for Count items of LongestWidth columns, centred on a desktop of Desk cells.
// Columns 0 takes the pick button's columns, less while they would not fit the desktop, and
// its rows; a given count is kept down to what leaves 3 cells a column, with the rows that
// its items need, from 6 to 12. The dialog is as wide as the pick button's, wider where the
// title, the header over each column, the footer or the two buttons need it, and as high as
// the list, the filter line, the header, the footer and the buttons. On a desktop too small for all
// of it the list gives up rows down to one, then the buttons go, then the footer, then the header.
TLayout LayoutFor(TPoint Desk, int Count, int LongestWidth, int Columns, const TDialogTexts& Texts);

// Taken, Cancelled (Esc, Cancel, the close icon), Interrupted (Ctrl+C), or Empty: the input
// that was still being read ended without an item.
enum class TOutcome { Taken, Cancelled, Interrupted, Empty };

// Input still being read while the dialog runs: its items join the list as they are made.
struct TReading {
    TPickListBuilder& Builder;
    const std::atomic<bool>& Ended;  // every block has been added to Builder
};

struct TDialogResult {
    TOutcome Outcome = TOutcome::Cancelled;
    std::vector<const TPickItem*> Chosen;  // items of the Dialog's list, when Taken
    // The closed dialog with the list: releasing a million items takes a moment, which the
    // caller can spend once the result is out.
    std::unique_ptr<TPickDialog> Dialog;
};

// Runs the dialog modally on the desktop of the application, which must be up. Items.List
// moves into the dialog. Ctrl+C ends it as Interrupted. A click on a key hint does what the
// key does. With Reading, the items made join the list in batches while the dialog runs (at
// every event and idle tick), the title says "(reading)" until the input has ended, and the
// focus and the marks stay on their items; the dialog is laid out for a long list of lines as
// wide as those made before it shows.
TDialogResult RunPickDialog(TPickList& Items, const TPickOptions& Options,
                            const TReading* Reading = nullptr);

}  // namespace tui::picker
