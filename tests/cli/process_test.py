"""tavrel-sim as a process: interrupts and failed writes to standard output.

Usage: process_test.py PATH_TO_TAVREL_SIM
"""
import os
import re
import signal
import subprocess
import sys
import tempfile
import time
import unittest

SIM = None


def start(args, **kwargs):
    return subprocess.Popen([SIM] + args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kwargs)


class Interrupt(unittest.TestCase):
    def test_batch_closes_its_file_with_whole_lines(self):
        cases = [
            (signal.SIGINT, []),
            (signal.SIGTERM, []),
            (signal.SIGINT, ["--streams", "independent", "--jobs", "2"]),
        ]
        for sig, streams in cases:
            with self.subTest(signal=sig.name, streams=streams), tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "result.txt")
                child = start(["--seed", "1", "--batch", "--trials", "1000000", "--T", "2000", "--out", path] + streams)
                # Lines reach the file in 64 KiB pieces: wait for the first.
                deadline = time.monotonic() + 60
                while not (os.path.exists(path) and os.path.getsize(path) > 0):
                    self.assertLess(time.monotonic(), deadline, "no line was written")
                    self.assertIsNone(child.poll(), "the batch ended by itself")
                    time.sleep(0.05)
                child.send_signal(sig)
                out, err = child.communicate(timeout=30)
                self.assertEqual(child.returncode, 130)
                self.assertEqual(out, b"")
                match = re.fullmatch(rb"tavrel-sim: interrupted after (\d+) runs; the result file holds their lines\n", err)
                self.assertIsNotNone(match, err)
                runs = int(match.group(1))

                with open(path, "rb") as file:
                    data = file.read()
                self.assertTrue(data.endswith(b"\r\n"))
                lines = data[:-2].decode("cp932").split("\r\n")
                labels = lines[3]  # after two empty lines and the parameter line
                trial_lines = [line for line in lines if line.startswith("試行 ")]
                self.assertEqual(len(trial_lines), runs)
                self.assertGreater(runs, 0)
                for number, line in enumerate(trial_lines, 1):
                    self.assertTrue(line.startswith(f"試行 {number}\t"), line)
                    self.assertEqual(line.count("\t"), labels.count("\t"), line)

    def test_single_run_prints_nothing(self):
        child = start(["--seed", "1", "--T", "1e9"])
        time.sleep(0.5)
        self.assertIsNone(child.poll())
        child.send_signal(signal.SIGINT)
        out, err = child.communicate(timeout=10)
        self.assertEqual((child.returncode, out, err), (130, b"", b"tavrel-sim: interrupted\n"))


class FailedWrite(unittest.TestCase):
    def test_is_an_error_with_its_reason(self):
        cases = [
            ("disk full", ["--seed", "1", "--T", "30"], {}, b"No space left on device"),
            ("usage to a full disk", ["--help"], {}, b"No space left on device"),
            ("standard output closed", ["--seed", "1", "--T", "30"], dict(preexec_fn=lambda: os.close(1)),
             b"Bad file descriptor"),
        ]
        for why, args, extra, reason in cases:
            with self.subTest(why), open("/dev/full", "wb") as full:
                result = subprocess.run([SIM] + args, stdout=full, stderr=subprocess.PIPE, **extra)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stderr, b"tavrel-sim: cannot write to standard output: " + reason + b"\n")

    def test_closed_standard_error_keeps_messages_out_of_the_result_file(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "result.txt")
            result = subprocess.run([SIM, "--seed", "1", "--batch", "--trials", "1", "--lambda", "0.000001", "--T", "1",
                                     "--out", path], stdout=subprocess.PIPE, preexec_fn=lambda: os.close(2))
            self.assertEqual(result.returncode, 0)
            with open(path, "rb") as file:
                self.assertNotIn("来客数".encode("cp932"), file.read())


if __name__ == "__main__":
    SIM = sys.argv.pop(1)
    unittest.main()
