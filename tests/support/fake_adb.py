#!/usr/bin/python3 -S
"""A scripted stand-in for adb, for tests.

Installed (copied or linked) as <dir>/platform-tools/adb; <dir> holds:
  rules.json   list of rules, first match wins:
               {"args": [...], "if": {key: value}, "out": str, "err": str, "rc": int,
                "delay": seconds, "hang": bool, "set": {key: value}, "times": n,
                "stdin": str, "until": key}
               In "args", "*" matches one argument and a final "**" the rest.
               "stdin" must equal what the call read from its standard input.
               "if" compares with state.json (a missing key reads as null).
               "out" and "err" may name state keys as {key}.
               In the keys and values of "set", {$N} stands for argument N (0 is the
               first argument after "adb"): "set": {"global.{$6}": "{$7}"} keeps what
               `settings put global KEY VALUE` wrote.
               "read": a state key, {$N} allowed: prints its value and a line feed after
               "out", or "null" when the key is missing, as `settings get` does.
               "daemonStart": true prints adb's two server start lines first (below).
               "until" holds the call, before it answers, until that state key is true:
               a test decides when a slow command ends, without guessing a delay.
  state.json   shared state across calls (paired, connected, owner, ...).
               "serverDown": true stands for an adb server another program killed: the
               next call, whatever its rule, prints "* daemon not running; starting now
               at tcp:5037" and "* daemon started successfully" on stderr before its
               answer, as real adb does, and sets it back to false.
  calls.jsonl  every call, one JSON object a line, appended: {"args": [...], "stdin": str}.
Like adb, `pair HOST:PORT` without a code prints "Enter pairing code: " and reads one line
of standard input (the line feed kept); every other call reads nothing ("stdin" is "").
Unmatched calls print a complaint on stderr and exit 1, so a missing rule shows in tests,
except `version` and `mdns check`, which every discovery asks once: without a rule of their
own they answer as Android's platform-tools 35 do, and are not written to calls.jsonl.
`track-devices` without a rule of its own is not written there either: it stays open and,
like adb's server, writes the device list (serial and state of each line of what the first
`devices -l` rule would print now) as four hex digits of length and the list, at once and
again whenever that list changes, until it is killed or its reader goes.
"""
import fcntl
import json
import os
import sys
import time

here = os.path.dirname(os.path.dirname(os.path.abspath(sys.argv[0])))
args = sys.argv[1:]


def locked(fn):
    with open(os.path.join(here, ".lock"), "a+") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        try:
            return fn()
        finally:
            fcntl.flock(lock, fcntl.LOCK_UN)


def load(name, default):
    try:
        with open(os.path.join(here, name), encoding="utf-8") as f:
            return json.load(f)
    except (FileNotFoundError, json.JSONDecodeError):
        return default


def matches(pattern, actual):
    for i, p in enumerate(pattern):
        if p == "**":
            return True
        if i >= len(actual) or (p != "*" and p != actual[i]):
            return False
    return len(pattern) == len(actual)


def read_input():
    if len(args) != 2 or args[0] != "pair":
        return ""
    sys.stdout.write("Enter pairing code: ")
    sys.stdout.flush()
    return sys.stdin.readline()


received = read_input()


BUILT_IN = {
    ("version",): "Android Debug Bridge version 1.0.41\nVersion 35.0.2-12147458\nInstalled as %s\n"
                  % os.path.abspath(sys.argv[0]),
    ("mdns", "check"): "mdns daemon version [Openscreen discovery 0.0.0]\n",
}


def choose():
    if tuple(args) in BUILT_IN and not any(matches(r.get("args", []), args) for r in load("rules.json", [])):
        return {"out": BUILT_IN[tuple(args)]}, {}, False
    with open(os.path.join(here, "calls.jsonl"), "a", encoding="utf-8") as f:
        f.write(json.dumps({"args": args, "stdin": received}) + "\n")
    rules = load("rules.json", [])
    state = load("state.json", {})
    used = state.setdefault("_used", {})
    restarted = state.get("serverDown") is True
    if restarted:
        state["serverDown"] = False
        save(state)
    for index, rule in enumerate(rules):
        if not matches(rule.get("args", []), args):
            continue
        if "stdin" in rule and rule["stdin"] != received:
            continue
        if any(state.get(k) != v for k, v in rule.get("if", {}).items()):
            continue
        if "times" in rule and used.get(str(index), 0) >= rule["times"]:
            continue
        used[str(index)] = used.get(str(index), 0) + 1
        state.update({with_args(k): with_args(v) for k, v in rule.get("set", {}).items()})
        save(state)
        view = {k: v for k, v in state.items() if not k.startswith("_")}
        return rule, view, restarted or rule.get("daemonStart") is True
    return None, {}, restarted


def with_args(value):
    if not isinstance(value, str):
        return value
    for i, arg in enumerate(args):
        value = value.replace("{$%d}" % i, arg)
    return value


def save(state):
    with open(os.path.join(here, "state.json"), "w", encoding="utf-8") as f:
        json.dump(state, f)


def track_devices():
    """The built-in `track-devices`: polls what `devices -l` would print, writes changes."""
    def listing():
        def read():
            try:
                with open(os.path.join(here, "rules.json"), encoding="utf-8") as f:
                    rules = json.load(f)
                with open(os.path.join(here, "state.json"), encoding="utf-8") as f:
                    state = json.load(f)
            except FileNotFoundError:
                return [], {}
            except json.JSONDecodeError:
                return None
            return rules, state
        loaded = locked(read)
        if loaded is None:
            return None
        rules, state = loaded
        used = state.get("_used", {})
        for index, rule in enumerate(rules):
            if not matches(rule.get("args", []), ["devices", "-l"]):
                continue
            if any(state.get(k) != v for k, v in rule.get("if", {}).items()):
                continue
            if "times" in rule and used.get(str(index), 0) >= rule["times"]:
                continue
            text = rule.get("out", "")
            for key, value in state.items():
                text = text.replace("{%s}" % key, str(value))
            lines = []
            for line in text.splitlines():
                words = line.split()
                if len(words) >= 2 and not line.startswith("List of devices"):
                    lines.append("%s\t%s\n" % (words[0], words[1]))
            return "".join(lines)
        return ""

    def stamps():
        result = []
        for name in ("rules.json", "state.json"):
            try:
                info = os.stat(os.path.join(here, name))
                result.append((info.st_mtime_ns, info.st_size, info.st_ino))
            except FileNotFoundError:
                result.append(None)
        return result

    last = None
    seen = None
    read_at = 0.0
    while True:
        files = stamps()
        # Two writes within one tick of the file system's clock may leave the same stamps:
        # the files are read again now and then all the same.
        fresh = files != seen or time.monotonic() - read_at > 0.2
        now = listing() if fresh else last
        if now is not None and fresh:
            seen = files
            read_at = time.monotonic()
        if now is not None and now != last:
            data = now.encode("utf-8")
            try:
                sys.stdout.buffer.write(b"%04x" % len(data) + data)
                sys.stdout.buffer.flush()
            except BrokenPipeError:
                sys.exit(0)
            last = now
        if os.getppid() == 1:
            sys.exit(0)
        time.sleep(0.01)


if args == ["track-devices"] and not any(matches(r.get("args", []), args) for r in load("rules.json", [])):
    track_devices()

rule, state, server_started = locked(choose)
# adb checks its server before anything else, so these lines come first.
if server_started:
    sys.stderr.write("* daemon not running; starting now at tcp:5037\n* daemon started successfully\n")
    sys.stderr.flush()
if rule is None:
    sys.stderr.write("fake adb: no rule for: %s\n" % " ".join(args))
    sys.exit(1)


def fill(text):
    for key, value in state.items():
        text = text.replace("{%s}" % key, str(value))
    return text


if rule.get("delay"):
    time.sleep(rule["delay"])
while rule.get("until") and load("state.json", {}).get(rule["until"]) is not True:
    time.sleep(0.02)
if rule.get("out"):
    sys.stdout.write(fill(rule["out"]))
    sys.stdout.flush()
if "read" in rule:
    value = state.get(with_args(rule["read"]))
    sys.stdout.write("%s\n" % ("null" if value is None else value))
    sys.stdout.flush()
if rule.get("err"):
    sys.stderr.write(fill(rule["err"]))
    sys.stderr.flush()
if rule.get("hang"):
    while True:
        time.sleep(1)
sys.exit(rule.get("rc", 0))
