// The demo's list builders: the current directory's ordinary files and the drives present.
#include "app/data_sources.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "framework/objects/strings.h"
#include "platform/file_names.h"
#include "platform/os_services.h"

namespace tui {

namespace {

constexpr int ListLimit = 50;
constexpr int ListDelta = 5;
constexpr char LastListedDrive = 'Y';
constexpr uint8_t faDirectory = 16;

// A file to list: its entry, the name as text (FileNameText), and the bytes of that name that
// its Text shows after the leading space.
struct TListedFile {
    TFileEntry Entry;
    size_t Shown = 0;

    explicit TListedFile(TFileEntry&& File) : Entry(std::move(File)) {
        if (!IsPlainFileName(Entry.Name)) Entry.Name = FileNameText(Entry.Name);
        Shown = FitNameBytes(Entry.Name, MaxStrLen - 1);
    }
    std::string_view Name() const { return Entry.Name; }
    std::string_view TextPart() const { return Name().substr(0, Shown); }
};

std::string FileText(const TListedFile& File) {
    std::string Text(" ");
    Text += File.TextPart();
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

// File's record, its Name already text.
TSearchRec SearchRecOf(const TFileEntry& File) {
    TSearchRec Rec{};
    Rec[srAttr] = File.Attr;
    PutLittleEndian32(Rec, srTime, File.Time);
    PutLittleEndian32(Rec, srSize, File.Size);
    const std::string_view Name =
        std::string_view(File.Name).substr(0, FitNameBytes(File.Name, SearchRecNameMax));
    Rec[srName] = static_cast<uint8_t>(Name.size());
    std::copy(Name.begin(), Name.end(), Rec.begin() + srName + 1);
    return Rec;
}

PPickCollection NewList() {
    return new TPickCollection(ListLimit, ListDelta);
}

// Inserts Item and takes it over. While its Text is already present, the Text's last
// characters give way to a counter suffix ("~1", "~2", ...) and the insert is retried.
void InsertUnique(TPickCollection& List, PPickItem Item) {
    const std::string Text(StrView(Item->Text));
    for (int N = 1;; ++N) {
        const int Before = List.Count;
        List.Insert(Item);
        if (List.Count != Before) return;
        std::string Suffix("~");
        Suffix += std::to_string(N);
        DisposeStr(Item->Text);
        const size_t Kept = FitNameBytes(Text, MaxStrLen - Suffix.size());
        Item->Text = NewStr(Text.substr(0, Kept) + Suffix);
    }
}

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
    std::vector<TFileEntry> Entries = Os().ListDirectory();
    std::erase_if(Entries, [](const TFileEntry& File) { return (File.Attr & faDirectory) != 0; });
    std::vector<TListedFile> Files(std::make_move_iterator(Entries.begin()),
                                   std::make_move_iterator(Entries.end()));
    // In Text order, so that each insert lands at the end; equal Texts by their whole name.
    std::sort(Files.begin(), Files.end(), [](const TListedFile& A, const TListedFile& B) {
        const int Order = A.TextPart().compare(B.TextPart());
        return Order != 0 ? Order < 0 : A.Name() < B.Name();
    });
    PPickCollection List = NewList();
    for (const TListedFile& File : Files) {
        InsertUnique(*List,
                     NewFileItem(FileText(File), FileValue(File.Name()), SearchRecOf(File.Entry)));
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
