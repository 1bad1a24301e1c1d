// A view that calls up into a screen.
#include "program/program.h"
#include "screens/main_screen.h"
#include "views/frames.h"
