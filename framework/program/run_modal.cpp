// RunModal: the program's views, the screen and the modal run of one view.
#include <stdexcept>

#include <picklist/framework/program/desktop.h>
#include <picklist/framework/program/program.h>
#include <picklist/framework/program/run_modal.h>

namespace tui {

uint16_t RunModal(TView& View) {
    if (!Application) throw std::logic_error("RunModal: no program exists");
    Application->InitViews();
    if (!View.Valid(cmValid)) return cmCancel;
    PGroup Host = Desktop ? PGroup(Desktop) : PGroup(Application);
    return Host->ExecView(&View);
}

}  // namespace tui
