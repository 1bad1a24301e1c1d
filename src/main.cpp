#include "hosts/shared/real_clock.h"
#include "hosts/system/system.h"
#include "run.h"

int main(int argc, char** argv) {
  const int64_t launchedAt = dc::steadyMicroseconds();  // first, for the time to the first frame
  const auto system = dc::openSystem();
  return static_cast<int>(dc::run(dc::commandLineArguments(argc, argv), *system, launchedAt));
}
