"""The spectrum on the AVX2 loops and on the baseline ones (VARDEX_KERNEL=portable), bit for bit.

Usage: spectrum_paths_agree.py PATH_TO_SPECTRUM_PRINT
Lengths cover even and odd powers of two (with and without the folded radix-2 pass), the first
pass's AVX2 condition (a multiple of 16) and the shortest transforms.
"""
import os
import random
import subprocess
import sys


def spectrum(program, width, taps, portable):
    env = dict(os.environ)
    env.pop("VARDEX_KERNEL", None)
    if portable:
        env["VARDEX_KERNEL"] = "portable"
    text = f"{width} {len(taps)}\n" + "\n".join(repr(t) for t in taps) + "\n"
    return subprocess.run([program], input=text, capture_output=True, text=True, check=True, env=env).stdout


def main():
    program = sys.argv[1]
    if "avx2" not in open("/proc/cpuinfo").read():
        print("note: this processor has no AVX2; both runs take the baseline loops")
    rng = random.Random(7)
    cases = [(256, n) for n in (0, 1, 2, 3, 5, 17, 255, 256, 257, 600, 1023, 1500, 4097, 20000, 70001)]
    cases += [(1, 1), (1, 2), (2, 3), (7, 9), (300, 301)]
    failures = 0
    for width, count in cases:
        taps = [rng.uniform(-1, 1) for _ in range(count)]
        avx2 = spectrum(program, width, taps, portable=False)
        baseline = spectrum(program, width, taps, portable=True)
        if avx2 != baseline:
            failures += 1
            print(f"width {width}, {count} taps: the two builds of the loops differ")
    if failures:
        sys.exit(1)
    print(f"{len(cases)} spectra equal bit for bit on both builds of the loops")


if __name__ == "__main__":
    main()
