#include "platform/fatal_report.h"

#include <cstdio>
#include <string>

#include "platform/machine.h"
#include "platform/run_time_error.h"

namespace dc {

void reportFatalError(Machine& /*machine*/, int errorNumber, int lineNumber) {
  std::string report = "\r\n";
  report += errorMessage(errorNumber);
  report += " in line " + std::to_string(lineNumber) + " of module DEBTCLOK at address 0000:0000\r\n";
  std::fputs(report.c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace dc
