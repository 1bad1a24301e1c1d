// A machine routine that calls the system itself.
#include <unistd.h>

int processId() { return static_cast<int>(getpid()); }
