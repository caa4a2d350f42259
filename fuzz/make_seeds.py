#!/usr/bin/env python3
"""Writes the fuzz seed corpora again from the tests.

    python3 fuzz/make_seeds.py path/to/worker

corpus/lines: the request lines that the end-to-end tests send, recorded by
running each test against a wrapper that copies the worker's input; cut into
small multi-line inputs (a :store line stays with the calls after it), plus
the small benchmark scene.
corpus/props: the value texts of the reading tests, each behind the byte that
picks the value-text check, a few float bit patterns, and update inputs.

The output depends only on the tests, so running it again after the tests
change gives the new corpus; old files are removed first.
"""

import glob
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
MAX_INPUT = 4000     # below libFuzzer's default input length limit
MAX_LINE_SEEDS = 160
CHUNKS_PER_SESSION = 4


def put(directory, data):
    name = hashlib.sha1(data).hexdigest()[:16]
    with open(os.path.join(directory, name), "wb") as f:
        f.write(data)


def record_sessions(worker):
    """The inputs that the end-to-end tests give the worker, one per start."""
    rec = tempfile.mkdtemp(prefix="seed-rec-")
    wrapper = os.path.join(rec, "worker")
    with open(wrapper, "w") as f:
        f.write('#!/bin/sh\nexec tee "%s/$$.in" | exec "%s"\n' % (rec, os.path.abspath(worker)))
    os.chmod(wrapper, 0o755)
    for script in sorted(glob.glob(os.path.join(ROOT, "tests", "e2e", "test_*.py"))):
        # Some checks (timing, closed pipes) may fail through the wrapper; only
        # the recorded input matters here.
        subprocess.run([sys.executable, script, wrapper], capture_output=True, timeout=600,
                       cwd=os.path.dirname(script))
    sessions = []
    for path in sorted(glob.glob(os.path.join(rec, "*.in"))):
        with open(path, "rb") as f:
            sessions.append(f.read())
    shutil.rmtree(rec)
    return sessions


def chunks(session):
    """Runs of whole lines of at most MAX_INPUT bytes, at most
    CHUNKS_PER_SESSION of them; longer lines are dropped. Each run after the
    first starts with the session's latest :store lines before it, so its
    "@name" arguments still find their values."""
    out, cur, stores = [], b"", {}
    for line in session.split(b"\n"):
        if len(line) + 1 > MAX_INPUT:
            continue
        if cur and len(cur) + len(line) + 1 > MAX_INPUT:
            out.append(cur)
            cur = b"".join(v for v in stores.values())
            if len(cur) > MAX_INPUT // 2:
                cur = b""
        cur += line + b"\n"
        if line.startswith(b":store\x1f"):
            stores[line.split(b"\x1f")[1]] = line + b"\n"
    if cur.strip():
        out.append(cur)
    return out[:CHUNKS_PER_SESSION]


ESCAPE = re.compile(rb'\\(u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|x[0-9A-Fa-f]{1,2}|[0-7]{1,3}|.)')
SIMPLE = {b"n": b"\n", b"t": b"\t", b"r": b"\r", b"v": b"\v", b"f": b"\f", b"a": b"\a",
          b"b": b"\b", b"0": b"\0", b"\\": b"\\", b'"': b'"', b"'": b"'"}


def unescape(body):
    def one(m):
        e = m.group(1)
        if e[:1] in (b"u", b"U"):
            return chr(int(e[1:], 16)).encode("utf-8", "surrogatepass")
        if e[:1] == b"x":
            return bytes([int(e[1:], 16)])
        if e[:1].isdigit() and e != b"0":
            return bytes([int(e, 8) & 0xFF])
        return SIMPLE.get(e, e)
    return ESCAPE.sub(one, body)


# Adjacent C++ string literals, concatenated: "a" "b" is one text.
LITERAL = re.compile(rb'"((?:[^"\\\n]|\\.)*)"((?:\s*"(?:[^"\\\n]|\\.)*")*)')


def value_texts():
    texts = set()
    for name in ("test_value_read.cpp", "test_value_roundtrip.cpp", "test_arg_decode.cpp"):
        with open(os.path.join(ROOT, "tests", "bridge", name), "rb") as f:
            source = f.read()
        for m in LITERAL.finditer(source):
            parts = [m.group(1)] + re.findall(rb'"((?:[^"\\\n]|\\.)*)"', m.group(2))
            text = b"".join(unescape(p) for p in parts)
            if text and not text.startswith(b"#") and len(text) < MAX_INPUT:
                texts.add(text)
    return sorted(texts)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    lines_dir = os.path.join(HERE, "corpus", "lines")
    props_dir = os.path.join(HERE, "corpus", "props")
    for d in (lines_dir, props_dir):
        shutil.rmtree(d, ignore_errors=True)
        os.makedirs(d)

    seeds = set()
    for session in record_sessions(sys.argv[1]):
        seeds.update(chunks(session))
    with open(os.path.join(ROOT, "bench", "scenes", "pile-10.txt"), "rb") as f:
        seeds.add(f.read())
    # Many small inputs beat a few big ones; keep the smallest, ties by bytes.
    for data in sorted(seeds, key=lambda s: (len(s), s))[:MAX_LINE_SEEDS]:
        put(lines_dir, data)

    for text in value_texts():
        put(props_dir, b"\x01" + text)
    for bits in (0x00000000, 0x80000000, 0x00000001, 0x007FFFFF, 0x00800000, 0x3DCCCCCC,
                 0x3DCCCCCD, 0x50061C46, 0x4C8DD1E8, 0x7F7FFFFF, 0x7F800000, 0xFF800000,
                 0x7FC00000, 0xFFC00001):
        put(props_dir, b"\x00" + bits.to_bytes(4, "little"))
    # Update inputs: the provider reads from the end, so these are just bytes
    # that give a few bodies near each other and a floor.
    for seed in range(8):
        data = bytes((seed * 37 + i * 11) % 256 for i in range(60 + seed * 20))
        put(props_dir, b"\x02" + data)


if __name__ == "__main__":
    main()
