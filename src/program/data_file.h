#pragma once
#include <string_view>

namespace dc {

struct Program;

// The file that keeps the three figures, in the current directory.
inline constexpr std::string_view dataFileName = "KORVALDT.DAT";

// Reads deficit, base debt and taxpayers from the data file as three steps
// (open, the read of the three items, close), each offered to the error trap
// when it fails: a missing file is error 53, and a read that fails keeps the
// figures it has not reached.
void readDataFile(Program& program);

// Saves deficit, base debt and taxpayers as one record, in three steps like
// the read. A save that fails leaves the old file as it was. Returns 0 when
// the record was saved, else the number of the error that stopped it.
int writeDataFile(Program& program);

}  // namespace dc
