#!/usr/bin/env python3
"""Runs every group of Google Test cases of a build tree as one process, its
tests shuffled and run twice (--gtest_shuffle --gtest_repeat=2), so that a
test which leaves process-wide state behind, or needs what an earlier test
left, fails here even though ctest (one process per test) passes it. A test
program holds the groups of one folder of tests/ (corva_add_tests); the list
of each test's group beside it (<program>_groups.json) splits it into them.

    scripts/shuffle_tests.py [PRESET]

PRESET is a build tree under build/ (debug by default); its tests are built
and listed by ctest already. The binaries come from ctest's own list of the
tree's tests and run with the working directory and environment ctest gives
them; tests ctest does not run through Google Test are left to ctest.
CORVA_SHUFFLE_SEED fixes the shuffle's seed (a fresh one is drawn and printed
otherwise); CORVA_SHUFFLE_JOBS caps how many groups run at once (by
default as many as the cores this process may run on). Exits non-zero if any
group fails, printing its failures and the command that replays the same
order.
"""

import concurrent.futures
import json
import os
import random
import shlex
import subprocess
import sys
import time

# One group runs all of its tests twice; the bound is only there so that a
# hung test ends the run instead of stalling it.
BINARY_TIMEOUT_SECONDS = 1800


def ctest_binaries(build_dir):
    """Groups ctest's Google Test entries by the process that runs them.

    Returns a list of (command, working_directory, environment, names,
    title): the binary with any extra arguments ctest passes, the directory
    and the NAME=VALUE settings it runs with, the Google Test names to select
    (None when the group is the whole binary) and the group's name.
    """
    listing = subprocess.run(
        ["ctest", "--test-dir", build_dir, "--show-only=json-v1"],
        check=True, capture_output=True, text=True).stdout
    groups = {}
    group_lists = {}
    for test in json.loads(listing).get("tests", []):
        command = test.get("command") or []
        filters = [arg for arg in command if arg.startswith("--gtest_filter=")]
        if len(filters) != 1:
            continue
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        if properties.get("DISABLED"):
            continue
        # The binary and any argument other than the per-test selection
        # (--gtest_also_run_disabled_tests only matters for a disabled test,
        # and those are left out above).
        args = tuple(arg for arg in command
                     if not arg.startswith("--gtest_filter=")
                     and arg != "--gtest_also_run_disabled_tests")
        workdir = properties.get("WORKING_DIRECTORY", os.path.dirname(command[0]))
        environment = tuple(properties.get("ENVIRONMENT", []))
        if args[0] not in group_lists:
            try:
                with open(args[0] + "_groups.json", encoding="utf-8") as text:
                    group_lists[args[0]] = json.load(text)
            except FileNotFoundError:
                group_lists[args[0]] = {}
        title = group_lists[args[0]].get(test["name"], os.path.basename(args[0]))
        key = (args, workdir, environment, title)
        groups.setdefault(key, []).append(filters[0][len("--gtest_filter="):])
    # A binary whose tests all run alike runs whole; one split over groups,
    # directories or environments runs each part by name.
    parts = {}
    for args, _, _, _ in groups:
        parts[args] = parts.get(args, 0) + 1
    return [(list(args), workdir, list(environment), names if parts[args] > 1 else None, title)
            for (args, workdir, environment, title), names in groups.items()]


def run_command(group, seed):
    """The argument list that runs one group shuffled and repeated."""
    args, _, _, names, _ = group
    command = args + ["--gtest_shuffle", "--gtest_repeat=2",
                      f"--gtest_random_seed={seed}", "--gtest_brief=1"]
    if names is not None:
        command.append("--gtest_filter=" + ":".join(names))
    return command


def replay(group, command):
    _, workdir, environment, _, _ = group
    return " ".join(["cd", shlex.quote(workdir), "&&", "env"]
                    + [shlex.quote(setting) for setting in environment]
                    + [shlex.quote(arg) for arg in command])


def run_group(group, seed):
    _, workdir, environment, _, _ = group
    command = run_command(group, seed)
    env = dict(os.environ)
    for setting in environment:
        name, _, value = setting.partition("=")
        env[name] = value
    started = time.monotonic()
    try:
        done = subprocess.run(command, cwd=workdir, env=env, capture_output=True,
                              text=True, errors="replace",
                              timeout=BINARY_TIMEOUT_SECONDS)
        code, output = done.returncode, done.stdout + done.stderr
    except subprocess.TimeoutExpired as expired:
        code = "timed out"
        output = (expired.stdout or b"").decode(errors="replace") if isinstance(
            expired.stdout, bytes) else (expired.stdout or "")
    return group, command, code, output, time.monotonic() - started


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    preset = sys.argv[1] if len(sys.argv) > 1 else "debug"
    build_dir = os.path.join(root, "build", preset)
    seed = int(os.environ.get("CORVA_SHUFFLE_SEED") or random.randint(1, 99999))
    jobs = int(os.environ.get("CORVA_SHUFFLE_JOBS") or len(os.sched_getaffinity(0)) or 1)

    groups = ctest_binaries(build_dir)
    if not groups:
        print(f"shuffle: no Google Test binaries listed in {build_dir}", file=sys.stderr)
        return 1
    print(f"shuffle: {len(groups)} groups of build/{preset}, seed {seed}, "
          f"{jobs} at a time", flush=True)

    started = time.monotonic()
    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        pending = [pool.submit(run_group, group, seed) for group in groups]
        for future in concurrent.futures.as_completed(pending):
            group, command, code, output, seconds = future.result()
            name = group[4]
            if code == 0:
                print(f"shuffle: {name} passed ({seconds:.1f} s)", flush=True)
                continue
            failures.append((group, command))
            print(f"shuffle: {name} FAILED ({code}, {seconds:.1f} s)\n{output}", flush=True)

    print(f"shuffle: {len(groups) - len(failures)} of {len(groups)} groups passed "
          f"in {time.monotonic() - started:.1f} s (seed {seed})")
    for group, command in failures:
        print(f"shuffle: replay with: {replay(group, command)}")
    return 1 if failures else 0

if __name__ == "__main__":
    sys.exit(main())
