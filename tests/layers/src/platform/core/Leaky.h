#pragma once
// clang-format off
// An engine header that breaks the layers on purpose: the layer check's own test (see
// tests/CMakeLists.txt) expects the check to name the marked lines and only those.
#include <vector>

#include "platform/core/Engine.h"
#include "game/GameThing.h"  // broken: a game header
#include <game/GameThing.h>  // broken: a game header in angle brackets
#  include "../../game/GameThing.h"  // broken: a relative way round the rule
