#!/usr/bin/env python3
"""Builds the fifty caves of Quarrow and writes them as data/m1.lvl .. m50.lvl.

Run by hand from the repository root; its output is committed, and the build
never runs it:

    python3 tools/levelgen/levelgen.py            # write data/m*.lvl
    python3 tools/levelgen/levelgen.py --show 7   # print cave 7 as a picture
    python3 tools/levelgen/levelgen.py --show all --dry-run

Every cave comes from a recipe in CAVES below: a layout (drawn by hand in
HAND_LAYOUTS, or grown by one of the layout builders from a fixed seed), how
many gems, trolls, rogues and mugs of ale, and where they like to be. The
builders are seeded, so the same recipe always gives the same cave; when a
cave came out badly we changed its seed or its recipe and looked again.

The rules we place by are the ones tools/levelcheck enforces, and a few
stricter ones of our own (a monster never starts where Tamrek can be caught
before he has taken a step; a secret passage is never the only way to
anything).
"""
import argparse
import collections
import os
import random
import sys

SIZE = 18
START = (10, 11)  # Tamrek's start cell (column, row): pixel 288, 320
CORNERS = [(2, 2), (17, 2), (2, 17), (17, 17)]
OPPOSITE = {(2, 2): (17, 17), (17, 17): (2, 2), (17, 2): (2, 17), (2, 17): (17, 2)}
DIRS = {1: (0, -1), 2: (0, 1), 3: (-1, 0), 4: (1, 0)}  # up, down, left, right
STEPS = [(0, -1), (0, 1), (-1, 0), (1, 0)]

# A cell takes 16 movement ticks, a clock unit is 20 input ticks of the same
# length: one cell costs 0.8 clock units. "Hard" takes 40 units off a level.
UNITS_PER_CELL = 0.8
HARD_CUT = 40
HARD_SHARE = 0.6  # the tour must fit in this share of the "Hard" time

STYLE_MUSIC = {1: "hall.mid", 2: "march.mid", 3: "echoes.mid",
               4: "forge.mid", 5: "delve.mid", 6: "lantern.mid"}

INNER = range(2, 18)


# ---------------------------------------------------------------- the grid --

class Cave:
    """Walls, gems, ale and monsters of one cave; cells are (column, row)."""

    def __init__(self):
        self.wall = [[1] * (SIZE + 2) for _ in range(SIZE + 2)]  # [row][col], 0 and 19 outside
        self.gem = {}
        self.ale = set()
        self.trolls = []  # (col, row, dir)
        self.rogues = []
        self.extras = []

    def w(self, c, r):
        if 1 <= c <= SIZE and 1 <= r <= SIZE:
            return self.wall[r][c]
        return 1

    def set(self, c, r, v):
        if 2 <= c <= 17 and 2 <= r <= 17:
            self.wall[r][c] = v

    def open_cells(self):
        return [(c, r) for r in INNER for c in INNER if self.wall[r][c] == 0]

    def bfs(self, src, passes):
        dist = {src: 0}
        queue = collections.deque([src])
        while queue:
            c, r = queue.popleft()
            for dc, dr in STEPS:
                n = (c + dc, r + dr)
                if n not in dist and passes(self.w(*n)):
                    dist[n] = dist[(c, r)] + 1
                    queue.append(n)
        return dist

    # The game lets everyone through any wall value but 1; a player who does
    # not know the secret passages walks only on 0.
    def dist_game(self, src):
        return self.bfs(src, lambda v: v != 1)

    def dist_plain(self, src):
        return self.bfs(src, lambda v: v == 0)

    def open_neighbours(self, c, r):
        return sum(1 for dc, dr in STEPS if self.w(c + dc, r + dr) == 0)


def parse_hand(rows):
    """A drawn layout: 16 strings of 16 characters for columns and rows 2..17.
    '#' wall, '.' floor, '+' secret passage (value 2), 'r' 'e' 'a' 'd' a ruby,
    emerald, amethyst or diamond, 'g' a gem of any kind, '*' ale, 'T' troll,
    'R' rogue, '@' Tamrek's start (must be column 10, row 11)."""
    assert len(rows) == 16, "a drawn layout has 16 rows"
    cave = Cave()
    marks = []
    for i, line in enumerate(rows):
        assert len(line) == 16, "row %d of a drawn layout is %d wide" % (i, len(line))
        r = i + 2
        for j, ch in enumerate(line):
            c = j + 2
            cave.wall[r][c] = {"#": 1, "+": 2}.get(ch, 0)
            if ch in "readg":
                marks.append(("gem", c, r, ch))
            elif ch == "*":
                cave.ale.add((c, r))
            elif ch in "TR":
                marks.append((ch, c, r, ch))
            elif ch == "@":
                assert (c, r) == START, "the start mark is at %s" % ((c, r),)
    return cave, marks


# -------------------------------------------------------- layout builders --

def node_lines(rng, low, mid, high, mid_gaps):
    """Node coordinates from low to high through mid: steps of 2, with one step
    of 3 where the distance is odd, so both corners and the start are nodes."""
    def span(a, b):
        d = b - a
        gaps = [2] * (d // 2)
        if d % 2:
            gaps[-1] = 3
            rng.shuffle(gaps)
        out, x = [], a
        for g in gaps:
            x += g
            out.append(x)
        return out
    return [low] + span(low, mid) + span(mid, high)


def build_maze(rng, braid=0.5, halls=0):
    """A maze on a lattice of nodes; braid is the share of dead ends that get
    a second way out, halls the number of small chambers knocked open."""
    cave = Cave()
    cols = node_lines(rng, 2, 10, 17, None)
    rows = node_lines(rng, 2, 11, 17, None)
    nc, nr = len(cols), len(rows)

    def carve(a, b):
        (i1, j1), (i2, j2) = a, b
        c1, r1, c2, r2 = cols[i1], rows[j1], cols[i2], rows[j2]
        for c in range(min(c1, c2), max(c1, c2) + 1):
            for r in range(min(r1, r2), max(r1, r2) + 1):
                cave.set(c, r, 0)

    links = collections.defaultdict(set)
    start = (rng.randrange(nc), rng.randrange(nr))
    seen = {start}
    stack = [start]
    cave.set(cols[start[0]], rows[start[1]], 0)
    while stack:
        i, j = stack[-1]
        options = [(i + di, j + dj) for di, dj in STEPS
                   if 0 <= i + di < nc and 0 <= j + dj < nr and (i + di, j + dj) not in seen]
        if not options:
            stack.pop()
            continue
        n = rng.choice(options)
        seen.add(n)
        links[(i, j)].add(n)
        links[n].add((i, j))
        carve((i, j), n)
        stack.append(n)

    for i in range(nc):
        for j in range(nr):
            if len(links[(i, j)]) == 1 and rng.random() < braid:
                options = [(i + di, j + dj) for di, dj in STEPS
                           if 0 <= i + di < nc and 0 <= j + dj < nr
                           and (i + di, j + dj) not in links[(i, j)]]
                if options:
                    n = rng.choice(options)
                    links[(i, j)].add(n)
                    links[n].add((i, j))
                    carve((i, j), n)
    for _ in range(halls):
        i, j = rng.randrange(nc - 1), rng.randrange(nr - 1)
        carve((i, j), (i + 1, j + 1))
    return cave


def build_caves(rng, fill=0.44, rounds=4):
    """Cellular growth: random rock smoothed into rounded chambers."""
    cave = Cave()
    for r in INNER:
        for c in INNER:
            cave.wall[r][c] = 1 if rng.random() < fill else 0
    for _ in range(rounds):
        nxt = [row[:] for row in cave.wall]
        for r in INNER:
            for c in INNER:
                walls = sum(cave.w(c + dc, r + dr) == 1
                            for dc in (-1, 0, 1) for dr in (-1, 0, 1) if dc or dr)
                if walls >= 5:
                    nxt[r][c] = 1
                elif walls <= 3:
                    nxt[r][c] = 0
        cave.wall = nxt
    return cave


def build_posts(rng, density=0.35):
    """Posts on every odd cell pair with wall runs between some of them: an
    open hall at low density, a maze of short walls at high density."""
    cave = Cave()
    for r in INNER:
        for c in INNER:
            cave.wall[r][c] = 0
    for r in range(3, 17, 2):
        for c in range(3, 17, 2):
            cave.set(c, r, 1)
            if rng.random() < density:
                dc, dr = rng.choice(STEPS)
                cave.set(c + dc, r + dr, 1)
    return cave


def build_rooms(rng, count=7):
    """Chambers joined by corridors; the corners and the start get chambers."""
    cave = Cave()
    centres = [START] + CORNERS[:]
    rng.shuffle(centres)
    while len(centres) < count:
        centres.append((rng.randint(3, 16), rng.randint(3, 16)))
    for c0, r0 in centres:
        w, h = rng.randint(1, 3), rng.randint(1, 2)
        if rng.random() < 0.5:
            w, h = h, w
        for c in range(c0 - w, c0 + w + 1):
            for r in range(r0 - h, r0 + h + 1):
                cave.set(c, r, 0)
    order = centres[:]
    joined = [order.pop(0)]
    while order:
        best = min(((a, b) for a in joined for b in order),
                   key=lambda p: abs(p[0][0] - p[1][0]) + abs(p[0][1] - p[1][1]))
        corridor(cave, rng, *best)
        joined.append(best[1])
        order.remove(best[1])
    for _ in range(4):
        a, b = rng.sample(joined, 2)
        corridor(cave, rng, a, b)
    return cave


def corridor(cave, rng, a, b):
    (c1, r1), (c2, r2) = a, b
    if rng.random() < 0.5:
        for c in range(min(c1, c2), max(c1, c2) + 1):
            cave.set(c, r1, 0)
        for r in range(min(r1, r2), max(r1, r2) + 1):
            cave.set(c2, r, 0)
    else:
        for r in range(min(r1, r2), max(r1, r2) + 1):
            cave.set(c1, r, 0)
        for c in range(min(c1, c2), max(c1, c2) + 1):
            cave.set(c, r2, 0)


def mirror(cave, axis):
    """Copies the left half onto the right (axis 'x') or the top onto the
    bottom (axis 'y'), for caves that look built rather than grown."""
    for r in INNER:
        for c in INNER:
            if axis == "x" and c > 9:
                cave.wall[r][c] = cave.wall[r][19 - c]
            if axis == "y" and r > 9:
                cave.wall[r][c] = cave.wall[19 - r][c]
    return cave


def connect(cave, rng):
    """Opens the start and the corners and joins every open pocket to the
    start's, so that each floor cell can be walked to without secrets."""
    for c, r in [START] + CORNERS:
        cave.set(c, r, 0)
    while True:
        main = cave.dist_plain(START)
        rest = [p for p in cave.open_cells() if p not in main]
        if not rest:
            return
        pocket = cave.dist_plain(rest[0])
        if len(pocket) <= 2 and not any(p in pocket for p in CORNERS):
            for c, r in pocket:
                cave.set(c, r, 1)
            continue
        a, b = min(((a, b) for a in pocket for b in main),
                   key=lambda p: (abs(p[0][0] - p[1][0]) + abs(p[0][1] - p[1][1]), p))
        corridor(cave, rng, a, b)


def floor_neighbours(cave, p):
    c, r = p
    return [(c + dc, r + dr) for dc, dr in STEPS if cave.w(c + dc, r + dr) == 0]


def bridges(cave):
    """The floor-to-floor steps whose loss would cut the floor in two."""
    disc, low, out = {}, {}, set()
    for root in cave.open_cells():
        if root in disc:
            continue
        disc[root] = low[root] = len(disc)
        stack = [(root, None, iter(floor_neighbours(cave, root)))]
        while stack:
            v, parent, it = stack[-1]
            for w in it:
                if w == parent:
                    continue
                if w in disc:
                    low[v] = min(low[v], disc[w])
                else:
                    disc[w] = low[w] = len(disc)
                    stack.append((w, v, iter(floor_neighbours(cave, w))))
                    break
            else:
                stack.pop()
                if parent is not None:
                    low[parent] = min(low[parent], low[v])
                    if low[v] > disc[parent]:
                        out.add(frozenset((parent, v)))
    return out


def loop_groups(cave):
    """Each floor cell mapped to its group: the cells it can reach and come
    back from by another way. Returns the map and the largest group."""
    cut = bridges(cave)
    group, sizes = {}, collections.Counter()
    for p in cave.open_cells():
        if p in group:
            continue
        group[p] = p
        queue = [p]
        while queue:
            v = queue.pop()
            for w in floor_neighbours(cave, v):
                if w not in group and frozenset((v, w)) not in cut:
                    group[w] = p
                    queue.append(w)
    for g in group.values():
        sizes[g] += 1
    return group, max(sizes, key=lambda g: (sizes[g], g))


def dead_ends(cave):
    """Cells of the floor's dead-end branches: what is left over when the
    loops are kept and every cell with one way out is peeled off."""
    ways = {p: len(floor_neighbours(cave, p)) for p in cave.open_cells()}
    peel = [p for p, n in ways.items() if n <= 1]
    gone = set()
    while peel:
        p = peel.pop()
        if p in gone:
            continue
        gone.add(p)
        for q in floor_neighbours(cave, p):
            if q not in gone:
                ways[q] -= 1
                if ways[q] <= 1:
                    peel.append(q)
    return gone


def open_corners(cave, rng):
    """Knocks walls out round each corner until it lies on the cave's main
    web of loops: a key gem or portal at the end of a blind alley would let
    one troll shut Tamrek in. Returns False when that cannot be done."""
    for corner in CORNERS:
        for _ in range(30):
            group, core = loop_groups(cave)
            if group[corner] == core:
                break
            # The corner's pocket: everything it reaches without the web.
            side, queue = {corner}, [corner]
            while queue:
                for q in floor_neighbours(cave, queue.pop()):
                    if q not in side and group[q] != core:
                        side.add(q)
                        queue.append(q)
            near = cave.dist_plain(corner)
            options = []
            for r in INNER:
                for c in INNER:
                    if cave.wall[r][c] != 1:
                        continue
                    around = floor_neighbours(cave, (c, r))
                    inside = [p for p in around if p in side]
                    if inside and any(p not in side for p in around):
                        # Best a wall that joins the corner's pocket straight
                        # to the main web, then the nearest to the corner.
                        to_core = any(group[p] == core for p in around)
                        options.append((0 if to_core else 1,
                                        min(near.get(p, 99) for p in inside) + rng.random(), (c, r)))
            if not options:
                return False
            c, r = min(options)[-1]
            cave.wall[r][c] = 0
        else:
            return False
    return True


def add_secrets(cave, rng, count):
    """Turns walls into secret passages (value 2) where they cut a long way
    round short. They are only ever shortcuts: everything stays reachable
    over plain floor."""
    options = []
    for r in INNER:
        for c in INNER:
            if cave.wall[r][c] != 1:
                continue
            for (dc, dr) in ((1, 0), (0, 1)):
                a, b = (c - dc, r - dr), (c + dc, r + dr)
                if cave.w(*a) == 0 and cave.w(*b) == 0:
                    d = cave.dist_plain(a).get(b, 99)
                    if d >= 10:
                        options.append((d, (c, r)))
    options.sort(reverse=True)
    picked = []
    for d, p in options:
        if len(picked) >= count:
            break
        if all(abs(p[0] - q[0]) + abs(p[1] - q[1]) > 4 for q in picked):
            picked.append(p)
    for c, r in picked:
        cave.wall[r][c] = 2
    return picked


# ------------------------------------------------------------- placement --

def line_clear(cave, a, b):
    """True when a and b share a row or column with no solid wall between."""
    (c1, r1), (c2, r2) = a, b
    if c1 == c2:
        return all(cave.w(c1, r) != 1 for r in range(min(r1, r2), max(r1, r2) + 1))
    if r1 == r2:
        return all(cave.w(c, r1) != 1 for c in range(min(c1, c2), max(c1, c2) + 1))
    return False


def monster_spot_ok(cave, p, kind, from_start, taken, corner_dist, blind):
    c, r = p
    if cave.w(c, r) != 0 or p in CORNERS or p == START or p in cave.gem or p in cave.ale:
        return False
    # A troll that starts in a blind alley keeps it shut for good.
    if kind == "T" and p in blind:
        return False
    # The key gem and the portal appear in the corners: nobody lies in wait there.
    if any(abs(c - k[0]) + abs(r - k[1]) < 4 or corner_dist[k].get(p, 99) < 6 for k in CORNERS):
        return False
    far = 8 if kind == "T" else 6
    if from_start.get(p, 0) < far or abs(c - START[0]) + abs(r - START[1]) < 6:
        return False
    if kind == "T" and (c == START[0] or r == START[1]) and line_clear(cave, p, START):
        return False
    return all(abs(c - q[0]) + abs(r - q[1]) >= 4 for q in taken)


def pick_dir(cave, rng, c, r):
    """The open way with the longest straight run ahead."""
    best, runs = [], {}
    for d, (dc, dr) in DIRS.items():
        n = 0
        while cave.w(c + dc * (n + 1), r + dr * (n + 1)) != 1:
            n += 1
        runs[d] = n
    top = max(runs.values())
    if top == 0:
        return 0
    best = [d for d, n in runs.items() if n == top]
    return rng.choice(best)


def spread_pick(rng, cells, count, anchors, dist_of):
    """Farthest-point choice: each new cell is as far as possible (by path)
    from the cells already chosen and from the anchors, with a little noise."""
    chosen = []
    maps = [dist_of(a) for a in anchors]
    while len(chosen) < count and cells:
        def score(p):
            return min(m.get(p, 99) for m in maps) + rng.random() * 1.5
        p = max(cells, key=score)
        chosen.append(p)
        cells = [q for q in cells if q != p]
        maps.append(dist_of(p))
    return chosen


def gem_kind(rng):
    return rng.choice([1, 1, 1, 2, 2, 2, 3, 3, 4])


def place(cave, rng, recipe):
    from_start = cave.dist_game(START)
    plain = cave.dist_plain(START)
    floor = [p for p in cave.open_cells() if p in plain and p != START and p not in CORNERS]
    memo = {}

    def dist_of(p):
        if p not in memo:
            memo[p] = cave.dist_plain(p)
        return memo[p]

    # Monsters first: gems that are meant to be guarded are laid around them.
    corner_dist = {k: cave.dist_game(k) for k in CORNERS}
    blind = dead_ends(cave)
    taken = [(c, r) for c, r, _ in cave.trolls + cave.rogues]
    for kind, count, lst in (("T", recipe["trolls"], cave.trolls), ("R", recipe["rogues"], cave.rogues)):
        while len(lst) < count:
            spots = [p for p in floor if monster_spot_ok(cave, p, kind, from_start, taken, corner_dist, blind)]
            if not spots:
                raise NoRoom(kind)
            if recipe.get("guard") and kind == "T":
                # Trolls like the far ends of corridors, where gems can be kept.
                spots.sort(key=lambda p: (cave.open_neighbours(*p), -from_start[p] + rng.random() * 6))
                p = spots[0] if rng.random() < recipe["guard"] else rng.choice(spots)
            else:
                p = spread_pick(rng, spots, 1, [START] + taken, dist_of)[0]
            taken.append(p)
            lst.append((p[0], p[1], pick_dir(cave, rng, *p)))

    want = recipe["gems"] - len(cave.gem)
    free = [p for p in floor if p not in cave.gem and p not in cave.ale and p not in taken]
    mode = recipe.get("gemmode", "spread")
    chosen = []
    if want > 0:
        if mode == "near":
            free.sort(key=lambda p: (plain[p] + rng.random() * 2))
            chosen = free[:want]
        elif mode == "deadends":
            ends = [p for p in free if cave.open_neighbours(*p) == 1]
            rng.shuffle(ends)
            chosen = ends[:want // 2]
            rest = [p for p in free if p not in chosen]
            chosen += spread_pick(rng, rest, want - len(chosen), [START] + chosen, dist_of)
        else:
            chosen = spread_pick(rng, free, want, [START], dist_of)
        guard = recipe.get("guard", 0)
        if guard and cave.trolls:
            # Move some gems next to the trolls' haunts.
            near = sorted({q for t in cave.trolls for q in free
                           if 1 <= abs(q[0] - t[0]) + abs(q[1] - t[1]) <= 2 and q not in chosen
                           and q not in taken},
                          key=lambda q: rng.random())
            swap = min(len(near), int(len(chosen) * guard * 0.3))
            chosen = chosen[:len(chosen) - swap] + near[:swap]
    for p in chosen:
        cave.gem[p] = gem_kind(rng)

    want = recipe["ale"] - len(cave.ale)
    free = [p for p in floor if p not in cave.gem and p not in cave.ale and p not in taken]
    alemode = recipe.get("alemode", "near")
    for _ in range(max(0, want)):
        if alemode == "near":
            spots = [p for p in free if 2 <= plain[p] <= 6] or free
            p = rng.choice(spots)
        elif alemode == "guarded":
            # A mug within a troll's reach: worth the risk or not?
            spots = [p for p in free
                     if any(2 <= abs(p[0] - t[0]) + abs(p[1] - t[1]) <= 4 for t in cave.trolls)]
            p = rng.choice(spots or free)
        else:  # "far": off every gem's way, at the end of a detour
            gem_maps = [dist_of(g) for g in cave.gem]
            p = max(free, key=lambda q: min([m.get(q, 99) for m in gem_maps] + [plain[q]])
                    + rng.random())
        cave.ale.add(p)
        free.remove(p)


# ------------------------------------------------------------------ tour --

def tour_length(cave):
    """Greedy walk from the start through every gem, nearest first, then the
    worst key-gem corner and on to its portal, over plain floor only."""
    here, total = START, 0
    left = set(cave.gem)
    while left:
        d = cave.dist_plain(here)
        nxt = min(left, key=lambda p: (d.get(p, 10 ** 6), p[1], p[0]))
        total += d[nxt]
        left.remove(nxt)
        here = nxt
    d = cave.dist_plain(here)
    total += max(d[k] + cave.dist_plain(k)[OPPOSITE[k]] for k in CORNERS)
    return total


# ------------------------------------------------------------ the recipes --

HAND_LAYOUTS = {
    # First cave: the gems lie round the start, the ale beside it, and the one
    # troll walks the far top-left corridor.
    "lantern_door": [
        "................",
        ".####..##..####.",
        ".#T...........#.",
        ".#.####..####.#.",
        "................",
        ".##.#.r..e.#.##.",
        "....#......#....",
        ".##.#.####.#.##.",
        "......a..d......",
        ".##.#..*@..#.##.",
        "....#.r..e.#....",
        ".##.#......#.##.",
        "................",
        ".#.####..####.#.",
        ".#............#.",
        "................",
    ],
    # Four side chambers, one gem pair in each; two trolls patrol the middle
    # lanes, never the start's own row.
    "shallow_seam": [
        "................",
        ".######..######.",
        ".#....#..#....#.",
        ".#.r..#..#..e.#.",
        ".#..a.#..#.d..#.",
        ".###.##..##.###.",
        "................",
        "..T..........T..",
        ".####.####.####.",
        "...*....@.......",
        ".####.####.####.",
        "................",
        ".###.##..##.###.",
        ".#.d..#..#..a.#.",
        ".#..e.#..#.r..#.",
        "................",
    ],
    # Winding ice: gems tucked into bends, trolls in two of the loops.
    "frostvein": [
        "....#.......#...",
        ".##.#.##.##.#.#.",
        ".#....r.......#.",
        ".#.####.##.##.#.",
        "...#.e......#..a",
        "##.#.######.#.##",
        "..T#.#.d..#.#...",
        ".###.#.##.#.###.",
        ".....#..*.#..r..",
        ".###.##.@##.###.",
        "...#........#...",
        "##.#.######.#.##",
        "..e#....#..a#.T.",
        ".#.####.#.###.#.",
        ".#.d....#.....#.",
        "....#.......#...",
    ],
    # The first rogue waits in the cross-passage; his gems are the big prize.
    "pickpocket": [
        "................",
        ".#.#.#.##.#.#.#.",
        "..r..........e..",
        ".#.###.##.###.#.",
        "...#...R.....#..",
        ".#.#.######..#.#",
        ".....#a..d#.....",
        "##.#.#....#.#.##",
        "...#...##...#...",
        ".#.###..@.###.#.",
        ".#..*.......d.#.",
        ".#.##.#..#.##.#.",
        "....T.#..#....T.",
        ".####.####.####.",
        "...e........a...",
        "................",
    ],
    # Halfway: a great hall of pillars around a sealed vault whose secret
    # door saves a long walk (the vault has a plain door too).
    "pillared_vault": [
        "................",
        ".#.#.#.#.#.#.#..",
        "................",
        ".#.#.######.#.#.",
        "....#......#....",
        ".#.##.####.##.#.",
        ".....+....#.....",
        ".#.#.#.##.#.#.#.",
        "......#..#......",
        ".#.#.##.@.#.#.#.",
        "................",
        ".#.#.#.##.#.#.#.",
        "....#......#....",
        ".#.#########.#.#",
        "................",
        "..#.#.#.#.#.#...",
    ],
    # The last cave: a crystal heart with four guarded spokes.
    "heart_of_quarrow": [
        "....#......#....",
        ".##.#.####.#.##.",
        ".#............#.",
        ".#.####..####.#.",
        "...#........#...",
        "##.#.##++##.#.##",
        "...#.#....#.#...",
        ".###.#.##.#.###.",
        ".......#........",
        "##.#####@####.##",
        "...#........#...",
        ".#.#.######.#.#.",
        ".#............#.",
        ".####.#..#.####.",
        "......#..#......",
        "......#..#......",
    ],
}

# title, style, layout, gems, trolls, rogues, ale, and extras by keyword.
# Styles: 1 granite, 2 sandstone, 3 ice, 4 lava, 5 moss, 6 crystal.
CAVES = [
    # 1-10: learning the cave
    dict(title="The Lantern Door", style=1, layout=("hand", "lantern_door"), gems=6, trolls=1, rogues=0, ale=1),
    dict(title="Shallow Seam", style=2, layout=("hand", "shallow_seam"), gems=8, trolls=2, rogues=0, ale=1),
    dict(title="Frostvein Grotto", style=3, layout=("hand", "frostvein"), gems=10, trolls=2, rogues=0, ale=1),
    dict(title="Pickpocket Passage", style=5, layout=("hand", "pickpocket"), gems=8, trolls=2, rogues=1, ale=1),
    dict(title="Ember Steps", style=4, layout=("posts", dict(density=0.2)), gems=10, trolls=2, rogues=1, ale=2, seed=5),
    dict(title="Crystal Choir", style=6, layout=("caves", dict(fill=0.40)), gems=11, trolls=2, rogues=1, ale=2, seed=6),
    dict(title="Granite Teeth", style=1, layout=("maze", dict(braid=0.9, halls=3)), gems=12, trolls=2, rogues=1, ale=2, seed=7),
    dict(title="Red Dune Hollow", style=2, layout=("rooms", dict(count=8)), gems=12, trolls=3, rogues=1, ale=2, seed=81),
    dict(title="Mossy Cellars", style=5, layout=("caves", dict(fill=0.43)), gems=13, trolls=3, rogues=1, ale=2, seed=9),
    dict(title="Icicle Cathedral", style=3, layout=("posts", dict(density=0.35, mirror="x")), gems=14, trolls=3, rogues=1, ale=2, seed=10),
    # 11-20: dead ends, guarded gems
    dict(title="The Slag Pits", style=4, layout=("maze", dict(braid=0.6, halls=2)), gems=14, trolls=3, rogues=1, ale=2, gemmode="deadends", seed=117),
    dict(title="Shardglass Maze", style=6, layout=("maze", dict(braid=0.5, halls=1)), gems=15, trolls=3, rogues=1, ale=2, gemmode="deadends", seed=12),
    dict(title="Ochre Warrens", style=2, layout=("caves", dict(fill=0.45)), gems=15, trolls=3, rogues=2, ale=2, guard=0.5, seed=133),
    dict(title="The Long Stair", style=1, layout=("rooms", dict(count=9)), gems=16, trolls=3, rogues=2, ale=2, guard=0.5, seed=14),
    dict(title="Fungus Gardens", style=5, layout=("posts", dict(density=0.5)), gems=16, trolls=4, rogues=1, ale=2, alemode="guarded", seed=15),
    dict(title="Rimewater Caves", style=3, layout=("caves", dict(fill=0.44, mirror="y")), gems=17, trolls=3, rogues=2, ale=2, seed=16),
    dict(title="Cinder Roads", style=4, layout=("maze", dict(braid=0.7, halls=2)), gems=17, trolls=4, rogues=1, ale=2, guard=0.6, seed=17),
    dict(title="Prism Deep", style=6, layout=("rooms", dict(count=8, mirror="x")), gems=18, trolls=4, rogues=2, ale=2, seed=18),
    dict(title="Sunken Quarry", style=2, layout=("posts", dict(density=0.6)), gems=18, trolls=4, rogues=2, ale=2, alemode="far", seed=19),
    dict(title="Cold Anvil", style=1, layout=("maze", dict(braid=0.4, halls=2)), gems=18, trolls=4, rogues=2, ale=2, gemmode="deadends", guard=0.5, seed=20),
    # 21-30: secret passages, ale as a choice
    dict(title="Dripmoss Warren", style=5, layout=("caves", dict(fill=0.46)), gems=19, trolls=4, rogues=2, ale=2, secrets=1, alemode="guarded", seed=212),
    dict(title="Glacier's Throat", style=3, layout=("maze", dict(braid=0.6, halls=2, mirror="x")), gems=19, trolls=4, rogues=2, ale=2, secrets=1, seed=22),
    dict(title="Forge of the Deep", style=4, layout=("rooms", dict(count=9)), gems=20, trolls=4, rogues=2, ale=2, guard=0.6, secrets=1, seed=23),
    dict(title="Geode Heart", style=6, layout=("posts", dict(density=0.55, mirror="y")), gems=20, trolls=5, rogues=2, ale=3, alemode="far", seed=24),
    dict(title="The Pillared Vault", style=1, layout=("hand", "pillared_vault"), gems=21, trolls=4, rogues=2, ale=2, guard=0.5, seed=25),
    dict(title="Windworn Galleries", style=2, layout=("maze", dict(braid=0.5, halls=3)), gems=21, trolls=5, rogues=2, ale=2, secrets=2, gemmode="deadends", seed=26),
    dict(title="Dark, Deep and Hungry", style=5, layout=("caves", dict(fill=0.41)), gems=22, trolls=5, rogues=2, ale=2, guard=0.3, secrets=1, alemode="guarded", seed=273, extras=2),
    dict(title="Hoarfrost Halls", style=3, layout=("rooms", dict(count=10)), gems=22, trolls=5, rogues=2, ale=2, secrets=1, seed=28),
    dict(title="Brimstone Crossing", style=4, layout=("posts", dict(density=0.65, mirror="x")), gems=23, trolls=5, rogues=3, ale=2, alemode="far", seed=29),
    dict(title="Starlight Chamber", style=6, layout=("maze", dict(braid=0.35, halls=3)), gems=23, trolls=5, rogues=2, ale=3, gemmode="deadends", guard=0.5, secrets=2, seed=30),
    # 31-40: crowds
    dict(title="Stonewarden's Rest", style=1, layout=("caves", dict(fill=0.42, mirror="x")), gems=24, trolls=5, rogues=3, ale=2, guard=0.3, secrets=1, seed=312),
    dict(title="Rust Gate", style=2, layout=("rooms", dict(count=10, mirror="y")), gems=24, trolls=6, rogues=2, ale=3, alemode="guarded", seed=321),
    dict(title="The Frozen Ledger", style=3, layout=("maze", dict(braid=0.5, halls=2)), gems=25, trolls=5, rogues=3, ale=2, gemmode="deadends", secrets=2, seed=33),
    dict(title="Rootbound Hollows", style=5, layout=("posts", dict(density=0.7)), gems=25, trolls=6, rogues=3, ale=3, guard=0.6, alemode="far", seed=34),
    dict(title="The Molten Heart", style=4, layout=("caves", dict(fill=0.46)), gems=26, trolls=6, rogues=3, ale=3, guard=0.7, secrets=1, alemode="guarded", seed=351),
    dict(title="Sandglass Tunnels", style=2, layout=("maze", dict(braid=0.3, halls=2, mirror="x")), gems=26, trolls=6, rogues=3, ale=2, gemmode="deadends", secrets=2, seed=36),
    dict(title="Lichen Lanes", style=5, layout=("rooms", dict(count=11)), gems=27, trolls=6, rogues=3, ale=3, guard=0.6, seed=37),
    dict(title="The Glittering Deep", style=6, layout=("posts", dict(density=0.75, mirror="y")), gems=27, trolls=6, rogues=3, ale=3, alemode="far", secrets=1, seed=38),
    dict(title="Grey Labyrinth", style=1, layout=("maze", dict(braid=0.25, halls=1)), gems=28, trolls=6, rogues=3, ale=3, gemmode="deadends", guard=0.5, secrets=2, seed=39),
    dict(title="The Hollow King", style=3, layout=("caves", dict(fill=0.47)), gems=28, trolls=6, rogues=3, ale=3, guard=0.4, secrets=1, alemode="guarded", seed=401, extras=1),
    # 41-50: hard but fair on "Hard"
    dict(title="Ashfall Gallery", style=4, layout=("rooms", dict(count=11, mirror="x")), gems=29, trolls=7, rogues=3, ale=3, guard=0.6, seed=417),
    dict(title="Deepdelve Halls", style=2, layout=("maze", dict(braid=0.4, halls=3)), gems=29, trolls=7, rogues=3, ale=3, gemmode="deadends", secrets=2, seed=421),
    dict(title="The Green Dark", style=5, layout=("posts", dict(density=0.8)), gems=30, trolls=7, rogues=4, ale=3, guard=0.6, alemode="far", seed=43),
    dict(title="Mirror of Frost", style=3, layout=("caves", dict(fill=0.45, mirror="x")), gems=30, trolls=7, rogues=3, ale=3, guard=0.7, secrets=1, seed=442),
    dict(title="The Cracked Throne", style=1, layout=("rooms", dict(count=12)), gems=31, trolls=7, rogues=4, ale=3, alemode="guarded", secrets=1, seed=456),
    dict(title="Crucible Roads", style=4, layout=("maze", dict(braid=0.3, halls=2, mirror="y")), gems=31, trolls=8, rogues=3, ale=3, gemmode="deadends", guard=0.6, secrets=2, seed=46),
    dict(title="Sapphire Sorrows", style=6, layout=("caves", dict(fill=0.46)), gems=32, trolls=7, rogues=4, ale=3, guard=0.4, alemode="far", secrets=1, seed=471),
    dict(title="Deep, Deeper, Deepest", style=2, layout=("maze", dict(braid=0.2, halls=2)), gems=32, trolls=8, rogues=4, ale=3, gemmode="deadends", guard=0.6, secrets=2, seed=484, extras=3),
    dict(title="The Anvil of Kings", style=1, layout=("posts", dict(density=0.85, mirror="x")), gems=33, trolls=8, rogues=4, ale=4, guard=0.7, alemode="guarded", seed=49),
    dict(title="The Heart of Quarrow", style=6, layout=("hand", "heart_of_quarrow"), gems=34, trolls=8, rogues=4, ale=4, guard=0.7, alemode="far", seed=50),
]


def validate(recipe, cave):
    """The faults tools/levelcheck reports, plus our own stricter ones."""
    n, faults = recipe["n"], []
    plain = cave.dist_plain(START)
    for p in [START] + CORNERS:
        if cave.w(*p) != 0:
            faults.append("cell %s is not floor" % (p,))
    for p in list(cave.gem) + list(cave.ale) + CORNERS:
        if p not in plain:
            faults.append("%s cannot be reached over plain floor" % (p,))
    group, core = loop_groups(cave)
    for p in CORNERS:
        if group.get(p) != core:
            faults.append("corner %s lies in a blind alley" % (p,))
    blind = dead_ends(cave)
    for c, r, _ in cave.trolls:
        if (c, r) in blind:
            faults.append("troll at %s starts in a blind alley" % ((c, r),))
    for p in cave.gem:
        if p in CORNERS or p == START:
            faults.append("gem on %s" % (p,))
    for kind, lst in (("troll", cave.trolls), ("rogue", cave.rogues)):
        for c, r, d in lst:
            if cave.w(c, r) != 0 or not (2 <= c <= 17 and 2 <= r <= 17):
                faults.append("%s at %s" % (kind, (c, r)))
            if abs(c - START[0]) + abs(r - START[1]) < 6:
                faults.append("%s at %s is too near the start" % (kind, (c, r)))
            if kind == "troll" and line_clear(cave, (c, r), START):
                faults.append("troll at %s sees the start" % ((c, r),))
    for r in range(1, SIZE + 1):
        for c in range(1, SIZE + 1):
            if (r in (1, SIZE) or c in (1, SIZE)) and cave.w(c, r) != 1:
                faults.append("the rim is open at %s" % ((c, r),))
    if faults:
        raise SystemExit("cave %d: %s" % (n, "; ".join(faults)))


class NoRoom(Exception):
    pass


def build(n):
    recipe = dict(CAVES[n - 1])
    recipe["n"] = n
    rng = random.Random(1000 + recipe.get("seed", n))
    kind, arg = recipe["layout"]
    if kind == "hand":
        cave, marks = parse_hand(HAND_LAYOUTS[arg])
        for what, c, r, ch in marks:
            if what == "gem":
                cave.gem[(c, r)] = "read".find(ch) + 1 if ch in "read" else gem_kind(rng)
            elif what == "T":
                cave.trolls.append((c, r, pick_dir(cave, rng, c, r)))
            else:
                cave.rogues.append((c, r, pick_dir(cave, rng, c, r)))
        if recipe.get("secrets"):
            add_secrets(cave, rng, recipe["secrets"])
        place(cave, rng, recipe)
    else:
        # Grown layouts are tried until the floor is neither a few tunnels
        # through solid rock nor one bare hall, and everybody finds a place.
        arg = dict(arg)
        axis = arg.pop("mirror", None)
        low, high = recipe.get("floor", (130, 200))
        for attempt in range(200):
            cave = {"maze": build_maze, "caves": build_caves, "posts": build_posts,
                    "rooms": build_rooms}[kind](rng, **arg)
            if axis:
                mirror(cave, axis)
            connect(cave, rng)
            if not open_corners(cave, rng):
                continue
            if not low <= len(cave.open_cells()) <= high:
                continue
            if recipe.get("secrets"):
                add_secrets(cave, rng, recipe["secrets"])
            try:
                place(cave, rng, recipe)
                break
            except NoRoom:
                continue
        else:
            raise SystemExit("cave %d: no layout fits the recipe" % n)
    for i in range(recipe.get("extras", 0)):
        spots = sorted(p for p in cave.open_cells() if p not in cave.gem)
        c, r = rng.choice(spots)
        cave.extras.append((c, r, 0))
    validate(recipe, cave)
    tour = tour_length(cave)
    # The greedy tour takes a share of the "Hard" time (never more than the
    # checker's limit); the time is rounded up to a whole ten.
    # The share climbs from 0.30 in the first cave to 0.57 in the last.
    share = min(0.30 + 0.27 * (n - 1) / 49, HARD_SHARE - 0.02)
    need = HARD_CUT + tour * UNITS_PER_CELL / share
    recipe["time"] = int(-(-need // 10) * 10)
    recipe["tour"] = tour
    return recipe, cave


# ------------------------------------------------------------------ text --

def quote(text):
    return '"%s"' % text if "," in text or text.startswith('"') or text != text.strip() else text


def level_text(recipe, cave):
    lines = [quote(recipe["title"]), str(recipe["n"]), STYLE_MUSIC[recipe["style"]],
             str(recipe["style"]), str(recipe["time"]), str(recipe["time"])]
    for lst in (cave.trolls, cave.rogues, cave.extras):
        lines.append(str(len(lst)))
        lines += ["%d,%d,%d" % ((c - 1) * 32, (r - 1) * 32, d) for c, r, d in lst]
    for heading, value in (("Walls", lambda c, r: cave.w(c, r)),
                           ("Gems", lambda c, r: cave.gem.get((c, r), 0)),
                           ("Ale", lambda c, r: 1 if (c, r) in cave.ale else 0)):
        lines.append(heading)
        for r in range(1, SIZE + 1):
            lines.append(",".join(str(value(c, r)) for c in range(1, SIZE + 1)))
    return "\n".join(lines) + "\n"


def picture(recipe, cave):
    marks = {}
    for p in cave.gem:
        marks[p] = "g"
    for p in cave.ale:
        marks[p] = "*"
    for c, r, _ in cave.trolls:
        marks[(c, r)] = "T"
    for c, r, _ in cave.rogues:
        marks[(c, r)] = "R"
    for p in CORNERS:
        marks[p] = "K"
    marks[START] = "@"
    out = ["%2d %s  style %d  time %d  tour %d  gems %d trolls %d rogues %d ale %d" % (
        recipe["n"], recipe["title"], recipe["style"], recipe["time"], recipe["tour"],
        len(cave.gem), len(cave.trolls), len(cave.rogues), len(cave.ale))]
    for r in range(1, SIZE + 1):
        out.append(" ".join(marks.get((c, r), {0: ".", 1: "#"}.get(cave.w(c, r), "+"))
                            for c in range(1, SIZE + 1)))
    return "\n".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "data"))
    parser.add_argument("--show", help="a cave number, or 'all'")
    parser.add_argument("--dry-run", action="store_true")
    parser.add_argument("--only", type=int, help="build this cave alone")
    parser.add_argument("--seed", type=int, help="try another seed for --only")
    args = parser.parse_args()
    assert len(CAVES) == 50
    for n in [args.only] if args.only else range(1, 51):
        if args.seed is not None:
            CAVES[n - 1]["seed"] = args.seed
        recipe, cave = build(n)
        if args.show in ("all", str(n)):
            print(picture(recipe, cave))
            print()
        if not args.dry_run:
            with open(os.path.join(args.out, "m%d.lvl" % n), "w", newline="\n") as f:
                f.write(level_text(recipe, cave))
    return 0


if __name__ == "__main__":
    sys.exit(main())
