// The two test procedures that the Tests menu runs.
#pragma once

namespace tui {

// Each runs its test dialog on the desktop; closed with anything but Cancel, it writes what was
// chosen as lines on Console(), once the dialog has left the desktop.
// Test1: the file picked (Text, Value, attribute byte; an empty line when none was), then the
// drive picked, if one was. Test2: the focused file with its index, then each marked file in
// name order; nothing when the directory has no files. FilteredTest2 is Test2 on a pick dialog
// with a filter line.
void Test1();
void Test2();
void FilteredTest2();

// Replaces what Test1 and Test2 (either form) do by the given procedures for its lifetime, so that
// tests can watch the command dispatch; the previous ones come back afterwards.
class TScopedTestProcedures {
public:
    using TProcedure = void (*)();
    TScopedTestProcedures(TProcedure ATest1, TProcedure ATest2);
    ~TScopedTestProcedures();
    TScopedTestProcedures(const TScopedTestProcedures&) = delete;
    TScopedTestProcedures& operator=(const TScopedTestProcedures&) = delete;

private:
    TProcedure Saved1;
    TProcedure Saved2;
};

}  // namespace tui
