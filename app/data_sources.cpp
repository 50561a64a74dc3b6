// The demo's list builders: the current directory's ordinary files and the drives present.
#include "app/data_sources.h"

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/objects/strings.h"
#include "framework/program/work_progress.h"
#include "platform/file_names.h"
#include "platform/os_services.h"

namespace tui {

namespace {

constexpr int ListLimit = 50;
constexpr int ListDelta = 5;
constexpr char LastListedDrive = 'Y';
constexpr uint8_t faDirectory = 16;
// What the progress box of a long listing says, before its count.
constexpr char ReadingFiles[] = "Reading files\u2026";
// Items inserted between two progress steps.
constexpr size_t ProgressStride = 65536;

// The part of a name as text (FileNameText) that its Text shows, after the leading space.
std::string_view TextPart(std::string_view Name) {
    return Name.substr(0, FitNameBytes(Name, MaxStrLen - 1));
}

std::string FileText(std::string_view Name) {
    std::string Text(" ");
    Text += TextPart(Name);
    return Text;
}

// The characters before the first "."; none when there is no ".".
std::string_view FileValue(std::string_view Name) {
    size_t Dot = Name.find('.');
    if (Dot == std::string_view::npos) return {};
    return Name.substr(0, FitNameBytes(Name.substr(0, Dot), MaxStrLen));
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
    Name = Name.substr(0, FitNameBytes(Name, SearchRecNameMax));
    Rec[srName] = static_cast<uint8_t>(Name.size());
    std::copy(Name.begin(), Name.end(), Rec.begin() + srName + 1);
    return Rec;
}

PPickCollection NewList() {
    return new TPickCollection(ListLimit, ListDelta);
}

// Inserts Item; false when its Text is already present (the item then stays the caller's).
bool TryInsert(TPickCollection& List, PPickItem Item) {
    const int Before = List.Count;
    List.Insert(Item);
    return List.Count != Before;
}

// Inserts Item and takes it over. While its Text is already present, the Text's last
// characters give way to a counter suffix ("~1", "~2", ...) and the insert is retried.
void InsertUnique(TPickCollection& List, PPickItem Item) {
    if (TryInsert(List, Item)) return;
    const std::string Text(StrView(Item->Text));
    for (int N = 1;; ++N) {
        std::string Suffix("~");
        Suffix += std::to_string(N);
        DisposeStr(Item->Text);
        const size_t Kept = FitNameBytes(Text, MaxStrLen - Suffix.size());
        Item->Text = NewStr(Text.substr(0, Kept) + Suffix);
        if (TryInsert(List, Item)) return;
    }
}

// The first eight characters of a Text after its leading space, big-endian, zeros beyond its
// end: their order is the order of the Texts wherever they differ (no Text holds a zero).
uint64_t TextPrefix(PString Text) {
    const std::string_view Chars = StrView(Text).substr(1, 8);
    uint64_t Prefix = 0;
    for (size_t I = 0; I < 8; ++I) {
        Prefix = Prefix << 8 | (I < Chars.size() ? uint8_t(Chars[I]) : 0);
    }
    return Prefix;
}

// The file items of a listing as they come, then sorted into a list. Each item is kept with
// its Text's prefix, so that the sort seldom reaches the Texts; only the names that their
// Text cuts are kept beside the items, for the order of Texts that meet.
class TFileItems {
public:
    TFileItems() = default;
    ~TFileItems() {
        for (const TKeyed& K : Items) DisposePickItem(K.Item);
    }
    TFileItems(const TFileItems&) = delete;
    TFileItems& operator=(const TFileItems&) = delete;

    void Add(const TFileEntry& File) {
        std::string Name = FileNameText(File.Name);
        // The slot first, so that no item made is lost.
        TKeyed& K = Items.emplace_back();
        K.Item = NewFileItem(FileText(Name), FileValue(Name), SearchRecOf(File, Name));
        K.Prefix = TextPrefix(K.Item->Text);
        if (Name.size() > TextPart(Name).size()) CutNames.emplace(K.Item, std::move(Name));
    }

    size_t Count() const { return Items.size(); }

    // The list in Text order, equal Texts by their whole names; the items are the list's.
    // Null when Progress stops (the items then go).
    PPickCollection SortedList(TWorkProgress& Progress) {
        std::sort(Items.begin(), Items.end(), [this](const TKeyed& A, const TKeyed& B) {
            if (A.Prefix != B.Prefix) return A.Prefix < B.Prefix;
            const int Order = StrView(A.Item->Text).compare(StrView(B.Item->Text));
            return Order != 0 ? Order < 0 : WholeName(A.Item) < WholeName(B.Item);
        });
        std::unique_ptr<TPickCollection> List(NewList());
        List->SetLimit(int(Items.size()));
        for (size_t I = 0; I < Items.size(); ++I) {
            if (I % ProgressStride == 0 && !Progress.Step(Items.size())) return nullptr;
            InsertUnique(*List, std::exchange(Items[I].Item, nullptr));
        }
        Items.clear();
        List->SetLimit(List->Count);
        return List.release();
    }

private:
    struct TKeyed {
        uint64_t Prefix = 0;
        PPickItem Item = nullptr;
    };

    std::string_view WholeName(PPickItem Item) const {
        auto Cut = CutNames.find(Item);
        if (Cut != CutNames.end()) return Cut->second;
        return StrView(Item->Text).substr(1);
    }

    std::vector<TKeyed> Items;
    std::unordered_map<PPickItem, std::string> CutNames;
};

}  // namespace

PPickItem NewFileItem(std::string_view AText, std::string_view AValue, const TSearchRec& Rec) {
    return NewPickItem(AText, AValue, Rec);
}

PPickItem NewDriveItem(std::string_view AText, std::string_view AValue, char Letter) {
    const uint8_t Payload = static_cast<uint8_t>(Letter);
    return NewPickItem(AText, AValue, std::span(&Payload, 1));
}

bool DriveValid(char Letter) {
    return Os().DriveValid(Letter);
}

PCollection BuildFileList() {
    TWorkProgress Progress(ReadingFiles);
    TFileItems Items;
    const bool Listed = Os().ListFiles([&](std::span<const TFileEntry> Batch) {
        for (const TFileEntry& File : Batch) {
            if ((File.Attr & faDirectory) == 0) Items.Add(File);
        }
        return Progress.Step(Items.Count());
    });
    return Listed ? Items.SortedList(Progress) : nullptr;
}

PCollection BuildDriveList() {
    PPickCollection List = NewList();
    auto Add = [List](char Letter) {
        const std::string Text = std::string(1, Letter) + ":\\";
        List->Insert(NewDriveItem(Text, Text, Letter));
    };
    Add('A');
    Add('B');
    for (char Letter = 'C'; DriveValid(Letter) && Letter <= LastListedDrive; ++Letter) {
        Add(Letter);
    }
    List->SetLimit(List->Count);
    return List;
}

}  // namespace tui
