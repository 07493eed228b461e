#!/usr/bin/env python3
"""Places the cities, ports and resource sites of a scenario on its map and writes their readable tables.

usage: europe_places.py <source folder>

Reads geography.txt (the grid and the sea-zone names), map.txt (written by europe_map.py) and places.txt
(each place in longitude and latitude), and writes cities.txt and sea.txt beside them: each place on the
nearest hex held by its country (a port on a coast, facing the sea), each port's ships on a sea hex beside
it, each sea zone's sign on a water hex near its middle. A place that finds no such hex fails the run.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import europe_map  # noqa: E402

CELL_DIGITS = europe_map.CELL_DIGITS


def read_map(path):
    grids, name, rows = {}, None, []
    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            word = line.split()[0]
            if word in ("terrain", "controller", "seazone", "beach", "fort"):
                name, rows = word, []
                grids[name] = rows
            elif word in ("size", "countries", "seed", "rivers"):
                name = None
            elif name:
                rows.append(line)
    return grids


def main():
    folder = sys.argv[1]
    grid_args, shapes = europe_map.read_geography(os.path.join(folder, "geography.txt"))
    grid = europe_map.Grid(*grid_args)
    grids = read_map(os.path.join(folder, "map.txt"))

    def water(h):
        return grids["terrain"][h[1]][h[0]] == "~"

    def owner(h):
        cell = grids["controller"][h[1]][h[0]]
        return 0 if cell == "." else CELL_DIGITS.index(cell)

    def zone(h):
        cell = grids["seazone"][h[1]][h[0]]
        return 0 if cell == "." else CELL_DIGITS.index(cell)

    def neighbours(h):
        for d in range(6):
            n = grid.neighbour(h[0], h[1], d)
            if grid.inside(*n):
                yield n

    zone_names = {int(s.words[0]): s.name(1) for s in shapes if s.kind == "zone"}
    taken = set()
    ship_hexes = set()
    cities, ports, straits, problems = [], [], [], []
    with open(os.path.join(folder, "places.txt")) as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("strait "):
                straits.append([p.strip() for p in line[len("strait "):].split("|")])
                continue
            fields = [p.strip() for p in line.split("|")]
            name, position, country, kind, vp, pp, supply, size = fields[:8]
            lon, lat = (float(v) for v in position.split(","))
            country, kind = int(country), int(kind)
            is_port = kind in (2, 3)
            start = grid.hex_at(lon, lat)
            # Nearest suitable hex by rings around the point's hex.
            ring, seen, found = [start], {start}, None
            for _ in range(5):
                candidates = [h for h in ring if h not in taken and not water(h) and owner(h) == country
                              and (not is_port or any(water(n) and n not in ship_hexes for n in neighbours(h)))]
                if candidates:
                    found = min(candidates, key=lambda h: grid.distance(h, lon, lat))
                    break
                nxt = []
                for h in ring:
                    for n in neighbours(h):
                        if n not in seen:
                            seen.add(n)
                            nxt.append(n)
                ring = nxt
            if not found:
                problems.append(f"places.txt:{number}: no hex of country {country} near {name}")
                continue
            taken.add(found)
            cities.append((name, found, kind, vp, pp, supply))
            if is_port:
                # Own ships lie on the free water nearest the port's true place.
                sea = [n for n in neighbours(found) if water(n) and n not in ship_hexes]
                sea.sort(key=lambda h: grid.distance(h, lon, lat))
                ship_hexes.add(sea[0])
                ports.append([name, int(size), sea[0], (lon, lat), found])
    if problems:
        sys.exit("\n".join(problems))
    # Enemy ships only once every port has its own water: a neighbour's enemy must not push a port inland.
    for port in ports:
        name, size, own, (lon, lat), found = port
        sea = [n for n in neighbours(found) if water(n) and n not in ship_hexes]
        sea.sort(key=lambda h: grid.distance(h, lon, lat))
        enemy = sea[0] if sea else own
        ship_hexes.add(enemy)
        port[:] = [name, size, own, enemy]

    with open(os.path.join(folder, "cities.txt"), "w") as f:
        f.write("# Cities of Europe 1939: written by tools/europe_places.py from places.txt; edit that, not this.\n")
        f.write("# name | column row | type | victory points | production points | supply\n")
        f.write("# types: 0 supply city, 1 city, 2 port and supply source, 3 port, 4 resources site\n")
        for name, (c, r), kind, vp, pp, supply in cities:
            f.write(f"{name} | {c} {r} | {kind} | {vp} | {pp} | {supply}\n")

    # A zone shows its sign on its water hex nearest the middle of its hexes, away from the ports' ships.
    members = {}
    for r in range(grid.height):
        for c in range(grid.width):
            if water((c, r)) and (c, r) not in ship_hexes:
                members.setdefault(zone((c, r)), []).append((c, r))
    with open(os.path.join(folder, "sea.txt"), "w") as f:
        f.write("# Sea zones, ports and straits of Europe 1939: written by tools/europe_places.py from geography.txt\n")
        f.write("# and places.txt; edit those, not this.\n")
        f.write("# zone <ID> | <name> | <column row of its sign>\n")
        for zid in sorted(zone_names):
            hexes = members.get(zid)
            if not hexes:
                sys.exit(f"sea zone {zid} has no water hex")
            mc = sum(h[0] for h in hexes) / len(hexes)
            mr = sum(h[1] for h in hexes) / len(hexes)
            sign = min(hexes, key=lambda h: (h[0] - mc) ** 2 + (h[1] - mr) ** 2)
            f.write(f"zone {zid} | {zone_names[zid]} | {sign[0]} {sign[1]}\n")
        f.write("# port <city> | <size> | <column row of its ships> | <column row of enemy ships>\n")
        for name, size, own, enemy in ports:
            f.write(f"port {name} | {size} | {own[0]} {own[1]} | {enemy[0]} {enemy[1]}\n")
        f.write("# strait <sea zone> | <sea zone> | <city whose holder keeps the gate>\n")
        for a, b, gate in straits:
            f.write(f"strait {a} | {b} | {gate}\n")
    print(f"{len(cities)} places, {len(ports)} ports, {len(zone_names)} sea zones, {len(straits)} straits")


if __name__ == "__main__":
    main()
