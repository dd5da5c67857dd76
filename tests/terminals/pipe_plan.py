"""Level 8 as a player who has flown it knows it: the pipe, the rule of W on
each kind of terminal, and a plan over both.

The game ticks every 50 ms: at each tick it looks whether W counts, moves
the player two rows up (it does) or one down (it does not) and one column
on, and writes the frame of the next tick right after its look. So the
frame of mileage m shows the row before look m, and what a key does
between look k-1 and look k shows in the frame of mileage k+1.

The rules, as the hint line and the keys tell them to a player:
- exact keys (kitty): W held at a look lifts; a tap between two looks
  lifts once;
- characters only (xterm without the X server's state): each W typed lifts
  for one look; a W held types again only once the keyboard's auto-repeat
  starts (500 ms here)."""

TICK = 0.050
START_ROW = 6
START_COLUMN = 2
EXIT_COLUMN = 294
ROWS = 15
RISE, FALL = -2, 1

# The walls of the pipe in normal play: (first column, last column, first
# row, last row). The ceiling and the floor are rows 0 and 14.
WALLS = [
    (77, 77, 1, 7), (88, 89, 1, 4), (88, 89, 11, 13), (94, 95, 8, 10), (99, 101, 1, 3),
    (124, 125, 11, 13), (126, 126, 1, 3), (126, 126, 11, 13), (127, 128, 1, 3),
    (133, 133, 13, 13), (134, 134, 11, 13), (135, 135, 1, 2), (135, 135, 13, 13),
    (136, 136, 1, 3), (138, 138, 1, 2),
    (171, 175, 7, 7), (201, 206, 7, 7), (223, 228, 7, 7), (243, 248, 7, 7),
    # the column after the quiz as the player meets it, opened in its middle
    (278, 278, 1, 3), (280, 280, 1, 3), (279, 279, 1, 3), (279, 279, 8, 8), (279, 279, 10, 12),
]
# The half of each gate that answers right in normal play (the other half
# ends the flight): gate 1 upper, then lower twice, then upper.
UPPER, LOWER = range(1, 7), range(8, 14)
GATES = {175: UPPER, 206: LOWER, 228: LOWER, 248: UPPER}


def blocked(column, row):
    if row <= 0 or row >= ROWS - 1:
        return True
    if column in GATES:
        return row not in GATES[column]
    return any(c1 <= column <= c2 and r1 <= row <= r2 for c1, c2, r1, r2 in WALLS)


def clearance(column, row):
    """Rows to the nearest wall above or below in the same column."""
    distance = 1
    while not blocked(column, row - distance) and not blocked(column, row + distance):
        distance += 1
    return distance


def step(row, lift):
    return row + (RISE if lift else FALL)


# --- the plan -------------------------------------------------------------

EXACT = "exact"            # kitty: W held at a look lifts
CHARACTERS = "characters"  # xterm, X state off: each W typed lifts one look


class Plan:
    """The best way from each place of the pipe to the exit: the lifts to
    make, keeping away from the walls where the pipe allows, making few key
    edges, and keeping clear of places where one lift gone wrong (a key
    edge that the noise moved past a look) could no longer be flown out of
    in the ticks before a correction can reach the keys."""

    MARGIN_COST = {1: 20.0, 2: 8.0, 3: 3.0}
    EDGE_COST = 0.3
    FRAGILE_COST = 40.0
    CORRECTION = 4  # looks from a frame to the first its keys can reach

    def __init__(self, rule, taps_apart=False):
        """`taps_apart`: on characters, no tap on the look right after a
        tap (taps at least 100 ms apart, as fast as a person taps)."""
        self.rule = rule
        inf = float("inf")
        # best[column][row][lifted before] = (cost, lift)
        self.best = [[[(inf, False)] * 2 for _ in range(ROWS)] for _ in range(EXIT_COLUMN + 1)]
        for row in range(1, ROWS - 1):
            self.best[EXIT_COLUMN][row] = [(0.0, False), (0.0, False)]
        for column in range(EXIT_COLUMN - 1, START_COLUMN - 1, -1):
            for row in range(1, ROWS - 1):
                if blocked(column, row):
                    continue
                here = self.MARGIN_COST.get(clearance(column, row), 0.0)
                for before in (0, 1):
                    choices = []
                    for lift in (False, True):
                        after = step(row, lift)
                        if not 0 < after < ROWS - 1:
                            continue
                        if taps_apart and rule == CHARACTERS and lift and before:
                            continue
                        cost = self.best[column + 1][after][int(lift)][0] + here
                        if self.edge_at(before, lift):
                            if lift:
                                cost += self.EDGE_COST
                            if not self.survives(column + 1, step(row, not lift), after, lift):
                                cost += self.FRAGILE_COST
                        choices.append((cost, lift))
                    if choices:
                        self.best[column][row][before] = min(choices)

    def edge_at(self, before, lift):
        """Whether a key edge comes just before this look: only there can
        the noise make the look go wrong. On characters each lift is a tap
        of its own."""
        if self.rule == EXACT:
            return lift != before
        return lift

    def survives(self, column, wrong_row, row, lifted):
        """Whether the player, put at `wrong_row` instead of `row`, still
        flies free while the lifts planned from `row` go on until a
        correction comes, and can reach the exit from there."""
        for _ in range(self.CORRECTION):
            if column >= EXIT_COLUMN:
                return 0 < wrong_row < ROWS - 1
            if blocked(column, wrong_row) or blocked(column, row):
                return False
            cost, lift = self.best[column][row][int(lifted)]
            if cost == float("inf"):
                return False
            row, wrong_row, lifted = step(row, lift), step(wrong_row, lift), lift
            column += 1
        if column >= EXIT_COLUMN:
            return 0 < wrong_row < ROWS - 1
        return 0 < wrong_row < ROWS - 1 and min(self.best[column][wrong_row])[0] < float("inf")

    def lift(self, column, row, lifted_before):
        if column >= EXIT_COLUMN or not 0 < row < ROWS - 1:
            return False
        return self.best[column][row][int(lifted_before)][1]
