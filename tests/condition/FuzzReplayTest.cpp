// Replays the seed corpus of the favorites fuzz target through the same entry function, plus a few
// hostile inputs made here, so that the normal test run covers what the fuzzer starts from.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fuzz/FuzzEntries.h"
#include "support/Files.h"

namespace {

TEST(FavoritesFuzzReplay, SeedCorpus) {
    int nFiles = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::string(LUMETRA_FUZZ_CORPUS) + "/favorites")) {
        const std::string bytes = testsupport::ReadFile(e.path().string());
        SCOPED_TRACE(e.path().string());
        conditionfuzz::FuzzFavorites(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++nFiles;
    }
    EXPECT_GT(nFiles, 0) << "seed corpus missing";
}

TEST(FavoritesFuzzReplay, HostileInputs) {
    std::string junk;
    for (int i = 0; i < 5000; ++i) junk.push_back(static_cast<char>((i * 131 + 7) & 0xFF));
    const std::string inputs[] = {
        junk,
        std::string(4096, '\0'),
        "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
        "1,1,\"\x8d\x48\x8f\xea\",0x0033,-1,12a,,65536\r\n",
        "\x04\x02\x01\x03\x04\x04\x04\x04\x04\x04"
        "1,1,\"" +
            std::string(300, '\xe9') + "\"\n2,1,\"a,b \"\n",
        std::string(10, '\x01') + std::string(100000, ','),
    };
    for (const std::string& s : inputs)
        conditionfuzz::FuzzFavorites(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

}  // namespace
