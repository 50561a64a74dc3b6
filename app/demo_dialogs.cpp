// The two test procedures: for now they only run what a test installed.
#include "app/demo_dialogs.h"

#include <utility>

namespace tui {

namespace {
TScopedTestProcedures::TProcedure Test1Override = nullptr;
TScopedTestProcedures::TProcedure Test2Override = nullptr;
}  // namespace

void Test1() {
    if (Test1Override) Test1Override();
}

void Test2() {
    if (Test2Override) Test2Override();
}

TScopedTestProcedures::TScopedTestProcedures(TProcedure ATest1, TProcedure ATest2)
    : Saved1(std::exchange(Test1Override, ATest1)), Saved2(std::exchange(Test2Override, ATest2)) {}

TScopedTestProcedures::~TScopedTestProcedures() {
    Test1Override = Saved1;
    Test2Override = Saved2;
}

}  // namespace tui
