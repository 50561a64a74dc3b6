// TFileItems: items and sorted runs on the listing's threads; a merge of the runs, unique Texts
// found among neighbours, on the caller's.
#include "app/file_items.h"

#include <algorithm>
#include <queue>
#include <utility>

#include <picklist/framework/objects/strings.h>
#include <picklist/platform/text/escapes.h>

#include "app/data_sources.h"

namespace tui {

namespace {

// The part of a name as text (EscapedText) that its Text shows, after the leading space.
std::string_view TextPart(std::string_view Name) {
    return Name.substr(0, FitEscapedBytes(Name, MaxStrLen - 1));
}

// The characters before the first "."; none when there is no ".".
std::string_view FileValue(std::string_view Name) {
    const size_t Dot = Name.find('.');
    if (Dot == std::string_view::npos) return {};
    return Name.substr(0, FitEscapedBytes(Name.substr(0, Dot), MaxStrLen));
}

void PutLittleEndian32(TSearchRec& Rec, size_t Offset, uint32_t Value) {
    for (size_t I = 0; I < 4; ++I) Rec[Offset + I] = static_cast<uint8_t>(Value >> (8 * I));
}

// File's record under its Name as text.
TSearchRec SearchRecOf(const TFileEntry& File, std::string_view Name) {
    TSearchRec Rec{};
    Rec[srAttr] = File.Attr;
    PutLittleEndian32(Rec, srTime, File.Time);
    PutLittleEndian32(Rec, srSize, File.Size);
    Name = Name.substr(0, FitEscapedBytes(Name, SearchRecNameMax));
    Rec[srName] = static_cast<uint8_t>(Name.size());
    std::copy(Name.begin(), Name.end(), Rec.begin() + srName + 1);
    return Rec;
}

// The first eight bytes of a Text after its leading space, big-endian, zeros beyond its end:
// their order is the order of the Texts wherever they differ (no Text holds a zero).
uint64_t TextPrefix(PString Text) {
    const std::string_view Chars = StrView(Text).substr(1, 8);
    uint64_t Prefix = 0;
    for (size_t I = 0; I < 8; ++I) {
        Prefix = Prefix << 8 | (I < Chars.size() ? uint8_t(Chars[I]) : 0);
    }
    return Prefix;
}

constexpr uint8_t faDirectory = 16;

// An item with its Text's prefix, so that comparisons seldom reach the Texts.
struct TKeyed {
    uint64_t Prefix;
    PPickItem Item;
};

// List order: by Text, equal Texts by the whole names.
class TListOrder {
public:
    explicit TListOrder(const std::unordered_map<PPickItem, std::string>& ACutNames)
        : CutNames(ACutNames) {}

    bool operator()(const TKeyed& A, const TKeyed& B) const {
        if (A.Prefix != B.Prefix) return A.Prefix < B.Prefix;
        const int Order = StrView(A.Item->Text).compare(StrView(B.Item->Text));
        if (Order != 0) return Order < 0;
        return !CutNames.empty() && WholeName(A.Item) < WholeName(B.Item);
    }

private:
    std::string_view WholeName(PPickItem Item) const {
        const auto Cut = CutNames.find(Item);
        return Cut != CutNames.end() ? std::string_view(Cut->second)
                                     : StrView(Item->Text).substr(1);
    }

    const std::unordered_map<PPickItem, std::string>& CutNames;
};

}  // namespace

// The k-way merge of the runs: the head of each run in a heap, the first in list order on top.
class TFileItems::TMerge {
public:
    explicit TMerge(TFileItems& AOwner)
        : Owner(AOwner), Heads(THeadOrder{TListOrder(Owner.CutNames)}) {
        for (uint32_t R = 0; R < Owner.Runs.size(); ++R) PushHead(R);
    }

    bool Empty() const { return Heads.empty(); }

    // Takes the first item left in list order.
    PPickItem Pop() {
        const THead Top = Heads.top();
        Heads.pop();
        ++Owner.Runs[Top.Run].Taken;
        PushHead(Top.Run);
        return Top.Keyed.Item;
    }

private:
    struct THead {
        TKeyed Keyed;
        uint32_t Run;
    };
    struct THeadOrder {
        TListOrder Less;
        bool operator()(const THead& A, const THead& B) const { return Less(B.Keyed, A.Keyed); }
    };

    void PushHead(uint32_t R) {
        const TRun& Run = Owner.Runs[R];
        if (Run.Taken == Run.Items.size()) return;
        const PPickItem Item = Run.Items[Run.Taken];
        Heads.push({{TextPrefix(Item->Text), Item}, R});
    }

    TFileItems& Owner;
    std::priority_queue<THead, std::vector<THead>, THeadOrder> Heads;
};

TFileItems::~TFileItems() {
    for (TRun& Run : Runs) {
        for (size_t I = Run.Taken; I < Run.Items.size(); ++I) DisposePickItem(Run.Items[I]);
    }
}

void TFileItems::AddBatch(std::span<const TFileEntry> Batch) {
    // Kept for the thread's next batch: a block of its own each time would leave holes among
    // the items in the thread's heap.
    thread_local std::vector<TKeyed> Keyed;
    Keyed.clear();
    Keyed.reserve(Batch.size());
    std::unordered_map<PPickItem, std::string> Cut;
    std::string Text;
    for (const TFileEntry& File : Batch) {
        if ((File.Attr & faDirectory) != 0) continue;
        std::string Name = EscapedText(File.Name, TEscapePolicy::Escapes);
        const std::string_view Part = TextPart(Name);
        Text.assign(1, ' ').append(Part);
        const PPickItem Item = NewFileItem(Text, FileValue(Name), SearchRecOf(File, Name));
        Keyed.push_back({TextPrefix(Item->Text), Item});
        if (Part.size() < Name.size()) Cut.emplace(Item, std::move(Name));
    }
    std::sort(Keyed.begin(), Keyed.end(), TListOrder(Cut));
    TRun Run;
    Run.Items.reserve(Keyed.size());
    for (const TKeyed& K : Keyed) Run.Items.push_back(K.Item);
    std::lock_guard Guard(Lock);
    Runs.push_back(std::move(Run));
    CutNames.merge(Cut);
    Made += Keyed.size();
}

bool TFileItems::MergeInto(TPickCollection& List, const std::function<bool(size_t)>& Going) {
    constexpr size_t Stride = 65536;  // items placed between two questions
    List.SetLimit(int(Count()));
    std::vector<PPickItem> Repeats;  // Texts met before, in list order
    TMerge Merge(*this);
    std::string_view Last;
    size_t Blanks = MaxStrLen;
    for (size_t Placed = 0; !Merge.Empty(); ++Placed) {
        if (Placed % Stride == 0 && !Going(Placed)) {
            for (PPickItem Item : Repeats) DisposePickItem(Item);
            return false;
        }
        const PPickItem Item = Merge.Pop();
        if (StrView(Item->Text) == Last) {
            Repeats.push_back(Item);
            continue;
        }
        List.Insert(Item);  // in order: one comparison with the last item
        Last = StrView(Item->Text);
        Blanks = std::min(Blanks, LeadingBlanks(Last));
    }
    // Each repeated Text's counter goes on from where the one before stopped.
    std::string Repeated;
    int Counter = 1;
    for (PPickItem Item : Repeats) {
        if (StrView(Item->Text) != Repeated) {
            Repeated = StrView(Item->Text);
            Counter = 1;
        }
        // The old Text stays in the item's block; the new one is its own.
        for (int Index = 0;; ++Counter) {
            const std::string Suffix = std::to_string(Counter);
            std::string Text =
                Repeated.substr(0, FitEscapedBytes(Repeated, MaxStrLen - 1 - Suffix.size()));
            Text.append(1, '~').append(Suffix);
            Item->Text = NewStr(Text);
            if (!List.Search(Item, Index)) break;
            DisposeStr(Item->Text);
        }
        ++Counter;
        List.Insert(Item);
        Blanks = std::min(Blanks, LeadingBlanks(StrView(Item->Text)));
    }
    List.NoteSharedBlanks(List.Count > 0 ? Blanks : 0);
    return true;
}

}  // namespace tui
