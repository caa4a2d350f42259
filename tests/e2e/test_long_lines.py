"""Lines far longer than any buffer: read whole, answered whole, in time and
memory that grow with the line alone."""

import resource
import sys
import unittest

from worker_pipe import Worker

WORKER = None
SEP = b"\x1f"
MIB = 1 << 20


class LongLines(unittest.TestCase):
    def test_64_mib_lines(self):
        worker = Worker(WORKER)
        self.addCleanup(worker.close)
        text = b"[" + b"x" * (64 * MIB) + b"]"
        self.assertEqual(worker.ask(b":store" + SEP + b"big" + SEP + text), b"=ok")

        # Non-ASCII all along, and CRs that the reply must turn into spaces.
        name = b"\ra\xc3\xa9\xf0\x9f\x98\x80" * (8 * MIB)
        reply = worker.ask(name)
        self.assertEqual(len(reply), len(name) + 22)
        self.assertTrue(reply == b"!Function: " + name.replace(b"\r", b" ") + b" not found!")

        # A million empty fields.
        reply = worker.ask(b":" + SEP * MIB)
        self.assertTrue(reply == b"!unknown control command: :" + b" " * MIB)
        self.assertEqual(worker.ask(SEP * MIB), b"!Function:  not found!")

        self.assertEqual(worker.ask(b":ping"), b"=pong")
        out, err, status = worker.finish()
        self.assertEqual((out, err, status), (b"", b"", 0))

        # The largest line is 64 MiB; the worker holds it, the stored copy
        # and the reply. Growth per byte or a copy per field would blow this.
        peak_mib = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
        self.assertLess(peak_mib, 1024, "peak memory of the worker in MiB")


if __name__ == "__main__":
    WORKER = sys.argv.pop(1)
    unittest.main()
