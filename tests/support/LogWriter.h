#pragma once
// Meter logs written by the tests: logger folders and log files with the line layout the loggers
// write, and a small data folder of two days that several tests read.
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// "MTR0007" under the base.
std::string Logger(const std::string& strBase, int nNumber);

// Header lines 1-4 of a log file: line 4 names the columns (empty names where none is given).
// Field 0 of line 4 is empty, so that the names never count as values when a unit type is told.
std::string Header(const std::vector<std::string>& names);

// Column names of an LX30-A file: DT100 at field 2, DT154 at field 12.
std::vector<std::string> Lx30Names();

// Column names of an LX50-A unit: main unit DT120, DT122, DT154 at 19; expansion unit u
// DT(100u+120/122) at 2, 3, DT(100u+190/192) at 20, 21 and DT(100u+194/196) at 22, 23.
std::vector<std::string> Lx50Names(int nUnit);

// One data row: date, time and values at given field indexes (others empty), nFields fields.
std::string Row(const std::string& strDate, const std::string& strTime,
                const std::vector<std::pair<int, std::string>>& values, int nFields);

// A data folder of 2024-05-01 and -02 in strBase:
//  - number 1, an LX30-A: hourly rows of 05-02 01:00 ... 05-03 00:00 (with the 05-02 00:00 row in
//    the file of 05-01); energy 100.00 + 1.25 h kWh, pulse count 1000 + 3 h;
//  - number 2, an LX50-A with quarter-hour rows i = 0 (05-02 00:00) ... 96 (05-03 00:00):
//    main unit energy 50 + 0.13 i and 60 + 0.07 i, pulse count 10 + i; unit 1 power
//    (1 + 0.01 i on circuit 1, "-" on circuit 2); unit 2 pulse input (100 + 2 i, 200 + i);
//    unit 3 analog input (-1 + 0.001 i, 2.5).
void WriteTwoDayFolder(const std::string& strBase);

}  // namespace testsupport
