#!/usr/bin/env python3
"""Checks that every worker build given answers requests.txt with the same
bytes, and with the bytes of replies.txt, one reply per non-empty line.

    python3 tests/determinism/check.py WORKER [WORKER ...]
    python3 tests/determinism/check.py --write WORKER   # replies.txt anew

On a difference it names the builds and shows the first request whose
replies differ.
"""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REQUESTS = os.path.join(HERE, "requests.txt")
REPLIES = os.path.join(HERE, "replies.txt")


def answer(worker, requests):
    done = subprocess.run([worker], input=requests, capture_output=True, timeout=600)
    if done.returncode != 0:
        sys.exit("%s ended with status %d: %s" % (worker, done.returncode,
                                                   done.stderr.decode(errors="replace")[:2000]))
    return done.stdout


def first_difference(requests, a, b):
    asked = [r for r in requests.split(b"\n")[:-1] if r.rstrip(b"\r")]
    ra, rb = a.split(b"\n"), b.split(b"\n")
    for i in range(max(len(ra), len(rb))):
        x = ra[i] if i < len(ra) else b"(no reply)"
        y = rb[i] if i < len(rb) else b"(no reply)"
        if x != y:
            req = asked[i] if i < len(asked) else b"(no request)"
            return "reply %d differs\n  request: %r\n  %r\n  %r" % (
                i + 1, req[:300], x[:300], y[:300])
    return "no line differs"


def main():
    args = sys.argv[1:]
    write = args[:1] == ["--write"]
    workers = args[1:] if write else args
    if not workers:
        sys.exit(__doc__)
    with open(REQUESTS, "rb") as f:
        requests = f.read()
    expected_count = sum(1 for r in requests.split(b"\n")[:-1] if r.rstrip(b"\r"))

    outputs = [(w, answer(w, requests)) for w in workers]
    for w, out in outputs:
        if out.count(b"\n") != expected_count or not out.endswith(b"\n"):
            sys.exit("%s: %d reply lines for %d requests" % (w, out.count(b"\n"), expected_count))
    if write:
        with open(REPLIES, "wb") as f:
            f.write(outputs[0][1])
        print("wrote %s: %d replies" % (REPLIES, expected_count))
        return
    with open(REPLIES, "rb") as f:
        reference = ("replies.txt", f.read())
    failed = False
    for w, out in outputs:
        if out != reference[1]:
            failed = True
            print("DIFFERENT: %s against %s: %s" % (w, reference[0],
                                                    first_difference(requests, out, reference[1])))
    if failed:
        sys.exit(1)
    print("same %d reply bytes (%d replies) from %d builds and replies.txt"
          % (len(reference[1]), expected_count, len(outputs)))


if __name__ == "__main__":
    main()
