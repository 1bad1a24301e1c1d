// A view that calls up into a screen.
#include "views/frames.h"
#include "program/program.h"
#include "screens/main_screen.h"
