// The demo's list builders: the current directory's ordinary files and the drives present.
#include "app/data_sources.h"

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <picklist/framework/objects/strings.h>
#include <picklist/framework/program/work_progress.h>
#include <picklist/platform/system/os_services.h>
#include <picklist/platform/text/file_names.h>

namespace tui {

namespace {

constexpr int ListLimit = 50;
constexpr int ListDelta = 5;
constexpr char LastListedDrive = 'Y';
constexpr uint8_t faDirectory = 16;
// What the progress box of a long listing says, before its count.
constexpr char ReadingFiles[] = "Reading files\u2026";
// What a list shows in place of the files of a folder that cannot be read, before the reason.
constexpr char UnreadableNote[] = "cannot read this folder: ";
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

// Inserts items into a list under unique Texts: while an item's Text is already present, the
// Text's last characters give way to a counter suffix ("~1", "~2", ...), the first one free.
// The items come in Text order, so equal Texts follow one another and the counter goes on
// from where the one before stopped: each suffix is found in constant time. Lives no longer
// than the list.
class TUniqueInserter {
public:
    explicit TUniqueInserter(TPickCollection& AList) : List(AList) {}

    // Takes Item over.
    void Insert(PPickItem Item) {
        if (!Present.insert(StrView(Item->Text)).second) TakeSuffix(*Item);
        List.Insert(Item);
    }

private:
    void TakeSuffix(TPickItem& Item) {
        if (StrView(Item.Text) != Repeated) {
            Repeated = StrView(Item.Text);
            Counter = 1;
        }
        DisposeStr(Item.Text);
        for (;; ++Counter) {
            const std::string Suffix = "~" + std::to_string(Counter);
            const size_t Kept = FitNameBytes(Repeated, MaxStrLen - Suffix.size());
            Item.Text = NewStr(Repeated.substr(0, Kept) + Suffix);
            if (Present.insert(StrView(Item.Text)).second) break;
            DisposeStr(Item.Text);
        }
        ++Counter;
    }

    TPickCollection& List;
    // The Texts in the list, viewed where the items keep them.
    std::unordered_set<std::string_view> Present;
    std::string Repeated;  // the last Text that was already present, and its next counter
    int Counter = 1;
};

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
        std::sort(Items.begin(), Items.end(), [](const TKeyed& A, const TKeyed& B) {
            if (A.Prefix != B.Prefix) return A.Prefix < B.Prefix;
            return StrView(A.Item->Text) < StrView(B.Item->Text);
        });
        SortEqualTextsByWholeName();
        std::unique_ptr<TPickCollection> List(NewList());
        List->SetLimit(int(Items.size()));
        TUniqueInserter Inserter(*List);
        for (size_t I = 0; I < Items.size(); ++I) {
            if (I % ProgressStride == 0 && !Progress.Step(Items.size())) return nullptr;
            Inserter.Insert(std::exchange(Items[I].Item, nullptr));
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

    using TIterator = std::vector<TKeyed>::iterator;

    // Once the items are in Text order: each run of equal Texts by the whole names.
    void SortEqualTextsByWholeName() {
        for (auto Run = Items.begin(); Run != Items.end();) {
            const std::string_view Text = StrView(Run->Item->Text);
            auto End = std::find_if(Run + 1, Items.end(), [Text](const TKeyed& K) {
                return StrView(K.Item->Text) != Text;
            });
            if (End - Run > 1) SortByWholeName(Run, End);
            Run = End;
        }
    }

    // Items of equal Texts, by their whole names (each name looked up once).
    void SortByWholeName(TIterator First, TIterator Last) const {
        std::vector<std::pair<std::string_view, PPickItem>> Named;
        Named.reserve(size_t(Last - First));
        for (auto K = First; K != Last; ++K) Named.emplace_back(WholeName(K->Item), K->Item);
        std::sort(Named.begin(), Named.end());
        for (auto& [Name, Item] : Named) (First++)->Item = Item;
    }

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
    const TListingResult Listed = Os().ListFiles([&](std::span<const TFileEntry> Batch) {
        for (const TFileEntry& File : Batch) {
            if ((File.Attr & faDirectory) == 0) Items.Add(File);
        }
        return Progress.Step(Items.Count());
    });
    switch (Listed.Status) {
        case TListingStatus::Finished:
            return Items.SortedList(Progress);
        case TListingStatus::Stopped:
            return nullptr;
        case TListingStatus::Unreadable:
            break;
    }
    PPickCollection Unread = NewList();
    Unread->EmptyNote = UnreadableNote + std::generic_category().message(Listed.Error);
    return Unread;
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
