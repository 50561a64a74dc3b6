// The demo's list builders: the current directory's ordinary files and the drives present.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <picklist/framework/objects/collection.h>
#include <picklist/picklist/pick_item.h>

namespace tui {

// The directory search record that a file item carries as its payload:
//   0-20 zero; 21 attribute bits (1 read-only, 32 archive); 22-25 packed time (low word) and
//   date (high word), little-endian; 26-29 size in bytes, little-endian; 30 a length byte
//   followed by up to 12 bytes of the name (whole characters).
constexpr size_t SearchRecSize = 43;
using TSearchRec = std::array<uint8_t, SearchRecSize>;
constexpr size_t srAttr = 21;
constexpr size_t srTime = 22;
constexpr size_t srSize = 26;
constexpr size_t srName = 30;
constexpr size_t SearchRecNameMax = 12;

// A file item: copies of the strings (null when empty) and of Rec as its 43-byte payload.
PPickItem NewFileItem(std::string_view AText, std::string_view AValue, const TSearchRec& Rec);
// A drive item: copies of the strings and the letter as its 1-byte payload.
PPickItem NewDriveItem(std::string_view AText, std::string_view AValue, char Letter);

// Whether the drive with that letter exists, as the operating-system services say.
bool DriveValid(char Letter);

// List builders: each returns a new TPickCollection that the caller takes over.
//
// One item per ordinary file of the current directory (an entry with the directory bit is
// skipped): Text " " + the name as EscapedText shows it (UTF-8 as itself, escapes for what
// would not show truly), Value that name before its first "." (null without one), and the
// record's name field its first 12 bytes; every cut (255 bytes, 12 bytes) falls between
// characters. Texts that still meet after the cut get a counter suffix ("~1", ...) in place of
// their last characters, so every file is listed once. A listing that takes a while shows its
// progress; null when Esc stopped it. A folder that cannot be read gives an empty list whose
// EmptyNote says so and why ("cannot read this folder: Permission denied"); one that could not
// be read to the end gives the files read before the error, its EndNote (EmptyNote when there
// were none) saying so ("cannot read all of this folder: Input/output error").
PCollection BuildFileList();
// "A:\" and "B:\", then "C:\" upward while the drive is valid; Z is never listed.
PCollection BuildDriveList();

}  // namespace tui
