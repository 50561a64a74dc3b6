// TFilterRun: a run's chunks posted to the pool, each checking for staleness as it goes.
#include <algorithm>

#include <picklist/framework/objects/strings.h>
#include <picklist/picklist/filter_run.h>
#include <picklist/picklist/pick_item.h>

namespace tui {

namespace {

constexpr size_t StaleCheckItems = 1024;  // items matched between looks at the stale flag
// A sorted list names its items in no order of memory, so each item and then its text are
// fetched this many items ahead of their matching, rather than waited for one by one.
constexpr size_t Ahead = 16;

const TPickItem* PickAt(const TCollection& List, int32_t Index) {
    return static_cast<const TPickItem*>(List.At(Index));
}

}  // namespace

struct TFilterRun::TRun {
    const TCollection* List = nullptr;
    TItemFilter Filter;
    size_t Skip = 0;
    std::optional<std::vector<int32_t>> Within;  // the candidates; none: all the items
    size_t Count = 0;                            // of the candidates
    size_t Chunks = 0;
    std::atomic<bool> Stale = false;
    std::mutex Lock;
    std::condition_variable Changed;
    std::vector<std::vector<int32_t>> Found;  // by chunk, under Lock once Done
    std::vector<uint8_t> Done;                // by chunk, under Lock
};

TFilterRun::TFilterRun(TWorkerPool& APool) : Pool(APool) {}

TFilterRun::~TFilterRun() {
    Cancel();
}

void TFilterRun::Start(const TCollection& List, const TItemFilter& Filter, size_t Skip,
                       std::optional<std::vector<int32_t>> Within) {
    if (Current) Current->Stale = true;
    auto R = std::make_shared<TRun>();
    R->List = &List;
    R->Filter = Filter;
    R->Skip = Skip;
    R->Within = std::move(Within);
    R->Count = R->Within ? R->Within->size() : size_t(List.Count);
    R->Chunks = (R->Count + ChunkItems - 1) / ChunkItems;
    R->Found.resize(R->Chunks);
    R->Done.assign(R->Chunks, 0);
    Current = R;
    Taken = 0;
    for (size_t C = 0; C < R->Chunks; ++C) {
        Pool.Post([this, R, C] { MatchChunk(*R, C); });
    }
}

void TFilterRun::Cancel() {
    if (!Current) return;
    Current->Stale = true;
    Pool.Wait();
    Current.reset();
    Taken = 0;
}

bool TFilterRun::Take(std::vector<int32_t>& Shown) {
    if (!Current) return true;
    TRun& R = *Current;
    std::lock_guard Hold(R.Lock);
    while (Taken < R.Chunks && R.Done[Taken]) {
        Shown.insert(Shown.end(), R.Found[Taken].begin(), R.Found[Taken].end());
        std::vector<int32_t>().swap(R.Found[Taken]);
        ++Taken;
    }
    return Taken == R.Chunks;
}

void TFilterRun::Help(int Ms) {
    if (!Current || Pool.RunOne()) return;
    TRun& R = *Current;
    std::unique_lock Hold(R.Lock);
    R.Changed.wait_for(Hold, std::chrono::milliseconds(Ms),
                       [&] { return Taken >= R.Chunks || R.Done[Taken]; });
}

void TFilterRun::MatchChunk(TRun& R, size_t Chunk) const {
    if (R.Stale) return;
    const size_t Begin = Chunk * ChunkItems;
    const size_t End = std::min(R.Count, (Chunk + 1) * ChunkItems);
    const auto IndexAt = [&R](size_t K) { return R.Within ? (*R.Within)[K] : int32_t(K); };
    std::vector<int32_t> Found;
    for (size_t K = Begin; K < End; ++K) {
        if ((K - Begin) % StaleCheckItems == 0 && R.Stale) return;
        if (K + 2 * Ahead < End) __builtin_prefetch(PickAt(*R.List, IndexAt(K + 2 * Ahead)));
        if (K + Ahead < End) __builtin_prefetch(PickAt(*R.List, IndexAt(K + Ahead))->Text);
        const int32_t I = IndexAt(K);
        const std::string_view Text = StrView(PickAt(*R.List, I)->Text);
        if (R.Filter.Matches(Text.substr(std::min(R.Skip, Text.size())))) Found.push_back(I);
    }
    ++Matched;
    {
        std::lock_guard Hold(R.Lock);
        R.Found[Chunk] = std::move(Found);
        R.Done[Chunk] = 1;
    }
    R.Changed.notify_all();
}

}  // namespace tui
