// Benchmark: drawing a full frame of a 3-column pick list of CJK names costs at most 1.3 times
// a frame of ASCII names of the same columns; prints the ratio of the two times.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <picklist/framework/dialogs/dialog.h>
#include <picklist/framework/program/program.h>
#include <picklist/picklist/pick_list_box.h>
#include <picklist/testkit/test_app.h>

#include "bench/median_ratio.h"

namespace tui {
namespace {

// Names of 14 columns with a number in them: ASCII letters, or CJK ideographs (two columns and
// three bytes each), some of them marked.
PCollection Names(bool Cjk, int Count) {
    static const char* const Ascii[] = {"REPORT", "BUDGET", "LETTER", "SCHEME"};
    static const char* const Wide[] = {"報告書", "予算案", "手紙文", "計画図"};
    auto* List = new TPickCollection(Count, 16);
    for (int I = 0; I < Count; ++I) {
        const std::string Number = std::to_string(10000 + I).substr(1);  // four digits
        const std::string Text = std::string(Cjk ? Wide[I % 4] : Ascii[I % 4]) + Number + ".TXT";
        PPickItem P = NewPickItem(Text);
        P->Selected = I % 7 == 0;
        List->Insert(P);
    }
    return List;
}

// An application on a headless 80x25 screen with an 80x25 dialog holding a 3-column list.
struct TListScreen : test::TTestApp<> {
    explicit TListScreen(bool Cjk) {
        auto* D = new TDialog(TRect(0, 0, 80, 25), "Files");
        auto* Bar = new TScrollBar(TRect(2, 24, 78, 25));
        Bar->Options |= ofPostProcess;
        D->Insert(Bar);
        List = new TPickListBox(TRect(1, 1, 79, 24), 3, false, Bar);
        TPickListRec Rec{Names(Cjk, 300), 0, true, nullptr};
        List->SetData(&Rec);
        D->Insert(List);
        App->Insert(D);
        App->DrawView();
    }
    TPickListBox* List;
};

// One full draw of the list: every visible text taken, laid out and written to the screen.
void BM_DrawListFrame(benchmark::State& State) {
    TListScreen S(State.range(0) != 0);
    for (auto _ : State) {
        S.List->DrawView();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawListFrame)
    ->ArgName("cjk")
    ->Arg(0)
    ->Arg(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tui

int main(int argc, char** argv) {
    return tui::bench::RunAndPrintRatio(argc, argv, "cjk:1", "cjk:0",
                                        "CJK names against ASCII; target <= 1.3");
}
