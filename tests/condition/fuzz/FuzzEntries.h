#pragma once
#include <cstddef>
#include <cstdint>

// The entry function of the favorites fuzz target, shared with the replay of its seed corpus in the
// normal test run. It aborts on a finding.
namespace conditionfuzz {

// The first ten bytes give the slots' languages (byte % 4: Japanese, English, Chinese, or a code of
// no language), the rest is favorite_data.csv; the same bytes are also read as favorite_locale.csv.
// Whatever is read keeps to what a favorite can be, and what the program writes for it reads back the
// same, as a file the program writes must (otherwise each registration would keep a damaged copy).
void FuzzFavorites(const std::uint8_t* pData, std::size_t nSize);

}  // namespace conditionfuzz
