#!/usr/bin/env python3
"""CPU that the window host costs beyond the show itself.

Plays the built-in show for 20 s of show time in `intro` under SDL's dummy video and audio
drivers (paced by the real clock), and the same 20 s headless, and prints both CPU times and the
difference as a share of one core. Usage: bench/viewer_cpu.py [BIN_DIR] [SECONDS]
"""
import os
import resource
import subprocess
import sys
import time

bin_dir = sys.argv[1] if len(sys.argv) > 1 else "build/release/bin"
seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 20.0


def cpu_of(command, env=None, timeout=None):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        proc.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        proc.terminate()  # the window host ends on SIGTERM like on a closed window
        proc.wait()
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return cpu, wall


env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
env.pop("DISPLAY", None)
window_cpu, window_wall = cpu_of([os.path.join(bin_dir, "intro")], env=env, timeout=seconds)
headless_cpu, _ = cpu_of([os.path.join(bin_dir, "mode13"), "run", "builtin", "--headless",
                          "--stop-after-seconds", str(seconds)])
share = (window_cpu - headless_cpu) / window_wall * 100
print(f"window host: {window_cpu:.3f} s CPU over {window_wall:.2f} s")
print(f"headless:    {headless_cpu:.3f} s CPU for the same {seconds:g} s of show time")
print(f"window host beyond headless: {share:.2f}% of one core")
