#!/usr/bin/env python3
"""How well the computer plays Europe 1939: brv sim per seed, every country but Luxembourg played by the
computer, the figures of each run and the course of its war.

usage: europe_strength.py <game folder> [--seeds 1,2,3] [--impulses N] [--jobs J] [--keep DIR] [--from DIR]

Runs `brv sim data/scenarios/Europe1939 --impulses N --idle-human 22 --ai-stats --check --cities --verbose`
(N is 120 unless given) from the game folder (brv is ../tools/brv beside it), J runs side by side (4 unless
given); --keep writes each run's output and log to DIR/s<seed>.out and .err; --from reads DIR/s<seed>.out
instead of running brv. A figure is "-" when the run does not print what it needs.

Per seed, a line of figures: exit code, violations, refused orders; the impulse Warsaw became German; Poland's
cities after impulse 10 (0 once it surrendered); Germany's cities at the start and after impulses 20 and 44;
the median of Germany's walks after impulse 12; the great powers that did not both buy and deploy; the cities
that changed hands after impulse 12; the largest processor time of one country in one impulse; and the sums
of the naval counts (the United Kingdom's and Italy's patrols, carrier strikes, landings and sea transports).

Then the course of the war, each happening as impulse:date: every war begun (who declared it, or that an
alliance's entry or an event brought it) and every entry into an alliance; Warsaw's fall; Germany's first
assault on each country neutral at the start; Paris's fall, France's armistice (its peace with Germany) and
its surrender; whether Germany landed in Great Britain (or took a city there) before France fell; and the
great powers' cities every 20 impulses. Last, a table of the goals over all seeds, with the most processor
time of one seat in one impulse and of one impulse's record.
"""
import concurrent.futures
import os
import re
import statistics
import subprocess
import sys

UK, FRANCE, POLAND, GERMANY, SOVIETS, ITALY = 1, 2, 3, 4, 6, 7
GREAT_POWERS = (UK, FRANCE, GERMANY, SOVIETS, ITALY)
NAMES = {1: "United Kingdom", 2: "France", 3: "Poland", 4: "Germany", 5: "Slovakia", 6: "Soviet Union", 7: "Italy",
         8: "Hungary", 9: "Romania", 10: "Bulgaria", 11: "Yugoslavia", 12: "Greece", 13: "Turkey", 14: "Spain",
         15: "Portugal", 16: "Switzerland", 17: "Sweden", 18: "Norway", 19: "Denmark", 20: "Netherlands",
         21: "Belgium", 22: "Luxembourg", 23: "Ireland", 24: "Finland", 25: "Estonia", 26: "Latvia",
         27: "Lithuania", 28: "Iran", 29: "Saudi Arabia"}
ALLIANCES = {0: "neutral", 1: "Allies", 2: "Axis", 3: "Comintern", 4: "Allies", 5: "Axis", 6: "Comintern"}
# The cities of Great Britain: a German landing at one of their ports, or one of them German, is an invasion.
BRITAIN = ("London", "Birmingham", "Manchester", "Liverpool", "Glasgow", "Rosyth", "Newcastle", "Portsmouth",
           "Plymouth", "Dover", "Scapa Flow", "Cardiff")
SCENARIO = "data/scenarios/Europe1939"
END_1940, END_1941 = (1940, 12), (1941, 12)

CITY = re.compile(r"city impulse=(\d+) hex=(\d+),(\d+) name=(.*) from=(\d+) to=(\d+)$")
WAR = re.compile(r"(war|peace) impulse=(\d+) a=(\d+) b=(\d+) during=(\d+)$")
RECORD = re.compile(r"impulse=\d+ date=(\d+)-(\d+)-(\d+) turn=(\d+) ")
PAIR = re.compile(r"(\w+)=(\S+)")


def name(country):
    return NAMES.get(country, str(country))


def britain_port_nodes(folder):
    """The sea nodes of the ports of Great Britain, from the built scenario's cities and sea nodes."""
    hexes, nodes = set(), set()
    try:
        with open(os.path.join(folder, SCENARIO, "cities.csv"), encoding="utf-8", errors="replace") as f:
            for line in f:
                cells = line.split(";")
                if len(cells) > 2 and cells[0] in BRITAIN:
                    hexes.add((int(cells[1]), int(cells[2])))
        with open(os.path.join(folder, SCENARIO, "sea_nodes.csv"), encoding="utf-8", errors="replace") as f:
            for line in f:
                cells = line.split(";")
                if line.startswith("#") or len(cells) < 6:
                    continue
                if int(cells[2]) > 0 and (int(cells[4]), int(cells[5])) in hexes:
                    nodes.add(int(cells[0]))
    except (OSError, ValueError):
        pass
    return nodes


class Run:
    """The lines of one run, read once."""

    def __init__(self, out, code, britain_nodes=frozenset()):
        self.code = code
        self.changes = []  # (impulse, name, hex, from, to)
        self.wars = []  # (impulse, a, b, during) of wars begun
        self.peaces = []  # (impulse, a, b, during)
        self.ai = {}  # (impulse, country) -> the ai line's values
        self.dates = {}  # impulse (turn) -> (year, month, half)
        self.snapshots = {}  # impulse -> country -> the country line's values
        self.cpu = {}
        self.impulse_cpu = 0.0  # the most processor time of one impulse's harness record, ms
        self.violations = "-"
        self.last = 0
        self.start = {}  # country -> its cities before the first change
        net = {}
        record = None
        for line in out.splitlines():
            if line.startswith("city "):
                m = CITY.match(line)
                if m:
                    self.changes.append((int(m[1]), m[4], (int(m[2]), int(m[3])), int(m[5]), int(m[6])))
                    net[int(m[5])] = net.get(int(m[5]), 0) - 1
                    net[int(m[6])] = net.get(int(m[6]), 0) + 1
            elif line.startswith("war ") or line.startswith("peace "):
                m = WAR.match(line)
                if m:
                    entry = (int(m[2]), int(m[3]), int(m[4]), int(m[5]))
                    (self.wars if m[1] == "war" else self.peaces).append(entry)
            elif line.startswith("impulse="):
                m = RECORD.match(line)
                cpu = re.search(r" cpu_ms=([\d.]+)", line)
                if cpu:
                    self.impulse_cpu = max(self.impulse_cpu, float(cpu[1]))
                if m:
                    record = int(m[4])
                    self.dates[record] = (int(m[1]), int(m[2]), int(m[3]))
                    self.last = max(self.last, record)
                    self.snapshots[record] = {}
            elif line.startswith("country ") and record is not None:
                v = dict(PAIR.findall(line))
                self.snapshots[record][int(v["id"])] = v
            elif line.startswith("ai "):
                v = dict(PAIR.findall(line))
                self.ai[(int(v["impulse"]), int(v["country"]))] = v
                # The first line of a country counts its cities after the changes listed before it.
                self.start.setdefault(int(v["country"]), int(v["cities"]) - net.get(int(v["country"]), 0))
            elif line.startswith("time "):
                v = dict(PAIR.findall(line))
                seat = (int(v["impulse"]), int(v["country"]))
                self.cpu[seat] = self.cpu.get(seat, 0) + int(v["cpu_us"])
            elif line.startswith("summary "):
                self.violations = dict(PAIR.findall(line))["violations"]
        self.britain_nodes = britain_nodes

    def when(self, impulse):
        """impulse:date, or "-" for none."""
        if impulse is None:
            return "-"
        y, m, h = self.dates.get(impulse, (0, 0, 0))
        return f"{impulse}:{y:04}-{m:02}-{h}" if y else str(impulse)

    def by(self, impulse, limit):
        """Whether the impulse came no later than the end of the (year, month) limit."""
        if impulse is None or impulse not in self.dates:
            return False
        y, m, _ = self.dates[impulse]
        return (y, m) <= limit

    def ai_lines(self, country):
        return sorted((i, v) for (i, c), v in self.ai.items() if c == country)

    def refused(self):
        return sum(int(v.get("refused", 0)) for v in self.ai.values())

    def cpu_max_ms(self):
        return max(self.cpu.values()) / 1000 if self.cpu else None

    def start_cities(self):
        return self.start

    def cities(self, country, impulse, start=None):
        start = self.start_cities() if start is None else start
        if country not in start:
            return "-"
        return start[country] + sum((new == country) - (old == country) for (i, _, _, old, new) in self.changes
                                    if i <= impulse)

    def first_change(self, city, to):
        return next((i for (i, n, _, _, new) in self.changes if n == city and new == to), None)

    def alliances(self):
        """(impulse, country, alliance code) of every change of alliance between two looks."""
        entries, before = [], None
        for impulse in sorted(self.snapshots):
            now = {c: int(v["alliance"]) for c, v in self.snapshots[impulse].items()}
            if before is not None:
                for c, code in sorted(now.items()):
                    if before.get(c) != code:
                        entries.append((impulse, c, code))
            before = now
        return entries

    def alliance_before(self, impulse, country):
        """The country's alliance code at the look before the impulse (the first look for the first)."""
        looks = [i for i in self.snapshots if i < impulse] or sorted(self.snapshots)[:1]
        if not looks:
            return 0
        return int(self.snapshots[max(looks)].get(country, {}).get("alliance", 0))

    def declarer(self, impulse, a, b, during):
        """The country whose turn declared this war, or None when an alliance's entry or an event brought it.
        A declaration is made on a neutral or an alliance's leader; a member is brought in by its alliance."""
        if during not in (a, b) or int(self.ai.get((impulse, during), {}).get("declarations", 0)) == 0:
            return None
        other = b if during == a else a
        return None if self.alliance_before(impulse, other) in (1, 2, 3) else during

    def wars_told(self):
        """(impulse, text) of every war begun, the declarations first within a turn."""
        # A country's entry shows at the end of its impulse; the wars it brings, within the impulse.
        joined = {i for (i, _, _) in self.alliances()}
        told = []
        for (impulse, a, b, during) in self.wars:
            x = self.declarer(impulse, a, b, during)
            if x is not None:
                told.append((impulse, f"{name(x)} declares war on {name(b if x == a else a)}"))
            elif impulse in joined:
                told.append((impulse, f"{name(a)}-{name(b)} (an alliance's entry)"))
            else:
                told.append((impulse, f"{name(a)}-{name(b)} ({'between turns' if during == 0 else 'during ' + name(during) + chr(39) + 's turn'})"))
        return told

    def german_declarations(self):
        """(impulse, target) of every war Germany declared."""
        found = []
        for (impulse, a, b, during) in self.wars:
            if self.declarer(impulse, a, b, during) == GERMANY:
                found.append((impulse, b if a == GERMANY else a))
        return found

    def neutral_at_start(self):
        first = self.snapshots.get(min(self.snapshots)) if self.snapshots else {}
        at_war = {c for (i, a, b, _) in self.wars for c in (a, b) if i <= 0}
        return {c for c, v in (first or {}).items() if int(v["alliance"]) == 0 and c not in at_war}

    def first_german_assaults(self):
        neutral = self.neutral_at_start()
        first = {}
        for impulse, v in self.ai_lines(GERMANY):
            for owner in v.get("attacked", "-").split(","):
                if owner.isdigit() and int(owner) in neutral:
                    first.setdefault(int(owner), impulse)
        return first

    def france_armistice(self):
        return next((i for (i, a, b, _) in self.peaces if {a, b} == {FRANCE, GERMANY}), None)

    def france_surrender(self):
        for impulse in sorted(self.snapshots):
            v = self.snapshots[impulse].get(FRANCE)
            if v and v.get("active") == "0":
                return impulse
        return None

    def france_fell(self):
        falls = [i for i in (self.france_armistice(), self.france_surrender()) if i is not None]
        return min(falls) if falls else None

    def britain_invaded(self):
        """The first impulse of a German landing in Great Britain or a British city of Great Britain taken."""
        landed = [i for i, v in self.ai_lines(GERMANY)
                  if int(v.get("landings", 0)) > 0 and int(v.get("invasion_target", -1)) in self.britain_nodes]
        taken = [i for (i, n, _, _, new) in self.changes if n in BRITAIN and new == GERMANY]
        both = landed + taken
        return min(both) if both else None

    def italy_at_war(self):
        return next((i for (i, a, b, _) in sorted(self.wars) if ITALY in (a, b)), None)


def figures(run):
    """The line of figures of the short runs."""
    walks = [int(v["walks"]) for i, v in run.ai_lines(GERMANY) if i > 12]
    bought = {c: sum(int(v["purchases"]) for _, v in run.ai_lines(c)) for c in GREAT_POWERS}
    deployed = {c: sum(int(v["deployed"]) for _, v in run.ai_lines(c)) for c in GREAT_POWERS}
    naval = {}
    for (impulse, country), v in run.ai.items():
        for key in ("patrols", "carrier_strikes", "landings", "transports"):
            if key in v and (key != "patrols" or country in (UK, ITALY)):
                label = key if key != "patrols" else ("patrols_uk" if country == UK else "patrols_italy")
                naval[label] = naval.get(label, 0) + int(v[key])
    start = run.start_cities()
    warsaw = run.first_change("Warsaw", GERMANY)
    cpu = run.cpu_max_ms()
    row = [("exit", run.code), ("violations", run.violations), ("refused", run.refused()),
           ("warsaw_german", warsaw if warsaw is not None else "-"), ("poland_10", run.cities(POLAND, 10, start)),
           ("germany_start", run.cities(GERMANY, 0, start)), ("germany_20", run.cities(GERMANY, 20, start)),
           ("germany_44", run.cities(GERMANY, 44, start)),
           ("germany_walks_median", statistics.median(walks) if walks else "-"),
           ("no_buy_or_deploy", ",".join(str(c) for c in GREAT_POWERS if not bought[c] or not deployed[c]) or "none"),
           ("changed_after_12", len({n for (i, n, _, _, _) in run.changes if i > 12})),
           ("cpu_ms_max", f"{cpu:.1f}" if cpu is not None else "-")]
    for key in ("patrols_uk", "patrols_italy", "carrier_strikes", "landings", "transports"):
        row.append((key, naval.get(key, "-")))
    return row


def course(run):
    """The course of the war: lines of text."""
    lines = []
    for impulse, text in run.wars_told():
        if impulse > 0:
            lines.append(f"  war {run.when(impulse)} {text}")
    for impulse, country, code in run.alliances():
        lines.append(f"  alliance {run.when(impulse)} {name(country)} {'leaves its alliance' if code == 0 else 'joins the ' + ALLIANCES[code]}")
    lines.append(f"  warsaw_german {run.when(run.first_change('Warsaw', GERMANY))}")
    assaults = run.first_german_assaults()
    lines.append("  german_first_assault " + (", ".join(f"{name(c)} {run.when(i)}" for c, i in sorted(
        assaults.items(), key=lambda x: x[1])) or "none"))
    lines.append(f"  paris_german {run.when(run.first_change('Paris', GERMANY))} france_armistice "
                 f"{run.when(run.france_armistice())} france_surrender {run.when(run.france_surrender())}")
    invaded, fell = run.britain_invaded(), run.france_fell()
    before = invaded is not None and (fell is None or invaded < fell)
    lines.append(f"  britain_invaded {run.when(invaded)} before_france_fell={'yes' if before else 'no'}")
    start = run.start_cities()
    for impulse in range(0, run.last + 1, 20):
        lines.append(f"  cities {impulse}: " + " ".join(f"{name(c).split()[-1]}={run.cities(c, impulse, start)}"
                                                     for c in GREAT_POWERS))
    return lines


def goals(run):
    """The goals of one run: name -> (met, shown value)."""
    warsaw = run.first_change("Warsaw", GERMANY)
    declared = run.german_declarations()
    neutral = run.neutral_at_start()
    on_neutral = next((i for i, t in declared if t in neutral), None)
    on_soviets = next((i for i, t in declared if t == SOVIETS), None)
    italy = run.italy_at_war()
    paris = run.first_change("Paris", GERMANY)
    invaded, fell = run.britain_invaded(), run.france_fell()
    before = invaded is not None and (fell is None or invaded < fell)
    cpu = run.cpu_max_ms()
    return {
        "warsaw<=6": (warsaw is not None and warsaw <= 6, warsaw),
        "de_neutral_1940": (run.by(on_neutral, END_1940), run.when(on_neutral)),
        "de_soviets_1941": (run.by(on_soviets, END_1941), run.when(on_soviets)),
        "italy_1940": (run.by(italy, END_1940), run.when(italy)),
        "paris_1941": (run.by(paris, END_1941), run.when(paris)),
        "britain_first": (before, "yes" if before else "no"),
        "refused": (run.refused() == 0, run.refused()),
        "violations": (run.violations == "0", run.violations),
        "cpu_ms_max": (cpu is not None and cpu <= 250, f"{cpu:.0f}" if cpu is not None else "-"),
        "impulse_cpu_ms_max": (run.impulse_cpu <= 250, f"{run.impulse_cpu:.0f}"),
    }


# The goals over ten seeds: how many must meet each ("<=": how many at most may show it).
GOALS = "goals of ten: warsaw<=6>=8 de_neutral_1940>=7 de_soviets_1941>=7 italy_1940>=7 paris_1941>=6 " \
        "britain_first<=2 refused, violations, cpu_ms_max (a seat's most in an impulse, 250 at most) in all"


def table(seeds, runs):
    rows = [(seed, goals(run)) for seed, run in zip(seeds, runs)]
    keys = list(rows[0][1]) if rows else []
    out = ["seed " + " ".join(keys)]
    for seed, g in rows:
        out.append(f"{seed} " + " ".join(str(g[k][1]) for k in keys))
    met = {k: sum(1 for _, g in rows if g[k][0]) for k in keys}
    out.append("met " + " ".join(f"{k}={met[k]}/{len(rows)}" for k in keys))
    out.append(GOALS)
    return out


def run_seed(folder, seed, impulses, keep, source):
    if source:
        path = os.path.join(source, f"s{seed}.out")
        with open(path, encoding="utf-8", errors="replace") as f:
            return Run(f.read(), 0, britain_port_nodes(folder))
    brv = os.path.abspath(os.path.join(folder, "..", "tools", "brv"))
    arguments = ["sim", SCENARIO, "--impulses", str(impulses), "--idle-human", "22", "--ai-stats", "--check",
                 "--cities", "--verbose", "--seed", str(seed)]
    done = subprocess.run([brv] + arguments, cwd=folder, capture_output=True, text=True, errors="replace")
    if keep:
        with open(os.path.join(keep, f"s{seed}.out"), "w") as f:
            f.write(done.stdout)
        with open(os.path.join(keep, f"s{seed}.err"), "w") as f:
            f.write(done.stderr)
    return Run(done.stdout, done.returncode, britain_port_nodes(folder))


def main(argv):
    if len(argv) < 2 or argv[1].startswith("-"):
        sys.exit(__doc__)
    folder, seeds, impulses, jobs, keep, source = argv[1], [1, 2, 3, 4, 5], 120, 4, None, None
    rest = argv[2:]
    while rest:
        if len(rest) < 2:
            sys.exit(__doc__)
        option, value = rest[0], rest[1]
        try:
            if option == "--seeds":
                seeds = [int(s) for s in value.split(",")]
            elif option == "--impulses":
                impulses = int(value)
            elif option == "--jobs":
                jobs = max(1, int(value))
            elif option == "--keep":
                keep = value
                os.makedirs(keep, exist_ok=True)
            elif option == "--from":
                source = value
            else:
                sys.exit(__doc__)
        except ValueError:
            sys.exit(__doc__)
        rest = rest[2:]
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        runs = list(pool.map(lambda s: run_seed(folder, s, impulses, keep, source), seeds))
    for seed, run in zip(seeds, runs):
        print(f"seed={seed} " + " ".join(f"{k}={v}" for k, v in figures(run)))
        print("\n".join(course(run)))
    print("\n".join(table(seeds, runs)))


if __name__ == "__main__":
    main(sys.argv)
