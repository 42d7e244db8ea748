#!/usr/bin/env python3
"""How far the window's sound runs ahead of a real sound device, and whether it ever runs dry.

Starts a PulseAudio server of its own with a null sink (a real device path without a sound
card), plays a show in the window for SECONDS with SDL's PulseAudio driver and the dummy video
driver, and reports:
- Mode13's queue after each refresh's samples were queued (MODE13_AUDIO_STATS), percentiles,
  and the underruns it saw;
- PulseAudio's own latency for the stream (its buffer and the sink's), sampled every 100 ms;
- the underruns PulseAudio logged for the stream while the show played;
- the window's CPU seconds per wall second on this sound path.
A sample queued by Mode13 is heard after its queue time plus PulseAudio's latency.

Usage: bench/audio_latency.py [--bin-dir DIR] [--show SOURCE] [--seconds S]
Needs pulseaudio and pactl (Debian's pulseaudio and pulseaudio-utils).
"""
import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def percentiles(values):
    values = sorted(values)
    at = lambda p: values[min(len(values) - 1, int(p * (len(values) - 1)))]
    return "median %.1f ms, 95%% %.1f ms, 99%% %.1f ms, max %.1f ms" % (
        at(0.5), at(0.95), at(0.99), values[-1])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--bin-dir", default=os.path.join(REPO, "build", "release", "bin"))
    parser.add_argument("--show", default="builtin")
    parser.add_argument("--seconds", type=float, default=60)
    args = parser.parse_args()
    for tool in ("pulseaudio", "pactl"):
        if not shutil.which(tool):
            sys.exit("audio_latency: %s is not installed (apt-get install pulseaudio "
                     "pulseaudio-utils)" % tool)
    work = tempfile.mkdtemp(prefix="mode13-audio-bench.")
    runtime = os.path.join(work, "run")
    os.makedirs(runtime, mode=0o700)
    log = os.path.join(work, "pulse.log")
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, HOME=work)
    server = subprocess.Popen(
        ["pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1", "--log-level=debug",
         "--log-time=1", "--log-target=file:" + log, "--load=module-native-protocol-unix",
         "--load=module-null-sink sink_name=bench_null"],
        env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(200):
            if subprocess.run(["pactl", "info"], env=env, capture_output=True).returncode == 0:
                break
            time.sleep(0.05)
        else:
            sys.exit("audio_latency: the PulseAudio server did not start")
        play_env = dict(env, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="pulseaudio",
                        MODE13_AUDIO_STATS="1")
        play_env.pop("DISPLAY", None)
        start = time.monotonic()
        show = subprocess.Popen(
            [os.path.join(args.bin_dir, "mode13"), "run", args.show, "--stop-after-seconds",
             str(args.seconds)], env=play_env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
            text=True)
        pulse = []  # buffer + sink latency, ms
        while time.monotonic() - start < args.seconds - 0.5:
            out = subprocess.run(["pactl", "list", "sink-inputs"], env=env, capture_output=True,
                                 text=True).stdout
            b = re.search(r"Buffer Latency: (\d+) usec", out)
            s = re.search(r"Sink Latency: (\d+) usec", out)
            if b and s:
                pulse.append((int(b.group(1)) + int(s.group(1))) / 1000)
            time.sleep(0.1)
        # Until the stream has started (the server takes a while here) the figures say nothing.
        while pulse and pulse[0] > 100:
            pulse.pop(0)
        with open(log, errors="replace") as f:
            pulse_log = [line for line in f if "Implicit underrun" in line]
        pulse_underruns = len(pulse_log)
        with open("/proc/%d/stat" % show.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        cpu = (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
        cpu_per_wall = cpu / (time.monotonic() - start)
        _, err = show.communicate()
    finally:
        server.send_signal(signal.SIGTERM)
        server.wait()
        shutil.rmtree(work, ignore_errors=True)
    stats = [line for line in err.splitlines() if "sound queue" in line]
    print("%s, %g s in the window (dummy video) on a PulseAudio null sink" %
          (args.show, args.seconds))
    print("Mode13's queue after each refresh: " +
          (stats[0].split("sound queue ", 1)[1] if stats else "no figures (" + err.strip() + ")"))
    if pulse:
        print("PulseAudio's buffer and sink latency (%d samples): %s" %
              (len(pulse), percentiles(pulse)))
    print("underruns PulseAudio logged while the show played: %d" % pulse_underruns)
    for line in pulse_log:
        print("  " + line.strip())
    print("the window's CPU seconds per wall second: %.4f" % cpu_per_wall)


if __name__ == "__main__":
    main()
