// TPickItem, one entry of a pick list, and TPickCollection, pick items sorted by Text.
#include "picklist/pick_item.h"

#include <algorithm>
#include <cstring>
#include <iomanip>

namespace tui {

namespace {

void DisposeData(TPickItem& Item) {
    delete[] static_cast<uint8_t*>(Item.Data);
    Item.Data = nullptr;
    Item.DataSize = 0;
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

}  // namespace

PPickItem NewPickItem(std::string_view AText, std::string_view AValue,
                      std::span<const uint8_t> AData) {
    auto* Item = new TPickItem{};
    Item->Text = NewStr(AText);
    Item->Value = NewStr(AValue);
    if (!AData.empty()) {
        Item->DataSize = static_cast<uint16_t>(std::min<size_t>(AData.size(), UINT16_MAX));
        auto* Block = new uint8_t[Item->DataSize];
        std::memcpy(Block, AData.data(), Item->DataSize);
        Item->Data = Block;
    }
    return Item;
}

void DisposePickItem(PPickItem Item) {
    if (!Item) return;
    DisposeStr(Item->Text);
    DisposeStr(Item->Value);
    DisposeData(*Item);
    delete Item;
}

void CopyPickItem(TPickItem& Dest, const TPickItem& Source) {
    if (&Dest == &Source) return;
    DisposeStr(Dest.Text);
    DisposeStr(Dest.Value);
    DisposeData(Dest);
    Dest.Text = NewStr(StrView(Source.Text));
    Dest.Value = NewStr(StrView(Source.Value));
    if (Source.DataSize > 0) {
        auto* Block = new uint8_t[Source.DataSize];
        std::memcpy(Block, Source.Data, Source.DataSize);
        Dest.Data = Block;
        Dest.DataSize = Source.DataSize;
    }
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

int TPickCollection::Compare(void* Key1, void* Key2) {
    std::string_view A = StrView(*static_cast<PString*>(Key1));
    std::string_view B = StrView(*static_cast<PString*>(Key2));
    size_t Common = std::min(A.size(), B.size());
    for (size_t I = 0; I < Common; ++I) {
        auto CA = static_cast<unsigned char>(A[I]);
        auto CB = static_cast<unsigned char>(B[I]);
        if (CA != CB) return CA < CB ? -1 : 1;
    }
    if (A.size() == B.size()) return 0;
    return A.size() < B.size() ? -1 : 1;
}

}  // namespace tui
