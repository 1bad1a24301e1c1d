#include "hosts/system/stop_requests.h"
#include "hosts/system/posix/posix_stop_requests.h"
