#!/usr/bin/env python3
"""What `mode13 record ... -o x.mp4` costs beyond ffmpeg's own encoding of the same frames.

First records once through a stand-in `ffmpeg` on PATH that keeps the frames piped to it and the
sound file it is given, then runs in turn, round by round: the whole `mode13 record` (with the
real ffmpeg), and the real ffmpeg alone encoding the kept frames and sound with the same
arguments. Prints wall seconds, CPU seconds (the process and its children) and peak memory for
both, and the ratio of the wall times, median of the rounds.

Usage: bench/record_vs_ffmpeg.py [--bin-dir DIR] [--show SOURCE] [--seconds S] [--rounds N]
                                 [--keep DIR]
With --keep, the kept frames and sound stay in DIR and the two command lines are printed, for
timing them with other tools.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

STAND_IN = """#!/bin/sh
# Keeps what mode13 hands to ffmpeg (the arguments, the sound file, the piped frames), then runs
# the real ffmpeg.
printf '%s\\n' "$@" > "{dir}/args"
prev=
for a in "$@"; do
  if [ "$prev" = "-i" ] && [ "$a" != "pipe:0" ]; then cp "$a" "{dir}/sound.wav"; fi
  prev="$a"
done
tee "{dir}/frames.rgb" | exec {ffmpeg} "$@"
"""


def timed(command, env=None):
    start = time.monotonic()
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, err = proc.communicate()
    wall = time.monotonic() - start
    if proc.returncode != 0:
        sys.exit("record_vs_ffmpeg: %s failed: %s" % (command[0], err.decode()))
    return wall


def children_cpu():
    import resource
    u = resource.getrusage(resource.RUSAGE_CHILDREN)
    return u.ru_utime + u.ru_stime, u.ru_maxrss / 1024


def run(command, env=None):
    before, _ = children_cpu()
    wall = timed(command, env)
    after, peak = children_cpu()
    return wall, after - before


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--bin-dir", default=os.path.join(REPO, "build", "release", "bin"))
    parser.add_argument("--show", default="builtin")
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--keep")
    args = parser.parse_args()
    ffmpeg = shutil.which("ffmpeg")
    if not ffmpeg:
        sys.exit("record_vs_ffmpeg: no ffmpeg")
    mode13 = os.path.join(args.bin_dir, "mode13")
    work = args.keep or tempfile.mkdtemp(prefix="mode13-record-bench.")
    os.makedirs(work, exist_ok=True)
    try:
        stand_in_dir = os.path.join(work, "bin")
        os.makedirs(stand_in_dir)
        with open(os.path.join(stand_in_dir, "ffmpeg"), "w") as f:
            f.write(STAND_IN.format(dir=work, ffmpeg=ffmpeg))
        os.chmod(os.path.join(stand_in_dir, "ffmpeg"), 0o755)
        record = [mode13, "record", args.show, "-o", os.path.join(work, "mode13.mp4"),
                  "--seconds", str(args.seconds)]
        env = dict(os.environ, PATH=stand_in_dir + os.pathsep + os.environ.get("PATH", ""))
        timed(record, env)
        with open(os.path.join(work, "args")) as f:
            ffmpeg_args = f.read().split("\n")[:-1]
        # The same arguments, reading the kept frames and sound, writing a file of its own.
        alone = [ffmpeg]
        for a in ffmpeg_args:
            if alone[-1] == "-i":
                a = os.path.join(work, "frames.rgb" if a == "pipe:0" else "sound.wav")
            alone.append(a)
        alone[-1] = os.path.join(work, "alone.mp4")
        frames = os.path.getsize(os.path.join(work, "frames.rgb"))
        print("%s, %g s: %.0f MB of frames piped (%s)" %
              (args.show, args.seconds, frames / 1e6, ffmpeg_args[ffmpeg_args.index(
                  "-video_size") + 1]))
        if args.keep:
            print("mode13 record: " + " ".join(record))
            print("ffmpeg alone:  " + " ".join(alone))
        rows = {"mode13 record": [], "ffmpeg alone": []}
        for _ in range(args.rounds):
            rows["mode13 record"].append(run(record))
            rows["ffmpeg alone"].append(run(alone))
        ratios = [a[0] / b[0] for a, b in zip(rows["mode13 record"], rows["ffmpeg alone"])]
        for name, values in rows.items():
            walls = [v[0] for v in values]
            cpus = [v[1] for v in values]
            print("%-14s wall s %.3f %.3f %.3f   cpu s %.3f %.3f %.3f  (min median max)" %
                  (name, min(walls), statistics.median(walls), max(walls), min(cpus),
                   statistics.median(cpus), max(cpus)))
        cpu_ratios = [a[1] / b[1] for a, b in zip(rows["mode13 record"], rows["ffmpeg alone"])]
        print("wall ratio mode13 record / ffmpeg alone: %.3f %.3f %.3f (min median max)" %
              (min(ratios), statistics.median(ratios), max(ratios)))
        print("cpu ratio mode13 record / ffmpeg alone:  %.3f %.3f %.3f (min median max)" %
              (min(cpu_ratios), statistics.median(cpu_ratios), max(cpu_ratios)))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
