// Replays the seed corpus of the platform's fuzz targets through the same entry functions, plus a few
// hostile inputs made here, so that the normal test run covers what the fuzzers start from.
#include <gtest/gtest.h>

#include <string>

#include "fuzz/FuzzEntries.h"
#include "support/FuzzReplay.h"

namespace {

void Replay(const std::string& folder, void (*entry)(const std::uint8_t*, std::size_t)) {
    testsupport::ReplayCorpus(std::string(LUMETRA_FUZZ_CORPUS) + "/" + folder, entry);
}

TEST(PlatformFuzzReplay, SettingsSeedCorpus) {
    Replay("settings", platformfuzz::FuzzSettingsText);
}

TEST(PlatformFuzzReplay, ModuleSeedCorpus) {
    Replay("module", platformfuzz::FuzzResourceModule);
}

TEST(PlatformFuzzReplay, HostileInputs) {
    const std::string inputs[] = {
        "[\\-]\n\"A\"=\"1\"\n",                               // a key that once read back as a deletion
        "[HKCU\\" + std::string(1024, 'k') + "]\n@=\"v\"\n",  // the longest key
        "k\xff"
        "n\xff"
        "v",                                                // key, name and value of a change
        "-x\\\\y\xff\"\\\n\xff" + std::string(70000, 'v'),  // a value too long to set
        "STRING 1 \"%999999999d\"\nSTRING 2 \"%32.32f\"\nSTRING 3 \"%d%d%d%d\"\nSTRING 4 \"%*d%n%s\"\n",
        "DIALOG 1 32767 32767 32767 32767 \"x\"\n  CONTROL 2 BUTTON -32767 0 32767 32767 \"\" MENU=\nEND\n",
        std::string(4096, '\0'),
    };
    for (const std::string& s : inputs) {
        auto p = reinterpret_cast<const std::uint8_t*>(s.data());
        platformfuzz::FuzzSettingsText(p, s.size());
        platformfuzz::FuzzResourceModule(p, s.size());
    }
}

}  // namespace
