#include <SDL2/SDL.h>
#include "hosts/shared/script.h"
#include <platform/screen.h>
