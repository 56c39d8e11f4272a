#!/usr/bin/env python3
"""The soak's run limit (tests/e2e/soak.py): what each line of the backend's
output adds to it, and a client run that tells the client of the faults
carried out while it runs, over a stand-in client and backend output."""

import os
import stat
import sys
import tempfile
import textwrap
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import soak  # noqa: E402

QUERY = "vorlink.user_proto.GetUserProfileRequest"

# (backend line, seconds it adds to the limit of the run it happens in)
ALLOWANCES = [
    ("fault 1: delay 31234 ms at request 7 " + QUERY, 31.234),
    ("fault 2: delay 11000 ms at request 3 vorlink.user_proto.CreateSessionRequest", 11.0),
    ("fault 3: unanswered at request 9 " + QUERY, float(soak.ANSWER_TIME_OUT)),
    ("fault 4: close-before at request 2 " + QUERY, 0.0),
    ("fault 5: close-after at request 2 " + QUERY, 0.0),
    ("fault 6: error-before PING_TIMEOUT at request 4 " + QUERY, 0.0),
    ("fault 7: error-after INTERNAL_ERROR at request 4 " + QUERY, 0.0),
    ("fault 8: twice at request 5 " + QUERY, 0.0),
    ("fault 9: restart refusing 2 at request 6 " + QUERY, 0.0),
    ("fault 10: refuse at open 3", 0.0),
    ("connection 2: fault unanswered", 0.0),
    ("connection 2: fault delay", 0.0),
    ("fault 11: delay soon ms at request 5 " + QUERY, 0.0),
]

# A stand-in for corva: prints its arguments' time limit and each line of
# its standard input until one lengthens it, then "done".
STAND_IN = textwrap.dedent("""\
    #!%s
    import sys
    words = sys.argv[1:]
    print("limit " + words[words.index("--time-limit") + 1])
    print("extensions " + words[words.index("--limit-extensions") + 1])
    for line in sys.stdin:
        print(line.rstrip("\\n"))
        if line.startswith("extend "):
            break
    print("done")
    """) % sys.executable


class BackendOutput(list):
    """The backend's output lines: `before` printed before the run starts,
    `during` printed once the run has begun (at its first look)."""

    def __init__(self, before, during):
        super().__init__(before)
        self.during = list(during)

    def __getitem__(self, index):
        if isinstance(index, slice) and self.during:
            self.extend(self.during)
            self.during = []
        return super().__getitem__(index)


class StandInBackend:
    endpoint = "tls://127.0.0.1:1"
    ca_file = "ca.pem"

    def __init__(self, lines):
        self.lines = lines


class RunLimitTest(unittest.TestCase):
    def test_each_line_adds_its_delay_or_the_answer_time_out(self):
        for line, seconds in ALLOWANCES:
            with self.subTest(line):
                self.assertAlmostEqual(soak.fault_allowance(line), seconds)

    def test_the_limit_grows_by_the_lines_it_is_given(self):
        limit = soak.RunLimit(120)
        self.assertAlmostEqual(limit.add([line for line, _ in ALLOWANCES]), 42.234 + soak.ANSWER_TIME_OUT)
        self.assertAlmostEqual(limit.add([]), 0)
        self.assertAlmostEqual(limit.seconds, 162.234 + soak.ANSWER_TIME_OUT)

    def test_a_run_tells_the_client_of_the_faults_carried_out_while_it_runs(self):
        with tempfile.TemporaryDirectory() as folder:
            client = os.path.join(folder, "corva")
            with open(client, "w") as out:
                out.write(STAND_IN)
            os.chmod(client, os.stat(client).st_mode | stat.S_IXUSR)
            # An unanswered request before the run (the previous run's) is
            # not this run's to wait for; the two faults during it are.
            lines = BackendOutput(["fault 1: unanswered at request 1 " + QUERY],
                                  ["fault 2: delay 31234 ms at request 2 " + QUERY, "connection 1: opened",
                                   "fault 3: unanswered at request 3 " + QUERY])
            run = soak.ClientRun(client, StandInBackend(lines), os.path.join(folder, "data"), 1, 120)
        self.assertEqual(run.lines, ["limit 120", "extensions stdin", "extend 61.234", "done"])
        self.assertEqual(run.outcome(), "done")
        self.assertAlmostEqual(run.limit.seconds, 181.234)


if __name__ == "__main__":
    unittest.main()
