// The demo's list builders: the current directory's ordinary files and the drives present.
#include "app/data_sources.h"

#include <algorithm>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framework/objects/strings.h"
#include "platform/cp437.h"
#include "platform/os_services.h"

namespace tui {

namespace {

constexpr int ListLimit = 50;
constexpr int ListDelta = 5;
constexpr char LastListedDrive = 'Y';
constexpr uint8_t faDirectory = 16;

// The part of a converted name that its Text shows, after the leading space.
std::string_view TextPart(std::string_view Name) {
    return Name.substr(0, MaxStrLen - 1);
}

std::string FileText(std::string_view Name) {
    std::string Text(" ");
    Text += TextPart(Name);
    return Text;
}

// The characters before the first "."; none when there is no ".".
std::string_view FileValue(std::string_view Name) {
    size_t Dot = Name.find('.');
    return Dot == std::string_view::npos ? std::string_view() : Name.substr(0, Dot);
}

void PutLittleEndian32(TSearchRec& Rec, size_t Offset, uint32_t Value) {
    for (size_t I = 0; I < 4; ++I) Rec[Offset + I] = static_cast<uint8_t>(Value >> (8 * I));
}

// File's record, its Name already in code page 437.
TSearchRec SearchRecOf(const TFileEntry& File) {
    TSearchRec Rec{};
    Rec[srAttr] = File.Attr;
    PutLittleEndian32(Rec, srTime, File.Time);
    PutLittleEndian32(Rec, srSize, File.Size);
    std::string_view Name = std::string_view(File.Name).substr(0, SearchRecNameMax);
    Rec[srName] = static_cast<uint8_t>(Name.size());
    std::copy(Name.begin(), Name.end(), Rec.begin() + srName + 1);
    return Rec;
}

PPickCollection NewList() {
    return new TPickCollection(ListLimit, ListDelta);
}

// Inserts items into a list under unique Texts: while an item's Text is already present, the
// Text's last characters give way to a counter suffix ("~1", "~2", ...), the first one free.
// Each Text remembers the first counter that may still be free, so that many equal Texts
// take their suffixes in constant time each.
class TUniqueInserter {
public:
    explicit TUniqueInserter(TPickCollection& AList) : List(AList) {}

    // Takes Item over.
    void Insert(PPickItem Item) {
        const std::string Text(StrView(Item->Text));
        if (!Present.insert(Text).second) {
            DisposeStr(Item->Text);
            Item->Text = NewStr(FreeSuffixed(Text));
        }
        List.Insert(Item);
    }

private:
    std::string FreeSuffixed(const std::string& Text) {
        int& N = NextCounter.try_emplace(Text, 1).first->second;
        for (;; ++N) {
            const std::string Suffix = "~" + std::to_string(N);
            std::string Candidate = Text.substr(0, MaxStrLen - Suffix.size()) + Suffix;
            if (Present.insert(Candidate).second) {
                ++N;
                return Candidate;
            }
        }
    }

    TPickCollection& List;
    std::unordered_set<std::string> Present;
    std::unordered_map<std::string, int> NextCounter;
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
    std::vector<TFileEntry> Files = Os().ListDirectory();
    std::erase_if(Files, [](const TFileEntry& File) { return (File.Attr & faDirectory) != 0; });
    for (TFileEntry& File : Files) File.Name = FileNameToCp437(File.Name);
    // In Text order, so that each insert lands at the end; equal Texts by their whole name.
    std::sort(Files.begin(), Files.end(), [](const TFileEntry& A, const TFileEntry& B) {
        const int Order = TextPart(A.Name).compare(TextPart(B.Name));
        return Order != 0 ? Order < 0 : A.Name < B.Name;
    });
    PPickCollection List = NewList();
    TUniqueInserter Inserter(*List);
    for (const TFileEntry& File : Files) {
        Inserter.Insert(NewFileItem(FileText(File.Name), FileValue(File.Name), SearchRecOf(File)));
    }
    List->SetLimit(List->Count);
    return List;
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
