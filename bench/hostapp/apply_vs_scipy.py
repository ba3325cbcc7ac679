#!/usr/bin/python3
"""apply's filtering against scipy.signal.oaconvolve on 10 minutes of 48 kHz stereo, alternately in one process.

Usage: /usr/bin/python3 apply_vs_scipy.py VARDEX_HOST [JSON_OUT]
The filters are vardex-host designs of 243 and 24 085 taps. Ours (libvardex_audio_bench_c beside
vardex-host, through ctypes) filters the interleaved frames in the pieces apply reads; the peer is
oaconvolve along the time axis, cut to the input's length as apply's output is. Both get the same
data; the outputs are compared once. Also times the whole `vardex-host apply` on a float WAV of it.
"""
import ctypes
import json
import os
import subprocess
import sys
import tempfile
import time

import numpy as np
import scipy.io.wavfile as wavfile
from scipy import signal

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import paired  # noqa: E402

FS = 48000
SECONDS = 600
DESIGNS = {243: "--f1 1000 --f2 2000", 24085: "--f1 1000 --f2 1010"}


def taps_of(host, args):
    report = json.loads(subprocess.run([host, "design", "--json", "--format", "varlen", "--length", "100000",
                                        *args.split()], capture_output=True, text=True).stdout)
    return np.array(report["output"]["samples"][: report["taps"]])


def main():
    host = sys.argv[1]
    lib = ctypes.CDLL(os.path.join(os.path.dirname(host), "libvardex_audio_bench_c.so"))
    p = ctypes.POINTER(ctypes.c_double)
    lib.vardex_bench_filter.argtypes = [p, ctypes.c_int64, ctypes.c_int64, p, ctypes.c_int64, p, ctypes.c_int64]
    lib.vardex_bench_filter.restype = ctypes.c_double
    x = np.random.default_rng(18).standard_normal((FS * SECONDS, 2)) * 0.1
    y = np.empty_like(x)
    results = []
    for taps, args in DESIGNS.items():
        h = taps_of(host, args)
        assert len(h) == taps, f"{args}: {len(h)} taps"

        def ours(k, h=h):
            return lib.vardex_bench_filter(x.ctypes.data_as(p), x.shape[0], 2, h.ctypes.data_as(p), len(h),
                                           y.ctypes.data_as(p), k)

        def peer(k, h=h):
            start = time.perf_counter()
            for _ in range(k):
                signal.oaconvolve(x, h[:, None], axes=0)[: x.shape[0]]
            return time.perf_counter() - start

        result = paired.compare(f"Apply/{taps} taps/10 min stereo vs scipy oaconvolve", ours, peer, rounds=7,
                                batch_seconds=0.01)
        ours(1)
        reference = signal.oaconvolve(x, h[:, None], axes=0)[: x.shape[0]]
        error = np.max(np.abs(y - reference)) / np.max(np.abs(reference))
        result["relative_difference"] = float(error)
        result["times_real_time"] = SECONDS / (result["ours_us"] * 1e-6)
        results.append(result)
        print(f"{taps} taps: outputs differ by {error:.2g} of the largest; ours {result['times_real_time']:.0f}x real time")

    with tempfile.TemporaryDirectory() as folder:
        wave = os.path.join(folder, "in.wav")
        wavfile.write(wave, FS, x.astype(np.float32))
        for taps, args in DESIGNS.items():
            start = time.perf_counter()
            subprocess.run([host, "apply", "--in", wave, "--out", os.path.join(folder, "out.wav"),
                            "--format", "varlen", "--length", "100000", *args.split()], check=True,
                           stdout=subprocess.DEVNULL)
            print(f"vardex-host apply, {taps} taps, 10 min stereo float WAV: {time.perf_counter() - start:.2f} s")
    paired.report(results, sys.argv[2] if len(sys.argv) > 2 else None)


if __name__ == "__main__":
    main()
