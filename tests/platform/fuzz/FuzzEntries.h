#pragma once
#include <cstddef>
#include <cstdint>

// Entry functions shared by the libFuzzer targets of the platform layer and the replay of their seed
// corpus in the normal test run. Each aborts on a finding.
namespace platformfuzz {

// The settings store's text: whatever the reader takes from the bytes, the writer writes so that the
// reader takes the same keys and values back, marks nothing as lost, and the second text is the first.
// The bytes also make one key, value name and value as the program would set them (split at 0xFF
// bytes): written and read back, they are the same.
void FuzzSettingsText(const std::uint8_t* pData, std::size_t nSize);

// A language module: parsing never fails badly; in a module it accepts, every string that passes a
// format check of the program is filled with extreme values without reading a wrong argument or
// writing past its bound, and every template's numbers turn into pixels without overflow.
void FuzzResourceModule(const std::uint8_t* pData, std::size_t nSize);

}  // namespace platformfuzz
