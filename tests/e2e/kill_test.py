#!/usr/bin/env python3
"""The range killed at random moments: a headless run of kill_range.txt (the
trigger held, refills, every gun in turn) is ended with SIGKILL at a random
moment, again and again, and after every kill the store must still be whole:

  - prefs.db opens and passes SQLite's integrity check, and nothing was
    moved aside as damaged;
  - no key saved before the run is gone;
  - once "FT" is there, every gun's "GunBullets<i>" is there too;
  - every "GunBullets<i>" holds 0 to the gun's clip size.

A third of the runs start on a fresh data dir (the first visit's fill is
written at the first frame), the others go on with the store the last kill
left, so that a store killed mid-write is opened again. Half of the kills
fall at a random time, the other half right after a random one of the run's
first writes (seen as the store's -wal file growing), where a store that
writes in several steps is caught between them. At the end the last data
dir of each lane is opened once more by the game itself, which must start
normally and read the same rounds.

  kill_test.py path/to/gunsim [KILLS]      (100 by default)

The moments come from a random seed, printed first; KILL_SEED=N repeats one.
"""
import json
import os
import pathlib
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

HERE = pathlib.Path(__file__).resolve().parent
SCRIPT = HERE / "kill_range.txt"
LANES = 4  # runs killed side by side, each on its own data dirs
FRESH = 1 / 3  # the share of runs that start on a fresh data dir
AT_WRITE = 1 / 2  # the share of kills right after a write
MOST_WRITES = 12  # a kill after a write comes after one of this many


class StoreFault(Exception):
    pass


def field_lists(dump):
    """The range's guns: how many, and the most rounds each may hold (its
    clip size; for a gun that does not shoot, what the first visit gives it)."""
    guns, fill, clip = None, None, {}
    for o in dump["objects"]:
        for c in o["components"]:
            f = c["fields"]
            if "Guns" in f and "Gun_bulletcount" in f:
                guns, fill = f["Guns"], f["Gun_bulletcount"]
            if "GunNum" in f and "clipSize" in f:
                clip[f["GunNum"]] = f["clipSize"]
    if guns is None:
        sys.exit("kill test: the range's dump names no guns")
    return [clip.get(i, fill[i]) for i in range(len(guns))]


def read_store(data, work):
    """The store's keys and values, read from a copy (opening it would
    checkpoint the -wal, and the next run must find it as the kill left it)."""
    damaged = sorted(p.name for p in data.glob("prefs.db.damaged*"))
    if damaged:
        raise StoreFault(f"the store was moved aside as damaged: {damaged}")
    if not (data / "prefs.db").exists():
        return None
    copy = work / "copy"
    shutil.rmtree(copy, ignore_errors=True)
    copy.mkdir()
    # Without the -shm, SQLite rebuilds its index of the -wal from the -wal.
    for name in ("prefs.db", "prefs.db-wal"):
        if (data / name).exists():
            shutil.copy(data / name, copy / name)
    try:
        con = sqlite3.connect(copy / "prefs.db")
        try:
            check = con.execute("PRAGMA integrity_check").fetchone()[0]
            if check != "ok":
                raise StoreFault(f"integrity check: {check}")
            # Killed before its first commit, a new store holds no table yet:
            # the game makes it on the next start, and nothing was saved.
            if con.execute("SELECT 1 FROM sqlite_master WHERE name = 'prefs'").fetchone() is None:
                return {}
            return dict(con.execute("SELECT key, value FROM prefs"))
        finally:
            con.close()
    except sqlite3.DatabaseError as e:
        raise StoreFault(f"prefs.db does not open: {e}") from e


def check_store(values, before, bounds):
    if values is None:
        if before:
            raise StoreFault(f"prefs.db is gone; it held {sorted(before)}")
        return
    lost = sorted(set(before) - set(values))
    if lost:
        raise StoreFault(f"keys lost: {lost}")
    gun_keys = [f"GunBullets{i}" for i in range(len(bounds))]
    if "FT" in values:
        missing = [k for k in gun_keys if k not in values]
        if missing:
            raise StoreFault(f"FT is saved but not {missing}")
    for key, value in values.items():
        if key.startswith("GunBullets"):
            if key not in gun_keys:
                raise StoreFault(f"{key} names no range gun")
            bound = bounds[gun_keys.index(key)]
            if not 0 <= value <= bound:
                raise StoreFault(f"{key} = {value}, outside 0..{bound}")


def wal_size(wal):
    return wal.stat().st_size if wal.exists() else 0


def after_writes(game, wal, size, writes, longest):
    """Waits until `wal` has grown past `size` `writes` times (or the game
    ends, or a whole run's time passes); how many times it grew."""
    seen, until = 0, time.monotonic() + longest
    while seen < writes and game.poll() is None and time.monotonic() < until:
        try:
            grown = wal.stat().st_size
        except FileNotFoundError:
            continue
        if grown > size:
            seen, size = seen + 1, grown
    return seen


def run_args(gunsim, data, *more):
    return [gunsim, "--headless", "--data-dir", str(data), "--scene", "GamePlay", *more]


class Lane:
    def __init__(self, gunsim, work, kills, seed, bounds, longest):
        self.gunsim, self.work, self.kills = gunsim, work, kills
        self.random = random.Random(seed)
        self.bounds, self.longest = bounds, longest
        self.dirs, self.fault = [], None

    def run(self):
        try:
            self.kill_runs()
            self.reopen(*self.dirs[-1])
        except StoreFault as e:
            self.fault = str(e)

    def kill_runs(self):
        killed, values = 0, None
        while killed < self.kills:
            if not self.dirs or self.random.random() < FRESH:
                self.dirs.append((self.work / f"data{len(self.dirs)}", None))
                values = None
            data = self.dirs[-1][0]
            before = values or {}
            wal = data / "prefs.db-wal"
            size = wal_size(wal)
            game = subprocess.Popen(run_args(self.gunsim, data, "--script", str(SCRIPT)),
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if self.random.random() < AT_WRITE:
                writes = self.random.randint(1, MOST_WRITES)
                seen = after_writes(game, wal, size, writes, self.longest)
                what = f"killed after write {seen} of the run"
            else:
                moment = self.random.uniform(0.0, self.longest)
                time.sleep(moment)
                what = f"killed {moment:.3f} s into the run"
            if game.poll() is None:
                game.send_signal(signal.SIGKILL)
                killed += 1
            else:
                what = "a whole run"
            game.wait()
            try:
                if game.returncode not in (0, -signal.SIGKILL):
                    raise StoreFault(f"the game ended {game.returncode} by itself")
                values = read_store(data, self.work)
                check_store(values, before, self.bounds)
            except StoreFault as e:
                raise StoreFault(f"{data.name}, {what}: {e}") from e
            self.dirs[-1] = (data, values)

    def reopen(self, data, values):
        dump = self.work / "reopened.json"
        done = subprocess.run(run_args(self.gunsim, data, "--frames", "1", "--dump", str(dump)),
                              capture_output=True, text=True)
        if done.returncode != 0:
            raise StoreFault(f"{data.name}: the game ended {done.returncode} on the killed store:"
                             f" {done.stderr.strip()}")
        prefs = json.loads(dump.read_text())["prefs"]
        if values and "FT" in values:
            changed = {k: (v, prefs.get(k)) for k, v in values.items()
                       if k.startswith("GunBullets") and prefs.get(k) != v}
            if changed:
                raise StoreFault(f"{data.name}: the game read other rounds (saved, read): {changed}")
        check_store(read_store(data, self.work), values or {}, self.bounds)


def main():
    gunsim = sys.argv[1]
    kills = int(sys.argv[2]) if len(sys.argv) > 2 else 100
    seed = int(os.environ.get("KILL_SEED", random.randrange(1 << 32)))
    print(f"kill test: seed {seed}, {kills} kills")
    with tempfile.TemporaryDirectory(prefix="gunsim-kill-") as tmp:
        work = pathlib.Path(tmp)
        # Whole runs, the first on a fresh store: the guns and their clips,
        # and how long a run lasts (the quickest of three, since the first
        # start of a build is slow), so that kills fall anywhere in one.
        runs = []
        for _ in range(3):
            started = time.monotonic()
            subprocess.run(run_args(gunsim, work / "whole", "--script", str(SCRIPT), "--dump",
                                    str(work / "whole.json")), check=True, capture_output=True)
            runs.append(time.monotonic() - started)
        longest = min(runs)
        bounds = field_lists(json.loads((work / "whole.json").read_text()))

        lanes = []
        for n in range(LANES):
            lane_work = work / f"lane{n}"
            lane_work.mkdir()
            share = kills // LANES + (1 if n < kills % LANES else 0)
            lanes.append(Lane(gunsim, lane_work, share, seed + n, bounds, longest))
        threads = [threading.Thread(target=lane.run) for lane in lanes]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        faults = [lane.fault for lane in lanes if lane.fault]
        for fault in faults:
            print(f"kill test (seed {seed}): {fault}", file=sys.stderr)
        if faults:
            return 1
        dirs = sum(len(lane.dirs) for lane in lanes)
        print(f"kill test: {kills} kills within {longest:.2f} s runs on {dirs} data dirs;"
              " the store stayed whole")
    return 0


if __name__ == "__main__":
    sys.exit(main())
