#!/usr/bin/env python3
"""How well the computer plays Europe 1939: brv sim per seed, every country but Luxembourg played by the
computer, the figures of each run and the course of its war.

usage: europe_strength.py <game folder> [--seeds 1,2,3] [--impulses N] [--jobs J] [--keep DIR] [--from DIR]

Runs `brv sim data/scenarios/Europe1939 --impulses N --idle-human 22 --ai-stats --check --cities --verbose`
(N is 120 unless given) in a copy of the game folder of its own (brv is ../tools/brv beside the game folder),
so that the runs' autosaves neither collide nor touch the folder's own; J runs side by side (4 unless given).
The runs play the fog of war the folder's Settings.ini gives, as a player would. --keep writes each run's
output, log and exit code to DIR/s<seed>.out, .err and .code; --from reads them instead of running brv (a run
without its .code file counts as failed). A figure is "-" when the run does not print what it needs; a run
that did not exit 0 meets none of its goals.

Per seed, a line of figures: exit code, the fog of war played, violations, refused orders; the impulse Warsaw became German; Poland's
cities after impulse 10 (0 once it surrendered); Germany's cities at the start and after impulses 20 and 44;
the median of Germany's walks after impulse 12; the great powers that did not both buy and deploy; the cities
that changed hands after impulse 12; the largest processor time of one country in one impulse; and the sums
of the naval counts (the United Kingdom's and Italy's patrols, carrier strikes, landings and sea transports).

Then the course of the war, each happening as impulse:date: every war begun (who declared it, by its own turn
or by a named event of the scenario, or that an alliance's entry brought it) and every entry into an alliance;
Warsaw's fall and Poland's surrender; Germany's first assault on each country neutral at the start; Paris's
fall, France's armistice (its peace with Germany), its surrender and the impulse it was at war with nobody;
whether Germany landed in Great Britain (or took a city there) before France fell; the first war on Denmark and
on Norway and Germany's first assault on each; the cities each country holds of others' while out of the war
(neutral or inactive after a war); Germany's Soviet cities at the end of 1941 and the first 1939 German city
the Soviet Union took; per great power its assaults, units bought, fleet moves and patrols, the moves and
patrols at war beside them (the fleets goal counts those only: peacetime moves prove nothing); the great powers'
cities every 20 impulses and the cities each holds of the others' (a city's 1939 controller is the one its
first change took it from); the sea battles of each year and of each sea, read from the run's log (standard
error). Last, a table of the goals over all seeds, with the most processor time of one seat in one impulse and of
one impulse's record, and the sea battles of all seeds by year and by sea.
"""
import concurrent.futures
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

UK, FRANCE, POLAND, GERMANY, SOVIETS, ITALY, NORWAY, DENMARK = 1, 2, 3, 4, 6, 7, 18, 19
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
END_1940, END_1941, END_1943 = (1940, 12), (1941, 12), (1943, 12)
SHORT = {UK: "UK", FRANCE: "France", GERMANY: "Germany", SOVIETS: "Soviets", ITALY: "Italy"}
# The seas the naval war is told by, each of the sea zones of Europe 1939 that make it up.
SEAS = {
    "North Sea": ("Norwegian Sea", "Barents Sea", "White Sea", "Faroe and Shetland Waters", "Northern North Sea",
                  "Southern North Sea", "Skagerrak and Kattegat"),
    "Atlantic": ("North Atlantic", "Western Approaches", "English Channel", "Irish Sea", "Bay of Biscay",
                 "Atlantic off Portugal", "Atlantic off Morocco"),
    "Mediterranean": ("Alboran Sea", "Algerian Sea", "Balearic Sea", "Gulf of Lion and Ligurian Sea", "Tyrrhenian Sea",
                      "Strait of Sicily", "Gulf of Sidra", "Ionian Sea", "Adriatic Sea", "Aegean Sea", "Libyan Sea",
                      "Levantine Sea"),
    "Baltic": ("Western Baltic", "Central Baltic", "Gulf of Riga and Eastern Baltic", "Gulf of Finland",
               "Gulf of Bothnia", "Lake Ladoga"),
    "Black Sea": ("Western Black Sea", "Eastern Black Sea and Azov", "Sea of Marmara"),
}
SEA_OF_ZONE = {zone: sea for sea, zones in SEAS.items() for zone in zones}
NAVAL_YEARS = range(1940, 1945)  # the years the naval war must last
# The log's lines (the string base's texts) that open an impulse's sea battles and each battle.
SEA_BATTLES_BEGIN = "The sea battles of the impulse begin."
SEA_BATTLE_IN = "Sea battle in "

CITY = re.compile(r"city impulse=(\d+) hex=(\d+),(\d+) name=(.*) from=(\d+) to=(\d+)$")
WAR = re.compile(r"(war|peace) impulse=(\d+) a=(\d+) b=(\d+) during=(\d+)$")
RECORD = re.compile(r"impulse=\d+ date=(\d+)-(\d+)-(\d+) turn=(\d+) ")
PAIR = re.compile(r"(\w+)=(\S+)")
EVENT = re.compile(r"<event\b.*?</event>", re.S)
TITLE = re.compile(r"<title>(.*?)</title>", re.S)
DECLARES = re.compile(r'method="Country\.DeclareWarOnCountry"\s+param0="(\d+)"\s+param1="(\d+)"')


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


def event_declarations(folder):
    """(declarer, target) -> the titles of the scenario's events that declare that war, from its event files."""
    found = {}
    events = os.path.join(folder, SCENARIO, "events")
    try:
        names = sorted(n for n in os.listdir(events) if n.endswith(".xml"))
    except OSError:
        return found
    for file in names:
        try:
            with open(os.path.join(events, file), encoding="utf-8", errors="replace") as f:
                text = f.read()
        except OSError:
            continue
        for event in EVENT.findall(text):
            title = TITLE.search(event)
            for a, b in DECLARES.findall(event):
                found.setdefault((int(a), int(b)), []).append(title[1].strip() if title else "?")
    return found


def sea_battles(log):
    """The sea battles a run's log tells, each as (impulse, zone name): each impulse's sea battles begin once."""
    battles, impulse = [], 0
    for line in log.splitlines():
        if line.startswith(SEA_BATTLES_BEGIN):
            impulse += 1
        elif line.startswith(SEA_BATTLE_IN):
            battles.append((impulse, line[len(SEA_BATTLE_IN):].strip()))
    return battles


def naval_war(run):
    """The run's sea battles per year and per sea (a zone of none of the seas is counted under "other")."""
    years, seas = {}, {}
    for impulse, zone in run.sea_battles:
        year = run.dates.get(impulse, (0, 0, 0))[0]
        years[year] = years.get(year, 0) + 1
        sea = SEA_OF_ZONE.get(zone, "other")
        seas[sea] = seas.get(sea, 0) + 1
    return years, seas


class Run:
    """The lines of one run, read once."""

    def __init__(self, out, code, britain_nodes=frozenset(), declared_by_events=None, log=""):
        self.code = code  # the exit code, None when unknown
        self.declared_by_events = declared_by_events or {}
        self.changes = []  # (impulse, name, hex, from, to)
        self.wars = []  # (impulse, a, b, during) of wars begun
        self.peaces = []  # (impulse, a, b, during)
        self.ai = {}  # (impulse, country) -> the ai line's values
        self.dates = {}  # impulse (turn) -> (year, month, half)
        self.snapshots = {}  # impulse -> country -> the country line's values
        self.cpu = {}
        self.impulse_cpu = 0.0  # the most processor time of one impulse's harness record, ms
        self.violations = "-"
        self.fog = "-"  # the fog of war the run played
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
            elif line.startswith("fog="):
                self.fog = line[4:].strip()
            elif line.startswith("summary "):
                self.violations = dict(PAIR.findall(line))["violations"]
        self.britain_nodes = britain_nodes
        self.sea_battles = sea_battles(log)  # (impulse, zone name) of each sea battle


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
        """(declarer, event title or None) of this war, or None when an alliance's entry brought it. A turn's
        declaration is made on a neutral or an alliance's leader, a member is brought in by its alliance; a war
        no turn declared that an event of the scenario declares is that event's."""
        if during in (a, b) and int(self.ai.get((impulse, during), {}).get("declarations", 0)) > 0:
            other = b if during == a else a
            if self.alliance_before(impulse, other) not in (1, 2, 3):
                return during, None
        for x, y in ((a, b), (b, a)):
            titles = self.declared_by_events.get((x, y))
            if titles:
                return x, titles[0]
        return None

    def wars_told(self):
        """(impulse, text) of every war begun, the declarations first within a turn."""
        # A country's entry shows at the end of its impulse; the wars it brings, within the impulse.
        joined = {i for (i, _, _) in self.alliances()}
        told = []
        for (impulse, a, b, during) in self.wars:
            found = self.declarer(impulse, a, b, during)
            if found is not None:
                x, title = found
                by = f' (event "{title}")' if title else ""
                told.append((impulse, f"{name(x)} declares war on {name(b if x == a else a)}{by}"))
            elif impulse in joined:
                told.append((impulse, f"{name(a)}-{name(b)} (an alliance's entry)"))
            else:
                told.append((impulse, f"{name(a)}-{name(b)} ({'between turns' if during == 0 else 'during ' + name(during) + chr(39) + 's turn'})"))
        return told

    def german_declarations(self):
        """(impulse, target) of every war Germany declared, by its turn or by an event."""
        found = []
        for (impulse, a, b, during) in self.wars:
            by = self.declarer(impulse, a, b, during)
            if by is not None and by[0] == GERMANY:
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


def at_war_from(run):
    """impulse -> the countries at war at that look: the pairs of the war and peace lines (a war of the start
    shows only by its peace) and the countries whose own turn in the impulse found them at war."""
    pairs, looks, events = set(), {}, sorted([(i, 0, a, b) for (i, a, b, _) in run.wars] +
                                             [(i, 1, a, b) for (i, a, b, _) in run.peaces])
    k = 0
    for impulse in sorted(run.snapshots) or [0]:
        while k < len(events) and events[k][0] <= impulse:
            _, peace, a, b = events[k]
            (pairs.discard if peace else pairs.add)((min(a, b), max(a, b)))
            k += 1
        looks[impulse] = {c for p in pairs for c in p} | {c for (i, c), v in run.ai.items()
                                                          if i == impulse and v.get("war") == "1"}
    return looks


class Cities:
    """Who controls each city that ever changed hands, from the city lines: its 1939 controller is the one its
    first change took it from."""

    def __init__(self, run):
        self.run = run
        self.first = {}
        for (_, city, _, old, _) in run.changes:
            self.first.setdefault(city, old)

    def controllers(self, impulse):
        now = dict(self.first)
        for (i, city, _, _, new) in self.run.changes:
            if i <= impulse:
                now[city] = new
        return now

    def held(self, holder, impulse, of=None):
        """The cities the holder controls after the impulse that were another's (or the given country's) in 1939."""
        return sorted(c for c, who in self.controllers(impulse).items()
                      if who == holder and self.first[c] != holder and (of is None or self.first[c] == of))

    def first_capture(self, taker, of):
        return next((i for (i, c, _, _, new) in self.run.changes if new == taker and self.first[c] == of), None)


def last_look_by(run, limit):
    """The last impulse whose date is no later than the (year, month) limit, or None."""
    looks = [i for i in run.dates if run.by(i, limit)]
    return max(looks) if looks else None


def poland_surrender(run):
    return next((i for i in sorted(run.snapshots) if run.snapshots[i].get(POLAND, {}).get("active") == "0"), None)


def france_out(run):
    """The first look at which France, having been at war, is at war with nobody or inactive."""
    was = False
    for impulse, fighting in sorted(at_war_from(run).items()):
        was = was or FRANCE in fighting
        inactive = run.snapshots.get(impulse, {}).get(FRANCE, {}).get("active") == "0"
        if was and (FRANCE not in fighting or inactive):
            return impulse
    return None


def out_of_war_holdings(run):
    """country -> (first look out of the war, the cities it held of others' at any look while out of it): a
    country is out of the war when, after a war, it is neutral (alliance 0) and at war with nobody, or inactive."""
    cities, found, was = Cities(run), {}, set()
    for impulse, fighting in sorted(at_war_from(run).items()):
        was |= fighting | {c for (i, a, b, _) in run.peaces if i <= impulse for c in (a, b)}
        for country, v in run.snapshots.get(impulse, {}).items():
            out = v.get("active") == "0" or (v.get("alliance") == "0" and country not in fighting)
            if country in was and out:
                left, held = found.get(country, (impulse, set()))
                found[country] = (left, held | set(cities.held(country, impulse)))
    return found


def per_power(run, at_war=False):
    """great power -> (assaults, units bought, fleet moves, patrols) over the run; with at_war, of its turns at
    war only."""
    sums = {}
    for c in GREAT_POWERS:
        lines = [v for _, v in run.ai_lines(c) if not at_war or v.get("war") == "1"]
        sums[c] = tuple(sum(int(v.get(k, 0)) for v in lines) for k in ("attacks", "purchases", "fleet_moves", "patrols"))
    return sums


def first_war(run, country):
    return next((i for (i, a, b, _) in sorted(run.wars) if {a, b} == {GERMANY, country}), None)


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
    row = [("exit", "-" if run.code is None else run.code), ("fog", run.fog), ("violations", run.violations), ("refused", run.refused()),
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
    lines.append(f"  warsaw_german {run.when(run.first_change('Warsaw', GERMANY))} poland_surrender "
                 f"{run.when(poland_surrender(run))}")
    assaults = run.first_german_assaults()
    lines.append("  german_first_assault " + (", ".join(f"{name(c)} {run.when(i)}" for c, i in sorted(
        assaults.items(), key=lambda x: x[1])) or "none"))
    lines.append(f"  paris_german {run.when(run.first_change('Paris', GERMANY))} france_armistice "
                 f"{run.when(run.france_armistice())} france_surrender {run.when(run.france_surrender())} "
                 f"france_out {run.when(france_out(run))}")
    invaded, fell = run.britain_invaded(), run.france_fell()
    before = invaded is not None and (fell is None or invaded < fell)
    lines.append(f"  britain_invaded {run.when(invaded)} before_france_fell={'yes' if before else 'no'}")
    assaults = run.first_german_assaults()
    for country in (DENMARK, NORWAY):
        lines.append(f"  {name(country).lower()}_war {run.when(first_war(run, country))} german_assault "
                     f"{run.when(assaults.get(country))}")
    for country, (left, held) in sorted(out_of_war_holdings(run).items()):
        lines.append(f"  out_of_war {name(country)} {run.when(left)} held " + (",".join(sorted(held)) or "none"))
    cities = Cities(run)
    end_1941 = last_look_by(run, END_1941)
    soviet = cities.held(GERMANY, end_1941, SOVIETS) if end_1941 is not None else []
    lines.append(f"  german_soviet_cities_1941 {len(soviet)}" + (" " + ",".join(soviet) if soviet else ""))
    lines.append(f"  soviet_first_german_city {run.when(cities.first_capture(SOVIETS, GERMANY))}")
    at_war = per_power(run, at_war=True)
    for c, (attacks, bought, moves, patrols) in per_power(run).items():
        lines.append(f"  power {SHORT[c]} assaults={attacks} bought={bought} fleet_moves={moves} patrols={patrols} "
                     f"at_war_fleet_moves={at_war[c][2]} at_war_patrols={at_war[c][3]}")
    years, seas = naval_war(run)
    lines.append("  sea_battles " + " ".join(f"{y}={n}" for y, n in sorted(years.items())) + " by sea " +
                 ", ".join(f"{sea}={n}" for sea, n in sorted(seas.items())))
    start = run.start_cities()
    for impulse in sorted(set(range(0, run.last + 1, 20)) | {run.last}):
        lines.append(f"  cities {impulse}: " + " ".join(f"{name(c).split()[-1]}={run.cities(c, impulse, start)}"
                                                     for c in GREAT_POWERS))
        held = []
        for holder in GREAT_POWERS:
            of = [f"{SHORT[o]}:{len(cities.held(holder, impulse, o))}" for o in GREAT_POWERS
                  if o != holder and cities.held(holder, impulse, o)]
            held.append(f"{SHORT[holder]}=" + (",".join(of) or "0"))
        lines.append(f"  held {impulse}: " + " ".join(held))
    return lines


def goals(run):
    """The goals of one run: name -> (met, shown value). A run that did not exit 0 meets none."""
    warsaw = run.first_change("Warsaw", GERMANY)
    surrender = poland_surrender(run)
    italy = run.italy_at_war()
    paris = run.first_change("Paris", GERMANY)
    invaded, fell = run.britain_invaded(), run.france_fell()
    before = invaded is not None and (fell is None or invaded < fell)
    cities = Cities(run)
    kept = sorted({c for (_, held) in out_of_war_holdings(run).values() for c in held})
    italian_before_paris = [c for i in sorted(run.snapshots) if paris is None or i < paris
                            for c in cities.held(FRANCE, i, ITALY)]
    north = [first_war(run, DENMARK), first_war(run, NORWAY)]
    end_1941 = last_look_by(run, END_1941)
    soviet = len(cities.held(GERMANY, end_1941, SOVIETS)) if end_1941 is not None else 0
    red_berlin = cities.first_capture(SOVIETS, GERMANY)
    # Moves and patrols at war: a fleet that sails only in peacetime does not fight the war.
    powers = per_power(run, at_war=True)
    still = [SHORT[c] for c, (_, _, moves, patrols) in powers.items() if not moves or not patrols]
    italy_assaults = sum(int(v.get("attacks", 0)) for i, v in run.ai_lines(ITALY) if italy is not None and i >= italy)
    cpu = run.cpu_max_ms()
    naval_years = naval_war(run)[0]
    found = {
        "exit": (run.code == 0, "-" if run.code is None else run.code),
        "leavers_keep_none": (not kept, len(kept)),
        "poland<=8": (surrender is not None and surrender <= 8, surrender),
        "warsaw<=6": (warsaw is not None and warsaw <= 6, warsaw),
        "paris_1940": (run.by(paris, END_1940), run.when(paris)),
        "no_fr_italian": (not italian_before_paris, len(set(italian_before_paris))),
        "north_1940": (all(run.by(i, END_1940) for i in north), "/".join(run.when(i) for i in north)),
        "de_soviet3_1941": (soviet >= 3, soviet),
        "no_red_de_1943": (not run.by(red_berlin, END_1943), run.when(red_berlin)),
        "italy_1940": (run.by(italy, END_1940), run.when(italy)),
        "italy_30": (italy_assaults >= 30, italy_assaults),
        "fleets": (not still, ",".join(still) or "all"),
        "naval_1940_44": (all(naval_years.get(y) for y in NAVAL_YEARS), sum(1 for y in NAVAL_YEARS if naval_years.get(y))),
        "britain_first": (not before, "yes" if before else "no"),
        "refused": (run.refused() == 0, run.refused()),
        "violations": (run.violations == "0", run.violations),
        "cpu_ms_max": (cpu is not None and cpu <= 250, f"{cpu:.0f}" if cpu is not None else "-"),
        "impulse_cpu_ms_max": (run.impulse_cpu <= 250, f"{run.impulse_cpu:.0f}"),
    }
    if run.code != 0:
        found = {k: (False, v) for k, (_, v) in found.items()}
    return found


# The goals over ten seeds: how many must meet each ("<=": how many at most may show it).
GOALS = "goals of ten: leavers_keep_none>=10 poland<=8>=8 warsaw<=6>=8 paris_1940>=6 no_fr_italian>=8 " \
        "north_1940>=6 de_soviet3_1941>=7 no_red_de_1943>=8 italy_1940>=8 italy_30>=7 fleets>=10 naval_1940_44>=8 " \
        "britain_first (not) >=8 exit, refused, violations, cpu_ms_max (a seat's most in an impulse, 250 at most) in all"


def table(seeds, runs):
    rows = [(seed, goals(run)) for seed, run in zip(seeds, runs)]
    keys = list(rows[0][1]) if rows else []
    out = ["seed " + " ".join(keys)]
    for seed, g in rows:
        out.append(f"{seed} " + " ".join(str(g[k][1]) for k in keys))
    met = {k: sum(1 for _, g in rows if g[k][0]) for k in keys}
    out.append("met " + " ".join(f"{k}={met[k]}/{len(rows)}" for k in keys))
    out.append("fog of war played: " + (",".join(sorted({run.fog for run in runs})) or "-"))
    years, seas = {}, {}
    for run in runs:
        for totals, counts in zip((years, seas), naval_war(run)):
            for key, n in counts.items():
                totals[key] = totals.get(key, 0) + n
    out.append("sea battles of all seeds: " + " ".join(f"{y}={n}" for y, n in sorted(years.items())) + "; by sea " +
               ", ".join(f"{sea}={seas.get(sea, 0)}" for sea in list(SEAS) + ["other"]))
    out.append(GOALS)
    return out


def run_seed(folder, seed, impulses, keep, source):
    declared = event_declarations(folder)
    if source:
        path = os.path.join(source, f"s{seed}.out")
        with open(path, encoding="utf-8", errors="replace") as f:
            out = f.read()
        try:
            with open(os.path.join(source, f"s{seed}.code"), encoding="utf-8") as f:
                code = int(f.read().strip())
        except (OSError, ValueError):
            code = None
        try:
            with open(os.path.join(source, f"s{seed}.err"), encoding="utf-8", errors="replace") as f:
                log = f.read()
        except OSError:
            log = ""
        return Run(out, code, britain_port_nodes(folder), declared, log)
    brv = os.path.abspath(os.path.join(folder, "..", "tools", "brv"))
    arguments = ["sim", SCENARIO, "--impulses", str(impulses), "--idle-human", "22", "--ai-stats", "--check",
                 "--cities", "--verbose", "--seed", str(seed)]
    # A game folder per run: runs side by side in one folder would save over each other's autosave (and the
    # folder's own), and log each other's saves as failed.
    scratch = tempfile.mkdtemp(prefix=f"europe_strength_s{seed}_")
    try:
        game = os.path.join(scratch, "game")
        shutil.copytree(folder, game, symlinks=True)
        done = subprocess.run([brv] + arguments, cwd=game, capture_output=True, text=True, errors="replace")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    if keep:
        with open(os.path.join(keep, f"s{seed}.out"), "w") as f:
            f.write(done.stdout)
        with open(os.path.join(keep, f"s{seed}.err"), "w") as f:
            f.write(done.stderr)
        with open(os.path.join(keep, f"s{seed}.code"), "w") as f:
            f.write(f"{done.returncode}\n")
    return Run(done.stdout, done.returncode, britain_port_nodes(folder), declared, done.stderr)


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
