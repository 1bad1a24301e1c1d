#include "hosts/headless/headless_host.h"
#include "platform/screen.h"
#include "program/program.h"
