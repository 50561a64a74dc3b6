// Benchmark: drawing a 3-column list viewer and moving its focus costs the same for 10 items
// as for 10 million; prints the ratio of the two times and the texts asked for per move.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <picklist/framework/dialogs/dialog.h>
#include <picklist/framework/dialogs/list_viewer.h>
#include <picklist/framework/program/program.h>
#include <picklist/testkit/test_app.h>

#include "bench/median_ratio.h"

namespace tui {
namespace {

// Items are file names made up on request; counts the requests.
class TCountingList : public TListViewer {
public:
    using TListViewer::TListViewer;
    std::string GetText(int Item, int /*MaxLen*/) override {
        ++TextCalls;
        std::string Text = "FILE0000000.DAT";
        for (int I = 10; I >= 4 && Item > 0; --I, Item /= 10) Text[I] = char('0' + Item % 10);
        return Text;
    }
    long long TextCalls = 0;
};

// An application on a headless 80x25 screen with an 80x25 dialog holding a 3-column list.
struct TListScreen : test::TTestApp<> {
    explicit TListScreen(int Range) {
        auto* D = new TDialog(TRect(0, 0, 80, 25), "Files");
        auto* Bar = new TScrollBar(TRect(78, 1, 79, 24));
        D->Insert(Bar);
        List = new TCountingList(TRect(1, 1, 78, 24), 3, nullptr, Bar);
        List->SetRange(Range);
        D->Insert(List);
        App->Insert(D);
        App->DrawView();
    }
    TCountingList* List;
};

// One Down key (which redraws the list) and one more full draw; back to the top at the end.
void BM_MoveAndDraw(benchmark::State& State) {
    TListScreen S(int(State.range(0)));
    S.List->TextCalls = 0;
    for (auto _ : State) {
        TEvent E = TEvent::Key(S.List->Focused + 1 < S.List->Range ? kbDown : kbCtrlPgUp);
        S.List->HandleEvent(E);
        S.List->DrawView();
    }
    State.counters["texts_per_move"] =
        benchmark::Counter(double(S.List->TextCalls), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MoveAndDraw)->Arg(10)->Arg(10000000)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tui

int main(int argc, char** argv) {
    return tui::bench::RunAndPrintRatio(argc, argv, "10000000", "10",
                                        "10 million items against 10; target < 1.5");
}
