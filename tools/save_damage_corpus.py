#!/usr/bin/env python3
"""Damaged copies of one saved game, each loaded with `brv load --saved`: how many are refused naming the
damaged file, accepted rightly, accepted wrongly and crashed.

usage: save_damage_corpus.py <game folder> <save folder below it> [--seed S] [--brv PATH]

Every file of the save is cut short (at random bytes and after a line), emptied, removed, has bytes changed,
gets extreme numbers in its number fields, and loses or gains a field; the same runs again on a copy without
its manifest (the manifest alone lost: the text files keep their end lines, which still tell a cut file). A damaged copy that loads
is accepted rightly when its game equals the undamaged one (`brv load --saved --units` prints the same) or
the damage only touched text that is no number (a name, a comment); any other load is accepted wrongly.
"""
import os
import random
import re
import shutil
import subprocess
import sys

EXTREMES = ["1e30", "nan", "2147483647", "-2147483648", "99999999999", "12abc", ""]
BINARY = {"map.brv", "reports.dat"}


BRV = None


def run_load(game, folder):
    brv = BRV or os.path.abspath(os.path.join(game, "..", "tools", "brv"))
    proc = subprocess.run([brv, "load", "--saved", "--units", folder], cwd=game, capture_output=True, timeout=600)
    return proc.returncode, proc.stdout.decode("utf-8", "replace"), proc.stderr.decode("utf-8", "replace")


def number_fields(text):
    """(start, end) of every ';'-separated field of a data line that is a number."""
    spans = []
    pos = 0
    for line in text.split("\n"):
        if not line.startswith("#") and ";" in line:
            start = pos
            for field in line.split(";"):
                if re.fullmatch(r"\s*-?\d+(\.\d+)?\s*", field):
                    spans.append((start, start + len(field)))
                start += len(field) + 1
        pos += len(line) + 1
    return spans


def damages(name, data, rng):
    """(what, bytes or None for removed, touches_numbers) for one file."""
    out = []
    size = len(data)
    for k in range(4):
        cut = rng.randrange(0, max(size, 1))
        out.append((f"cut at {cut} of {size}", data[:cut], True))
    breaks = [i for i, b in enumerate(data) if b == 0x0A]
    for k in range(2):
        if len(breaks) > 2:
            at = rng.choice(breaks[:-1])
            out.append((f"cut after the line break at {at}", data[:at + 1], True))
    out.append(("emptied", b"", True))
    out.append(("removed", None, True))
    for k in range(2):
        if size:
            at = rng.randrange(size)
            flipped = bytearray(data)
            flipped[at] ^= 0x5A
            touches = name in BINARY or chr(data[at]) in "0123456789.-;\r\n#"
            out.append((f"byte {at} changed", bytes(flipped), touches))
    if name not in BINARY and name != "airship_attacks.csv":
        text = data.decode("cp1252", "replace")
        spans = number_fields(text)
        for k in range(3):
            if spans:
                start, end = rng.choice(spans)
                value = rng.choice(EXTREMES)
                out.append((f"number at {start} made '{value}'", (text[:start] + value + text[end:]).encode("cp1252"), True))
        if spans:
            start, end = rng.choice(spans)
            out.append((f"field at {start} removed", (text[:start] + text[end + 1:]).encode("cp1252"), True))
            out.append((f"field added at {start}", (text[:start] + "7;" + text[start:]).encode("cp1252"), True))
    return out


def main():
    args = sys.argv[1:]
    seed = 1939
    if "--seed" in args:
        seed = int(args[args.index("--seed") + 1])
    if "--brv" in args:
        global BRV
        BRV = os.path.abspath(args[args.index("--brv") + 1])
    game, save = args[0], args[1]
    rng = random.Random(seed)
    base_dir = os.path.join(game, save)
    code, base_units, err = run_load(game, save)
    if code != 0:
        sys.exit(f"the undamaged save does not load: {err.strip().splitlines()[-1:]}")
    files = sorted(os.listdir(base_dir))
    counts = {"refused naming the file": 0, "refused without naming the file": 0, "accepted rightly": 0,
              "accepted wrongly": 0, "crashed": 0}
    wrong = []
    n = 0
    for with_manifest in (True, False):
        for name in files:
            if name == "manifest.txt" and not with_manifest:
                continue
            data = open(os.path.join(base_dir, name), "rb").read()
            for what, damaged, touches in damages(name, data, rng):
                n += 1
                target = f"{save}.damaged"
                target_dir = os.path.join(game, target)
                shutil.rmtree(target_dir, ignore_errors=True)
                shutil.copytree(base_dir, target_dir)
                if not with_manifest:
                    os.remove(os.path.join(target_dir, "manifest.txt"))
                path = os.path.join(target_dir, name)
                if damaged is None:
                    os.remove(path)
                else:
                    open(path, "wb").write(damaged)
                code, units, err = run_load(game, target)
                label = f"{name}: {what}" + ("" if with_manifest else " (no manifest)")
                last = err.strip().splitlines()[-1] if err.strip() else ""
                if code == 1:
                    key = "refused naming the file" if name in last else "refused without naming the file"
                    counts[key] += 1
                    if key != "refused naming the file":
                        wrong.append(f"{key}: {label}: {last}")
                elif code == 0:
                    if units == base_units or not touches:
                        counts["accepted rightly"] += 1
                    else:
                        counts["accepted wrongly"] += 1
                        wrong.append(f"accepted wrongly: {label}")
                else:
                    counts["crashed"] += 1
                    wrong.append(f"crashed ({code}): {label}: {last}")
                shutil.rmtree(target_dir, ignore_errors=True)
    print(f"damaged saves: {n}")
    for key, value in counts.items():
        print(f"{key}: {value}")
    for line in wrong:
        print(line)


if __name__ == "__main__":
    main()
