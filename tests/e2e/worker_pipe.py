"""Drives the worker binary over pipes the way the host does."""

import os
import select
import subprocess
import time
import unittest

# Generous: the sanitizer build is several times slower.
REPLY_TIMEOUT = 30.0


class Worker:
    """A running worker; `ask` writes one line and waits for its reply."""

    def __init__(self, path, **popen_args):
        args = dict(stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                    stderr=subprocess.PIPE, bufsize=0)
        args.update(popen_args)
        self.proc = subprocess.Popen([path], **args)
        self.pending = bytearray()

    def close(self):
        """Kills the worker if still running and closes the pipes; for cleanup
        after a failed check."""
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        for pipe in (self.proc.stdin, self.proc.stdout, self.proc.stderr):
            if pipe is not None:
                try:
                    pipe.close()
                except BrokenPipeError:
                    pass

    def send(self, data):
        self.proc.stdin.write(data)
        self.proc.stdin.flush()

    def read_line(self, timeout=REPLY_TIMEOUT):
        """The next reply line without its LF; fails if none arrives in time,
        so a reply that sits unflushed in the worker shows as a failure."""
        deadline = time.monotonic() + timeout
        fd = self.proc.stdout.fileno()
        while True:
            end = self.pending.find(b"\n")
            if end >= 0:
                line = bytes(self.pending[:end])
                del self.pending[:end + 1]
                return line
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                raise AssertionError("no reply within %.0f s; got so far %r"
                                     % (timeout, bytes(self.pending[:200])))
            chunk = os.read(fd, 1 << 20)
            if not chunk:
                raise AssertionError("worker closed its output; got so far %r"
                                     % bytes(self.pending[:200]))
            self.pending += chunk

    def ask(self, line):
        self.send(line + b"\n")
        return self.read_line()

    def finish(self, timeout=REPLY_TIMEOUT):
        """Closes the worker's input and returns (rest of stdout, stderr, status)."""
        try:
            self.proc.stdin.close()
        except BrokenPipeError:
            pass
        self.proc.stdin = None  # communicate must not touch it again
        out, err = self.proc.communicate(timeout=timeout)
        self.close()
        return bytes(self.pending) + (out or b""), err, self.proc.returncode


def run(path, data, timeout=REPLY_TIMEOUT):
    """Feeds `data` as the whole input; returns (stdout, stderr, status)."""
    done = subprocess.run([path], input=data, capture_output=True, timeout=timeout)
    return done.stdout, done.stderr, done.returncode


class SessionTest(unittest.TestCase):
    """One worker per test, asked one line at a time; it must end cleanly:
    nothing left unread, nothing on standard error, status 0."""

    worker_path = None  # set by the script from its command line

    def setUp(self):
        self.worker = Worker(self.worker_path)
        self.addCleanup(self.worker.close)

    def tearDown(self):
        out, err, status = self.worker.finish()
        self.assertEqual((out, err, status), (b"", b"", 0))

    def check_table(self, cases):
        for request, reply in cases:
            with self.subTest(request=request[:120]):
                self.assertEqual(self.worker.ask(request), reply)
