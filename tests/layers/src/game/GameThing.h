#pragma once
// A game header, for the layer check's own test.
#include <SDL.h>  // broken: SDL outside the engine layer
