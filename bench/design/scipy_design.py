#!/usr/bin/python3
"""Our Kaiser window and low-pass design against SciPy's kaiser and firwin, alternately in one process.

Usage: /usr/bin/python3 scipy_design.py LIBVARDEX_DESIGN_BENCH_C [JSON_OUT]
Ours is called through ctypes (vardex_design_bench_c, which times its own repeats in C); SciPy is
timed here. Run with Debian's /usr/bin/python3 (python3-scipy).
"""
import ctypes
import os
import sys
import time

import numpy as np
from scipy import signal

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import paired  # noqa: E402

SIZES = (243, 10001, 1000001)
BETA = 7.857
FC = 1500.0 / 48000.0  # cycles per sample


def seconds(call, repeats):
    start = time.perf_counter()
    for _ in range(repeats):
        call()
    return time.perf_counter() - start


def main():
    lib = ctypes.CDLL(sys.argv[1])
    p = ctypes.POINTER(ctypes.c_double)
    lib.vardex_bench_kaiser.argtypes = [p, ctypes.c_int64, ctypes.c_double, ctypes.c_int64]
    lib.vardex_bench_kaiser.restype = ctypes.c_double
    lib.vardex_bench_lowpass.argtypes = [p, ctypes.c_int64, ctypes.c_double, ctypes.c_double, ctypes.c_int64]
    lib.vardex_bench_lowpass.restype = ctypes.c_double
    results = []
    for n in SIZES:
        out = np.zeros(n)
        ptr = out.ctypes.data_as(p)
        results.append(paired.compare(
            f"Window/{n} vs scipy kaiser",
            lambda k, ptr=ptr, n=n: lib.vardex_bench_kaiser(ptr, n, BETA, k),
            lambda k, n=n: seconds(lambda: signal.windows.kaiser(n, BETA), k)))
        results.append(paired.compare(
            f"Design/lowpass/{n} vs scipy firwin",
            lambda k, ptr=ptr, n=n: lib.vardex_bench_lowpass(ptr, n, BETA, 2 * np.pi * FC, k),
            lambda k, n=n: seconds(lambda: signal.firwin(n, 2 * FC, window=("kaiser", BETA), scale=False), k)))
    paired.report(results, sys.argv[2] if len(sys.argv) > 2 else None)


if __name__ == "__main__":
    main()
