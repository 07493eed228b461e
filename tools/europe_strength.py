#!/usr/bin/env python3
"""How well the computer plays Europe 1939: 44 impulses of brv sim per seed, every country but Luxembourg
played by the computer, and the figures of each run on one line.

usage: europe_strength.py <game folder> [--seeds 1,2,3,4,5] [--keep DIR]

Runs `brv sim data/scenarios/Europe1939 --impulses 44 --idle-human 22 --ai-stats --check --cities --verbose`
from the game folder (brv is ../tools/brv beside it), one run per seed side by side; --keep writes each run's
output and log to DIR/s<seed>.out and .err. A figure is "-" when the run does not print what it needs.

Per seed: exit code, violations, refused orders; the impulse Warsaw became German; Poland's cities after
impulse 10 (0 once it surrendered); Germany's cities at the start and after impulses 20 and 44; the median of
Germany's walks after impulse 12; the great powers that did not both buy and deploy; the cities that changed
hands after impulse 12; the largest processor time of one country in one impulse; and the sums of the naval
counts (the United Kingdom's and Italy's patrols, carrier strikes, landings and sea transports) where the
statistics have them.
"""
import concurrent.futures
import os
import re
import statistics
import subprocess
import sys

UK, FRANCE, POLAND, GERMANY, SOVIETS, ITALY = 1, 2, 3, 4, 6, 7
GREAT_POWERS = (UK, FRANCE, GERMANY, SOVIETS, ITALY)
ARGUMENTS = ["sim", "data/scenarios/Europe1939", "--impulses", "44", "--idle-human", "22", "--ai-stats", "--check",
             "--cities", "--verbose"]
CITY = re.compile(r"city impulse=(\d+) hex=\S+ name=(.*) from=(\d+) to=(\d+)$")
PAIR = re.compile(r"(\w+)=(\S+)")


def figures(out, code):
    changes = []  # (impulse, name, from, to)
    start = {}  # country -> cities before the first change
    net = {}
    walks = []
    bought = {c: 0 for c in GREAT_POWERS}
    deployed = {c: 0 for c in GREAT_POWERS}
    naval = {}
    refused = 0
    cpu = {}
    violations = "-"
    for line in out.splitlines():
        if line.startswith("city "):
            m = CITY.match(line)
            if not m:
                continue
            impulse, name, old, new = int(m[1]), m[2], int(m[3]), int(m[4])
            changes.append((impulse, name, old, new))
            net[old] = net.get(old, 0) - 1
            net[new] = net.get(new, 0) + 1
        elif line.startswith("ai "):
            v = dict(PAIR.findall(line))
            country, impulse = int(v["country"]), int(v["impulse"])
            # The first line of a country counts its cities after the changes listed before it.
            start.setdefault(country, int(v["cities"]) - net.get(country, 0))
            refused += int(v["refused"])
            if country == GERMANY and impulse > 12:
                walks.append(int(v["walks"]))
            if country in GREAT_POWERS:
                bought[country] += int(v["purchases"])
                deployed[country] += int(v["deployed"])
            for key in ("patrols", "carrier_strikes", "landings", "transports"):
                if key in v and (key != "patrols" or country in (UK, ITALY)):
                    name = key if key != "patrols" else ("patrols_uk" if country == UK else "patrols_italy")
                    naval[name] = naval.get(name, 0) + int(v[key])
        elif line.startswith("time "):
            v = dict(PAIR.findall(line))
            seat = (int(v["impulse"]), int(v["country"]))
            cpu[seat] = cpu.get(seat, 0) + int(v["cpu_us"])
        elif line.startswith("summary "):
            violations = dict(PAIR.findall(line))["violations"]

    def cities(country, impulse):
        if country not in start:
            return "-"
        return start[country] + sum((new == country) - (old == country) for (i, _, old, new) in changes if i <= impulse)

    warsaw = next((i for (i, name, _, new) in changes if name == "Warsaw" and new == GERMANY), "-")
    row = [("exit", code), ("violations", violations), ("refused", refused), ("warsaw_german", warsaw),
           ("poland_10", cities(POLAND, 10)), ("germany_start", cities(GERMANY, 0)),
           ("germany_20", cities(GERMANY, 20)), ("germany_44", cities(GERMANY, 44)),
           ("germany_walks_median", statistics.median(walks) if walks else "-"),
           ("no_buy_or_deploy", ",".join(str(c) for c in GREAT_POWERS if not bought[c] or not deployed[c]) or "none"),
           ("changed_after_12", len({name for (i, name, _, _) in changes if i > 12})),
           ("cpu_ms_max", f"{max(cpu.values()) / 1000:.1f}" if cpu else "-")]
    for key in ("patrols_uk", "patrols_italy", "carrier_strikes", "landings", "transports"):
        row.append((key, naval.get(key, "-")))
    return row


def run(folder, seed, keep):
    brv = os.path.abspath(os.path.join(folder, "..", "tools", "brv"))
    done = subprocess.run([brv] + ARGUMENTS + ["--seed", str(seed)], cwd=folder, capture_output=True, text=True,
                          errors="replace")
    if keep:
        with open(os.path.join(keep, f"s{seed}.out"), "w") as f:
            f.write(done.stdout)
        with open(os.path.join(keep, f"s{seed}.err"), "w") as f:
            f.write(done.stderr)
    return figures(done.stdout, done.returncode)


def main(argv):
    if len(argv) < 2 or argv[1].startswith("-"):
        sys.exit(__doc__)
    folder, seeds, keep = argv[1], [1, 2, 3, 4, 5], None
    rest = argv[2:]
    while rest:
        if rest[0] == "--seeds" and len(rest) > 1:
            seeds = [int(s) for s in rest[1].split(",")]
        elif rest[0] == "--keep" and len(rest) > 1:
            keep = rest[1]
            os.makedirs(keep, exist_ok=True)
        else:
            sys.exit(__doc__)
        rest = rest[2:]
    with concurrent.futures.ThreadPoolExecutor(max_workers=5) as pool:
        rows = list(pool.map(lambda s: run(folder, s, keep), seeds))
    for seed, row in zip(seeds, rows):
        print(f"seed={seed} " + " ".join(f"{k}={v}" for k, v in row))


if __name__ == "__main__":
    main(sys.argv)
