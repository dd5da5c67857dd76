// The pieces every grid level is built from: how cells look, how a frame is
// drawn, how the player moves, the chase and the gun, stories and endings,
// what a first win pays, and the game's source of chance. Each level writes
// its own loop of turns from these, its steps named in the order the level
// needs: draw the frame, the checks before the wait, wait, the moves, the
// leave test, the triggers.
#pragma once

#include "level/chase.h"
#include "level/grid.h"
#include "level/looks.h"
#include "level/moves.h"
#include "level/random.h"
#include "level/reward.h"
#include "level/stories.h"
#include "ui/ops.h"
