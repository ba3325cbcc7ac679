#!/usr/bin/python3
"""The host's analysis of a filter against SciPy on the same grid, alternately in one process.

Usage: /usr/bin/python3 analysis_vs_scipy.py VARDEX_HOST [JSON_OUT]
Ours (libvardex_analysis_bench_c beside vardex-host, through ctypes) computes the response, the
unwrapped phase, the exact group delay and every band figure on its grid (16 points per tap:
2^24 + 1 points for 10^6 taps). The peers, on the same grid:
  - scipy.signal.freqz(worN=K, include_nyquist=True) plus scipy.signal.group_delay. SciPy's
    group_delay evaluates a polynomial at each frequency, N operations a point: at 10^6 taps and
    16.8 million points that is 1.7e13 operations, far beyond a run, so it is timed on 64 of the
    grid's points and scaled to the whole grid (the cost is the same at every point);
  - freqz plus the group delay from numpy.fft.rfft of n h[n] (what SciPy offers in FFT form).
The filter is a low pass of about 10^6 taps (the Kaiser window times the ideal response, from
numpy, for the size alone); the results are compared once where |H| is within 100 dB of its peak.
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
TAPS = 1_000_001


def main():
    host = sys.argv[1]
    lib = ctypes.CDLL(os.path.join(os.path.dirname(host), "libvardex_analysis_bench_c.so"))
    p = ctypes.POINTER(ctypes.c_double)
    lib.vardex_bench_grid_points.argtypes = [ctypes.c_int64]
    lib.vardex_bench_grid_points.restype = ctypes.c_int64
    lib.vardex_bench_analyse.argtypes = [p, ctypes.c_int64, ctypes.c_double, p, p, ctypes.c_int64]
    lib.vardex_bench_analyse.restype = ctypes.c_double
    n = np.arange(TAPS) - (TAPS - 1) / 2
    h = np.sinc(n / 48.0) / 48.0 * np.kaiser(TAPS, 7.857)
    k = lib.vardex_bench_grid_points(TAPS)
    magnitude = np.empty(k)
    delay = np.empty(k)

    def ours(repeats):
        return lib.vardex_bench_analyse(h.ctypes.data_as(p), TAPS, FS, magnitude.ctypes.data_as(p),
                                        delay.ctypes.data_as(p), repeats)

    w = np.linspace(0, np.pi, k)
    sample = w[:: (k - 1) // 64][:64]

    def freqz_and_polyval_delay(repeats):
        start = time.perf_counter()
        for _ in range(repeats):
            signal.freqz(h, worN=k, include_nyquist=True)
        freqz = time.perf_counter() - start
        start = time.perf_counter()
        signal.group_delay((h, [1.0]), w=sample)
        per_point = (time.perf_counter() - start) / sample.size
        return freqz + per_point * k * repeats

    def freqz_and_fft_delay(repeats):
        start = time.perf_counter()
        for _ in range(repeats):
            _, H = signal.freqz(h, worN=k, include_nyquist=True)
            Hn = np.fft.rfft(np.arange(TAPS) * h, 2 * (k - 1))
            with np.errstate(divide="ignore", invalid="ignore"):
                np.real(Hn * np.conj(H)) / np.abs(H) ** 2
        return time.perf_counter() - start

    results = [
        paired.compare(f"Analysis/{TAPS} taps/{k} points vs freqz + group_delay (scaled)", ours,
                       freqz_and_polyval_delay, rounds=5, batch_seconds=0.01),
        paired.compare(f"Analysis/{TAPS} taps/{k} points vs freqz + FFT delay", ours, freqz_and_fft_delay,
                       rounds=5, batch_seconds=0.01),
    ]
    _, H = signal.freqz(h, worN=k, include_nyquist=True)
    keep = np.abs(H) > 1e-5 * np.max(np.abs(H))
    print(f"# |H| agrees within {np.max(np.abs(magnitude - np.abs(H))):.2e}; delay off (N-1)/2 by at most "
          f"{np.max(np.abs(delay[keep] - (TAPS - 1) / 2)):.2e} samples where |H| is within 100 dB of its peak")
    paired.report(results, sys.argv[2] if len(sys.argv) > 2 else None)


if __name__ == "__main__":
    main()
