// Scan codes and shifted characters of the printable ASCII characters on a US keyboard.
#include <array>
#include <string_view>

#include <picklist/platform/terminal/key_codes.h>

namespace tui {

namespace {

// One run of keys with consecutive scan codes: what they type unshifted and shifted.
struct TKeyRun {
    uint8_t FirstScan;
    std::string_view Plain;
    std::string_view Shifted;
};

constexpr TKeyRun KeyRuns[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {0x39, " ", " "},
};

// Per ASCII character: its key's scan code and what that key types with Shift.
struct TKeyTables {
    std::array<uint8_t, 128> Scan{};
    std::array<uint8_t, 128> Shifted{};
};

constexpr TKeyTables BuildKeyTables() {
    TKeyTables Tables;
    for (size_t Ch = 0; Ch < Tables.Shifted.size(); ++Ch) {
        Tables.Shifted[Ch] = static_cast<uint8_t>(Ch);
    }
    for (const TKeyRun& Run : KeyRuns) {
        for (size_t I = 0; I < Run.Plain.size(); ++I) {
            const auto Plain = static_cast<uint8_t>(Run.Plain[I]);
            const auto Shifted = static_cast<uint8_t>(Run.Shifted[I]);
            Tables.Scan[Plain] = Tables.Scan[Shifted] = static_cast<uint8_t>(Run.FirstScan + I);
            Tables.Shifted[Plain] = Shifted;
        }
    }
    return Tables;
}

constexpr TKeyTables KeyTables = BuildKeyTables();

}  // namespace

uint8_t ScanCodeOf(uint8_t Ch) {
    return Ch < 128 ? KeyTables.Scan[Ch] : 0;
}

uint8_t ShiftedCharOf(uint8_t Ch) {
    return Ch < 128 ? KeyTables.Shifted[Ch] : Ch;
}

}  // namespace tui
