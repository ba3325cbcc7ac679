#!/usr/bin/python3
"""Times SciPy's Kaiser window and firwin at the sizes of vardex_design_bench; prints medians.

Run with /usr/bin/python3 (Debian's, with SciPy). Compare with a Release build's
vardex_design_bench: Window/* against kaiser, Design/lowpass against firwin.
"""
import statistics
import time

from scipy import signal

SIZES = (243, 10001, 1000001)
BETAS = (7.857, 30.0)
CUTOFF = 1500.0 / 24000.0  # fc = 1500 Hz at 48 kHz, normalised to Nyquist


def median_seconds(call, n):
    repeats = 2000 if n < 1000 else (200 if n < 100000 else 15)
    call()
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        call()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def show(name, seconds):
    print(f"{name:<40} {seconds * 1e6:12.1f} us")


def main():
    for n in SIZES:
        for beta in BETAS:
            show(f"kaiser n={n} beta={beta}",
                 median_seconds(lambda: signal.windows.kaiser(n, beta), n))
    for n in SIZES:
        show(f"firwin lowpass n={n} beta={BETAS[0]}",
             median_seconds(lambda: signal.firwin(n, CUTOFF, window=("kaiser", BETAS[0]),
                                                  scale=False), n))


if __name__ == "__main__":
    main()
