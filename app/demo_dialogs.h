// The two test procedures that the Tests menu runs.
#pragma once

namespace tui {

void Test1();
void Test2();

// Replaces what Test1 and Test2 do by the given procedures for its lifetime, so that tests
// can watch the command dispatch; the previous ones come back afterwards.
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
