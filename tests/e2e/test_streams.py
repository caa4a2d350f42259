"""Whole input streams: how the worker starts, ends and fails."""

import os
import sys
import unittest

from worker_pipe import Worker, run

WORKER = None

# (input, stdout) of runs that end with status 0 and nothing on stderr.
CLEAN_ENDS = [
    (b"", b""),
    (b"\n\r\n\n", b""),
    (b":ping", b"=pong\n"),
    (b":ping\r", b"=pong\n"),
    (b":ping\n:ping", b"=pong\n=pong\n"),
    (b":ping\n:quit\n:ping\n", b"=pong\n=bye\n"),
    # Bytes after :quit are never judged, not even when read ahead with it.
    (b":quit\n\xff\xfe\n:ping\n\xe2\x82", b"=bye\n"),
    (b":quit", b"=bye\n"),
    # Well-formed sequences at the edges of each length.
    (b":\xc2\x80\xdf\xbf\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbf"
     b"\xf0\x90\x80\x80\xf4\x8f\xbf\xbf",
     b"!unknown control command: :\xc2\x80\xdf\xbf\xe0\xa0\x80\xed\x9f\xbf"
     b"\xee\x80\x80\xef\xbf\xbf\xf0\x90\x80\x80\xf4\x8f\xbf\xbf\n"),
]

# Bad bytes put on the third line, between ":ping" and its end.
INVALID_UTF8 = [
    b"\x80",              # stray continuation byte
    b"\xff",
    b"\xc0\xaf",          # overlong "/"
    b"\xc1\xbf",
    b"\xe0\x9f\xbf",      # overlong three-byte form
    b"\xf0\x8f\xbf\xbf",  # overlong four-byte form
    b"\xed\xa0\x80",      # surrogate U+D800
    b"\xed\xbf\xbf",      # surrogate U+DFFF
    b"\xf4\x90\x80\x80",  # above U+10FFFF
    b"\xf5\x80\x80\x80",
    b"\xe2\x82",          # cut off by the line end
    b"\xc3x",
]


class Ends(unittest.TestCase):
    def test_clean_ends(self):
        for data, expected in CLEAN_ENDS:
            with self.subTest(data=data):
                self.assertEqual(run(WORKER, data), (expected, b"", 0))

    def test_invalid_utf8_on_third_line(self):
        for bad in INVALID_UTF8:
            with self.subTest(bad=bad):
                out, err, status = run(WORKER, b":ping\n:clear\n:ping" + bad + b"\n:ping\n")
                self.assertEqual((out, status), (b"=pong\n=ok\n", 1))
                self.assertIn(b"line 3", err)
                self.assertEqual(err.count(b"\n"), 1)

    def test_sequence_cut_off_by_end_of_input(self):
        out, err, status = run(WORKER, b":ping\n:ping\xf0\x9f\x98")
        self.assertEqual((out, status), (b"=pong\n", 1))
        self.assertIn(b"line 2", err)

    def test_lines_before_the_bad_one_are_answered_at_once(self):
        worker = Worker(WORKER)
        self.addCleanup(worker.close)
        self.assertEqual(worker.ask(b":ping"), b"=pong")
        self.assertEqual(worker.ask(b"x"), b"!Function: x not found!")
        worker.send(b":ping\xc0\x80\n")
        self.assertEqual(worker.proc.wait(timeout=30), 1)
        out, err, _ = worker.finish()
        self.assertEqual(out, b"")
        self.assertTrue(err)


class UnwritableOutput(unittest.TestCase):
    """A reply that cannot be written ends the worker with status 1 and a
    diagnostic, never with a signal."""

    def check(self, worker):
        self.addCleanup(worker.close)
        try:
            for _ in range(100):
                worker.send(b":ping\n")
        except BrokenPipeError:
            pass  # it has already stopped reading
        _, err, status = worker.finish()
        self.assertEqual(status, 1)
        self.assertIn(b"standard output", err)

    def test_host_closed_the_pipe(self):
        worker = Worker(WORKER)
        worker.proc.stdout.close()
        worker.proc.stdout = None
        self.check(worker)

    @unittest.skipUnless(os.path.exists("/dev/full"), "needs /dev/full")
    def test_full_device(self):
        with open("/dev/full", "wb") as full:
            self.check(Worker(WORKER, stdout=full))


if __name__ == "__main__":
    WORKER = sys.argv.pop(1)
    unittest.main()
