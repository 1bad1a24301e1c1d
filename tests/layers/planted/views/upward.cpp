// A view that calls up into a page.
#include "pages/main_screen.h"
#include "program/program.h"
#include "views/frames.h"
