// Replays fuzz inputs (files, or every file of a folder) through LLVMFuzzerTestOneInput.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// The linked fuzz target supplies the body, so this main replays inputs for one target per build.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);

namespace {

void Replay(const std::filesystem::path& File) {
    std::ifstream In(File, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> Bytes((std::istreambuf_iterator<char>(In)),
                               std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(Bytes.data(), Bytes.size());
}

}  // namespace

int main(int Argc, char** Argv) {
    int Count = 0;
    for (int I = 1; I < Argc; ++I) {
        std::filesystem::path Path(Argv[I]);
        if (std::filesystem::is_directory(Path)) {
            // Subfolders are not descended into, and the order of entries is unspecified.
            for (const auto& Entry : std::filesystem::directory_iterator(Path)) {
                Replay(Entry.path());
                ++Count;
            }
        } else {
            Replay(Path);
            ++Count;
        }
    }
    // Reached only if no input made the target trap or abort.
    std::printf("replayed %d inputs\n", Count);
    return 0;
}
