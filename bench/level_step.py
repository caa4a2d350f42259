"""One update_objects step of the level scene (2,000 bodies resting on 100,000
static tiles, bench/scenes/make_scenes.py), through pipes, for one or two
workers. With two, the runs alternate (old, new, old, new, ...) so that both
see the same machine load, and their replies must be the same bytes. A run
starts a fresh worker, writes the request line and times until the whole reply
has arrived (reading the request is included). Prints every time, the medians
and their ratio.

    python3 bench/level_step.py NEW_WORKER [OLD_WORKER] [--rounds R]
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "scenes"))
import make_scenes  # noqa: E402


def one_step(worker, line):
    proc = subprocess.Popen([worker], stdin=subprocess.PIPE, stdout=subprocess.PIPE, bufsize=0)
    start = time.perf_counter()
    proc.stdin.write(line)
    proc.stdin.flush()
    reply = proc.stdout.readline()
    seconds = time.perf_counter() - start
    proc.stdin.close()
    proc.wait()
    proc.stdout.close()
    if not reply.startswith(b"=["):
        raise SystemExit("%s: error reply %r" % (worker, reply[:200]))
    return seconds, reply


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("new")
    parser.add_argument("old", nargs="?")
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()
    line = (make_scenes.request_line(*make_scenes.level()) + "\n").encode()
    workers = [("new", args.new)] + ([("old", args.old)] if args.old else [])
    if args.old:
        workers.reverse()  # old first in every round
    times = {name: [] for name, _ in workers}
    replies = set()
    print("request %d bytes" % len(line))
    for r in range(args.rounds):
        for name, path in workers:
            seconds, reply = one_step(path, line)
            times[name].append(seconds)
            replies.add(reply)
            print("round %d %-3s %10.3f s" % (r, name, seconds), flush=True)
    for name, _ in workers:
        print("%-3s median %10.3f s" % (name, statistics.median(times[name])))
    if args.old:
        print("old / new: %.1fx" % (statistics.median(times["old"]) / statistics.median(times["new"])))
        if len(replies) != 1:
            raise SystemExit("the workers' replies differ")
        print("replies: the same %d bytes" % len(replies.pop()))


if __name__ == "__main__":
    sys.exit(main())
