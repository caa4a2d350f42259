"""The worker under a memory limit: a line it cannot hold and a `:store` it
cannot make are answered like any failure, and the worker goes on with its
stored values intact."""

import resource
import sys
import unittest

from worker_pipe import Worker

WORKER = None
SEP = b"\x1f"
MIB = 1 << 20
# Address space for the whole worker: far more than it needs at rest, far
# less than the lines below.
LIMIT = 128 * MIB


def limited():
    resource.setrlimit(resource.RLIMIT_AS, (LIMIT, LIMIT))


def line(*fields):
    return SEP.join(fields)


class OutOfMemory(unittest.TestCase):
    def setUp(self):
        # A sanitizer build reserves terabytes of address space at start, so
        # it cannot run under this limit at all; the normal build must.
        probe = Worker(WORKER, preexec_fn=limited)
        self.addCleanup(probe.close)
        try:
            probe.send(b":ping\n")
        except BrokenPipeError:
            pass  # it has already ended
        out, err, status = probe.finish()
        if status != 0 and b"Sanitizer" in err:
            self.skipTest("sanitizer build: cannot run under an address space limit")
        self.assertEqual((out, err, status), (b"=pong\n", b"", 0))

        self.worker = Worker(WORKER, preexec_fn=limited)
        self.addCleanup(self.worker.close)

    def ask(self, request):
        return self.worker.ask(request)

    def test_every_line_answered_and_the_table_kept(self):
        self.assertEqual(self.ask(line(b":store", b"g", b"0.5")), b"=ok")
        self.assertEqual(self.ask(line(b":store", b"e", b"[]")), b"=ok")

        # Longer than the whole limit: it cannot be held, so it is answered
        # and passed over up to its LF.
        huge = b"update_objects" + SEP + b"(" * (200 * MIB)
        self.assertEqual(self.ask(huge), b"!request line of %d bytes is too large for the memory"
                                         b" at hand; skipped" % len(huge))
        self.assertEqual(self.ask(b":ping"), b"=pong")

        # Texts of half a MiB, each held in the line buffer the worker keeps,
        # until storing one more runs out of memory.
        text = b"[" + b"1" * (MIB // 2) + b"]"
        stored, failed = [], None
        for i in range(2 * LIMIT // len(text)):
            name = b"big%d" % i
            reply = self.ask(line(b":store", name, text))
            if reply == b"=ok":
                stored.append(name)
                continue
            self.assertEqual(reply, b"!std::bad_alloc")
            failed = name
            break
        self.assertIsNotNone(failed, "no :store ran out of memory")
        self.assertEqual(self.ask(b":ping"), b"=pong")

        # Room again; the failed :store left nothing behind, the rest is there.
        for name in stored[:16]:
            self.assertEqual(self.ask(line(b":delete", name)), b"=ok")
        self.assertEqual(self.ask(line(b"check_collision", b"@" + failed, b"1", b"1")),
                         b'!argument 0: no stored value named "%s"' % failed)
        self.assertEqual(self.ask(line(b"check_collision", b"@" + stored[-1], b"1", b"1")),
                         b'!argument 0: stored value "%s" does not fit the type of this argument'
                         % stored[-1])
        self.assertEqual(self.ask(line(b"update_objects", b"@g", b"@g", b"@e", b"@e")), b"=[]")
        self.assertEqual(self.ask(line(b":store", failed, b"1.5")), b"=ok")
        self.assertEqual(self.ask(line(b"update_objects", b"@" + failed, b"@g", b"[]", b"[]")),
                         b"=[]")
        self.assertEqual(self.ask(b":ping"), b"=pong")
        self.assertEqual(self.worker.finish(), (b"", b"", 0))

    def test_a_line_too_large_is_still_judged_as_utf8(self):
        """Bad bytes end the worker as in any line: in the part it held before
        memory ran out, in the part it passed over, or cut off by the LF."""
        self.worker.close()
        body = b"x" * (200 * MIB)
        for data, at in [(b"\xff" + body, 1), (body + b"\xc0\xaf" + body, len(body) + 1),
                         (body + b"\xe2\x82", len(body) + 1)]:
            with self.subTest(at=at):
                worker = Worker(WORKER, preexec_fn=limited)
                self.addCleanup(worker.close)
                self.assertEqual(worker.ask(b":ping"), b"=pong")
                try:
                    worker.send(data + b"\n:ping\n")
                except BrokenPipeError:
                    pass  # it has already ended
                out, err, status = worker.finish()
                self.assertEqual((out, status), (b"", 1))
                self.assertIn(b"line 2 is not valid UTF-8 (at byte %d of the line)" % at, err)


if __name__ == "__main__":
    WORKER = sys.argv.pop(1)
    unittest.main()
