#!/usr/bin/python3
"""Checks Vardex windows and coefficients, printed by the oracle program, against SciPy."""
import os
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
    lines = iter(text.splitlines())
    for line in lines:
        header = line.split()
        if header[0] == "kernel":
            yield header, None
        else:
            yield header, np.array([float(v) for v in next(lines).split()])


def attenuation(apass, astop):
    g = 10 ** (apass / 20)
    return -20 * np.log10(min((g - 1) / (g + 1), 10 ** (-astop / 20)))


def tap_count(a, df):
    n = int(np.ceil(((a - 7.95) / 14.36 if a > 21 else 0.922) / df + 1))
    return n + 1 if n % 2 == 0 else n


def plan(kind, fs, c, d, e, f):
    """The width in Hz and the cutoffs in Hz of a design from its edges: low and high pass cut
    in the middle of their transition band, each band cutoff lies half the narrower transition
    width from its pass-band edge toward the stop band."""
    if kind in ("lowpass", "highpass"):
        return abs(d - c), [(c + d) / 2]
    s = 1 if kind == "bandpass" else -1
    width = min(s * (c - e), s * (f - d))
    return width, [c - s * width / 2, d + s * width / 2]


def firwin(kind, n, beta, cutoffs, fs):
    pass_zero = kind in ("lowpass", "bandstop")
    cutoff = cutoffs[0] if len(cutoffs) == 1 else cutoffs
    return signal.firwin(n, cutoff, window=("kaiser", beta), scale=False, pass_zero=pass_zero, fs=fs)


def compare(name, ours, theirs, rtol, atol):
    if ours.shape != theirs.shape:
        return [f"{name}: {ours.size} values, SciPy {theirs.size}"]
    excess = np.abs(ours - theirs) - (atol + rtol * np.abs(theirs))
    worst = int(np.argmax(excess))
    if excess[worst] > 0:
        return [f"{name}: element {worst} is {ours[worst]!r}, SciPy {theirs[worst]!r}"]
    return []


def check(text):
    failures, windows, filters, kernel = [], 0, 0, None
    for header, values in records(text):
        if header[0] == "kernel":
            kernel = header[1]
        elif header[0] == "window":
            n, beta = int(header[1]), float(header[2])
            theirs = signal.windows.kaiser(n, beta, sym=True)
            failures += compare(f"window n={n} beta={beta}", values, theirs, WINDOW_RTOL, 0.0)
            windows += 1
        else:
            kind = header[1]
            fs, c, d, e, f, apass, astop, beta = (float(v) for v in header[2:10])
            n = int(header[10])
            a = attenuation(apass, astop)
            width, cutoffs = plan(kind, fs, c, d, e, f)
            name = f"{kind} fs={fs:g} edges {c:g} {d:g} {e:g} {f:g} A={a:.6g}"
            if not np.isclose(beta, signal.kaiser_beta(a), rtol=BETA_RTOL, atol=0.0):
                failures.append(f"{name}: beta {beta!r}, SciPy {signal.kaiser_beta(a)!r}")
            if n != tap_count(a, width / fs):
                failures.append(f"{name}: {n} taps, expected {tap_count(a, width / fs)}")
                continue
            theirs = firwin(kind, n, beta, cutoffs, fs)
            failures += compare(name, values, theirs, COEFF_RTOL, COEFF_ATOL)
            filters += 1
    return failures, windows, filters, kernel


def main():
    output = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    failures, windows, filters, kernel = check(output)
    for failure in failures:
        print(failure)
    if os.environ.get("VARDEX_KERNEL") == "portable" and kernel != "portable":
        print(f"VARDEX_KERNEL=portable, but the cases ran on the {kernel} kernel")
        return 1
    if windows == 0 or filters == 0:
        print("the oracle program printed no cases")
        return 1
    print(f"{windows} windows and {filters} filters compared with SciPy {scipy.__version__}, "
          f"on the {kernel} I0 kernel")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
