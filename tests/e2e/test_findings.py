"""Request lines that once got a wrong reply get the right one, byte for byte."""

import glob
import os
import sys
import unittest

from worker_pipe import Worker

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "findings")
WORKER = None


class FixedFindings(unittest.TestCase):
    def test_each_request_gets_its_expected_reply(self):
        requests = sorted(glob.glob(os.path.join(HERE, "*.request")))
        self.assertTrue(requests)
        for path in requests:
            name = os.path.basename(path)[:-len(".request")]
            with self.subTest(name):
                with open(path, "rb") as f:
                    line = f.read().rstrip(b"\n")
                with open(os.path.join(HERE, name + ".expected"), "rb") as f:
                    expected = f.read().rstrip(b"\n")
                worker = Worker(WORKER)
                try:
                    worker.send(line + b"\n")
                    self.assertEqual(worker.read_line(), expected)
                finally:
                    worker.close()


if __name__ == "__main__":
    WORKER = sys.argv.pop(1)
    unittest.main()
