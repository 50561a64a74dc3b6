// The demo's list builders: the current directory's ordinary files and the drives present.
#include "app/data_sources.h"

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <picklist/framework/objects/strings.h>
#include <picklist/framework/program/work_progress.h>
#include <picklist/platform/system/os_services.h>

#include "app/file_items.h"

namespace tui {

namespace {

constexpr int ListLimit = 50;
constexpr int ListDelta = 5;
constexpr char LastListedDrive = 'Y';
// What the progress box of a long listing says, before its count.
constexpr char ReadingFiles[] = "Reading files\u2026";
// What a list shows in place of the files of a folder that cannot be read, before the reason.
constexpr char UnreadableNote[] = "cannot read this folder: ";
// What a list shows after the files of a folder that could not be read to the end.
constexpr char IncompleteNote[] = "cannot read all of this folder: ";

PPickCollection NewList() {
    return new TPickCollection(ListLimit, ListDelta);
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
    TWorkProgress Progress(ReadingFiles);
    TFileItems Items;
    auto Going = [&Progress, &Items](auto) { return Progress.Step(Items.Count()); };
    const TListingResult Listed =
        Os().ListFiles(Going, [&Items](std::span<TFileEntry> Batch) { Items.AddBatch(Batch); });
    switch (Listed.Status) {
        case TListingStatus::Finished:
        case TListingStatus::Incomplete: {
            std::unique_ptr<TPickCollection> List(NewList());
            if (!Items.MergeInto(*List, Going)) return nullptr;
            List->SetLimit(List->Count);
            if (Listed.Status == TListingStatus::Incomplete) {
                (List->Count == 0 ? List->EmptyNote : List->EndNote) =
                    IncompleteNote + std::generic_category().message(Listed.Error);
            }
            return List.release();
        }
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
