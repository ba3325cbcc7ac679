#!/usr/bin/python3
"""Checks Vardex windows and coefficients, printed by the oracle program, against SciPy."""
import subprocess
import sys

import numpy as np
import scipy
from scipy import signal

# Window: Vardex sums the I0 series until a term is at most 1e-9 of the sum. Past the
# peak the terms fall by ratios r = (x / 2k)^2 that keep falling, so the omitted tail is at
# most 1e-9 * r / (1 - r) of the sum; r at the stopping term stays below 0.26 for x <= 50,
# which bounds the tail by 3.5e-10. Both I0(x) and I0(beta) are low by at most that, so their
# ratio is off by at most 3.5e-10 relative; rounding in the sums (tens of terms) and SciPy's
# Chebyshev I0 add about 1e-14. Hence rtol 1e-9 with a margin of about 3.
WINDOW_RTOL = 1e-9
# Coefficients: window x ideal. The window brings rtol as above. The ideal taps are sums of
# up to three sinc terms of magnitude at most 1, which SciPy forms as c * sin(pi c m) / (pi c m)
# with the cutoff c = w / pi: its argument pi c m differs from w m by a few ulp of |w m|, which
# shifts the tap by a few ulp of w / pi <= 1, and each term's rounding adds a few ulp of 1.
# Taps near zero (sin(k pi)) are of the order of 1e-17 on both sides. Hence atol 4e-15,
# about 18 units of 2^-52, for the absolute part.
COEFF_RTOL = 1e-9
COEFF_ATOL = 4e-15
# SciPy's kaiser_beta states the same empirical formula; only the rounding of ** differs.
BETA_RTOL = 1e-14


def records(text):
    lines = text.splitlines()
    for header, values in zip(lines[0::2], lines[1::2]):
        yield header.split(), np.array([float(v) for v in values.split()])


def firwin(kind, n, beta, w1, w2):
    c1, c2 = w1 / np.pi, w2 / np.pi
    cutoff, pass_zero = {
        "lowpass": (c2, True),
        "highpass": (c2, False),
        "bandpass": ([c1, c2], False),
        "bandstop": ([c1, c2], True),
    }[kind]
    return signal.firwin(n, cutoff, window=("kaiser", beta), scale=False, pass_zero=pass_zero)


def compare(name, ours, theirs, rtol, atol):
    if ours.shape != theirs.shape:
        return [f"{name}: {ours.size} values, SciPy {theirs.size}"]
    excess = np.abs(ours - theirs) - (atol + rtol * np.abs(theirs))
    worst = int(np.argmax(excess))
    if excess[worst] > 0:
        return [f"{name}: element {worst} is {ours[worst]!r}, SciPy {theirs[worst]!r}"]
    return []


def check(text):
    failures, windows, filters = [], 0, 0
    for header, values in records(text):
        if header[0] == "window":
            n, beta = int(header[1]), float(header[2])
            theirs = signal.windows.kaiser(n, beta, sym=True)
            failures += compare(f"window n={n} beta={beta}", values, theirs, WINDOW_RTOL, 0.0)
            windows += 1
        else:
            kind, n = header[1], int(header[4])
            a, beta, w1, w2 = (float(header[i]) for i in (2, 3, 5, 6))
            name = f"{kind} n={n} A={a:.6g}"
            if not np.isclose(beta, signal.kaiser_beta(a), rtol=BETA_RTOL, atol=0.0):
                failures.append(f"{name}: beta {beta!r}, SciPy {signal.kaiser_beta(a)!r}")
            theirs = firwin(kind, n, beta, w1, w2)
            failures += compare(name, values, theirs, COEFF_RTOL, COEFF_ATOL)
            filters += 1
    return failures, windows, filters


def main():
    output = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    failures, windows, filters = check(output)
    for failure in failures:
        print(failure)
    if windows == 0 or filters == 0:
        print("the oracle program printed no cases")
        return 1
    print(f"{windows} windows and {filters} filters compared with SciPy {scipy.__version__}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
