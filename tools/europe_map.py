#!/usr/bin/env python3
"""Turns the hand-written geography of a scenario (shapes in longitude and latitude) into its brvmap source
and the map tool's weather tables: map.txt, winter_area.csv, mud_area.csv and weather.csv.

usage: europe_map.py <geography.txt> <output folder>

The outputs are committed beside the geography as the readable record of the map; run this again after
changing the geography. Problems (a water hex without a sea zone, a land hex without a country) are
printed and make the run fail, so that the map never quietly fills gaps.
"""
import math
import os
import sys

TERRAIN_CODES = "~.frshmd"
DIRECTIONS = ["N", "NE", "SE", "S", "SW", "NW"]
# Neighbour steps of the offset-column grid, [odd column][direction]; even columns lie half a hex lower.
STEPS = [
    [(0, -1), (1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0)],
    [(0, -1), (1, -1), (1, 0), (0, 1), (-1, 0), (-1, -1)],
]
CELL_DIGITS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"


class Shape:
    def __init__(self, line, words):
        self.line = line
        self.kind = words[0]
        self.words = words[1:]
        self.polygons = [[]]

    def add_points(self, text, new_polygon):
        if new_polygon and self.polygons[-1]:
            self.polygons.append([])
        for token in text.split():
            lon, lat = token.split(",")
            self.polygons[-1].append((float(lon), float(lat)))

    def name(self, skip):
        return " ".join(self.words[skip:])


def read_geography(path):
    grid = None
    shapes = []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            text = raw.rstrip("\n")
            if not text.strip() or text.lstrip().startswith("#"):
                continue
            if text[0] in " |":
                if not shapes:
                    sys.exit(f"{path}:{number}: points before any shape")
                try:
                    shapes[-1].add_points(text[1:], text[0] == "|")
                except ValueError:
                    sys.exit(f"{path}:{number}: points are lon,lat pairs")
                continue
            words = text.split()
            if words[0] == "grid":
                grid = [int(words[1]), int(words[2])] + [float(w) for w in words[3:7]]
            else:
                shapes.append(Shape(number, words))
    if grid is None:
        sys.exit(f"{path}: no grid line")
    return grid, shapes


class Grid:
    def __init__(self, width, height, lon0, dlon, lat0, dlat):
        self.width, self.height = width, height
        self.lon0, self.dlon, self.lat0, self.dlat = lon0, dlon, lat0, dlat

    def centre(self, c, r):
        lon = self.lon0 + (c + 0.5) * self.dlon
        lat = self.lat0 - (r + 0.5 + (0.5 if c % 2 == 0 else 0.0)) * self.dlat
        return lon, lat

    def inside(self, c, r):
        return 0 <= c < self.width and 0 <= r < self.height

    def neighbour(self, c, r, d):
        dc, dr = STEPS[c % 2][d]
        return c + dc, r + dr

    def distance(self, h, lon, lat):
        """From the centre of hex h to a point, in rows, on the drawn grid (columns 0.866 of a row apart)."""
        clon, clat = self.centre(*h)
        return math.hypot((clon - lon) / self.dlon * 0.866, (clat - lat) / self.dlat)

    def hex_at(self, lon, lat):
        """The hex whose centre is nearest, measured on the drawn grid (columns 0.866 of a row apart)."""
        fc = (lon - self.lon0) / self.dlon - 0.5
        best, best_d = None, None
        for c in range(int(math.floor(fc)) - 1, int(math.floor(fc)) + 3):
            fr = (self.lat0 - lat) / self.dlat - 0.5 - (0.5 if c % 2 == 0 else 0.0)
            for r in range(int(math.floor(fr)) - 1, int(math.floor(fr)) + 3):
                if not self.inside(c, r):
                    continue
                d = ((c - fc) * 0.866) ** 2 + (r - fr) ** 2
                if best_d is None or d < best_d:
                    best, best_d = (c, r), d
        return best

    def hexes(self):
        for r in range(self.height):
            for c in range(self.width):
                yield c, r


def point_in_polygon(lon, lat, polygon):
    inside = False
    n = len(polygon)
    for i in range(n):
        x1, y1 = polygon[i]
        x2, y2 = polygon[(i + 1) % n]
        if (y1 > lat) != (y2 > lat):
            x = x1 + (lat - y1) * (x2 - x1) / (y2 - y1)
            if lon < x:
                inside = not inside
    return inside


def hexes_inside(grid, shape):
    for c, r in grid.hexes():
        lon, lat = grid.centre(c, r)
        if any(len(p) >= 3 and point_in_polygon(lon, lat, p) for p in shape.polygons):
            yield c, r


def hexes_along(grid, polyline):
    """The hexes a polyline passes through, in order, without repeats in a row."""
    path = []
    if len(polyline) == 1:
        h = grid.hex_at(*polyline[0])
        return [h] if h else []
    for (x1, y1), (x2, y2) in zip(polyline, polyline[1:]):
        steps = max(1, int(math.hypot(x2 - x1, y2 - y1) / 0.04))
        for k in range(steps + 1):
            h = grid.hex_at(x1 + (x2 - x1) * k / steps, y1 + (y2 - y1) * k / steps)
            if h and (not path or path[-1] != h):
                path.append(h)
    return path


def direction_to(grid, a, b):
    for d in range(6):
        if grid.neighbour(a[0], a[1], d) == b:
            return d
    return -1


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    grid_args, shapes = read_geography(sys.argv[1])
    out_dir = sys.argv[2]
    grid = Grid(*grid_args)
    W, H = grid.width, grid.height
    terrain = {h: "." for h in grid.hexes()}
    problems = []

    # Pass 1: land and water.
    for s in shapes:
        if s.kind in ("land", "water"):
            for h in hexes_inside(grid, s):
                terrain[h] = "." if s.kind == "land" else "~"
        elif s.kind == "landpoint":
            for p in s.polygons:
                for point in p:
                    h = grid.hex_at(*point)
                    if h:
                        terrain[h] = "."

    def is_water(h):
        return terrain[h] == "~"

    zone = {}
    country = {}
    fort = {}
    beach = set()
    rivers = {}
    snow_areas, mud_areas = [], []
    max_country = 0

    def coastal(h):
        for d in range(6):
            n = grid.neighbour(h[0], h[1], d)
            if grid.inside(*n) and is_water(n):
                return True
        return False

    for s in shapes:
        if s.kind == "zone":
            for h in hexes_inside(grid, s):
                if is_water(h):
                    zone[h] = int(s.words[0])
        elif s.kind == "terrain":
            code = s.words[0]
            if code not in TERRAIN_CODES[1:]:
                problems.append(f"line {s.line}: terrain code {code} is none of {TERRAIN_CODES[1:]}")
            for h in hexes_inside(grid, s):
                if not is_water(h):
                    terrain[h] = code
        elif s.kind in ("country", "country-point"):
            cid = int(s.words[0])
            max_country = max(max_country, cid)
            if s.kind == "country":
                targets = hexes_inside(grid, s)
            else:
                targets = [grid.hex_at(*pt) for p in s.polygons for pt in p]
            for h in targets:
                if h and not is_water(h):
                    country[h] = cid
        elif s.kind == "river":
            line = [pt for p in s.polygons for pt in p]
            path = hexes_along(grid, line)
            for a, b in zip(path, path[1:]):
                d = direction_to(grid, a, b)
                if d < 0:
                    continue
                # The river keeps to the right bank of the walked hexes: two sides of each, edge to edge.
                for side in ((d + 1) % 6, (d + 2) % 6):
                    n = grid.neighbour(a[0], a[1], side)
                    if is_water(a) and (not grid.inside(*n) or is_water(n)):
                        continue
                    rivers.setdefault(a, set()).add(side)
        elif s.kind == "fort":
            level, cid = int(s.words[0]), int(s.words[1])
            for p in s.polygons:
                for h in hexes_along(grid, p):
                    candidates = [h] + [grid.neighbour(h[0], h[1], d) for d in range(6)]
                    for n in candidates:
                        if grid.inside(*n) and country.get(n) == cid and not is_water(n):
                            fort[n] = max(fort.get(n, 0), level)
                            break
        elif s.kind == "beach":
            for h in hexes_inside(grid, s):
                if not is_water(h) and coastal(h) and 0 < h[0] < W - 1 and 0 < h[1] < H - 1:
                    beach.add(h)
        elif s.kind in ("snow", "mud"):
            chances = [int(w) for w in s.words[:12]]
            points = [pt for p in s.polygons for pt in p]
            lons = [pt[0] for pt in points]
            lats = [pt[1] for pt in points]
            c1 = max(0, int((min(lons) - grid.lon0) / grid.dlon))
            c2 = min(W - 1, int((max(lons) - grid.lon0) / grid.dlon))
            r1 = max(0, int((grid.lat0 - max(lats)) / grid.dlat))
            r2 = min(H, int(round((grid.lat0 - min(lats)) / grid.dlat)))
            (snow_areas if s.kind == "snow" else mud_areas).append((c1, r1, c2, r2, chances, s.name(12)))
        elif s.kind not in ("land", "water", "landpoint"):
            problems.append(f"line {s.line}: unknown shape kind {s.kind}")

    # Slivers between zone outlines join the zone of a water neighbour; the count is reported.
    borrowed = 0
    changed = True
    while changed:
        changed = False
        for h in grid.hexes():
            if not is_water(h) or h in zone:
                continue
            for d in range(6):
                n = grid.neighbour(h[0], h[1], d)
                if grid.inside(*n) and n in zone:
                    zone[h] = zone[n]
                    borrowed += 1
                    changed = True
                    break
    for h in grid.hexes():
        if is_water(h) and h not in zone:
            problems.append(f"water hex {h[0]},{h[1]} at {grid.centre(*h)} has no sea zone")
        if not is_water(h) and h not in country:
            problems.append(f"land hex {h[0]},{h[1]} at {grid.centre(*h)} has no country")
    if problems:
        for p in problems:
            print(p, file=sys.stderr)
        sys.exit(f"{len(problems)} problems")

    def cell(v):
        return "." if v == 0 else CELL_DIGITS[v]

    rows = []
    rows.append("# Europe in September 1939: written by tools/europe_map.py from geography.txt; edit that, not this.")
    rows.append(f"# {W} x {H} hexes, column c at longitude {grid.lon0} + (c + 0.5) x {grid.dlon},"
                f" row r at latitude {grid.lat0} - (r + 0.5) x {grid.dlat} (even columns half a row lower).")
    rows.append(f"size {W} {H}")
    rows.append(f"countries {max_country}")
    rows.append("seed 1939")
    rows.append("")
    rows.append("terrain")
    for r in range(H):
        rows.append("".join(terrain[(c, r)] for c in range(W)))
    rows.append("")
    rows.append("controller")
    for r in range(H):
        rows.append("".join(cell(country.get((c, r), 0)) for c in range(W)))
    rows.append("")
    rows.append("seazone")
    for r in range(H):
        rows.append("".join(cell(zone.get((c, r), 0)) for c in range(W)))
    rows.append("")
    rows.append("beach")
    for r in range(H):
        rows.append("".join("b" if (c, r) in beach else "." for c in range(W)))
    rows.append("")
    rows.append("fort")
    for r in range(H):
        rows.append("".join(cell(fort.get((c, r), 0)) for c in range(W)))
    rows.append("")
    rows.append("rivers")
    for (c, r) in sorted(rivers, key=lambda h: (h[1], h[0])):
        rows.append(f"{c} {r} " + " ".join(DIRECTIONS[d] for d in sorted(rivers[(c, r)])))
    with open(os.path.join(out_dir, "map.txt"), "w", newline="\n") as f:
        f.write("\n".join(rows) + "\n")

    def write_areas(name, areas, what):
        with open(os.path.join(out_dir, name), "w", newline="") as f:
            f.write(f"# {what} chances: first column;first row;last column;row bound;January..December\r\n")
            for c1, r1, c2, r2, chances, label in areas:
                f.write(f"# {label}\r\n")
                f.write(f"{c1};{r1};{c2};{r2};" + ";".join(str(v) for v in chances) + "\r\n")

    write_areas("winter_area.csv", snow_areas, "Snow")
    write_areas("mud_area.csv", mud_areas, "Mud")
    with open(os.path.join(out_dir, "weather.csv"), "w", newline="") as f:
        f.write("# column;row;state;flag: no hex starts with pinned weather\r\n")
    land = sum(1 for h in grid.hexes() if not is_water(h))
    print(f"{W}x{H} hexes, {land} land, {len(zone)} sea, {len(beach)} beaches, {len(fort)} forts,"
          f" {len(rivers)} river hexes; {borrowed} water hexes took a neighbour's zone")


if __name__ == "__main__":
    main()
