#!/usr/bin/env python3
"""Damaged copies of one saved game, each loaded with `brv load --saved`: how many are refused naming the
damaged file, accepted rightly, accepted wrongly and crashed.

usage: save_damage_corpus.py <game folder> <save folder below it> [--seed S] [--brv PATH] [--jobs N] [--replay]
                              [--manifest-lost]
                              [--progress FILE]

Every file of the save is cut short (at random bytes and after a line), emptied, removed, has bytes changed,
gets extreme or plain numbers in its number fields, and loses or gains a field. Each damage is tried as written
(with --manifest-lost also without the manifest: the text files keep their end lines, which still tell a cut
file) and again made consistent, as a careful editor would: every text file closed by its end line and the
manifest written anew for the files as they are.

A damaged copy that loads is accepted rightly when its game equals the undamaged one (`brv load --saved --units`
prints the same) or the damage only touched text that is no number (a name, a comment); one whose game differs
(a legal edit) must also play two impulses with `brv sim --saved --check`, save, and have that save load again,
or it is accepted wrongly. With --replay every accepted copy is played so.
"""
import concurrent.futures
import hashlib
import os
import random
import re
import shutil
import subprocess
import sys
import threading

EXTREMES = ["1e30", "nan", "2147483647", "-2147483648", "99999999999", "12abc", "", "0", "-1", "1", "9999999"]
BINARY = {"map.brv", "reports.dat"}


BRV = None


def brv_path(game):
    return BRV or os.path.abspath(os.path.join(game, "..", "tools", "brv"))


def run_load(game, folder):
    proc = subprocess.run([brv_path(game), "load", "--saved", "--units", folder], cwd=game, capture_output=True,
                          timeout=600)
    return proc.returncode, proc.stdout.decode("utf-8", "replace"), proc.stderr.decode("utf-8", "replace")


def replay(game, folder):
    """Two impulses with the check, a save, the save loaded again: "" or what went wrong."""
    played = folder + ".played"
    shutil.rmtree(os.path.join(game, played), ignore_errors=True)
    try:
        proc = subprocess.run([brv_path(game), "sim", "--saved", "--impulses", "2", "--seed", "7", "--check",
                               "--idle-human", IDLE, "--save-to", played, folder], cwd=game, capture_output=True,
                              timeout=1200)
        err = proc.stderr.decode("utf-8", "replace").strip().splitlines()
        if proc.returncode != 0:
            return f"sim exit {proc.returncode}: {err[-1] if err else ''}"
        code, _, err = run_load(game, played)
        if code != 0:
            return f"its own save exit {code}: {err.strip().splitlines()[-1:] }"
        return ""
    except subprocess.TimeoutExpired:
        return "hung"
    finally:
        shutil.rmtree(os.path.join(game, played), ignore_errors=True)



def made_consistent(target_dir):
    """Every text file of the set closed by its end line, and the manifest written anew for the files there."""
    names = sorted(os.listdir(target_dir))
    lines = ["#Files of this save: name;bytes;MD5 (every text file ends with the line #end)"]
    order = SAVE_ORDER or names
    for name in order:
        path = os.path.join(target_dir, name)
        if name == "manifest.txt" or not os.path.isfile(path):
            continue
        data = open(path, "rb").read()
        if name not in BINARY:
            utf16 = name == "airship_attacks.csv"
            end = "#end\r\n".encode("utf-16-le" if utf16 else "cp1252")
            text = data.decode("utf-16-le" if utf16 else "cp1252", "replace").rstrip("\r\n \t")
            if not (text.endswith("\n#end") or text.endswith("\r#end") or text == "#end"):
                if data and not data.endswith(b"\n" if not utf16 else b"\n\x00"):
                    data += "\r\n".encode("utf-16-le" if utf16 else "cp1252")
                data += end
                open(path, "wb").write(data)
        lines.append(f"{name};{len(data)};{hashlib.md5(data).hexdigest()}")
    open(os.path.join(target_dir, "manifest.txt"), "wb").write(("\r\n".join(lines) + "\r\n#end\r\n").encode("cp1252"))


SAVE_ORDER = None
PROGRESS = None  # --progress FILE: one line per damaged save as it is done
PROGRESS_LOCK = threading.Lock()
IDLE = "1"  # every country an idle human: the impulses' own steps, without the computer's turns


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
    for k in range(6):
        cut = rng.randrange(0, max(size, 1))
        out.append((f"cut at {cut} of {size}", data[:cut], True))
    breaks = [i for i, b in enumerate(data) if b == 0x0A]
    for k in range(4):
        if len(breaks) > 2:
            at = rng.choice(breaks[:-1])
            out.append((f"cut after the line break at {at}", data[:at + 1], True))
    out.append(("emptied", b"", True))
    out.append(("removed", None, True))
    for k in range(4):
        if size:
            at = rng.randrange(size)
            flipped = bytearray(data)
            flipped[at] ^= 0x5A
            touches = name in BINARY or chr(data[at]) in "0123456789.-;\r\n#"
            out.append((f"byte {at} changed", bytes(flipped), touches))
    if name not in BINARY and name != "airship_attacks.csv":
        text = data.decode("cp1252", "replace")
        spans = number_fields(text)
        for k in range(8):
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
    jobs = 1
    if "--seed" in args:
        seed = int(args[args.index("--seed") + 1])
    if "--jobs" in args:
        jobs = int(args[args.index("--jobs") + 1])
    do_replay = "--replay" in args
    if "--progress" in args:
        global PROGRESS
        PROGRESS = open(args[args.index("--progress") + 1], "w")
    if "--brv" in args:
        global BRV
        BRV = os.path.abspath(args[args.index("--brv") + 1])
    game, save = args[0], args[1]
    rng = random.Random(seed)
    base_dir = os.path.join(game, save)
    code, base_units, err = run_load(game, save)
    if code != 0:
        sys.exit(f"the undamaged save does not load: {err.strip().splitlines()[-1:]}")
    global SAVE_ORDER, IDLE
    countries = open(os.path.join(base_dir, "countries.csv"), "rb").read().decode("cp1252").splitlines()
    # Not the placeholder country (political strength -1), which closes each impulse.
    IDLE = ",".join(line.split(";")[0] for line in countries if line[:1].isdigit() and line.split(";")[11] != "-1")
    manifest = open(os.path.join(base_dir, "manifest.txt"), "rb").read().decode("cp1252").splitlines()
    SAVE_ORDER = [line.split(";")[0] for line in manifest if line and not line.startswith("#")]
    files = sorted(os.listdir(base_dir))
    runs = []
    variants = ("as written", "manifest lost", "made consistent") if "--manifest-lost" in args else \
        ("as written", "made consistent")
    # The same damages in every variant.
    made = {name: damages(name, open(os.path.join(base_dir, name), "rb").read(), rng) for name in files}
    for variant in variants:
        for name in files:
            if name == "manifest.txt" and variant != "as written":
                continue
            for what, damaged, touches in made[name]:
                runs.append((variant, name, what, damaged, touches))

    def one(index, run):
        variant, name, what, damaged, touches = run
        target = f"{save}.damaged{index}"
        target_dir = os.path.join(game, target)
        shutil.rmtree(target_dir, ignore_errors=True)
        shutil.copytree(base_dir, target_dir)
        if variant == "manifest lost":
            os.remove(os.path.join(target_dir, "manifest.txt"))
        path = os.path.join(target_dir, name)
        if damaged is None:
            os.remove(path)
        else:
            open(path, "wb").write(damaged)
        if variant == "made consistent":
            made_consistent(target_dir)
        try:
            code, units, err = run_load(game, target)
        except subprocess.TimeoutExpired:
            code, units, err = -1, "", "hung"
        label = f"{name}: {what} ({variant})"
        last = err.strip().splitlines()[-1] if err.strip() else ""
        result = {"variant": variant, "label": label}
        if code == 1:
            result["key"] = "refused naming the file" if name in last else "refused without naming the file"
            result["line"] = last
        elif code == 0:
            same = units == base_units or not touches
            result["differs"] = not same
            # A game other than the undamaged one is a legal edit only when it plays, saves and loads again.
            result["replay"] = replay(game, target) if do_replay or not same else ""
            result["key"] = "accepted rightly" if result["replay"] == "" else "accepted wrongly"
            result["line"] = result["replay"]
        else:
            result["key"] = "crashed"
            result["line"] = f"exit {code}: {last}"
        shutil.rmtree(target_dir, ignore_errors=True)
        if PROGRESS:
            with PROGRESS_LOCK:
                print(f"{result['key']}\t{result['label']}\t{result.get('line', '')}", file=PROGRESS, flush=True)
        return result

    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        results = list(pool.map(lambda pair: one(*pair), enumerate(runs)))

    keys = ["refused naming the file", "refused without naming the file", "accepted rightly", "accepted wrongly",
            "crashed"]
    print(f"damaged saves: {len(results)}")
    for variant in ("as written", "manifest lost", "made consistent", None):
        chosen = [r for r in results if variant is None or r["variant"] == variant]
        print(f"{variant or 'all'}: {len(chosen)}")
        for key in keys:
            print(f"  {key}: {sum(1 for r in chosen if r['key'] == key)}")
        accepted = [r for r in chosen if r["key"].startswith("accepted")]
        if accepted:
            print(f"  accepted with a game other than the undamaged one: {sum(1 for r in accepted if r['differs'])}")
        replayed = [r for r in accepted if do_replay or r["differs"]]
        if replayed:
            print(f"  accepted, played two impulses with the check, saved and loaded again: "
                  f"{sum(1 for r in replayed if r['replay'] == '')} of {len(replayed)}")
    for r in results:
        if r["key"] not in ("refused naming the file", "accepted rightly"):
            print(f"{r['key']}: {r['label']}: {r.get('line', '')}")


if __name__ == "__main__":
    main()
