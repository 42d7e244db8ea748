#!/usr/bin/env python3
"""The picture importer's quantizer beside pngquant, and its time and memory.

Both get the same 320x200 true-colour image: the importer's own fit and scaling of each picture
(`picture-quality reference`). Each makes 256 colours without and with dithering, and 240 with
16 entries reserved; the results are compared with the reference as the DAC shows them (pngquant's
8-bit palette rounded to the DAC's 6-bit levels): mean Oklab distance (x100) per pixel, the same
after a blur of one pixel (what the eye averages at a distance, where dithering pays), and SSIM
of the luma Y' (as SSIM is usually taken) and the mean SSIM of red, green and blue. Then a 12-megapixel JPEG (4032x3024, cut from the largest picture
with ffmpeg) is imported whole on one core: median time and peak memory.

The pictures are Debian's mate-backgrounds package: photographs (nature/) and drawings
(abstract/, desktop/). Needs pngquant and ffmpeg: scripts/install-deps pngquant mate-backgrounds ffmpeg.

Usage: bench/picture_quality.py [--bin build/release/bin] [--runs 11]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

BACKGROUNDS = "/usr/share/backgrounds/mate"
PICTURES = [
    "nature/Aqua.jpg", "nature/Blinds.jpg", "nature/Dune.jpg", "nature/FreshFlower.jpg",
    "nature/Garden.jpg", "nature/GreenMeadow.jpg", "nature/LadyBird.jpg", "nature/RainDrops.jpg",
    "nature/Storm.jpg", "nature/TwoWings.jpg", "nature/Wood.jpg", "nature/YellowFlower.jpg",
    "abstract/Elephants.jpg", "abstract/Flow.png", "abstract/Gulp.png", "abstract/Silk.png",
    "abstract/Spring.png", "desktop/Ubuntu-Mate-Warm-no-logo.png",
]
CASES = [  # name, colours, reserved, Mode13's dither, pngquant's options
    ("256", 256, 0, "none", ["--nofs"]),
    ("256 dithered", 256, 0, "diffusion", []),
    ("240", 240, 16, "none", ["--nofs"]),
    ("240 dithered", 240, 16, "diffusion", []),
]


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--bin", default="build/release/bin")
    parser.add_argument("--runs", type=int, default=11)
    args = parser.parse_args()
    tool = os.path.join(args.bin, "picture-quality")
    for need in ("pngquant", "ffmpeg"):
        if not shutil.which(need):
            sys.exit(f"picture_quality: needs {need} (scripts/install-deps pngquant mate-backgrounds ffmpeg)")
    if not os.path.isdir(BACKGROUNDS):
        sys.exit("picture_quality: needs mate-backgrounds (scripts/install-deps mate-backgrounds)")
    work = tempfile.mkdtemp()
    totals = {c[0]: [[0.0] * 4, [0.0] * 4] for c in CASES}
    worst = {c[0]: [0.0, ""] for c in CASES}  # the largest ratio of our error to pngquant's
    print("| picture | case | ΔE | ΔE blurred | SSIM luma | SSIM RGB |")
    print("|---|---|---|---|---|---|")
    print("Each cell Mode13 / pngquant; ΔE lower is better, SSIM higher.")
    print()
    for picture in PICTURES:
        name = os.path.basename(picture)
        ref = os.path.join(work, "ref.png")
        run(tool, "reference", os.path.join(BACKGROUNDS, picture), ref)
        for case, colours, reserved, dither, pq_options in CASES:
            ours = os.path.join(work, "ours.png")
            theirs = os.path.join(work, "theirs.png")
            run(tool, "quantize", ref, ours, str(colours), str(reserved), dither)
            run("pngquant", "--force", "--output", theirs, *pq_options, str(colours), ref)
            a = [float(v) for v in run(tool, "compare", ref, ours).split()]
            b = [float(v) for v in run(tool, "compare", ref, theirs).split()]
            for k in range(4):
                totals[case][0][k] += a[k]
                totals[case][1][k] += b[k]
            ratio = a[0] / b[0] if b[0] > 0 else 1.0
            if ratio > worst[case][0]:
                worst[case] = [ratio, name]
            print(f"| {name} | {case} | {a[0]:.3f} / {b[0]:.3f} | {a[1]:.3f} / {b[1]:.3f} | "
                  f"{a[2]:.4f} / {b[2]:.4f} | {a[3]:.4f} / {b[3]:.4f} |")
    n = len(PICTURES)
    print()
    print(f"Means over {n} pictures, Mode13 / pngquant:")
    print()
    print("| case | ΔE | ΔE blurred | SSIM luma | SSIM RGB | worst picture, Mode13's ΔE over pngquant's |")
    print("|---|---|---|---|---|---|")
    for case, *_ in CASES:
        a, b = totals[case]
        print(f"| {case} | {a[0]/n:.3f} / {b[0]/n:.3f} | {a[1]/n:.3f} / {b[1]/n:.3f} | "
              f"{a[2]/n:.4f} / {b[2]/n:.4f} | {a[3]/n:.4f} / {b[3]/n:.4f} | {worst[case][0]:.3f} ({worst[case][1]}) |")

    # A 12-megapixel photo, imported whole on one core.
    big = os.path.join(work, "12mp.jpg")
    run("ffmpeg", "-loglevel", "error", "-y", "-i", os.path.join(BACKGROUNDS, "abstract/Elephants_5640x3172.jpg"),
        "-vf", "crop=4032:3024", "-q:v", "2", big)
    print()
    print("12-megapixel JPEG, one core:", run("taskset", "-c", "0", tool, "time", big, str(args.runs)).strip())
    shutil.rmtree(work)


if __name__ == "__main__":
    main()
