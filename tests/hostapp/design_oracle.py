"""Designs from `vardex-host design --json` against SciPy's window method.

For each design, beta comes from scipy.signal.kaiser_beta, the tap count from
the length formula N = ceil((A - 7.95) / 14.36 / df + 1), raised to the next odd
number (scipy.signal.kaiserord uses 2.285 * 2 pi = 14.357 in place of 14.36, so
its count, before the odd rounding, may differ by a tap or two; the check allows that), and the
coefficients from scipy.signal.firwin with
window=('kaiser', beta) and scale=False at the same cutoffs. Our window sums the
I0 series only until a term is at most 1e-9 of the running sum, so each window
value carries a relative error of up to about 2e-9 (numerator and denominator);
SciPy's I0 is exact to double precision. Every coefficient is a window value
times an ideal tap computed the same way on both sides, so the difference is
bounded by about 2e-9 times the largest coefficient: we allow 5e-9 of it.
"""
import json
import math
import subprocess
import sys

import numpy as np
from scipy import signal

HOST = sys.argv[1]
FS = 48000.0
TOLERANCE = 5e-9


def attenuation(apass, astop):
    g = 10 ** (apass / 20)
    dp = (g - 1) / (g + 1)
    ds = 10 ** (-astop / 20)
    return -20 * math.log10(min(dp, ds))


def taps_for(a, df):
    n = math.ceil((a - 7.95) / 14.36 / df + 1) if a > 21 else math.ceil(0.922 / df + 1)
    n = n + 1 if n % 2 == 0 else n
    scipy_n, _ = signal.kaiserord(a, 2 * df)  # width normalised to Nyquist
    assert abs(scipy_n - n) <= 2, f"A={a} df={df}: {n} taps, kaiserord {scipy_n}"
    return n


def run(args):
    out = subprocess.run([HOST, "design", "--json", "--block", "4096"] + args,
                         capture_output=True, text=True, check=False)
    assert out.returncode == 0, f"{args}: exit {out.returncode}: {out.stderr}"
    report = json.loads(out.stdout)
    return np.array(report["output"]["samples"][: report["taps"]]), report["taps"]


def case(kind, f1, f2, f3=None, f4=None, apass=0.1, astop=80.0):
    a = attenuation(apass, astop)
    args = ["--type", kind, "--f1", repr(f1), "--f2", repr(f2),
            "--apass", repr(apass), "--astop", repr(astop)]
    nyq = FS / 2
    if kind in ("lowpass", "highpass"):
        df = abs(f1 - f2) / FS
        cutoff = (f1 + f2) / 2 / nyq
        pass_zero = kind == "lowpass"
    else:
        args += ["--f3", repr(f3), "--f4", repr(f4)]
        if kind == "bandpass":
            c, e, d, f = max(f1, f2), min(f1, f2), min(f3, f4), max(f3, f4)
        else:
            c, e, d, f = min(f1, f2), max(f1, f2), max(f3, f4), min(f3, f4)
        s = 1 if kind == "bandpass" else -1
        width = min(s * (c - e), s * (f - d))
        df = width / FS
        # Each cutoff lies half the narrower transition width (Hz) from its pass-band edge
        # toward the stop band.
        cutoff = [(c - s * width / 2) / nyq, (d + s * width / 2) / nyq]
        pass_zero = kind == "bandstop"
    n = taps_for(a, df)
    expected = signal.firwin(n, cutoff, window=("kaiser", signal.kaiser_beta(a)),
                             pass_zero=pass_zero, scale=False)
    ours, taps = run(args)
    assert taps == n, f"{kind} {f1} {f2}: {taps} taps, SciPy {n}"
    error = np.max(np.abs(ours - expected)) / np.max(np.abs(expected))
    assert error <= TOLERANCE, f"{kind} {f1} {f2} {f3} {f4}: relative error {error:.3g}"
    print(f"ok {kind:9s} N={n:4d} error {error:.2e}")


case("lowpass", 2000, 1000)
case("lowpass", 1000, 2000)
case("lowpass", 6000, 4000, apass=0.5, astop=40)
case("highpass", 2000, 1000)
case("highpass", 9000, 10000, astop=60)
case("bandpass", 1000, 2000, 6000, 5000)
case("bandpass", 3000, 3500, 9000, 10000, astop=70)
case("bandstop", 1000, 2000, 6000, 5000)
case("bandstop", 4000, 4800, 12000, 11000, apass=0.2, astop=55)
