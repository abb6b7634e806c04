#pragma once
#include <string>
#include <vector>

namespace cardimport {

// The list of loggers that received files, for the question after the copy: every number "%02d", the
// first after four blanks; a number with the same tens digit as the one before follows after ",",
// another after ",\n    ", so the numbers stand in lines by tens.
std::string FormatImportList(const std::vector<int>& arrNumbers);

}  // namespace cardimport
