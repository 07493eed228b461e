#!/usr/bin/env python3
"""Derives data/GUI_1920x1080.csv from data/GUI_1280x720.csv by the placement rules of
tools/layout_1920_rules.txt (anchored panels, centred dialogs, the map gets the room, fonts scaled).

    tools/layout_1920.py            writes the 1920 x 1080 table
    tools/layout_1920.py --check    exits 1 when the table on disk differs from what the rules make
Run it after adding rows to the 1280 x 720 table.
"""
import math
import os
import sys

SOURCE_SIZE = (1280, 720)
TARGET_SIZE = (1920, 1080)
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SOURCE = os.path.join(ROOT, "data", "GUI_1280x720.csv")
TARGET = os.path.join(ROOT, "data", "GUI_1920x1080.csv")
RULES = os.path.join(HERE, "layout_1920_rules.txt")


def parse_range(text):
    first, _, last = text.partition("-")
    return int(first), int(last or first)


def read_rules(path):
    rules = {"scale": 1.0, "groups": [], "relative": [], "screen": [], "full": set(), "edges": set(), "set": {},
             "keep": [], "stretch": [], "below": []}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            kind = words[0]
            if kind == "scale" and len(words) == 2:
                rules["scale"] = float(words[1])
            elif kind == "group" and len(words) == 4:
                rules["groups"].append((parse_range(words[1]), int(words[2]), words[3]))
            elif kind == "relative" and len(words) == 2:
                rules["relative"].append(parse_range(words[1]))
            elif kind == "screen" and len(words) == 2:
                rules["screen"].append(parse_range(words[1]))
            elif kind == "full" and len(words) == 2:
                rules["full"].add(int(words[1]))
            elif kind == "edges" and len(words) == 2:
                rules["edges"].add(int(words[1]))
            elif kind == "stretch" and len(words) == 2:
                rules["stretch"].append(parse_range(words[1]))
            elif kind == "keep" and len(words) == 2:
                rules["keep"].append(parse_range(words[1]))
            elif kind == "below" and len(words) == 4:
                rules["below"].append((int(words[1]), int(words[2]), int(words[3])))
            elif kind == "set" and len(words) == 6:
                rules["set"][int(words[1])] = [int(w) for w in words[2:]]
            else:
                sys.exit(f"{path}:{number}: cannot read the rule: {line.strip()}")
    return rules


def read_table(path):
    """The rows (id -> [x, y, w, h]) in file order, the font rows, and the lines before the rows."""
    with open(path, "rb") as f:
        text = f.read().decode("cp1252")
    rows, fonts = {}, []
    section = "header"
    for line in text.replace("\r\n", "\n").replace("\r", "\n").split("\n"):
        if line.startswith("#"):
            section = "rows" if section == "header" else "fonts"
            continue
        fields = line.split(";")
        if section == "rows" and len(fields) >= 5 and fields[0].strip().lstrip("-").isdigit():
            rows[int(fields[0])] = [int(v) for v in fields[1:5]]
        elif section == "fonts" and len(fields) >= 4:
            fonts.append(fields)
    return rows, fonts


def anchored(value, size, source_total, target_total, where, scale):
    """The new start of a span [value, value + size) kept against the named side of the screen."""
    if where == "start":
        return round(value * scale)
    if where == "end":
        return target_total - round((source_total - value - size) * scale) - round(size * scale)
    centre = value + size / 2.0
    return round(target_total / 2.0 + (centre - source_total / 2.0) * scale - size * scale / 2.0)


def sides(anchor):
    horizontal = "start" if "left" in anchor else "end" if "right" in anchor else "centre"
    vertical = "start" if "top" in anchor else "end" if "bottom" in anchor else "centre"
    return horizontal, vertical


def place(rows, rules):
    scale = rules["scale"]
    (sw, sh), (tw, th) = SOURCE_SIZE, TARGET_SIZE
    out, defaulted = {}, []

    def in_ranges(ranges, ident):
        return any(first <= ident <= last for first, last in ranges)

    for ident, (x, y, w, h) in rows.items():
        if ident in rules["set"]:
            out[ident] = rules["set"][ident]
        elif in_ranges(rules["keep"], ident):
            out[ident] = [x, y, w, h]
        elif ident in rules["full"]:
            out[ident] = [0, 0, tw, th]
        elif ident in rules["edges"]:
            # left, top, right, bottom distances: the far ones measured from the far edges.
            out[ident] = [round(x * scale), round(y * scale), tw - round((sw - w) * scale), th - round((sh - h) * scale)]
        elif in_ranges(rules["stretch"], ident):
            fx = tw / sw
            out[ident] = [round(x * fx), round(y * scale), round(w * fx), round(h * scale)]
        elif in_ranges(rules["screen"], ident):
            fx, fy = tw / sw, th / sh
            out[ident] = [round(x * fx), round(y * fy), round(w * fx), round(h * fy)]
        elif in_ranges(rules["relative"], ident):
            out[ident] = [round(x * scale), round(y * scale), round(w * scale), round(h * scale)]
        else:
            group = next((g for g in rules["groups"] if g[0][0] <= ident <= g[0][1]), None)
            if group is None or group[1] not in rows:
                defaulted.append(ident)
                fx, fy, fw, fh, anchor = 0, 0, sw, sh, "centre"
            else:
                fx, fy, fw, fh = rows[group[1]]
                anchor = group[2]
            horizontal, vertical = sides(anchor)
            nx = anchored(fx, fw, sw, tw, horizontal, scale)
            ny = anchored(fy, fh, sh, th, vertical, scale)
            out[ident] = [nx + round((x - fx) * scale), ny + round((y - fy) * scale), round(w * scale), round(h * scale)]
    # A group moved down, whole, to stand clear below another frame.
    for frame, upper, gap in rules["below"]:
        group = next(g for g in rules["groups"] if g[1] == frame)
        dy = out[upper][1] + out[upper][3] + gap - out[frame][1]
        for ident in rows:
            if group[0][0] <= ident <= group[0][1] and ident not in rules["set"]:
                out[ident][1] += dy
    return out, defaulted


def render(rows, placed, fonts, scale):
    lines = ["# Brinevale screen layout for 1920x1080, made by tools/layout_1920.py from the 1280x720 table "
             "(edit tools/layout_1920_rules.txt, not this file). Rectangles: id;x;y;width;height "
             "(ids 1, 3-9 and 16-56 become left;top;right;bottom)"]
    for ident in rows:
        lines.append(";".join(str(v) for v in [ident] + placed[ident]))
    lines.append("# Fonts: index;face;height;weight (x 8 + 100);red;green;blue (first colour);red;green;blue (second colour)")
    for fields in fonts:
        fields = list(fields)
        # Never taller than the boxes grew: a text that fits at 1280 x 720 fits here.
        fields[2] = str(math.floor(int(fields[2]) * scale))
        lines.append(";".join(fields))
    return ("\r\n".join(lines) + "\r\n").encode("cp1252")


def main():
    rules = read_rules(RULES)
    rows, fonts = read_table(SOURCE)
    placed, defaulted = place(rows, rules)
    data = render(rows, placed, fonts, rules["scale"])
    for ident, (x, y, w, h) in placed.items():
        if ident not in rules["edges"] and not any(a <= ident <= b for a, b in rules["relative"] + rules["keep"]):
            if x < 0 or y < 0 or x + w > TARGET_SIZE[0] or y + h > TARGET_SIZE[1]:
                print(f"layout_1920: WARNING id {ident} leaves the screen: {x};{y};{w};{h}", file=sys.stderr)
    if defaulted:
        print("layout_1920: centred by default (no rule names them): " + " ".join(map(str, defaulted)), file=sys.stderr)
    if "--check" in sys.argv[1:]:
        with open(TARGET, "rb") as f:
            same = f.read() == data
        if not same:
            print("layout_1920: data/GUI_1920x1080.csv is not what the rules make; run tools/layout_1920.py", file=sys.stderr)
        return 0 if same else 1
    with open(TARGET, "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
