"""Round trip of one request and its reply, as the host sees it.

Sends 100,000 ":ping" lines to the worker, one at a time, waiting for each
reply before the next, and does the same against the line-echo program built
beside it. Prints the mean round trip of each and their ratio.

    python3 bench/roundtrip.py [build-dir] [--count N] [--runs R]
"""

import argparse
import os
import subprocess
import sys
import time


def round_trips(path, count):
    """Seconds per request/reply pair, `count` pairs in a row."""
    proc = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            bufsize=0)
    out_fd, in_fd = proc.stdout.fileno(), proc.stdin.fileno()
    request = b":ping\n"
    for _ in range(100):  # warm up
        os.write(in_fd, request)
        os.read(out_fd, 64)
    start = time.perf_counter()
    for _ in range(count):
        os.write(in_fd, request)
        reply = os.read(out_fd, 64)
        # One small reply arrives in one read; anything else is a fault.
        if not reply.endswith(b"\n"):
            raise SystemExit("%s: bad reply %r" % (path, reply))
    elapsed = time.perf_counter() - start
    proc.stdin.close()
    proc.wait()
    proc.stdout.close()
    return elapsed / count


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--count", type=int, default=100_000)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    programs = {
        "worker": os.path.join(args.build, "app", "worker"),
        "echo": os.path.join(args.build, "bench", "line_echo"),
    }
    best = {}
    # Alternate the two so that a busy moment of the machine hits both alike;
    # keep each one's best run.
    for _ in range(args.runs):
        for name, path in programs.items():
            t = round_trips(path, args.count)
            best[name] = min(best.get(name, t), t)
    for name in programs:
        print("%-7s %.2f us per round trip (best of %d runs of %d)"
              % (name, best[name] * 1e6, args.runs, args.count))
    print("worker / echo: %.3f" % (best["worker"] / best["echo"]))


if __name__ == "__main__":
    sys.exit(main())
