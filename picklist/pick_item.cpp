// TPickItem, one entry of a pick list, and TPickCollection, pick items sorted by Text.
#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <iomanip>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include <picklist/picklist/pick_item.h>
#include <picklist/platform/text/graphemes.h>

namespace tui {

namespace {

// Whether P points into the block that Item heads.
bool InBlock(const TPickItem& Item, const void* P) {
    const auto* Tail = reinterpret_cast<const char*>(&Item + 1);
    const auto* At = static_cast<const char*>(P);
    return std::less_equal<>()(Tail, At) && std::less<>()(At, Tail + Item.Tail);
}

void DisposeOwnStr(TPickItem& Item, PString& S) {
    if (!InBlock(Item, S)) DisposeStr(S);
    S = nullptr;
}

void DisposeData(TPickItem& Item) {
    if (!InBlock(Item, Item.Data)) delete[] static_cast<uint8_t*>(Item.Data);
    Item.Data = nullptr;
    Item.DataSize = 0;
}

// Releases the strings and the payload of Item, leaving the record.
void DisposeFields(TPickItem& Item) {
    DisposeOwnStr(Item, Item.Text);
    DisposeOwnStr(Item, Item.Value);
    DisposeData(Item);
}

// Places a copy of S (at most MaxStrLen bytes, whole characters) at Into; returns the end.
char* PutStr(PString& Slot, char* Into, std::string_view S) {
    if (S.empty()) return Into;
    Into[0] = static_cast<char>(S.size());
    std::memcpy(Into + 1, S.data(), S.size());
    Slot = Into;
    return Into + 1 + S.size();
}

// Gives Item, which holds no payload, its own copy of Size bytes at Data.
void CopyData(TPickItem& Item, const void* Data, uint16_t Size) {
    if (Size == 0) return;
    auto* Block = new uint8_t[Size];
    std::memcpy(Block, Data, Size);
    Item.Data = Block;
    Item.DataSize = Size;
}

// Shows a string in quotes with bytes outside printable ASCII as \xNN.
void PrintStr(std::ostream& Os, const char* P) {
    if (!P) {
        Os << "null";
        return;
    }
    Os << '"';
    for (unsigned char Ch : StrView(P)) {
        if (Ch >= 0x20 && Ch < 0x7F && Ch != '"' && Ch != '\\') {
            Os << Ch;
        } else {
            Os << "\\x" << std::hex << std::setw(2) << std::setfill('0') << int(Ch) << std::dec;
        }
    }
    Os << '"';
}

// std::merge of [A, AEnd) and [B, BEnd) into Out, an item of B after the equal ones of A,
// with the items a little ahead on both sides fetched meanwhile: sorted items lie in no order
// in memory, and a merge that waits for each of them waits most of its time. Each item of B
// goes to Placed as well, while it is at hand.
template <class TBefore, class TPlaced>
void MergeAhead(void* const* A, void* const* AEnd, void* const* B, void* const* BEnd, void** Out,
                TBefore Before, TPlaced Placed) {
    constexpr ptrdiff_t Ahead = 16;
    const auto Fetch = [](const void* Item) {
        PrefetchPickItem(static_cast<const TPickItem*>(Item));
    };
    std::for_each(A, std::min(A + Ahead, AEnd), Fetch);
    std::for_each(B, std::min(B + Ahead, BEnd), Fetch);
    while (A < AEnd && B < BEnd) {
        if (Before(*B, *A)) {
            if (B + Ahead < BEnd) Fetch(B[Ahead]);
            Placed(*B);
            *Out++ = *B++;
        } else {
            if (A + Ahead < AEnd) Fetch(A[Ahead]);
            *Out++ = *A++;
        }
    }
    Out = std::copy(A, AEnd, Out);
    for (; B < BEnd; ++B) {
        if (B + Ahead < BEnd) Fetch(B[Ahead]);
        Placed(*B);
        *Out++ = *B;
    }
}

template <class TValues>
std::unique_ptr<TPickCollection> MakeList(const TValues& Values, std::string_view TextPrefix) {
    auto List = std::make_unique<TPickCollection>(std::max<int>(int(Values.size()), 1), 16);
    List->Duplicates = true;
    std::string Text;
    for (std::string_view Value : Values) {
        Text.assign(TextPrefix).append(Value);
        if (Text.empty()) continue;
        // Released once the list holds it: an Insert that throws leaves it to be freed here.
        std::unique_ptr<TPickItem, decltype(&DisposePickItem)> Item(NewPickItem(Text, Value),
                                                                    DisposePickItem);
        List->Insert(Item.get());
        static_cast<void>(Item.release());
    }
    return List;
}

}  // namespace

std::unique_ptr<TPickCollection> MakePickList(std::initializer_list<std::string_view> Values,
                                              std::string_view TextPrefix) {
    return MakeList(Values, TextPrefix);
}

std::unique_ptr<TPickCollection> MakePickList(const std::vector<std::string>& Values,
                                              std::string_view TextPrefix) {
    return MakeList(Values, TextPrefix);
}

PPickItem NewPickItem(std::string_view AText, std::string_view AValue,
                      std::span<const uint8_t> AData) {
    const std::string_view Text = AText.substr(0, FitBytes(AText, MaxStrLen));
    const std::string_view Value = AValue.substr(0, FitBytes(AValue, MaxStrLen));
    const auto Size = static_cast<uint16_t>(std::min<size_t>(AData.size(), UINT16_MAX));
    const size_t Tail =
        (Text.empty() ? 0 : 1 + Text.size()) + (Value.empty() ? 0 : 1 + Value.size()) + Size;
    auto* Item = new (::operator new(sizeof(TPickItem) + Tail)) TPickItem{};
    Item->Tail = uint32_t(Tail);
    char* Free = PutStr(Item->Text, reinterpret_cast<char*>(Item + 1), Text);
    Free = PutStr(Item->Value, Free, Value);
    if (Size > 0) {
        std::memcpy(Free, AData.data(), Size);
        Item->Data = Free;
        Item->DataSize = Size;
    }
    return Item;
}

void DisposePickItem(PPickItem Item) {
    if (!Item) return;
    const bool OneBlock = Item->Tail > 0;
    DisposeFields(*Item);
    if (OneBlock) {
        ::operator delete(Item);  // as NewPickItem allocated it
    } else {
        delete Item;
    }
}

void CopyPickItem(TPickItem& Dest, const TPickItem& Source) {
    if (&Dest == &Source) return;
    DisposeFields(Dest);
    Dest.Text = NewStr(StrView(Source.Text));
    Dest.Value = NewStr(StrView(Source.Value));
    CopyData(Dest, Source.Data, Source.DataSize);
    Dest.Selected = Source.Selected;
}

std::ostream& operator<<(std::ostream& Os, const TPickItem& Item) {
    Os << "{Text ";
    PrintStr(Os, Item.Text);
    Os << ", Value ";
    PrintStr(Os, Item.Value);
    Os << ", DataSize " << Item.DataSize << (Item.Data ? "" : " (no block)") << ", Selected "
       << int(Item.Selected) << '}';
    return Os;
}

TPickCollection::~TPickCollection() {
    FreeAll();
}

void TPickCollection::FreeItem(void* Item) {
    DisposePickItem(static_cast<PPickItem>(Item));
}

void* TPickCollection::GetItem(TStream& S) {
    auto* Item = new TPickItem{};
    Item->Text = S.ReadStr();
    Item->Value = S.ReadStr();
    Item->Selected = S.ReadUInt8();
    Item->DataSize = S.ReadUInt16();
    if (Item->DataSize > 0) {
        Item->Data = new uint8_t[Item->DataSize];
        S.Read(Item->Data, Item->DataSize);
        if (S.Status != stOk) DisposeData(*Item);
    }
    return Item;
}

void TPickCollection::PutItem(TStream& S, void* P) {
    auto* Item = static_cast<PPickItem>(P);
    S.WriteStr(Item->Text);
    S.WriteStr(Item->Value);
    S.WriteUInt8(Item->Selected);
    S.WriteUInt16(Item->DataSize);
    if (Item->DataSize > 0) S.Write(Item->Data, Item->DataSize);
}

int TPickCollection::IndexOf(void* Item) {
    if (Order != TTextOrder::Input) return TSortedCollection::IndexOf(Item);
    for (int I = 0; I < Count; ++I) {
        if (At(I) == Item) return I;
    }
    return -1;
}

void TPickCollection::Insert(void* Item) {
    if (Order == TTextOrder::Input) {
        AtInsert(Count, Item);
    } else {
        TSortedCollection::Insert(Item);
    }
}

size_t TPickCollection::SharedBlanks() {
    if (!BlanksKnown || BlanksChanges != Changes) {
        size_t Shared = Count > 0 ? MaxStrLen : 0;
        for (int I = 0; I < Count && Shared > 0; ++I) {
            Shared = std::min(Shared, LeadingBlanks(StrView(static_cast<PPickItem>(At(I))->Text)));
        }
        NoteSharedBlanks(Shared);
    }
    return Blanks;
}

void TPickCollection::NoteSharedBlanks(size_t ABlanks) {
    Blanks = ABlanks;
    BlanksChanges = Changes;
    BlanksKnown = true;
}

size_t LeadingBlanks(std::string_view Text) {
    return std::min(Text.size(), Text.find_first_not_of(' '));
}

int TPickCollection::Compare(void* Key1, void* Key2) {
    return CompareTexts(StrView(*static_cast<PString*>(Key1)),
                        StrView(*static_cast<PString*>(Key2)), Order);
}

int TPickCollection::MergeItems(std::vector<PPickItem> NewItems, int Index) {
    std::stable_sort(NewItems.begin(), NewItems.end(), [this](const void* A, const void* B) {
        return Order != TTextOrder::Input &&
               Compare(KeyOf(const_cast<void*>(A)), KeyOf(const_cast<void*>(B))) < 0;
    });
    return MergeSortedItems(std::move(NewItems), Index);
}

int TPickCollection::MergeSortedItems(std::vector<PPickItem> NewItems, int Index,
                                      TWorkerPool* Pool) {
    const auto Before = [this](const void* A, const void* B) {
        return Order != TTextOrder::Input &&
               Compare(KeyOf(const_cast<void*>(A)), KeyOf(const_cast<void*>(B))) < 0;
    };
    // The blanks, when known, stay known: the new items can only lower them.
    const bool KnownBlanks = BlanksKnown && BlanksChanges == Changes;
    const size_t OldBlanks = Count > 0 ? Blanks : MaxStrLen;
    const size_t Total = size_t(Count) + NewItems.size();
    if (Total > size_t(INT_MAX)) throw std::overflow_error("collection too large");
    auto Merged = std::make_unique_for_overwrite<void*[]>(std::max<size_t>(Total, 1));
    void** const Old = Items.get();
    void* const* const New = reinterpret_cast<void* const*>(NewItems.data());
    // Slice S takes the old items [OldAt[S], OldAt[S + 1]) and the new ones that sort before
    // the first old item of the next slice; a new item equal to an old one goes after it.
    // Into an empty collection the new items go in even slices.
    constexpr size_t MinSlice = 1 << 16;
    const size_t Slices = Pool ? std::clamp<size_t>(Total / MinSlice, 1, Pool->MaxWorkers()) : 1;
    std::vector<size_t> OldAt(Slices + 1), NewAt(Slices + 1);
    for (size_t S = 0; S <= Slices; ++S) {
        OldAt[S] = size_t(Count) * S / Slices;
        NewAt[S] =
            S == 0        ? 0
            : S == Slices ? NewItems.size()
            : Count == 0
                ? NewItems.size() * S / Slices
                : size_t(std::lower_bound(New, New + NewItems.size(), Old[OldAt[S]], Before) - New);
    }
    std::vector<size_t> SliceBlanks(Slices, MaxStrLen);
    auto MergeSlice = [&](size_t S) {
        size_t& Least = SliceBlanks[S];
        MergeAhead(Old + OldAt[S], Old + OldAt[S + 1], New + NewAt[S], New + NewAt[S + 1],
                   Merged.get() + OldAt[S] + NewAt[S], Before, [&](const void* Item) {
                       if (KnownBlanks && Least > 0) {
                           Least = std::min(
                               Least,
                               LeadingBlanks(StrView(static_cast<const TPickItem*>(Item)->Text)));
                       }
                   });
    };
    if (Slices > 1) {
        Pool->ForEach(Slices, unsigned(Slices), MergeSlice);
    } else {
        MergeSlice(0);
    }
    const int Moved =
        Index < 0 || Index >= Count
            ? -1
            : Index + int(std::lower_bound(New, New + NewItems.size(), Old[Index], Before) - New);
    Items = std::move(Merged);
    Limit = int(std::max<size_t>(Total, 1));
    Count = int(Total);
    ++Changes;
    if (KnownBlanks) {
        const size_t NewBlanks =
            std::min(OldBlanks, *std::min_element(SliceBlanks.begin(), SliceBlanks.end()));
        NoteSharedBlanks(Total > 0 ? NewBlanks : 0);
    }
    return Moved;
}

bool TPickCollection::Search(void* Key, int& Index) {
    if (Order != TTextOrder::Input) return TSortedCollection::Search(Key, Index);
    for (Index = 0; Index < Count; ++Index) {
        if (Compare(KeyOf(At(Index)), Key) == 0) return true;
    }
    return false;
}

}  // namespace tui
