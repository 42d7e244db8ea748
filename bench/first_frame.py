#!/usr/bin/env python3
"""How long after launch the window shows its first frame, under SDL's dummy drivers.

Runs `mode13 run SHOW --stop-after-seconds 0.0143` (the first retrace is at 14.27 ms of show
time, the stop just after it) and takes the time from starting the process to the line on
standard error that says the show was stopped: the first frame has been drawn by then. Prints
min, median and max over the runs (after one run not counted).

Usage: bench/first_frame.py [--bin-dir DIR] [--show SOURCE] [--runs N]
"""
import argparse
import os
import statistics
import subprocess
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--bin-dir", default=os.path.join(REPO, "build", "release", "bin"))
    parser.add_argument("--show", default="builtin")
    parser.add_argument("--runs", type=int, default=20)
    args = parser.parse_args()
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    env.pop("DISPLAY", None)
    command = [os.path.join(args.bin_dir, "mode13"), "run", args.show, "--stop-after-seconds",
               "0.0143"]
    times = []
    for i in range(args.runs + 1):
        start = time.monotonic()
        proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE)
        proc.stderr.readline()
        seen = time.monotonic() - start
        proc.wait()
        if i:
            times.append(seen * 1000)
    print("first frame after launch, ms: %.1f %.1f %.1f (min median max of %d)" %
          (min(times), statistics.median(times), max(times), len(times)))


if __name__ == "__main__":
    main()
