#!/usr/bin/env python3
"""The soak: whole-client runs, each against its own seeded mix of faults.

One run of a seed: tools/corva-backend with --faults SEED (and --admin) on a
loopback port of its own, then tools/corva twice on one fresh data folder:
the first run meets the seed's faults; then the backend's faults are turned
off and the second run is the player's final sign-in. After each run the
backend's store is asked for (its admin "store" request), and the run is
checked for what a player must never lose:

- outcome: the run ends with "done" (exit 0), or with one clear error line
  ("corva: ...", the last line of its error output) and exit 1; never a
  crash (a signal or another exit status), a hang or a sanitizer report (of
  either program). A hang is a run still going 30 s past its time limit,
  or one that its own time limit stopped ("<step> not reached within N s",
  the outcome "stuck"). The limit follows the seed's faults (RunLimit): a
  base several times what a run takes, lengthened while the run goes on by
  each delayed answer's delay and each unanswered request's answer
  time-out, as the backend carries them out (the client reads the
  lengthenings on its standard input, corva --limit-extensions stdin); so a
  client stopped by it was waiting for what never came;
- final run: the final sign-in, without faults, ends with "done";
- records: a run that ends with "done" holds the records the server
  stored, on both sides alike: its "records" line (coins, experience, the
  held prize road's points, every wallet value) equals the store's line for
  its user, so a paid reward is applied exactly once and none is lost;
- read back: a run that ends with "done" read back its save file and every
  record ("records read back N");
- same player: every session of both runs signs in as one player;
- backend: the backend reports no problem (frames that break the protocol,
  handlers that failed) and exits 0.

Usage, for the table of many seeds (scripts/soak.sh calls it):

    soak.py --backend PATH --client PATH [--runs N] [--first-seed S] [--jobs J]
            [--fault-rate R] [--keep DIR]

prints one line per seed, in seed order (seed, faults injected, outcome of
each run, seconds, the invariant broken or "-"), then a summary; exits 1 when any invariant broke, naming the
command that replays each such seed. client_e2e.py runs single seeds with
run_seed() as its soak-seed cases.
"""

import argparse
import collections
import concurrent.futures
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

TIME_SCALE = "8"
# A run's time limit before the faults it meets lengthen it (RunLimit).
TIME_LIMIT = 120
# The client's answer time-out: how long it waits for an unanswered request.
ANSWER_TIME_OUT = 30
# How long past its --time-limit a client may take before it counts as hung.
HANG_GRACE = 30
DEFAULT_FAULT_RATE = "0.1"
# Enough for every match fee of both runs, also of the matches a fault cuts
# short (a fee is paid at each entry): a player without coins cannot play,
# which is not what the soak looks for.
STARTING_COINS = 2000

SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "WARNING: ThreadSanitizer",
                   "runtime error:", "SUMMARY: UndefinedBehaviorSanitizer")

RECORDS = re.compile(r"records user=(\S+) coins=(-?\d+) xp=(\d+) prize-road=(\d+|-) wallet=(\S*)$")
STORE_USER = re.compile(r"store user=(\S+) coins=(-?\d+) xp=(\d+) wallet=(\S*)$")
STORE_ROAD = re.compile(r"store prize-road=(\d+)$")
FAULT = re.compile(r"fault \d+: (\S+)")
DELAY_FAULT = re.compile(r"fault \d+: delay (\d+) ms at request ")
UNANSWERED_FAULT = re.compile(r"fault \d+: unanswered at request ")


def fault_allowance(line):
    """The seconds one line of the backend's output adds to the limit of the
    run it happens in: a delayed answer's delay, an unanswered request's
    answer time-out; nothing for any other line (the other faults cost a
    run no waiting of that size: a close or an error is seen at once)."""
    delay = DELAY_FAULT.match(line)
    if delay:
        return int(delay.group(1)) / 1000.0
    if UNANSWERED_FAULT.match(line):
        return float(ANSWER_TIME_OUT)
    return 0.0


class RunLimit:
    """A run's time limit, in seconds: the base, lengthened by the allowance
    of each fault line the backend prints while the run goes on."""

    def __init__(self, base):
        self.seconds = float(base)

    def add(self, lines):
        """Lengthens the limit by the allowance of `lines`; gives the seconds added."""
        added = sum(fault_allowance(line) for line in lines)
        self.seconds += added
        return added


class BackendProcess:
    """corva-backend with the seed's faults and its admin port; its output
    is collected on a thread of its own."""

    def __init__(self, path, folder, seed, rate):
        self.ca_file = os.path.join(folder, "ca.pem")
        command = [path, "--ca-file", self.ca_file, "--admin", "--faults", str(seed), "--fault-rate", rate,
                   "--starting-coins", str(STARTING_COINS)]
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.lines = []
        self.errors = ""
        self.endpoint = None
        self.admin = None
        ready = threading.Event()

        def read_output():
            for line in self.process.stdout:
                line = line.rstrip("\n")
                self.lines.append(line)
                if line.startswith("endpoint "):
                    self.endpoint = line.split()[1]
                if line.startswith("admin "):
                    self.admin = int(line.split()[1])
                    ready.set()
            ready.set()

        def read_errors():
            self.errors = self.process.stderr.read()

        self.readers = [threading.Thread(target=read_output, daemon=True),
                        threading.Thread(target=read_errors, daemon=True)]
        for reader in self.readers:
            reader.start()
        ready.wait(timeout=60)
        if self.endpoint is None or self.admin is None:
            self.stop()
            raise RuntimeError("the backend did not start: " + self.errors.strip())

    def ask(self, command):
        """The admin port's answer to `command`, line by line."""
        with socket.create_connection(("127.0.0.1", self.admin), timeout=10) as connection:
            connection.sendall((command + "\n").encode())
            answer = b""
            while True:
                chunk = connection.recv(65536)
                if not chunk:
                    break
                answer += chunk
        return answer.decode().splitlines()

    def stop(self):
        """Stops the backend; gives its exit status."""
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        try:
            code = self.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.process.kill()
            code = self.process.wait()
        for reader in self.readers:
            reader.join(timeout=10)
        return code


class ClientRun:
    """One corva run: its outcome, output lines and error text. Its time
    limit (self.limit) starts at `time_limit` and follows the faults the
    backend carries out while it runs, the client told of each lengthening
    on its standard input."""

    # How often (seconds) the run looks for new fault lines.
    LOOK_EVERY = 0.2

    def __init__(self, client, backend, data, seed, time_limit):
        command = [client, "--endpoint", backend.endpoint, "--ca-file", backend.ca_file, "--data-dir", data,
                   "--time-scale", TIME_SCALE, "--time-limit", str(time_limit), "--limit-extensions", "stdin",
                   "--seed", str(seed)]
        self.limit = RunLimit(time_limit)
        seen = len(backend.lines)
        started = time.monotonic()
        process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, text=True)
        output = {}
        readers = [threading.Thread(target=lambda: output.__setitem__("out", process.stdout.read()), daemon=True),
                   threading.Thread(target=lambda: output.__setitem__("err", process.stderr.read()), daemon=True)]
        for reader in readers:
            reader.start()
        self.hung = False
        while True:
            lines = backend.lines[seen:]
            seen += len(lines)
            added = self.limit.add(lines)
            if added > 0:
                try:
                    process.stdin.write("extend %.3f\n" % added)
                    process.stdin.flush()
                except OSError:  # the client has gone: its exit says the rest
                    pass
            try:
                process.wait(timeout=self.LOOK_EVERY)
                break
            except subprocess.TimeoutExpired:
                if time.monotonic() - started > self.limit.seconds + HANG_GRACE:
                    process.kill()
                    process.wait()
                    self.hung = True
                    break
        try:
            process.stdin.close()
        except OSError:
            pass
        for reader in readers:
            reader.join(timeout=60)
        self.code = None if self.hung else process.returncode
        self.lines = output.get("out", "").splitlines()
        self.errors = output.get("err", "")
        self.seconds = time.monotonic() - started

    def error_lines(self):
        return [line for line in self.errors.splitlines() if line.startswith("corva: ")]

    def outcome(self):
        """"done", "error (<step>)", or what broke: "hang", "crash (...)"."""
        if self.hung:
            return "hang"
        if self.code == 0 and self.lines and self.lines[-1] == "done":
            return "done"
        errors = self.error_lines()
        last = self.errors.rstrip("\n").splitlines()[-1:] if self.errors.strip() else []
        if self.code == 1 and len(errors) == 1 and last == errors:
            step = re.match(r"corva: (.+?) (not reached within|failed)", errors[0])
            if step and step.group(2) == "not reached within":
                return "stuck (%s)" % step.group(1)
            return "error (%s)" % (step.group(1) if step else errors[0][7:])
        if self.code is not None and self.code < 0:
            return "crash (signal %d)" % -self.code
        return "crash (exit %s, %d error lines)" % (self.code, len(errors))

    def sessions(self):
        return [line.split("=", 1)[1] for line in self.lines if line.startswith("session user=")]

    def records(self):
        for line in self.lines:
            match = RECORDS.match(line)
            if match:
                return match
        return None


def parse_store(lines):
    """user -> (coins, xp, wallet text); and the prize road's points."""
    users, road = {}, None
    for line in lines:
        match = STORE_USER.match(line)
        if match:
            users[match.group(1)] = (int(match.group(2)), int(match.group(3)), match.group(4))
        match = STORE_ROAD.match(line)
        if match:
            road = int(match.group(1))
    return users, road


def wallet_of(text):
    return dict(item.split("=", 1) for item in text.split(",") if item)


def check_records(name, run, store):
    """The broken invariant of a finished run's records against the store, or None."""
    records = run.records()
    if records is None:
        return "records: the %s run printed no records line" % name
    users, road = store
    user = records.group(1)
    if user not in users:
        return "records: the %s run's user %s is not in the store" % (name, user)
    coins, xp, wallet = users[user]
    client = (int(records.group(2)), int(records.group(3)), wallet_of(records.group(5)))
    server = (coins, xp, wallet_of(wallet))
    if client != server:
        return "records: the %s run holds coins=%d xp=%d wallet=%s, the server coins=%d xp=%d wallet=%s" % (
            name, client[0], client[1], records.group(5), coins, xp, wallet)
    if records.group(4) != "-" and int(records.group(4)) != road:
        return "records: the %s run holds prize-road=%s, the server %s" % (name, records.group(4), road)
    if not any(line.startswith("records read back ") for line in run.lines):
        return "read back: the %s run did not read its records back" % name
    return None


class SeedResult:
    def __init__(self, seed):
        self.seed = seed
        self.faults = []
        self.outcomes = []
        self.seconds = 0.0
        self.broken = None
        self.folder = None


def run_seed(backend_path, client_path, seed, rate=DEFAULT_FAULT_RATE, folder=None, time_limit=TIME_LIMIT):
    """Runs one seed (see the module's text) in `folder` (a new temporary one
    when none); gives its SeedResult and a transcript of both programs."""
    result = SeedResult(seed)
    folder = folder or tempfile.mkdtemp(prefix="corva-soak-%d-" % seed)
    result.folder = folder
    data = os.path.join(folder, "data")
    started = time.monotonic()
    broken = []
    runs = []
    backend = BackendProcess(backend_path, folder, seed, rate)
    backend_code = None
    stores = []
    try:
        first = ClientRun(client_path, backend, data, seed, time_limit)
        runs.append(first)
        stores.append(parse_store(backend.ask("store")))
        backend.ask("faults off")
        final = ClientRun(client_path, backend, data, seed, time_limit)
        runs.append(final)
        stores.append(parse_store(backend.ask("store")))
    except OSError as failure:
        # The backend's admin port did not answer (the backend died, say):
        # what ran so far is still judged, and the backend's exit with it.
        broken.append("backend: its admin port did not answer (%s)" % failure)
    finally:
        backend_code = backend.stop()
    result.seconds = time.monotonic() - started
    result.faults = [match.group(1) for match in map(FAULT.match, backend.lines) if match]
    result.outcomes = [run.outcome() for run in runs]

    for name, run in zip(("first", "final"), runs):
        outcome = run.outcome()
        if outcome == "hang" or outcome.startswith("crash"):
            broken.append("outcome: the %s run ended in a %s" % (name, outcome))
        if outcome.startswith("stuck"):
            broken.append("hang: the %s run was stopped by its time limit, %s" % (name, outcome))
        if any(mark in run.errors for mark in SANITIZER_MARKS):
            broken.append("sanitizer: a report in the %s run" % name)
    if any(mark in backend.errors for mark in SANITIZER_MARKS):
        broken.append("sanitizer: a report in the backend")
    if len(runs) == 2 and result.outcomes[1] != "done":
        broken.append("final run: the final sign-in ended %s" % result.outcomes[1])
    for name, run, store in zip(("first", "final"), runs, stores):
        if run.outcome() == "done":
            problem = check_records(name, run, store)
            if problem:
                broken.append(problem)
    users = []
    for run in runs:
        for user in run.sessions():
            if user not in users:
                users.append(user)
    if len(users) > 1:
        broken.append("same player: the sessions signed in as %s" % ", ".join(users))
    problems = [line for line in backend.errors.splitlines() if line.startswith("problem: ")]
    if problems or backend_code != 0:
        broken.append("backend: exit %s, %s" % (backend_code, "; ".join(problems) or backend.errors.strip()[:200]))
    result.broken = "; ".join(broken) if broken else None

    transcript = ["--- corva-backend --faults %d --fault-rate %s (exit %s)" % (seed, rate, backend_code)]
    transcript += backend.lines
    transcript.append(backend.errors)
    for name, run in zip(("first", "final"), runs):
        transcript.append("--- corva, %s run (%s, %.1f s of a %.1f s limit)" % (name, run.outcome(), run.seconds,
                                                                            run.limit.seconds))
        transcript += run.lines
        transcript.append(run.errors)
    return result, "\n".join(transcript)


def row(result):
    return "%6d  %6d  %-44s  %7.1f  %s" % (result.seed, len(result.faults), " / ".join(result.outcomes),
                                          result.seconds, result.broken or "-")


HEADER = "%6s  %6s  %-44s  %7s  %s" % ("seed", "faults", "outcome (first / final run)", "seconds", "invariant broken")


def replay_command(seed, rate):
    preset = os.environ.get("CORVA_PRESET", "debug")
    prefix = "CORVA_PRESET=%s " % preset if preset != "debug" else ""
    if rate != DEFAULT_FAULT_RATE:
        prefix += "CORVA_FAULT_RATE=%s " % rate
    return "%sscripts/soak.sh 1 %d" % (prefix, seed)


def summary(results, rate):
    kinds = collections.Counter(kind for result in results for kind in result.faults)
    def outcomes(index):
        counted = collections.Counter(result.outcomes[index] if len(result.outcomes) > index else "not run"
                                      for result in results)
        return ", ".join("%s %d" % (outcome, count) for outcome, count in sorted(counted.items()))

    broken = [result for result in results if result.broken]
    slowest = max(results, key=lambda result: result.seconds)
    return ("soak: %d runs at fault rate %s, %d faults injected (%s); first runs %s; final runs %s; "
            "%d broke an invariant; slowest seed %d (%.1f s)" % (
                len(results), rate, sum(kinds.values()),
                ", ".join("%s %d" % (kind, count) for kind, count in sorted(kinds.items())) or "none",
                outcomes(0), outcomes(1), len(broken), slowest.seed, slowest.seconds))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--backend", required=True)
    parser.add_argument("--client", required=True)
    parser.add_argument("--runs", type=int, default=100)
    parser.add_argument("--first-seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--fault-rate", default=DEFAULT_FAULT_RATE)
    parser.add_argument("--keep", help="the folder that keeps each broken seed's transcript and data")
    args = parser.parse_args()
    if args.runs < 1 or args.jobs < 1 or args.first_seed < 0:
        parser.error("RUNS and the jobs must be at least 1, FIRST_SEED at least 0")
    keep = args.keep or tempfile.mkdtemp(prefix="corva-soak-")
    seeds = range(args.first_seed, args.first_seed + args.runs)
    results = []

    def one(seed):
        folder = tempfile.mkdtemp(prefix="corva-soak-%d-" % seed)
        try:
            result, transcript = run_seed(args.backend, args.client, seed, args.fault_rate, folder)
        except Exception as failure:  # the seed could not be run at all
            result, transcript = SeedResult(seed), "the seed could not be run: %s" % failure
            result.broken = "soak: %s" % failure
        if result.broken:
            target = os.path.join(keep, "seed-%d" % seed)
            shutil.rmtree(target, ignore_errors=True)
            shutil.copytree(folder, target, symlinks=True)
            with open(os.path.join(target, "transcript.txt"), "w") as out:
                out.write(transcript + "\n")
        shutil.rmtree(folder, ignore_errors=True)
        return result

    print(HEADER, flush=True)
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for result in pool.map(one, seeds):
            results.append(result)
            print(row(result), flush=True)
    broken = [result for result in results if result.broken]
    print(summary(results, args.fault_rate))
    for result in broken:
        print("broken: seed %d: %s\n  replay: %s\n  transcript: %s" % (
            result.seed, result.broken, replay_command(result.seed, args.fault_rate),
            os.path.join(keep, "seed-%d" % result.seed, "transcript.txt")))
    if not args.keep and not broken:
        shutil.rmtree(keep, ignore_errors=True)
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
