#!/usr/bin/env python3
"""Soak test of the worker binary, not run by CI:

    python3 tools/soak.py path/to/worker [--requests N] [--seed S]

Sends N (default 1,000,000) mixed request lines through one worker process
the way a host does: calls of the three functions with literal and stored
arguments, :store / :delete / :clear / :ping, unknown control commands and
malformed calls, and now and then an empty line or a lone CR (which get no
reply). Checks that every other line gets exactly one reply, of the kind it
must have where that is known ("=" for a well-formed literal call, "!" for a
malformed one, "=ok" / "=pong" for the commands), that the worker ends with
status 0 when its input closes, and that its peak resident memory at the end
is within 10 % of the peak after the first 10,000 requests.

Stored values use a fixed set of names, so the table stays bounded and any
growth of memory is the worker's own. Prints the figures; exits 1 on any
failed check.
"""

import argparse
import os
import random
import subprocess
import sys
import threading
import time

SEP = "\x1f"
CHECKPOINT = 10_000
NAMES = ["n%d" % i for i in range(48)] + ["", "caf\u00e9", "a\"b", "x "]


def num(rng, lo, hi):
    x = rng.uniform(lo, hi)
    return repr(round(x * 2) / 2) if rng.random() < 0.3 else repr(round(x, 3))


def body(rng, spread=6.0, speed=8.0):
    shape = ("Left %s" % num(rng, 0.2, 1.2) if rng.random() < 0.5
             else "Right (%s,%s)" % (num(rng, 0.3, 2), num(rng, 0.3, 2)))
    return "((%s,%s),(%s,%s),%s,(%s,%s))" % (num(rng, -spread, spread), num(rng, -spread, 8),
                                             num(rng, -speed, speed), num(rng, -speed, speed),
                                             shape, num(rng, 0, 1), num(rng, 0, 1))


def static(rng):
    k = rng.random()
    if k < 0.3:
        shape = "Left %s" % num(rng, 0.5, 3)
    elif k < 0.6:
        shape = "Right (Left (%s,%s))" % (num(rng, 1, 12), num(rng, 0.5, 3))
    else:
        shape = "Right (Right (%s,%s,%s))" % (num(rng, 1, 12), num(rng, 0.5, 3),
                                             num(rng, -90, 90))
    return "((%s,%s),%s,(%s,%s))" % (num(rng, -8, 8), num(rng, -4, 8), shape, num(rng, 0, 1),
                                     num(rng, 0, 1))


def level(rng):
    return "[" + ",".join(["((0,10),Right (Left (40,2)),(0.8,0.1))"] +
                          [static(rng) for _ in range(rng.randint(0, 4))]) + "]"


def bodies(rng):
    return "[" + ",".join(body(rng) for _ in range(rng.randint(0, 12))) + "]"


def call(*fields):
    return SEP.join(fields)


# Each maker gives (line, expected reply prefix or None when it depends on
# the stored values at that moment, or False for a line that gets no reply).
def m_update(rng):
    return call("update_objects", rng.choice(["0.016666666666666666", "0.1", "0", "-0.5"]),
                rng.choice(["9.81", "0", "-3"]), level(rng), bodies(rng)), "=["


def m_collide(rng):
    return call("check_collision", num(rng, 0, 3), static(rng), body(rng)), "="


def m_ground(rng):
    tested = "((%s,8.5),(0,0),Left 0.5,(0.5,0.5))" % num(rng, -5, 5)
    return call("is_on_ground", num(rng, 0, 1), level(rng), bodies(rng), tested), "="


def m_stored_call(rng):
    ref = lambda: "@" + rng.choice(NAMES)
    k = rng.random()
    if k < 0.5:
        return call("update_objects", ref(), ref(), ref(), ref()), None
    if k < 0.75:
        return call("is_on_ground", ref(), ref(), ref(), ref()), None
    return call("check_collision", ref(), ref(), ref()), None


def m_store(rng):
    text = rng.choice([level(rng), bodies(rng), "0.016666666666666666", " 9.81 ", body(rng),
                       static(rng), "[]", "", "not a value"])
    return call(":store", rng.choice(NAMES), text), "=ok"


def m_delete(rng):
    return call(":delete", rng.choice(NAMES)), "=ok"


def m_clear(rng):
    return ":clear", "=ok"


def m_ping(rng):
    return ":ping", "=pong"


def m_unknown_control(rng):
    return rng.choice([":PING", ":ping" + SEP, ":", ":store" + SEP + "a", ":delete",
                       ":clear" + SEP + "x", ":a\rb", ":quit" + SEP]), "!unknown control command: :"


def m_malformed(rng):
    good = [level(rng), bodies(rng), body(rng), static(rng), "1.5"]
    k = rng.randint(0, 9)
    if k == 0:
        return call("Update_objects", *good[:4]), "!Function: "
    if k == 1:
        return call("update_objects", *good[:rng.choice([0, 1, 2, 3, 5])]), "!update_objects expects"
    if k == 2:
        return call("check_collision", "1", body(rng), static(rng)), "!could not parse argument 1"
    if k == 3:
        return call("is_on_ground", "1", "[]", "[]", body(rng)[:-1]), "!could not parse argument 3"
    if k == 4:
        return call("update_objects", "0.1", "9.81", level(rng), bodies(rng)[:-1] + ",]"), \
            "!could not parse argument 3"
    if k == 5:
        junk = "".join(rng.choice("()[],-.0123456789eELeftRightNaN \t\u00a0\u2028\u00e9\r")
                       for _ in range(rng.randint(0, 200)))
        return call("check_collision", junk, junk, junk), "!"
    if k == 6:
        return " :ping", "!Function:  :ping not found!"
    if k == 7:
        return "\ufeff:ping", "!Function: \ufeff:ping not found!"
    if k == 8:
        return call("update_objects", "((" * 2000 + "1" + "))" * 2000, "9.81", "[]", "[]"), "=[]"
    return call("check_collision", "1e99999999999", static(rng), body(rng)), "="


def m_empty(rng):
    return rng.choice(["", "\r"]), False


MIX = [(m_update, 22), (m_collide, 20), (m_ground, 14), (m_stored_call, 10), (m_store, 9),
       (m_delete, 2), (m_clear, 0.2), (m_ping, 3), (m_unknown_control, 2), (m_malformed, 15.8),
       (m_empty, 2)]


def make_pool(rng, size):
    makers = [m for m, _ in MIX]
    weights = [w for _, w in MIX]
    return [rng.choices(makers, weights)[0](rng) for _ in range(size)]


def peak_and_current_kib(pid):
    hwm = rss = None
    with open("/proc/%d/status" % pid) as f:
        for row in f:
            if row.startswith("VmHWM:"):
                hwm = int(row.split()[1])
            elif row.startswith("VmRSS:"):
                rss = int(row.split()[1])
    return hwm, rss


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("worker")
    ap.add_argument("--requests", type=int, default=1_000_000)
    ap.add_argument("--seed", type=int, default=9)
    args = ap.parse_args()

    rng = random.Random(args.seed)
    pool = make_pool(rng, 20_000)
    # The sequence of requests, as indices into the pool; the writer and the
    # reader walk it alike.
    order = [rng.randrange(len(pool)) for _ in range(args.requests)]

    proc = subprocess.Popen([args.worker], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            bufsize=0)
    checkpoint_seen = threading.Event()
    all_answered = threading.Event()
    figures = {}
    failures = []

    def writer():
        batch = []
        for i, k in enumerate(order):
            batch.append(pool[k][0].encode() + b"\n")
            if len(batch) == 256 or i + 1 == CHECKPOINT:
                proc.stdin.write(b"".join(batch))
                batch = []
            if i + 1 == CHECKPOINT:
                # Nothing more goes in until the reader has measured.
                checkpoint_seen.wait()
        proc.stdin.write(b"".join(batch))
        # The input stays open until the memory at the end has been read: a
        # worker that has exited has no figures left to read.
        all_answered.wait()
        proc.stdin.close()

    def measure():
        figures["checkpoint"] = peak_and_current_kib(proc.pid)
        checkpoint_seen.set()

    # Which request each reply answers: the requests that get one, in order.
    answered = [(i, k) for i, k in enumerate(order) if pool[k][1] is not False]
    no_reply = len(order) - len(answered)
    # The reply that completes the first CHECKPOINT requests.
    last_before = sum(1 for i, _ in answered if i < CHECKPOINT)

    start = time.monotonic()
    thread = threading.Thread(target=writer, daemon=True)
    thread.start()
    if last_before == 0:
        measure()

    replies = 0
    pending = b""
    fd = proc.stdout.fileno()
    while replies < len(answered):
        chunk = os.read(fd, 1 << 20)
        if not chunk:
            failures.append("worker closed its output after %d replies" % replies)
            break
        pending += chunk
        lines = pending.split(b"\n")
        pending = lines.pop()
        for reply in lines:
            if replies == len(answered):
                failures.append("extra reply %r" % reply[:200])
                continue
            i, k = answered[replies]
            prefix = pool[k][1]
            replies += 1
            text = reply.decode("utf-8", errors="replace")
            if (prefix is None and text[:1] not in ("=", "!")) or \
               (prefix is not None and not text.startswith(prefix)):
                if len(failures) < 20:
                    failures.append("request %d %r: reply %r, expected %r..."
                                    % (i + 1, pool[k][0][:120], text[:200], prefix))
            if replies == last_before:
                measure()
    end_figures = peak_and_current_kib(proc.pid)
    checkpoint_seen.set()
    all_answered.set()
    rest = pending + proc.stdout.read()
    status = proc.wait()
    thread.join()
    elapsed = time.monotonic() - start
    if rest:
        failures.append("output after the last reply %r" % rest[:200])
    if status != 0:
        failures.append("worker exit status %d" % status)

    print("requests sent:            %d" % args.requests)
    print("replies expected:         %d" % len(answered))
    print("replies received:         %d" % replies)
    print("requests without a reply: %d (empty lines and lone CRs)" % no_reply)
    print("elapsed:                  %.1f s (%.0f requests/s)" % (elapsed, args.requests / elapsed))
    if "checkpoint" in figures:
        hwm, rss = figures["checkpoint"]
        end_hwm, end_rss = end_figures
        growth = (end_hwm - hwm) / hwm
        print("after %d requests:     peak RSS %d KiB, RSS %d KiB" % (CHECKPOINT, hwm, rss))
        print("at the end:               peak RSS %d KiB, RSS %d KiB (peak %+.1f %%)"
              % (end_hwm, end_rss, 100 * growth))
        if growth > 0.10:
            failures.append("peak RSS grew by %.1f %%" % (100 * growth))
    for f in failures:
        print("FAILED: " + f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
