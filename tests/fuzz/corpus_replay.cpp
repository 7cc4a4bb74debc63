// Runs the engine's fuzz target once on each file of the folders or files named on the command
// line, so that a build without libFuzzer checks the seed corpus too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

// Feeds stored inputs to the fuzz entry point, one call for each file, with no fuzzing engine
// involved. main expands each argument through inputsOf, reads a file whole and passes its bytes
// on. It stops at the first argument without inputs or file it can't read with exit code 1, and
// returns 2 when no argument is given.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputsOf(const fs::path& path) {
    std::vector<fs::path> inputs;
    std::error_code error;
    // The error_code overload returns false for a missing path instead of throwing, so such a path
    // ends as an empty list.
    if (fs::is_directory(path, error)) {
        for (const auto& entry : fs::directory_iterator(path, error)) {
            if (entry.is_regular_file()) {
                inputs.push_back(entry.path());
            }
        }
        // directory_iterator promises no order; sorting makes runs repeatable.
        std::sort(inputs.begin(), inputs.end());
    } else if (fs::is_regular_file(path, error)) {
        inputs.push_back(path);
    }
    return inputs;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS-FOLDER-OR-FILE...\n", argv[0]);
        return 2;
    }
    std::size_t runs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::vector<fs::path> inputs = inputsOf(argv[i]);
        // Failing here keeps a mistyped path from passing as a run with nothing to check.
        if (inputs.empty()) {
            std::fprintf(stderr, "%s: no input files in %s\n", argv[0], argv[i]);
            return 1;
        }
        for (const fs::path& input : inputs) {
            std::ifstream file(input, std::ios::binary);
            const std::vector<char> bytes{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
            if (!file.is_open() || file.bad()) {
                std::fprintf(stderr, "%s: cannot read %s\n", argv[0], input.string().c_str());
                return 1;
            }
            std::printf("%s (%zu bytes)\n", input.filename().string().c_str(), bytes.size());
            // An abort in the target would lose buffered output; after this flush the last name
            // printed is the input that failed.
            std::fflush(stdout);
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                   bytes.size());
            ++runs;
        }
    }
    std::printf("%zu inputs checked\n", runs);
    return 0;
}
