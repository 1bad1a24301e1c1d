#include <poll.h>

// Waits for stopRequestFd() as a comment may say, and calls it:
int wake() { return stopRequestFd(); }
