#!/usr/bin/python3
"""The host's analysis of a filter of 10^6 taps against SciPy on the same grid, alternately in one process.

Usage: /usr/bin/python3 analysis_vs_scipy.py VARDEX_HOST [JSON_OUT] [TAPS]
Ours (libvardex_analysis_bench_c beside vardex-host, through ctypes) computes, on its grid of
16 points per tap (2^24 + 1 points, 0 .. fs/2, for 10^6 taps), the magnitude, the unwrapped phase,
the exact group delay and every band figure. It runs on its own choice of threads, and once more
on one thread, since NumPy's and SciPy's transforms run on one.

The peers, on the same grid:
  - freqz: scipy.signal.freqz(h, worN=2^24), whose FFT path computes the same transform as ours
    (rfft of 2^25 points). The grid's last point, fs/2, is left off: asked for with
    include_nyquist=True freqz takes its polynomial path for 2^24 + 1 points (not a fast FFT
    length), 10^6 operations a point. Then |H|, numpy.unwrap(numpy.angle(H)), and the delay
    Re(Hc conj(H)) / |H|^2 with Hc = numpy.fft.rfft((n - M) h[n]): the same outputs as ours.
  - freqz + group_delay: scipy.signal.group_delay evaluates two polynomials at each frequency,
    N operations a point: at 10^6 taps and 1.7e7 points that is 3e13 operations, beyond a run.
    It is timed on 64 of the grid's points and scaled to the whole grid (its cost is the same
    at every point); freqz's FFT path as above.
The filter is a Kaiser-windowed low pass of 10^6 + 1 taps, exactly symmetric as every design the
plug-in makes (ours then needs one transform; so does the peer's magnitude and phase, but its delay
takes a second, as SciPy offers no shortcut). A second pair compares a tilted, unsymmetric copy,
for which ours takes both transforms. The results are compared once where |H| is within 100 dB of
its peak.
"""
import ctypes
import os
import sys
import time

import numpy as np
from scipy import signal

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import paired  # noqa: E402

FS = 48000.0


def main():
    host = sys.argv[1]
    taps = int(sys.argv[3]) if len(sys.argv) > 3 else 1_000_001
    lib = ctypes.CDLL(os.path.join(os.path.dirname(host), "libvardex_analysis_bench_c.so"))
    p = ctypes.POINTER(ctypes.c_double)
    lib.vardex_bench_grid_points.argtypes = [ctypes.c_int64]
    lib.vardex_bench_grid_points.restype = ctypes.c_int64
    lib.vardex_bench_analyse.argtypes = [p, ctypes.c_int64, ctypes.c_double, p, p, ctypes.c_int64, ctypes.c_int64]
    lib.vardex_bench_analyse.restype = ctypes.c_double
    n = np.arange(taps) - (taps - 1) / 2
    symmetric = np.sinc(n / 48.0) / 48.0 * np.kaiser(taps, 7.857)
    symmetric = (symmetric + symmetric[::-1]) / 2  # exactly symmetric
    tilted = symmetric * (1 + 0.1 * np.arange(taps) / taps)
    k = lib.vardex_bench_grid_points(taps)
    intervals = k - 1
    magnitude = np.empty(k)
    delay = np.empty(k)

    def ours(h, threads):
        def run(repeats):
            return lib.vardex_bench_analyse(h.ctypes.data_as(p), taps, FS, magnitude.ctypes.data_as(p),
                                            delay.ctypes.data_as(p), repeats, threads)
        return run

    def freqz_fft_delay(h):
        ramp = (np.arange(taps) - (taps - 1) / 2) * h

        def run(repeats):
            start = time.perf_counter()
            for _ in range(repeats):
                _, H = signal.freqz(h, worN=intervals)
                np.abs(H)
                np.unwrap(np.angle(H))
                Hc = np.fft.rfft(ramp, 2 * intervals)[:intervals]
                with np.errstate(divide="ignore", invalid="ignore"):
                    (taps - 1) / 2 + np.real(Hc * np.conj(H)) / (H.real ** 2 + H.imag ** 2)
            return time.perf_counter() - start
        return run

    # 64 points: half of them in the pass band (0 .. fs/96), where the delay is well defined, half across the grid.
    at = np.unique(np.concatenate([np.linspace(0, intervals // 48, 32), np.linspace(0, intervals - 1, 32)]).astype(int))
    sample = np.pi * at / intervals

    def freqz_group_delay(h):
        def run(repeats):
            start = time.perf_counter()
            for _ in range(repeats):
                signal.freqz(h, worN=intervals)
            spent = time.perf_counter() - start
            start = time.perf_counter()
            signal.group_delay((h, [1.0]), w=sample)
            per_point = (time.perf_counter() - start) / sample.size
            return spent + per_point * k * repeats
        return run

    label = f"Analysis/{taps} taps/{k} points"
    results = [
        paired.compare(f"{label} vs freqz + FFT delay", ours(symmetric, 0), freqz_fft_delay(symmetric),
                       rounds=5, batch_seconds=0.01),
        paired.compare(f"{label}, 1 thread vs freqz + FFT delay", ours(symmetric, 1), freqz_fft_delay(symmetric),
                       rounds=5, batch_seconds=0.01),
        paired.compare(f"{label}, unsymmetric vs freqz + FFT delay", ours(tilted, 0), freqz_fft_delay(tilted),
                       rounds=5, batch_seconds=0.01),
        paired.compare(f"{label} vs freqz + group_delay (scaled)", ours(symmetric, 0), freqz_group_delay(symmetric),
                       rounds=3, batch_seconds=0.01),
    ]
    ours(tilted, 0)(1)
    _, H = signal.freqz(tilted, worN=intervals)
    _, gd = signal.group_delay((tilted, [1.0]), w=sample)
    keep = np.abs(H) > 1e-5 * np.max(np.abs(H))
    good = keep[at]
    print(f"# unsymmetric: |H| agrees with freqz within {np.max(np.abs(magnitude[:-1] - np.abs(H))):.2e}; "
          f"delay agrees with group_delay within {np.max(np.abs(delay[at][good] - gd[good])):.2e} samples "
          f"at {good.sum()} of {at.size} points within 100 dB of the peak")
    paired.report(results, sys.argv[2] if len(sys.argv) > 2 else None)


if __name__ == "__main__":
    main()
