// The pick dialog of picklist on the screen of the running application: its layout and its
// run, with what was taken.
#pragma once

#include <memory>
#include <vector>

#include <picklist/framework/events/geometry.h>
#include <picklist/picklist/pick_dialog.h>

#include "picker/options.h"
#include "picker/pick_list.h"

namespace tui::picker {

struct TLayout {
    TRect Bounds;
    int Columns;
    friend bool operator==(const TLayout&, const TLayout&) = default;
};

// The dialog is as high as a screen of Screen cells and centred on it, with columns of the
// widest text and 3 cells, as the pick button sizes them, but at least MinWidth wide. Columns 0
// takes the pick button's column count for Count items of LongestWidth columns, less while
// they would not fit the screen; a given count is kept down to what leaves 3 cells a column.
TLayout LayoutFor(TPoint Screen, int Count, int LongestWidth, int Columns, int MinWidth);

enum class TOutcome { Taken, Cancelled, Interrupted };

struct TDialogResult {
    TOutcome Outcome = TOutcome::Cancelled;
    std::vector<const TPickItem*> Chosen;  // items of the Dialog's list, when Taken
    // The closed dialog with the list: releasing a million items takes a moment, which the
    // caller can spend once the result is out.
    std::unique_ptr<TPickDialog> Dialog;
};

// Runs the dialog modally on the desktop of the application, which must be up. Items.List
// moves into the dialog. Ctrl+C ends it as Interrupted.
TDialogResult RunPickDialog(TPickList& Items, const TPickOptions& Options);

}  // namespace tui::picker
