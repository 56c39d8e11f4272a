#!/usr/bin/env python3
"""The whole client against the loopback backend, as two processes.

Each case starts tools/corva-backend (a free loopback port, a certificate
authority made at its start), runs tools/corva on a fresh data folder with a
time scale that keeps the run short, stops the backend and checks corva's
output and the backend's request log. Usage:

    client_e2e.py --backend PATH --client PATH --case NAME

Cases: new-user, returning-player, kept-store, card-packs, refused-opens, login-retry,
limit-extensions, claim-retries,
reconnect, claim-drop, claim-answer-lost, deletion-warning, bad-options, tutorial,
tutorial-sequence, tutorial-reconnect, first-run-cut-short, first-run-killed, open-menus,
shop-purchase, one case for each damaged record of DAMAGED_RECORDS, and soak-seed-N for each
seed of SOAK_SEEDS. The tutorial and tutorial-sequence cases
also serve a loopback analytics intake (the backend's --intake-record) that the
client's analytics and attribution post to.
Exits 0 when the case holds; otherwise prints what
did not and both programs' output, and exits 1 (with CORVA_E2E_VERBOSE set,
the output is printed for a passing case too).
"""

import argparse
import datetime
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile

import soak

CONTENT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
TIME_SCALE = "8"
# A run's wall-clock limit: a whole road takes some 20 to 35 s at this pace, a
# little more with a long match or on a busy machine; the limit leaves room
# for both (it stops a run that hangs, it does not measure speed).
TIME_LIMIT = "120"

# The client's outcome names.
OUTCOMES = ("Win", "Loss", "PlayerLeft", "Draw")

SESSION = "vorlink.user_proto.CreateSessionRequest"
PROFILE = "vorlink.user_proto.GetUserProfileRequest"
SLOTS = "vorlink.user_proto.Gacha"
LOBBY = "duvessa.user_proto.EnterLobbyRequest"
CLAIM = "brelmont.vorlink.user_proto.CollectBotMatchRewardRequest"

# The preference holding a scheduled account deletion's deadline.
DEADLINE_KEY = "accountDeletionDeadlineKey"

# The states from the initialising state to the main menu, through a match
# the tier selector and back, as the two roads give them.
START_UP = [
    "FoundationInitializingState",
    "EnvironmentSelectorState",
    "GameInitialState",
    "ConnectingState",
    "ConfigurationLoadState",
    "PromoSystemLoadState",
    "GdprState",
    "AdsInitialisationState",
    "MainMenuState",
]
MATCH_ROAD = ["TierSelectorState", "MatchmakingState", "MatchState", "MatchResultState", "MatchUnloadState", "MainMenuState"]

# The controls tutorial's tag (its user setting and its lines), the funnel
# event's type and the steps the match triggers report around a new
# player's first normal match.
CONTROLS = "controls_ftue"
SERVE = "serve_ftue"
FUNNEL = "tutorial_funnel"
FIRST_MATCH_FUNNEL = ["05_first_match_start", "10_first_match_ends"]
# The analytics client's queue file in the data folder.
QUEUE_FILE = "Ostrel.data"


def bundled_tutorials(content=CONTENT_DIR):
    with open(os.path.join(content, "Resources", "TutorialSequences.json")) as source:
        return json.load(source)["data"]["tutorials"]


def content_tutorial(tutorial_id, content=CONTENT_DIR):
    """The content's tutorial of that id, or None."""
    for tutorial in bundled_tutorials(content):
        if tutorial.get("tutorialId") == tutorial_id:
            return tutorial
    return None


def controls_tutorial(content=CONTENT_DIR):
    """The content's controls tutorial, or None."""
    return content_tutorial("Control", content)


def check_first_match_lessons(lines, content=CONTENT_DIR):
    """A new player's road: the controls tutorial, then in the first normal
    match the serve lesson (when the content has one), each played to its
    completion; the player serves when the serve lesson asks."""
    played = [line for line in lines if line.startswith("tutorial ")]
    check("tutorial %s completed" % CONTROLS in played, "the controls tutorial was not completed: %r" % played)
    if content_tutorial("Serve", content) is None:
        return
    check("tutorial %s completed" % SERVE in played, "the serve lesson was not completed: %r" % played)
    check("tutorial %s stopped" % SERVE not in played, "the serve lesson stopped: %r" % played)
    served = [line for line in played if line.startswith("tutorial %s press " % SERVE)]
    check(len(served) == 1 and served[0].endswith("/ClearShotButton"),
          "the serve lesson's clear shot was not tapped once: %r" % served)
    winner = next(index for index, line in enumerate(lines) if line.startswith("winner "))
    check(lines.index("tutorial %s completed" % SERVE) < winner, "the serve lesson did not end in the first match")


def content_table(name, content=CONTENT_DIR):
    with open(os.path.join(content, "Configurations", "table_%s.json" % name)) as source:
        return json.load(source)


def content_tier(tier_id, content=CONTENT_DIR):
    """The match economy of a tier as the content gives it, read here from
    the table files: (entry fee, prize) in coins. The fee is the coin cost of
    the tier's entryFee transaction (0 without one), the prize the whole part
    of its prizeDisplayAmount."""
    rows = [row for row in content_table("TierInfo", content) if row.get("id") == tier_id]
    check(len(rows) == 1, "the content has no tier %r" % tier_id)
    fee = 0
    if isinstance(rows[0].get("entryFee"), str):
        costs = [row["cost_name"] for row in content_table("qbx.transactions", content)
                 if row.get("name") == rows[0]["entryFee"]]
        check(len(costs) == 1, "the entry fee %r is no transaction of the content" % rows[0]["entryFee"])
        fee = sum(row["value"] for row in content_table("qbx.products_costs", content)
                  if row.get("cost_name") == costs[0] and row.get("product_name") == "coin"
                  and row.get("property_name") == "amount")
    return fee, int(rows[0]["prizeDisplayAmount"])


def content_reward(tier_id, outcome):
    """The coins a claim of `outcome` (the client's name) wins in the tier:
    the prize for a win, nothing else (the results window shows no coins
    for a loss)."""
    return content_tier(tier_id)[1] if outcome == "Win" else 0


def new_player_road(content=CONTENT_DIR):
    """The states a new player passes: through the tutorial match into the
    first normal match when the content has the controls tutorial."""
    tutorial = controls_tutorial(content)
    if tutorial is None:
        return START_UP + MATCH_ROAD
    steps = [step.get("class") for step in tutorial.get("Steps", [])]
    through_tutorial_match = ["TutorialMatchState"] if "ControlsFTUEInitializeStep" in steps else []
    return START_UP[:-1] + through_tutorial_match + MATCH_ROAD[1:]


def content_starting_wallet(content=CONTENT_DIR):
    """A new account's wallet as the content gives it: the bundle the wallet
    settings' "default" row names, by (product, property)."""
    bundle = [row["starting_wallet"] for row in content_table("qbx.settings", content) if row["name"] == "default"]
    check(len(bundle) == 1, "the content's wallet settings have no default row")
    values = {}
    for row in content_table("qbx.bundle_products", content):
        if row["bundle_name"] == bundle[0]:
            key = (row["product_name"], row["property_name"])
            values[key] = values.get(key, 0) + row["value"]
    check(values, "the content's starting wallet %r is empty" % bundle[0])
    return values


def content_video_payments(level=1, content=CONTENT_DIR):
    """What each rewarded video of the content's reward tables pays a player
    of `level`, as {(action, index): [(product, property, value), ...]}: a
    product row's value; else a card pack opened to its least contents (each
    coin or gem row's amount_min, each card row's guaranteed cards of the
    first character of each rarity); else the smallest amount of cards of
    the first character."""
    products = content_table("ProgressiveAdsProductRewards", content)
    packs = content_table("ProgressiveAdsGachaRewards", content)
    cards = content_table("ProgressiveAdsCardsRewards", content)
    characters = [row["name"] for row in content_table("qbx.products", content) if row["type"] == "character"]
    rarity = {row["product_name"]: row["rarity"] for row in content_table("ProductsExtension", content)}
    rules = content_table("GachaPackItemRules", content)
    payments = {}
    for video in sorted({(row["action_id"], row["video_index"]) for row in products + packs + cards}):
        product = [row for row in products if (row["action_id"], row["video_index"]) == video
                   and row["level_min"] <= level <= row["level_max"]]
        pack = [row["pack_type"] for row in packs if (row["action_id"], row["video_index"]) == video]
        amounts = [row["amount"] for row in cards if (row["action_id"], row["video_index"]) == video]
        if product:
            payments[video] = [(product[0]["product"], product[0]["property"], product[0]["value"])]
        elif pack:
            paid = []
            for rule in (rule for rule in rules if rule["pack_id"] == pack[0]):
                if rule["item_category"] != "card":
                    if rule["amount_min"] > 0:
                        paid.append((rule["item_category"], "amount", rule["amount_min"]))
                    continue
                for name in ("common", "rare", "epic", "legendary"):
                    count = rule["guaranteed_%s_amount" % name]
                    first = [c for c in characters if rarity.get(c) == name.capitalize()]
                    if count > 0 and first:
                        paid.append((first[0], "cards", count))
            payments[video] = paid
        elif amounts:
            payments[video] = [(characters[0], "cards", min(amounts))]
    return payments


def check_video_rewards(backend):
    """The backend pays each rewarded video what the content gives it (cards
    and card packs too) and refuses the first video past an action's rows."""
    expected = content_video_payments()
    answered = {}
    for line in backend.ask("video-rewards"):
        match = re.match(r"video action=(\S+) index=(\d+) (pays (\S+)|refused: .*)$", line)
        check(match is not None, "malformed video line %r" % line)
        paid = None
        if match.group(4) is not None:
            paid = [re.match(r"([^.]+)\.([^+]+)\+(\d+)$", part).groups() for part in match.group(4).split(",")]
            paid = [(product, prop, int(value)) for product, prop, value in paid]
        answered[(match.group(1), int(match.group(2)))] = paid
    for video, paid in expected.items():
        check(answered.get(video) == paid, "video %r: the backend pays %r, the content %r" % (
            video, answered.get(video), paid))
    for action in {action for action, _ in expected}:
        past = max(index for each, index in expected if each == action) + 1
        check(answered.get((action, past), "missing") is None, "video %r past the rows is paid: %r" % (
            (action, past), answered.get((action, past))))
    kinds = {part[1] for paid in expected.values() for part in paid}
    check("cards" in kinds, "the content's videos pay no cards: %r" % expected)


def wallet_of(text):
    """A store line's wallet=... as {(product, property): value}."""
    values = {}
    for part in text.split(",") if text else []:
        key, value = part.rsplit("=", 1)
        product, prop = key.split(":", 1)
        values[(product, prop)] = int(value)
    return values


# What both programs wrote, shown when a case fails.
TRANSCRIPT = []


class Failure(Exception):
    pass


class Skipped(Exception):
    """The case does not apply to this content (exit status SKIP_STATUS)."""


SKIP_STATUS = 77


def check(condition, message):
    if not condition:
        raise Failure(message)


class Backend:
    def __init__(self, path, folder, options, intake=False):
        self.ca_file = os.path.join(folder, "ca.pem")
        self.intake_record = os.path.join(folder, "intake.jsonl") if intake else None
        self.log_lines = []
        if intake:
            options = options + ["--intake-record", self.intake_record]
        self.process = subprocess.Popen([path, "--ca-file", self.ca_file] + options, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True)
        self.endpoint = None
        self.intake = None
        self.admin = None
        # The last of the start lines: the admin port's, the intake's or the certificate's.
        last = "admin " if "--admin" in options else "intake " if intake else "ca-certificate "
        for line in self.process.stdout:
            self.log_lines.append(line.rstrip("\n"))
            if line.startswith("endpoint "):
                self.endpoint = line.split()[1]
            if line.startswith("intake "):
                self.intake = line.split()[1]
            if line.startswith("admin "):
                self.admin = int(line.split()[1])
            if line.startswith(last):
                break
        check(self.endpoint is not None, "the backend printed no endpoint")
        check(not intake or self.intake is not None, "the backend printed no intake")
        check("--admin" not in options or self.admin is not None, "the backend printed no admin port")

    def ask(self, command):
        """The admin port's answer to `command`, line by line, without its "end"."""
        with socket.create_connection(("127.0.0.1", self.admin), timeout=10) as connection:
            connection.sendall((command + "\n").encode())
            answer = b""
            while True:
                chunk = connection.recv(65536)
                if not chunk:
                    break
                answer += chunk
        lines = answer.decode().splitlines()
        check(lines and lines[-1] == "end", "the admin answer to %r does not end: %r" % (command, lines))
        return lines[:-1]

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        rest, errors = self.process.communicate(timeout=30)
        self.log_lines += rest.splitlines()
        TRANSCRIPT.append("--- corva-backend\n" + "\n".join(self.log_lines) + "\n" + errors)
        return self.log_lines

    def store(self, user):
        """The store's line for `user` (coins, experience, wallet) and the
        prize road's points, printed at the backend's exit."""
        account, road = None, None
        for line in self.log_lines:
            match = re.match(r"store user=(\S+) coins=(-?\d+) xp=(\d+) wallet=(\S*)$", line)
            if match and match.group(1) == user:
                account = (int(match.group(2)), int(match.group(3)), match.group(4))
            match = re.match(r"store prize-road=(\d+)$", line)
            if match:
                road = int(match.group(1))
        return account, road

    def settings(self, user):
        """The user settings the backend stored for `user`, printed at its exit."""
        stored = {}
        for line in self.log_lines:
            match = re.match(r"setting (\S+) ([^=]+)=(.*)$", line)
            if match and match.group(1) == user:
                stored[match.group(2)] = match.group(3)
        return stored

    def intake_requests(self, path):
        """The requests the intake received on `path`, their bodies parsed."""
        bodies = []
        with open(self.intake_record) as source:
            for line in source:
                request = json.loads(line)
                if request["path"] == path:
                    bodies.append(json.loads(request["body"]))
        return bodies

    def requests(self):
        """The request lines' message names, in order."""
        names = []
        for line in self.log_lines:
            match = re.match(r"connection \d+: ([\w.]+)$", line)
            if match and match.group(1) not in ("opened", "closing"):
                names.append(match.group(1))
        return names


def run_client(client, backend, data_dir, extra=()):
    extra = list(extra)
    command = [client, "--endpoint", backend.endpoint, "--ca-file", backend.ca_file, "--data-dir", data_dir,
               "--time-scale", TIME_SCALE, "--time-limit", TIME_LIMIT, "--seed", "1"] + extra
    if backend.intake is not None:
        command += ["--analytics-endpoint", backend.intake, "--attribution-endpoint", backend.intake + "attribution"]
    # The client's own limit is the last one given; the process gets a minute
    # more to say which step it did not reach.
    limit = extra[extra.index("--time-limit") + 1] if "--time-limit" in extra else TIME_LIMIT
    done = subprocess.run(command, capture_output=True, text=True, timeout=float(limit) + 60)
    TRANSCRIPT.append("--- corva (exit %d)\n%s%s" % (done.returncode, done.stdout, done.stderr))
    return done.returncode, done.stdout.splitlines(), done.stderr


def states_of(lines):
    return [line.split(" ", 1)[1] for line in lines if line.startswith("state ")]


def entry_of(lines):
    """The tier the client's normal match entered, with the fee and the prize
    it showed for it; checked against the content."""
    entries = [re.match(r"entry tier=(\S+) fee=(\d+) prize=(\d+)$", line) for line in lines
               if line.startswith("entry ")]
    check(len(entries) == 1 and entries[0] is not None, "not one well-formed entry line: %r" % entries)
    tier, fee, prize = entries[0].group(1), int(entries[0].group(2)), int(entries[0].group(3))
    matches = [line for line in lines if line.startswith("match tier=")]
    check(len(matches) == 1 and matches[0].startswith("match tier=%s " % tier),
          "the match %r is not of the entered tier %s" % (matches, tier))
    check((fee, prize) == content_tier(tier),
          "the client showed the fee %d and the prize %d for %s, the content says %r" % (fee, prize, tier,
                                                                                       content_tier(tier)))
    return tier, fee


def check_played_and_rewarded(code, lines, err):
    """A run that played its match and saw its claim paid, with the coins
    the content prices: the entry fee taken, the outcome's reward added, the
    results window showing a win's prize (or +0 for a loss; a draw shows the
    coins by the board's winner). Returns what the run paid and won, for
    check_backend_paid."""
    check(code == 0, "corva exited with %d: %s" % (code, err.strip().splitlines()[-1:] if err else ""))
    check(lines and lines[-1] == "done", "the last line is not 'done'")
    check(any(line.startswith("winner ") for line in lines), "no match result line")
    claims = [line for line in lines if line.startswith("claim outcome=")]
    check(len(claims) == 1, "not one claim line: %r" % claims)
    outcome = claims[0].split("=", 1)[1]
    check(outcome in OUTCOMES, "unknown outcome %r" % outcome)
    # A match well past the draw limit (10 s; at 60 frames a second) claims
    # what the board says, whatever the time scale.
    ended = re.match(r"winner (\d) after (\d+) frames$", next(line for line in lines if line.startswith("winner ")))
    if ended is not None and int(ended.group(2)) >= 15 * 60:
        check(outcome == ("Win" if ended.group(1) == "0" else "Loss"),
              "a match of %s frames won by player %s claimed %s" % (ended.group(2), ended.group(1), outcome))
    tier, fee = entry_of(lines)
    reward = content_reward(tier, outcome)
    rewards = [line for line in lines if line.startswith("reward ")]
    check(len(rewards) == 1, "not one reward line")
    match = re.match(r"reward xp=(\d+) prize-road=(\d+) coins=(-?\d+)->(-?\d+)$", rewards[0])
    check(match is not None, "malformed reward line %r" % rewards[0])
    before, after = int(match.group(3)), int(match.group(4))
    check(after == before - fee + reward, "coins %d->%d do not differ by the fee %d and the %s reward %d" % (
        before, after, fee, outcome, reward))
    shown = [line.split("=", 1)[1] for line in lines if line.startswith("results coins=")]
    check(len(shown) == 1, "not one results line: %r" % shown)
    if outcome in ("Win", "Loss"):
        check(shown[0] == "+%d" % reward, "the results window shows %r, not the %s's +%d" % (shown[0], outcome,
                                                                                             reward))
    return {"tier": tier, "fee": fee, "outcome": outcome, "reward": reward, "before": before, "after": after}


# The backend's outcome names and the client's.
OUTCOME_NAMES = {"WIN": "Win", "LOSS": "Loss", "PLAYER_LEFT": "PlayerLeft", "DRAW": "Draw"}

LOBBY_ENTRY = r"connection \d+: lobby entry tier=(\S+) fee=(\d+) coins=(\d+) token granted$"
CLAIM_PAID = (r"connection \d+: claim paid outcome=(\w+) tier=(\S+) reward=(\d+) coins=(\d+) xp=(\d+)"
              r" prize-road=(\d+)$")


def check_backend_paid(log, runs):
    """The backend's entries and paid claims, in order, one per run of
    check_played_and_rewarded: each charged the content's fee of the tier the
    client entered and paid the reward the client counted, leaving the coins
    the client holds."""
    entries = [match for match in (re.match(LOBBY_ENTRY, line) for line in log) if match]
    paid = [match for match in (re.match(CLAIM_PAID, line) for line in log) if match]
    check(len(entries) == len(runs) and len(paid) == len(runs),
          "%d entries and %d paid claims for %d runs" % (len(entries), len(paid), len(runs)))
    for run, entry, claim in zip(runs, entries, paid):
        check(entry.group(1) == run["tier"] and int(entry.group(2)) == run["fee"] and
              int(entry.group(3)) == run["before"] - run["fee"],
              "the backend's entry %r is not the client's %s fee %d from %d" % (entry.group(0), run["tier"],
                                                                               run["fee"], run["before"]))
        check(OUTCOME_NAMES[claim.group(1)] == run["outcome"] and claim.group(2) == run["tier"] and
              int(claim.group(3)) == run["reward"] and int(claim.group(4)) == run["after"],
              "the backend's claim %r is not the client's %s reward %d to %d" % (claim.group(0), run["outcome"],
                                                                                run["reward"], run["after"]))


def check_records_match_store(lines, backend):
    """The records the run ends with are the server's, and were read back."""
    records = [re.match(r"records user=(\S+) coins=(-?\d+) xp=(\d+) prize-road=(\d+|-) wallet=(\S*)$", line)
               for line in lines]
    records = [match for match in records if match]
    check(len(records) == 1, "not one records line")
    check(any(line.startswith("records read back ") for line in lines), "the records were not read back")
    account, road = backend.store(records[0].group(1))
    check(account is not None, "the store has no account %s" % records[0].group(1))
    client = (int(records[0].group(2)), int(records[0].group(3)), records[0].group(5))
    check(client == account, "the client holds coins, xp, wallet %r, the server %r" % (client, account))
    check(records[0].group(4) in ("-", str(road)), "the client holds prize-road=%s, the server %s" % (
        records[0].group(4), road))


def session_user(lines):
    users = [line.split("=", 1)[1] for line in lines if line.startswith("session user=")]
    check(users, "no session line")
    return users[0]


def case_new_user(args, folder):
    backend = Backend(args.backend, folder, ["--admin"])
    try:
        code, lines, err = run_client(args.client, backend, os.path.join(folder, "data"))
        check_video_rewards(backend)
    finally:
        backend.stop()
    # The new account started with the content's starting wallet; what the
    # road does not spend is still there at its end.
    starting = content_starting_wallet()
    user = session_user(lines)
    check(any(re.match(r"connection \d+: session %s new coins=%d$" % (user, starting[("coin", "amount")]), line)
              for line in backend.log_lines), "%s did not start with the content's %d coins" % (
                  user, starting[("coin", "amount")]))
    account, _ = backend.store(user)
    check(account is not None, "the store has no account %s" % user)
    held = wallet_of(account[2])
    for key, value in starting.items():
        check(key == ("coin", "amount") or held.get(key, 0) >= value,
              "the starting wallet's %s.%s=%d is not in the store's %r" % (key[0], key[1], value, held))
    check_backend_paid(backend.log_lines, [check_played_and_rewarded(code, lines, err)])
    check(states_of(lines) == new_player_road(), "states: %r" % states_of(lines))
    if controls_tutorial() is not None:
        check_first_match_lessons(lines)
    check("login window" in lines and "login auto" not in lines, "a new user did not see the login window")
    check(lines.count("login guest") == 1, "a new user did not sign in through the guest button once")
    session_user(lines)
    requests = backend.requests()
    check(requests.count(SESSION) == 1, "not one session request")
    check(PROFILE in requests, "no profile request")
    check(SLOTS not in requests, "a slot request with the card-pack switch off")
    check(requests.count(LOBBY) == 1, "not one lobby entry")
    check(requests.count(CLAIM) == 1, "not one claim")
    check(requests.index(SESSION) < requests.index(PROFILE) < requests.index(LOBBY) < requests.index(CLAIM),
          "requests out of order: %r" % requests)
    check_records_match_store(lines, backend)
    return lines, backend


def case_returning_player(args, folder):
    data = os.path.join(folder, "data")
    backend = Backend(args.backend, folder, [])
    try:
        first = run_client(args.client, backend, data)
        second = run_client(args.client, backend, data)
    finally:
        backend.stop()
    runs = [check_played_and_rewarded(*first), check_played_and_rewarded(*second)]
    check_backend_paid(backend.log_lines, runs)
    lines = second[1]
    check(states_of(lines) == START_UP + MATCH_ROAD, "a returning player's states: %r" % states_of(lines))
    check(not any(line.startswith("tutorial %s " % CONTROLS) for line in lines),
          "a returning player played the controls tutorial")
    check("login auto" in lines and "login window" not in lines, "the stored guest token was not used")
    check(session_user(lines) == session_user(first[1]), "the second run signed in as another user")
    check(backend.requests().count(SESSION) == 2, "not one session per run")
    check_records_match_store(lines, backend)


def case_kept_store(args, folder):
    # Two runs of a returning player, each against a backend process of its
    # own over one --store file: the second signs the same account in with
    # the coins and experience the first left; then a store file that is not
    # a store stops the backend, naming it, and stays as it was.
    store = os.path.join(folder, "backend-store.json")
    data = os.path.join(folder, "data")
    runs, accounts, users = [], [], []
    for _ in range(2):
        backend = Backend(args.backend, folder, ["--store", store])
        try:
            code, lines, err = run_client(args.client, backend, data)
        finally:
            backend.stop()
        run = check_played_and_rewarded(code, lines, err)
        check_backend_paid(backend.log_lines, [run])
        check_records_match_store(lines, backend)
        users.append(session_user(lines))
        account, _ = backend.store(users[-1])
        runs.append((run, backend, lines))
        accounts.append(account)
    (first, _, _), (second, backend, lines) = runs
    check(users[0] == users[1], "the second run signed in as %s, the first as %s" % (users[1], users[0]))
    check("login auto" in lines, "the stored guest token was not used")
    check(any(line.endswith(": session %s coins=%d" % (users[1], first["after"])) for line in backend.log_lines),
          "the second backend did not sign %s in with the first run's %d coins" % (users[1], first["after"]))
    check(second["before"] == first["after"], "the second run started with %d coins, the first ended with %d" % (
        second["before"], first["after"]))
    check(accounts[1][1] > accounts[0][1] > 0, "experience %d after the first run, %d after the second" % (
        accounts[0][1], accounts[1][1]))
    with open(store) as source:
        kept = json.load(source)
    stored = [account for account in kept["accounts"] if account["user"] == users[1]]
    check(len(stored) == 1 and stored[0]["xp"] == accounts[1][1], "the file keeps %r" % stored)
    coins = [entry["value"] for entry in stored[0]["wallet"] if (entry["product"], entry["property"]) == ("coin", "amount")]
    check(coins == [accounts[1][0]], "the file keeps coins %r, the backend ended with %d" % (coins, accounts[1][0]))
    check("guest-token" not in json.dumps(kept), "the file holds a guest token")

    with open(store, "w") as target:
        target.write('{"format": "corva-backend store 1", "accounts": [')
    done = subprocess.run([args.backend, "--store", store], capture_output=True, text=True, timeout=30)
    TRANSCRIPT.append("--- corva-backend --store (broken) (exit %d)\n%s%s" % (done.returncode, done.stdout,
                                                                         done.stderr))
    check(done.returncode == 1, "a broken store file: exit %d, not 1" % done.returncode)
    check(store in done.stderr and "cannot be used" in done.stderr, "no reason naming the store: %r" % done.stderr)
    check("endpoint " not in done.stdout, "the backend served over a broken store")
    with open(store) as source:
        check(source.read() == '{"format": "corva-backend store 1", "accounts": [', "the broken store was changed")


def content_with_tutorials(folder, tutorials):
    """The bundled content with `tutorials` as its tutorial sequences (no
    tutorial match scene), in a folder of its own."""
    content = os.path.join(folder, "content")
    os.makedirs(content)
    for name in os.listdir(CONTENT_DIR):
        if name != "Resources":
            os.symlink(os.path.join(CONTENT_DIR, name), os.path.join(content, name))
    resources = os.path.join(content, "Resources")
    os.makedirs(resources)
    for name in os.listdir(os.path.join(CONTENT_DIR, "Resources")):
        if name != "TutorialSequences.json":
            os.symlink(os.path.join(CONTENT_DIR, "Resources", name), os.path.join(resources, name))
    with open(os.path.join(resources, "TutorialSequences.json"), "w") as target:
        json.dump({"type": "TutorialSequences", "data": {"tutorialMatchScene": "", "tutorials": tutorials}}, target)
    return content


def case_card_packs(args, folder):
    # The bundled content with the card-pack switch on for a new player.
    content = os.path.join(folder, "content")
    os.makedirs(content)
    for name in ("Campaigns", "DataAssets", "Environments", "Localization", "Resources"):
        os.symlink(os.path.join(CONTENT_DIR, name), os.path.join(content, name))
    shutil.copytree(os.path.join(CONTENT_DIR, "Configurations"), os.path.join(content, "Configurations"))
    features = os.path.join(content, "Configurations", "table_FeaturesSettings.json")
    with open(features) as source:
        text = source.read()
    text, count = re.subn(r'("id":\s*"gacha",\s*"is_active":\s*)(true|false)(,\s*"min_level":\s*)\d+',
                          r"\1true\g<3>0", text)
    check(count == 1, "the card-pack switch was not found in the content")
    with open(features, "w") as target:
        target.write(text)
    backend = Backend(args.backend, folder, [])
    try:
        code, lines, err = run_client(args.client, backend, os.path.join(folder, "data"), ["--content", content])
    finally:
        backend.stop()
    check_backend_paid(backend.log_lines, [check_played_and_rewarded(code, lines, err)])
    requests = backend.requests()
    check(requests.count(SLOTS) == 1, "not one slot request with the card-pack switch on: %r" % requests)
    check(requests.index(SESSION) < requests.index(SLOTS) < requests.index(LOBBY), "slot request out of order")


def connection_failed_popup(content=CONTENT_DIR):
    """The client's line for the connection-error popup: its title in the
    bundled English texts."""
    with open(os.path.join(content, "Localization", "en_text.json")) as source:
        return "popup " + json.load(source)["connection_failed"]


def check_tries_on_the_login_window(lines, log):
    """Each guest tap is one try of five attempts (the last one may be cut
    short by the run's end, even before its first); a try that failed showed
    the connection-error popup, and the player closed it before tapping
    again. Gives the taps."""
    taps = [index for index, line in enumerate(lines) if line == "login guest"]
    check(taps, "the guest button was never tapped")
    refused = len([line for line in log if line == "connection refused"])
    opened = len([line for line in log if line.endswith(": opened")])
    check(5 * (len(taps) - 1) <= refused + opened <= 5 * len(taps),
          "%d refused and %d opened connections for %d tries of five attempts" % (refused, opened, len(taps)))
    popup = connection_failed_popup()
    for before, after in zip(taps, taps[1:]):
        check(popup in lines[before:after], "a try again without the connection-error popup of the one before")
    return len(taps)


def case_refused_opens(args, folder):
    # Every open refused: each try uses its five attempts, the new player
    # stays on the login window with the connection-error popup, closes it
    # and tries again, and the run ends short of the main menu, saying so.
    backend = Backend(args.backend, folder, ["--refuse-opens", "all"])
    try:
        code, lines, err = run_client(args.client, backend, os.path.join(folder, "data"), ["--time-limit", "8"])
    finally:
        log = backend.stop()
    check_tries_on_the_login_window(lines, log)
    check(connection_failed_popup() in lines, "no connection-error popup after the refused opens")
    check(not any(line.endswith(": opened") for line in log), "an open got through")
    check(code == 1, "corva exited with %d, not 1" % code)
    check("corva: main menu not reached within 8 s" in err, "the step not reached is not named: %r" % err[-200:])
    check("done" not in lines and not any(line.startswith("session ") for line in lines), "a session without opens")
    check(states_of(lines)[-1] == "ConnectingState", "the run left the connecting state")


def case_login_retry(args, folder):
    # A new player's first try meets eight refused opens: its five attempts
    # fail, the connection-error popup shows over the login window, the
    # player closes it and taps the guest button again, and the second try's
    # fourth attempt gets through: the road goes on to its end, in one stay
    # in the connecting state and with one session.
    backend = Backend(args.backend, folder, ["--refuse-opens", "8"])
    try:
        code, lines, err = run_client(args.client, backend, os.path.join(folder, "data"))
    finally:
        log = backend.stop()
    check_backend_paid(log, [check_played_and_rewarded(code, lines, err)])
    check(len([line for line in log if line == "connection refused"]) == 8, "not 8 refused opens")
    check(check_tries_on_the_login_window(lines, log) == 2, "not two tries: %r" % lines)
    check(lines.count(connection_failed_popup()) == 1, "not one connection-error popup")
    check(states_of(lines) == new_player_road(), "states: %r" % states_of(lines))
    check(backend.requests().count(SESSION) == 1, "not one session request")
    check_records_match_store(lines, backend)


def case_limit_extensions(args, folder):
    # The lines "extend <seconds>" on the standard input lengthen the run's
    # limit (the soak's allowance for the faults it has the backend make);
    # other lines, and a length that is not above 0, finite and at most an
    # hour, do not. Every open is refused: the run waits out its limit.
    backend = Backend(args.backend, folder, ["--refuse-opens", "all"])
    lines = ["extend 1.5", "extend 0", "extend -3", "extend 1e9", "extend nan", "extend x", "noise",
             "extend " + "9" * 80, "extend 0.25"]
    command = [args.client, "--endpoint", backend.endpoint, "--ca-file", backend.ca_file, "--data-dir",
               os.path.join(folder, "data"), "--time-scale", TIME_SCALE, "--time-limit", "2",
               "--limit-extensions", "stdin"]
    try:
        done = subprocess.run(command, input="\n".join(lines) + "\n", capture_output=True, text=True, timeout=60)
    finally:
        backend.stop()
    TRANSCRIPT.append("--- corva (exit %d)\n%s%s" % (done.returncode, done.stdout, done.stderr))
    check(done.returncode == 1, "corva exited with %d, not 1" % done.returncode)
    check("corva: main menu not reached within 3.75 s" in done.stderr,
          "not the limit of 2 s lengthened by 1.5 s and 0.25 s: %r" % done.stderr[-200:])


def case_claim_retries(args, folder):
    backend = Backend(args.backend, folder, ["--claim-retries", "2"])
    try:
        code, lines, err = run_client(args.client, backend, os.path.join(folder, "data"))
    finally:
        backend.stop()
    check_backend_paid(backend.log_lines, [check_played_and_rewarded(code, lines, err)])
    check(backend.requests().count(CLAIM) == 3, "not three claims (two answered with a retry)")


def case_reconnect(args, folder):
    # The connection drops at the main menu, once the settings the player
    # changed there are answered: the reconnect popup (confirmed by the
    # headless popups), the reconnecting state, the chain again, the main
    # menu, then the match.
    # Without tutorials, so that a new player reaches the main menu first.
    content = content_with_tutorials(folder, [])
    backend = Backend(args.backend, folder, ["--drop-after", "settings"])
    try:
        code, lines, err = run_client(args.client, backend, os.path.join(folder, "data"), ["--content", content])
    finally:
        backend.stop()
    check_backend_paid(backend.log_lines, [check_played_and_rewarded(code, lines, err)])
    states = states_of(lines)
    check("ReconnectingState" in states, "no reconnecting state: %r" % states)
    after = states[states.index("ReconnectingState"):]
    check(states[:states.index("ReconnectingState")] == START_UP, "the drop came before the main menu")
    check(after[:2] == ["ReconnectingState", "ConnectingState"], "the reconnect did not go back to connecting")
    check(after[-len(MATCH_ROAD) - 1:] == ["MainMenuState"] + MATCH_ROAD, "no main menu after the reconnect")
    check(backend.requests().count(SESSION) == 2, "not two sessions")


def play_paid_claim(args, folder, backend_options):
    # A new player's run without tutorials (so that the match is the first
    # claim) against a backend with `backend_options`: it ends at "done" and
    # the backend paid exactly one claim. Returns corva's lines and error
    # output, the backend's log, the paid claim's match (outcome, tier, reward,
    # coins, experience, prize-road points) and the stopped backend.
    content = content_with_tutorials(folder, [])
    backend = Backend(args.backend, folder, backend_options)
    try:
        code, lines, err = run_client(args.client, backend, os.path.join(folder, "data"), ["--content", content])
    finally:
        log = backend.stop()
    check(code == 0, "corva exited with %d: %s" % (code, err.strip().splitlines()[-1:] if err else ""))
    check(lines and lines[-1] == "done", "the last line is not 'done'")
    paid = [re.match(CLAIM_PAID, line) for line in log]
    paid = [match for match in paid if match]
    check(len(paid) == 1, "not one paid claim: %r" % [match.group(0) for match in paid])
    return lines, err, log, paid[0], backend


def case_claim_drop(args, folder):
    # The backend pays the match's claim, writes its answer and closes the
    # connection at once: the answer read before the close still settles the
    # claim, so the reward shows as a fresh one and nothing is claimed again.
    lines, err, log, paid, backend = play_paid_claim(args, folder, ["--drop-after", "claim"])
    check(not [line for line in log if re.match(r"connection \d+: claim failure", line)],
          "the claim was sent again after its answer had arrived")
    rewards = [line for line in lines if line.startswith("reward ")]
    check(len(rewards) == 1, "not one reward line: %r" % rewards)
    match = re.match(r"reward xp=(\d+) prize-road=(\d+) coins=(-?\d+)->(-?\d+)$", rewards[0])
    check(match is not None, "the reward is not reported as a fresh one: %r" % rewards[0])
    check_backend_paid(log, [check_played_and_rewarded(0, lines, err)])
    check("An error occured on parsing response" not in err, "the answer was logged as a parse error")


def case_claim_answer_lost(args, folder):
    # The backend pays the match's claim and drops the connection without its
    # answer (lost on the way). After the reconnect the claim goes out again
    # and is answered ALREADY_COLLECTED: the client settles it without an
    # error and reads the records the server paid again; the run reports them
    # as they now stand (the prize road started empty, so its total is the
    # claim's points).
    lines, err, log, paid, backend = play_paid_claim(args, folder, ["--drop-after", "claim", "--drop-answer"])
    check([line for line in log if re.match(r"connection \d+: claim failure", line)] ==
          [line for line in log if line.endswith(": claim failure ALREADY_COLLECTED")] and
          sum(line.endswith(": claim failure ALREADY_COLLECTED") for line in log) == 1,
          "the retry was not answered ALREADY_COLLECTED once")
    check(sum(": answer to " in line and line.endswith(" withheld") for line in log) == 1,
          "the claim's answer was not withheld once")
    states = states_of(lines)
    check("ReconnectingState" in states and states.index("MatchResultState") < states.index("ReconnectingState"),
          "the drop did not come after the match: %r" % states)
    check(backend.requests().count(SESSION) == 2, "not two sessions")
    claims = [line for line in lines if line.startswith("claim outcome=")]
    check(claims == ["claim outcome=" + OUTCOME_NAMES[paid.group(1)]],
          "the claim lines %r do not name the paid outcome %s" % (claims, paid.group(1)))
    rewards = [line for line in lines if line.startswith("reward ")]
    check(len(rewards) == 1, "not one reward line: %r" % rewards)
    match = re.match(r"reward collected-before xp=(\d+) prize-road=(\d+) coins=(-?\d+)->(-?\d+)$", rewards[0])
    check(match is not None, "the reward is not reported as collected before: %r" % rewards[0])
    outcome = OUTCOME_NAMES[paid.group(1)]
    tier, fee = entry_of(lines)
    reward = content_reward(tier, outcome)
    before, after = int(match.group(3)), int(match.group(4))
    check(paid.group(2) == tier and int(paid.group(3)) == reward,
          "the server paid %r, not the content's %s reward %d in %s" % (paid.group(0), outcome, reward, tier))
    check(after == before - fee + reward and after == int(paid.group(4)),
          "coins %d->%d are not the server's %s after the fee %d and the %s reward %d" % (
              before, after, paid.group(4), fee, outcome, reward))
    check(match.group(1) == paid.group(5), "the client's experience %s is not the server's %s" % (
        match.group(1), paid.group(5)))
    check(match.group(2) == paid.group(6), "the client's prize-road points %s are not the server's %s" % (
        match.group(2), paid.group(6)))
    check("An error occured on parsing response" not in err, "the lost answer was logged as a parse error")


def case_deletion_warning(args, folder):
    # A deletion scheduled ten days ahead, stored on the device: entering the
    # main menu shows the warning, the player keeps the account (the cancel
    # button, then the close control, since the device has no privacy
    # service to confirm the cancel), and the run goes on to its match. The
    # unconfirmed cancel leaves the stored deadline in place. Without
    # tutorials, so that the new player meets the warning at the first menu.
    content = content_with_tutorials(folder, [])
    data = os.path.join(folder, "data")
    os.makedirs(data)
    deadline = datetime.datetime.now(datetime.timezone.utc) + datetime.timedelta(days=10)
    stored = json.dumps(deadline.strftime("%Y-%m-%dT%H:%M:%SZ"))
    prefs = os.path.join(data, "PlayerPrefs.json")
    with open(prefs, "w") as target:
        json.dump({DEADLINE_KEY: stored}, target)
    backend = Backend(args.backend, folder, [])
    try:
        code, lines, err = run_client(args.client, backend, data, ["--content", content])
    finally:
        backend.stop()
    check_backend_paid(backend.log_lines, [check_played_and_rewarded(code, lines, err)])
    check(states_of(lines) == START_UP + MATCH_ROAD, "states: %r" % states_of(lines))
    taps = [line for line in lines if line.startswith("account-deletion ")]
    check(taps == ["account-deletion cancel AccountDeletionWarningPanel",
                   "account-deletion close AccountDeletionWarningPanel"],
          "the warning was not cancelled and closed once: %r" % taps)
    first_menu = lines.index("state MainMenuState")
    check(first_menu < lines.index(taps[0]) < lines.index("state TierSelectorState"),
          "the warning was not answered at the main menu, before the match")
    with open(prefs) as source:
        check(json.load(source).get(DEADLINE_KEY) == stored, "the unconfirmed cancel changed the stored deadline")


def funnel_steps_at_intake(backend):
    steps = []
    for body in backend.intake_requests("/"):
        for event in body.get("events", {}).get(FUNNEL, []):
            steps.append(event.get("step"))
    return steps


def funnel_steps_queued(data):
    path = os.path.join(data, QUEUE_FILE)
    if not os.path.exists(path):
        return []
    with open(path) as source:
        return [json.loads(event["json"]).get("step") for event in json.load(source) if event.get("type") == FUNNEL]


def play_tutorial(args, folder, content):
    """A new player through the controls tutorial into the first normal
    match, then the same player again; the backend with its intake."""
    tutorial = controls_tutorial(content)
    check(tutorial is not None, "the content has no controls tutorial")
    steps = tutorial.get("Steps", [])
    # The steps with an action button, and those of them that wait for its
    # press alone (the others also end when their bubble closes itself).
    tagged = [step for step in steps if step.get("info", {}).get("ActionButtonTag")]
    awaited = [step for step in tagged if not step["info"].get("SpeechBubbleAutoSkipDelay")]
    tags = [step["info"]["AnalyticsTag"] for step in steps if step.get("info", {}).get("AnalyticsTag")]
    data = os.path.join(folder, "data")
    extra = ["--content", content]
    backend = Backend(args.backend, folder, [], intake=True)
    try:
        first = run_client(args.client, backend, data, extra)
        queued_first = funnel_steps_queued(data)
        second = run_client(args.client, backend, data, extra)
        queued_second = funnel_steps_queued(data)
    finally:
        backend.stop()
    runs = [check_played_and_rewarded(*first), check_played_and_rewarded(*second)]
    check_backend_paid(backend.log_lines, runs)
    lines = first[1]
    check(states_of(lines) == new_player_road(content), "a new player's states: %r" % states_of(lines))
    played = [line for line in lines if line.startswith("tutorial ")]
    check(played[:1] == ["tutorial %s start" % CONTROLS] and "tutorial %s completed" % CONTROLS in played,
          "the controls tutorial was not played through: %r" % played)
    presses = [line for line in played if line.startswith("tutorial %s press " % CONTROLS)]
    check(len(awaited) <= len(presses) <= len(tagged),
          "%d presses for %d steps that wait for one and %d with a button: %r" % (len(presses), len(awaited),
                                                                                len(tagged), presses))
    winner = next(index for index, line in enumerate(lines) if line.startswith("winner "))
    check(lines.index("tutorial %s completed" % CONTROLS) < winner, "the tutorial did not end before the match")
    check("tutorial %s stopped" % CONTROLS not in lines, "the controls tutorial stopped before its end")
    check(states_of(second[1]) == START_UP + MATCH_ROAD, "the returning player's states: %r" % states_of(second[1]))
    check(not any(line.startswith("tutorial %s " % CONTROLS) for line in second[1]),
          "the controls tutorial came again")
    # The completion reached the backend as the tutorial's user setting.
    user = session_user(lines)
    check(backend.settings(user).get(CONTROLS) == "1", "the backend holds no %s=1: %r" % (CONTROLS,
                                                                                         backend.settings(user)))
    # The attribution's one-time event: sent once over both runs, and the
    # saved record says so in each.
    sent = [body for body in backend.intake_requests("/attribution")
            if body.get("call") == "SendEvent" and body.get("args", {}).get("eventName") == "tutorial_completed"]
    check(len(sent) == 1, "tutorial_completed sent %d times" % len(sent))
    for run in (first, second):
        check("attribution tutorial_completed sent" in run[1], "the saved record does not hold the event as sent")
    # Each funnel step reached is at the intake or in the queue file at quit.
    at_intake = funnel_steps_at_intake(backend)
    for step in tags + FIRST_MATCH_FUNNEL:
        check(step in at_intake or step in queued_first or step in queued_second,
              "the funnel step %s is neither at the intake %r nor queued %r" % (step, at_intake,
                                                                               queued_first + queued_second))
    return lines


def case_tutorial(args, folder):
    if controls_tutorial() is None:
        raise Skipped("the bundled content has no controls tutorial")
    lines = play_tutorial(args, folder, CONTENT_DIR)
    check_first_match_lessons(lines)
    # The controls lessons show both movement arrows: each is pointed at and tapped.
    presses = [line for line in lines if line.startswith("tutorial %s press " % CONTROLS)]
    for arrow in ("LeftButton", "RightButton"):
        check(any(line.endswith("/Controls/" + arrow) for line in presses),
              "the controls lessons did not point at the %s: %r" % (arrow, presses))


def case_tutorial_sequence(args, folder):
    # A controls tutorial of the test's own, without the tutorial match: a
    # step without a button, then the step that starts the first match.
    content = content_with_tutorials(folder, [{
        "tutorialId": "Control",
        "Steps": [{"class": "MenuOverlayFTUEStep", "info": {"AnalyticsTag": "01_e2e_welcome"}},
                  {"class": "ControlsFTUEFinishStep"}],
    }])
    play_tutorial(args, folder, content)


def case_tutorial_reconnect(args, folder):
    # The connection drops with a ping time-out pushed right after the
    # session, which a new player reaches in the tutorial match: the
    # reconnect ends the running controls tutorial without completing it,
    # the chain runs again and starts it again, and the road goes on from
    # there to its first match and back to the main menu.
    if controls_tutorial() is None:
        raise Skipped("the bundled content has no controls tutorial")
    backend = Backend(args.backend, folder, ["--drop-after", "session", "--drop-reason", "PING_TIMEOUT"])
    try:
        # Half the usual pace, so that the drop comes while the controls
        # tutorial plays. The road (the tutorial twice, then a match as long
        # as its rallies make it) then takes some 35 to 50 s of wall time on
        # a busy machine: the limit grows with it.
        code, lines, err = run_client(args.client, backend, os.path.join(folder, "data"),
                                      ["--time-scale", "4", "--time-limit", "150"])
    finally:
        backend.stop()
    check_backend_paid(backend.log_lines, [check_played_and_rewarded(code, lines, err)])
    states = states_of(lines)
    check("ReconnectingState" in states, "no reconnecting state: %r" % states)
    reconnect = lines.index("state ReconnectingState")
    check(lines.index("state TutorialMatchState") < reconnect, "the drop did not come in the tutorial match")
    played = [line for line in lines if line.startswith("tutorial %s " % CONTROLS) and " press " not in line]
    check(played == ["tutorial %s start" % CONTROLS, "tutorial %s stopped" % CONTROLS,
                     "tutorial %s start" % CONTROLS, "tutorial %s completed" % CONTROLS],
          "the controls tutorial was not ended by the reconnect and played again: %r" % played)
    check(lines.index("tutorial %s stopped" % CONTROLS) < reconnect, "the tutorial ran on into the reconnect")
    check(lines.index("tutorial %s start" % CONTROLS, reconnect) < lines.index("tutorial %s completed" % CONTROLS),
          "the tutorial did not start again after the reconnect")
    after = states[states.index("ReconnectingState"):]
    check(after[:2] == ["ReconnectingState", "ConnectingState"], "the reconnect did not go back to connecting")
    check("TutorialMatchState" in after and after[-len(MATCH_ROAD) + 1:] == MATCH_ROAD[1:],
          "no tutorial match and first match after the reconnect: %r" % after)
    check_first_match_lessons(lines)
    check(backend.requests().count(SESSION) == 2, "not two sessions")


def case_first_run_cut_short(args, folder):
    # A new player's first run ends (its time limit) right after the session,
    # while the login's profile answer is still held back by the backend: the
    # second run on the same data folder signs in as the same player, not as
    # a new one.
    data = os.path.join(folder, "data")
    backend = Backend(args.backend, folder, ["--drop-after", "profile", "--drop-answer", "--drop-delay-ms", "60000"])
    try:
        first = run_client(args.client, backend, data, ["--time-limit", "6"])
        second = run_client(args.client, backend, data)
    finally:
        backend.stop()
    code, lines, err = first
    check(code == 1 and "corva: main menu not reached within 6 s" in err, "the first run was not cut short: %r" % (
        err.strip().splitlines()[-1:]))
    check_played_and_rewarded(*second)
    check("login auto" in second[1], "the second run did not sign in with the stored guest token")
    check(session_user(second[1]) == session_user(lines), "the second run signed in as another player")


# What a player taps from the main menu to open and close its side windows
# (--open-menus), in order, and the windows it sees open and close.
OPEN_MENUS = [
    "menus tap MainUIManager/Windows/MainMenu/SettingsButton",
    "menus open Settings",
    "menus tap MainUIManager/Windows/Settings/ExitButton",
    "menus closed Settings",
    "menus tap MainUIManager/Windows/MainMenu/ProfileButton",
    "menus open Profile",
    "menus tap MainUIManager/Windows/Profile/BackButton",
    "menus closed Profile",
]


def case_open_menus(args, folder):
    """A new user's whole road, then back at the main menu the settings
    popup and the profile window opened and closed by taps; the run still
    ends "done" with the server's records."""
    backend = Backend(args.backend, folder, [])
    try:
        code, lines, err = run_client(args.client, backend, os.path.join(folder, "data"), ["--open-menus"])
    finally:
        backend.stop()
    check_backend_paid(backend.log_lines, [check_played_and_rewarded(code, lines, err)])
    menus = [line for line in lines if line.startswith("menus ")]
    check(menus == OPEN_MENUS, "the menus were not visited as a player does: %r" % menus)
    check(lines.index(menus[0]) > next(index for index, line in enumerate(lines)
                                        if line.startswith("results coins=")),
          "the menus were visited before the match's results")
    check_records_match_store(lines, backend)


def case_first_run_killed(args, folder):
    # A new player's first run is killed (SIGKILL, no quit, no pending write
    # finished) just after its session line: the sign-in the server issued
    # is on disk by then, so the next run signs in as the same player.
    data = os.path.join(folder, "data")
    backend = Backend(args.backend, folder, [])
    try:
        command = [args.client, "--endpoint", backend.endpoint, "--ca-file", backend.ca_file, "--data-dir", data,
                   "--time-scale", TIME_SCALE, "--time-limit", TIME_LIMIT, "--seed", "1"]
        first = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        lines = []
        for line in first.stdout:
            lines.append(line.rstrip("\n"))
            if line.startswith("session user="):
                first.kill()
                break
        first.wait(timeout=60)
        TRANSCRIPT.append("--- corva, killed after its session line\n" + "\n".join(lines))
        second = run_client(args.client, backend, data)
    finally:
        backend.stop()
    check(first.returncode == -signal.SIGKILL, "the first run was not killed after its session line")
    check_played_and_rewarded(*second)
    check("login auto" in second[1], "the second run did not sign in with the stored token")
    check(session_user(second[1]) == session_user(lines), "the second run signed in as another player")


# The records of a played data folder (under its zr1/), each damaged as a
# phone's storage damages files, and what the next runs must still do.
def cut_at_half(data):
    return data[:len(data) // 2]


def flip_bit(offset):
    def damage(data):
        damaged = bytearray(data)
        damaged[offset % len(damaged)] ^= 0x10
        return bytes(damaged)
    return damage


def zeroed(data):
    return bytes(len(data))


def other_bytes(data):
    return bytes((index * 151 + 89) % 256 for index in range(len(data)))


# case -> (the record's path under zr1/, how it is damaged)
DAMAGED_RECORDS = {
    "damaged-sign-in": ("_/ds", cut_at_half),
    "damaged-save-data": ("_/u{user}s", flip_bit(-17)),
    "damaged-promotions": ("PromoSystem/u{user}s", zeroed),
    "damaged-gem-rescue": ("corva_gem_rescue/u{user}s", other_bytes),
    "damaged-shop-launch": ("corva_shop_launch/u{user}s", flip_bit(10)),
}
DAMAGE_WARNING = "[ZQPersistence] The record %s does not decode ("


def case_damaged_record(name):
    record, damage = DAMAGED_RECORDS[name]

    def run(args, folder):
        # A played folder, one record damaged, then two runs on it: both end
        # "done" with the server's records, as the same player unless the
        # damaged record held the sign-in (then as a new guest, and the
        # warning says so); only the first meets the damage. The backend's
        # admin port gives its store after each run.
        data = os.path.join(folder, "data")
        backend = soak.BackendProcess(args.backend, folder, 1, soak.DEFAULT_FAULT_RATE)
        runs, stores = [], []
        try:
            backend.ask("faults off")
            for index in range(3):
                runs.append(soak.ClientRun(args.client, backend, data, 1, soak.TIME_LIMIT))
                stores.append(soak.parse_store(backend.ask("store")))
                if index == 0:
                    check(runs[0].outcome() == "done", "the played run ended %s" % runs[0].outcome())
                    path = os.path.join(data, "zr1", record.format(user=runs[0].sessions()[0]))
                    with open(path, "rb") as source:
                        intact = source.read()
                    with open(path, "wb") as target:
                        target.write(damage(intact))
        finally:
            backend.stop()
            for index, run in enumerate(runs):
                TRANSCRIPT.append("--- corva, run %d (%s)\n%s\n%s" % (index + 1, run.outcome(), "\n".join(run.lines),
                                                                     run.errors))
        domain_path = record.format(user=runs[0].sessions()[0])[:-1]
        for index, (label, run) in enumerate(zip(("damaged", "next"), runs[1:])):
            check(run.outcome() == "done", "the %s run ended %s" % (label, run.outcome()))
            problem = soak.check_records(label, run, stores[index + 1])
            check(problem is None, problem)
            warnings = [line for line in run.errors.splitlines() if DAMAGE_WARNING % domain_path in line]
            check(len(warnings) == (1 if label == "damaged" else 0),
                  "the %s run warned %r about the damaged record" % (label, warnings))
            if warnings:
                check(("the sign-in" in warnings[0]) == (record == "_/ds"),
                      "the warning does not tell whether the sign-in is lost: %r" % warnings[0])
        first, damaged, after = (run.sessions() for run in runs)
        if record == "_/ds":
            check(damaged and damaged[0] != first[0] and "login window" in runs[1].lines,
                  "the damaged sign-in did not make a new guest: %r, %r" % (first, damaged))
        else:
            check(damaged == first, "the damaged run signed in as %r, the played one as %r" % (damaged, first))
        check(after == damaged, "the next run signed in as %r, the damaged one as %r" % (after, damaged))
        check(os.path.exists(os.path.join(data, "zr1-damaged", domain_path + "s")), "the damaged file was not kept")
    return run


def case_bad_options(args, folder):
    for words in (["--time-scale", "0"], ["--seed"], ["--frames", "3"], ["--time-limit", "soon"],
                  ["--analytics-endpoint", "http://127.0.0.1:1/"], ["--analytics-endpoint", "https://a@b/"],
                  ["--attribution-endpoint", "https://127.0.0.1:70000/"], ["--limit-extensions", "/dev/stdin"]):
        done = subprocess.run([args.client] + words, capture_output=True, text=True, timeout=30)
        TRANSCRIPT.append("--- corva %s (exit %d)\n%s" % (" ".join(words), done.returncode, done.stderr))
        check(done.returncode == 2, "%r exited with %d, not 2" % (words, done.returncode))
        check(done.stderr.startswith("corva: ") and "usage: corva" in done.stderr, "%r: no reason and usage" % words)
        check(done.stdout == "", "%r printed output" % words)
    # The backend's own: one line naming the bad value, exit 2.
    for words in (["--faults", "seven"], ["--faults", "4294967296"], ["--faults", "1", "--fault-rate", "1.5"],
                  ["--fault-rate", "0.1"]):
        done = subprocess.run([args.backend] + words, capture_output=True, text=True, timeout=30)
        TRANSCRIPT.append("--- corva-backend %s (exit %d)\n%s" % (" ".join(words), done.returncode, done.stderr))
        check(done.returncode == 2, "corva-backend %r exited with %d, not 2" % (words, done.returncode))
        check(len(done.stderr.splitlines()) == 1 and done.stderr.startswith("corva-backend: "),
              "corva-backend %r: not one line naming the reason: %r" % (words, done.stderr))
        check(done.stdout == "", "corva-backend %r printed output" % words)


def content_rows(table, column, name, content=CONTENT_DIR):
    """The (product, property) -> value rows of a bundle or a cost."""
    return {(row["product_name"], row["property_name"]): row["value"]
            for row in content_table(table, content) if row[column] == name}


def coin_offer(content=CONTENT_DIR):
    """The first bundled shop offer (campaign files by name) whose "buy"
    action's transaction costs coins alone: its name, the transaction, the
    coins it costs and what it gives, by "product:property"."""
    shop_types = (70, 80, 120, 130)
    transactions = {row["name"]: row for row in content_table("qbx.transactions", content)}
    folder = os.path.join(content, "Campaigns")
    for campaign in sorted(os.listdir(folder)):
        if not os.path.isdir(os.path.join(folder, campaign)):
            continue
        for name in sorted(os.listdir(os.path.join(folder, campaign))):
            with open(os.path.join(folder, campaign, name)) as source:
                offer = json.load(source)
            if not any(display["Type"]["layoutType"] in shop_types for display in offer["displayConfigs"]):
                continue
            for action in offer["actionConfigs"]:
                transaction = transactions.get(action["Parameter"])
                if action["ActionId"] != "buy" or action["MethodName"] != "Purchase" or transaction is None:
                    continue
                cost = content_rows("qbx.products_costs", "cost_name", transaction["cost_name"], content)
                if transaction["cost_type"] != "product" or list(cost) != [("coin", "amount")]:
                    continue
                goods = content_rows("qbx.bundle_products", "bundle_name", transaction["bundle_name"], content)
                return (os.path.splitext(name)[0], transaction["name"], cost[("coin", "amount")],
                        {"%s:%s" % key: value for key, value in goods.items()})
    return None


SOFT_PURCHASE = r"connection \d+: soft purchase (\S+) (\w+) changes=(\S*)$"


def case_shop_purchase(args, folder):
    """After its match the player opens and closes the settings popup and the
    profile window, then opens the shop from the main menu, buys the coin
    offer with its card's buy button, leaves the purchase's screen and the
    shop by their buttons: the price shown and paid and the goods given are
    the content's, and the backend charged and granted just that."""
    found = coin_offer()
    if found is None:
        raise Skipped("no bundled shop offer is paid with coins alone")
    offer, transaction, price, goods = found
    backend = Backend(args.backend, folder, [])
    try:
        code, lines, err = run_client(args.client, backend, os.path.join(folder, "data"),
                                      ["--open-menus", "--buy-offer", offer])
    finally:
        backend.stop()
    check_backend_paid(backend.log_lines, [check_played_and_rewarded(code, lines, err)])
    menus = [line for line in lines if line.startswith("menus ")]
    check(menus == OPEN_MENUS, "the menus were not visited as a player does: %r" % menus)
    # A promotion popup over the shop ("shop popup ..."), closed first, may come or not.
    shop = [line for line in lines if line.startswith(("shop ", "purchase ")) and not line.startswith("shop popup ")]
    check([line.split(" ")[0:2] for line in shop] == [["shop", "open"], ["shop", "list"], ["shop", "tap"],
                                                     ["purchase", offer], ["shop", "purchase-complete"],
                                                     ["shop", "tap"], ["shop", "back"]],
          "the shop visit's lines: %r" % shop)
    check(lines.index(shop[0]) > lines.index(next(line for line in lines if line.startswith("results coins="))),
          "the shop was opened before the match's road was back at the main menu")
    listed = shop[1].split(" ", 2)[2].split(",")
    check("70:%s" % offer in listed, "the shop did not list %s in its offer rows: %r" % (offer, listed))
    tapped = re.match(r"shop tap (\S+) BuyButton price=(.*)$", shop[2])
    check(tapped is not None and tapped.group(1) == offer, "not a tap on %s's buy button: %r" % (offer, shop[2]))
    check(re.search(r"\b%d\b" % price, tapped.group(2)) is not None,
          "the card shows the price %r, the content says %d coins" % (tapped.group(2), price))
    changes = {}
    for change in shop[3].split(" wallet=", 1)[1].split(","):
        key, values = change.split("=")
        before, after = values.split("->")
        changes[key] = int(after) - int(before)
    expected = dict(goods)
    expected["coin:amount"] = expected.get("coin:amount", 0) - price
    check(changes == expected, "the purchase changed the wallet by %r, the content says %r" % (changes, expected))
    paid = [match for match in (re.match(SOFT_PURCHASE, line) for line in backend.log_lines) if match]
    check(len(paid) == 1 and paid[0].group(1) == transaction and paid[0].group(2) == "OK",
          "the backend did not sell %s once: %r" % (transaction, [match.group(0) for match in paid]))
    charged = {}
    for change in paid[0].group(3).split(","):
        product, prop, delta, final = change.split(":")
        charged["%s:%s" % (product, prop)] = int(delta)
    check(charged == expected, "the backend charged and granted %r, the content says %r" % (charged, expected))
    check_records_match_store(lines, backend)


# Seeds of the soak (soak.py) whose faults once broke an invariant, each
# kept as a case of its own: the seed's whole run, checked as the soak checks
# it. The backend's faults are the same on every run; the client's own
# timing may take another road through them, so each seed's case is a
# regression net, the focused tests of each mend its pin.
SOAK_SEEDS = {
    3: "a paid claim's answer never sent, the connection kept: the claim waited for good",
    6: "a close while matchmaking was entering: the match scene loaded after the clean-up never started a match",
    26: "a lobby entry never answered: matchmaking waited for good",
    29: "a close just as the connecting state ended after the login: the reconnect popup closed with it",
    135: "failed logins left a reconnect popup that ran a reconnect over the live connection, which failed for good",
    152: "the login's profile never answered: the start-up waited for good, and the next start lost the account",
    451: "two requests past the answer time-out: the later one's time-out closed the connection made since",
    556: "the login's profile answered past the answer time-out: the start-up went on beside the reconnect",
    561: "an older match's claim answered late: the run quit before that reward was settled",
    705: "a client that hung up before its answer killed the backend with SIGPIPE",
    840: "a client that hung up before its answer killed the backend with SIGPIPE",
}


# The variable that selects the client's build environment in place of its
# build's ("Production").
ENVIRONMENT_VARIABLE = "CORVA_BUILD_ENVIRONMENT"


def case_saved_environment(args, folder):
    """The saved record is stamped with the environment the client runs in;
    a record of another environment is not loaded (the player signs in
    afresh, and the record is stamped with the new environment)."""
    data = os.path.join(folder, "data")
    selected = os.environ.pop(ENVIRONMENT_VARIABLE, None)
    backend = Backend(args.backend, folder, [])
    try:
        first = run_client(args.client, backend, data)
        os.environ[ENVIRONMENT_VARIABLE] = "Staging"
        second = run_client(args.client, backend, data)
    finally:
        os.environ.pop(ENVIRONMENT_VARIABLE, None)
        if selected is not None:
            os.environ[ENVIRONMENT_VARIABLE] = selected
        backend.stop()
    runs = [check_played_and_rewarded(*first), check_played_and_rewarded(*second)]
    check_backend_paid(backend.log_lines, runs)
    check("saved-record environment=Production existing-user=true" in first[1],
          "the first run's record: %r" % [line for line in first[1] if line.startswith("saved-record")])
    lines = second[1]
    check("login window" in lines and "login auto" not in lines, "the record of another environment was loaded")
    check(session_user(lines) != session_user(first[1]), "the second run kept the first run's user")
    check("saved-record environment=Staging existing-user=true" in lines,
          "the second run's record: %r" % [line for line in lines if line.startswith("saved-record")])


def case_soak_seed(seed):
    def run(args, folder):
        result, transcript = soak.run_seed(args.backend, args.client, seed, folder=folder)
        TRANSCRIPT.append(transcript)
        check(result.broken is None, "seed %d (%s): %s" % (seed, SOAK_SEEDS[seed], result.broken))
    return run


CASES = {
    "new-user": case_new_user,
    "returning-player": case_returning_player,
    "kept-store": case_kept_store,
    "card-packs": case_card_packs,
    "refused-opens": case_refused_opens,
    "login-retry": case_login_retry,
    "limit-extensions": case_limit_extensions,
    "claim-retries": case_claim_retries,
    "reconnect": case_reconnect,
    "claim-drop": case_claim_drop,
    "claim-answer-lost": case_claim_answer_lost,
    "deletion-warning": case_deletion_warning,
    "bad-options": case_bad_options,
    "first-run-cut-short": case_first_run_cut_short,
    "first-run-killed": case_first_run_killed,
    "tutorial": case_tutorial,
    "tutorial-sequence": case_tutorial_sequence,
    "tutorial-reconnect": case_tutorial_reconnect,
    "saved-environment": case_saved_environment,
    "open-menus": case_open_menus,
    "shop-purchase": case_shop_purchase,
}
for _seed in SOAK_SEEDS:
    CASES["soak-seed-%d" % _seed] = case_soak_seed(_seed)
for _name in DAMAGED_RECORDS:
    CASES[_name] = case_damaged_record(_name)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--backend", required=True)
    parser.add_argument("--client", required=True)
    parser.add_argument("--case", required=True, choices=sorted(CASES))
    args = parser.parse_args()
    folder = tempfile.mkdtemp(prefix="corva-e2e-")
    try:
        CASES[args.case](args, folder)
    except Skipped as reason:
        print("skipped %s: %s" % (args.case, reason))
        return SKIP_STATUS
    except (Failure, subprocess.TimeoutExpired, StopIteration) as failure:
        print("FAILED %s: %s" % (args.case, failure))
        print("\n".join(TRANSCRIPT))
        return 1
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    if os.environ.get("CORVA_E2E_VERBOSE"):
        print("\n".join(TRANSCRIPT))
    print("passed %s" % args.case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
