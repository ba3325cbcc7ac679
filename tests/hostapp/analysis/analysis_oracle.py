"""The host's analysis against SciPy and against a direct evaluation of H(e^jw).

For a table of designs of all six types, made by the plug-in through
`vardex-host design --json`, analysis-probe computes the response on its grid
and the figures; this script checks them against:
  - scipy.signal.freqz on the same grid (worN=K, include_nyquist=True), and
    scipy.signal.group_delay at the same frequencies;
  - the band figures recomputed here from H summed directly at four times the
    probe's density, each band's extreme polished by a bounded scalar search and
    the band edges evaluated exactly;
  - designs that miss their specification (a 3-tap Hilbert transformer, a 21 dB
    low pass), which must be reported missed by the margin found here;
  - taps that are not symmetric (a design tilted along its length), whose delay
    comes from the second transform, and analyses on several threads.
The bands are derived here from the type and f1..f4 as the design driver uses
them; the ideal bands are the documented ones: differentiator 0 .. 0.95 f1,
Hilbert 0.05 f1 .. 0.95 f1.
Usage: analysis_oracle.py analysis-probe vardex-host
"""
import json
import math
import subprocess
import sys
import warnings

import numpy as np
from scipy import optimize, signal

PROBE, HOST = sys.argv[1], sys.argv[2]
# SciPy warns of the singular group delay at the zeros of H; those points are left out below.
warnings.filterwarnings("ignore", category=RuntimeWarning)
warnings.filterwarnings("ignore", category=UserWarning)
FS = 48000.0
FLOOR_DB = -400.0


def design(kind, f1, f2=None, f3=None, f4=None, apass=0.1, astop=80.0):
    args = [HOST, "design", "--json", "--block", "8192", "--type", kind, "--f1", repr(f1), "--astop", repr(astop)]
    if kind not in ("differentiator", "hilbert"):
        args += ["--f2", repr(f2), "--apass", repr(apass)]
    if kind in ("bandpass", "bandstop"):
        args += ["--f3", repr(f3), "--f4", repr(f4)]
    out = subprocess.run(args, capture_output=True, text=True, check=False)
    assert out.returncode == 0, f"{args}: exit {out.returncode}: {out.stderr}"
    report = json.loads(out.stdout)
    return np.array(report["output"]["samples"][: report["taps"]], dtype=float)


def bands_for(kind, f1, f2=None, f3=None, f4=None):
    half = FS / 2
    if kind == "lowpass":
        return [("pass", 0.0, min(f1, f2)), ("stop", max(f1, f2), half)]
    if kind == "highpass":
        return [("stop", 0.0, min(f1, f2)), ("pass", max(f1, f2), half)]
    if kind == "bandpass":
        return [("stop", 0.0, min(f1, f2)), ("pass", max(f1, f2), min(f3, f4)), ("stop", max(f3, f4), half)]
    if kind == "bandstop":
        return [("pass", 0.0, min(f1, f2)), ("stop", max(f1, f2), min(f3, f4)), ("pass", max(f3, f4), half)]
    if kind == "differentiator":
        return [("differentiator", 0.0, 0.95 * f1, f1)]
    return [("hilbert", 0.05 * f1, 0.95 * f1, f1)]


def probe(taps, bands, apass, astop, threads):
    request = {"taps": taps.tolist(), "fs": FS, "aPass": apass, "aStop": astop, "threads": threads,
               "bands": [{"kind": b[0], "lo": b[1], "hi": b[2], "edge": b[3] if len(b) > 3 else 0.0} for b in bands]}
    out = subprocess.run([PROBE], input=json.dumps(request), capture_output=True, text=True, check=False)
    assert out.returncode == 0, f"probe: exit {out.returncode}: {out.stderr}"
    return json.loads(out.stdout)


def db(x):
    with np.errstate(divide="ignore"):
        return np.maximum(20 * np.log10(np.abs(x)), FLOOR_DB)


def response_at(taps, w):
    w = np.atleast_1d(np.asarray(w, dtype=float))
    n = np.arange(taps.size)
    out = np.empty(w.size, dtype=complex)
    for start in range(0, w.size, 2048):
        chunk = w[start:start + 2048]
        out[start:start + 2048] = np.exp(-1j * np.outer(chunk, n)) @ taps
    return out


def ideal(kind, w, edge, delay):
    inside = (w > 0) & (w < edge)
    base = 1j * w if kind == "differentiator" else -1j * np.ones_like(w)
    return np.where(inside, base * np.exp(-1j * w * delay), 0)


def band_extreme(quantity, lo, hi, step, largest):
    """Largest (or smallest) of quantity(w) on [lo, hi]: a grid of `step`, every local extreme of
    it polished. Pass-band lobes can be so nearly equal that the grid's best point lies on
    another lobe than the true extreme, so polishing only that point can miss it."""
    w = np.unique(np.concatenate([np.arange(lo, hi, step), [lo, hi]]))
    values = quantity(w)
    sign = -1.0 if largest else 1.0
    score = -sign * values  # larger is better
    best_i = int(np.argmax(score))
    inner = np.nonzero((score[1:-1] >= score[:-2]) & (score[1:-1] >= score[2:]))[0] + 1
    best_w, best = w[best_i], values[best_i]
    for i in sorted(set(inner.tolist()) | {best_i}):
        a, b = max(lo, w[i] - step), min(hi, w[i] + step)
        if not b > a:
            continue
        found = optimize.minimize_scalar(lambda x: sign * quantity(np.array([x]))[0], bounds=(a, b),
                                         method="bounded", options={"xatol": 1e-13})
        polished = quantity(np.array([found.x]))[0]
        if (polished > best) if largest else (polished < best):
            best_w, best = found.x, polished
    return best, best_w


def direct_figures(taps, bands, apass, astop):
    n = taps.size
    delay = (n - 1) / 2
    step = math.pi / (64 * n)
    to_w = lambda f: 2 * math.pi * f / FS
    mag = lambda w: np.abs(response_at(taps, w))
    passes = [b for b in bands if b[0] == "pass"]
    gain = 1.0
    if passes:
        high = max(band_extreme(mag, to_w(b[1]), to_w(b[2]), step, True)[0] for b in passes)
        low = min(band_extreme(mag, to_w(b[1]), to_w(b[2]), step, False)[0] for b in passes)
        gain = math.sqrt(high * low) if low > 0 else high
    figures = []
    for b in bands:
        lo, hi = to_w(b[1]), to_w(b[2])
        if b[0] == "pass":
            high = band_extreme(mag, lo, hi, step, True)[0]
            low = band_extreme(mag, lo, hi, step, False)[0]
            value = 20 * math.log10(high / low)
            margin = value - apass
        elif b[0] == "stop":
            high = band_extreme(mag, lo, hi, step, True)[0]
            value = -20 * math.log10(high / gain)
            margin = astop - value
        else:
            edge = to_w(b[3])
            error = lambda w, kind=b[0]: np.abs(response_at(taps, w) - ideal(kind, w, edge, delay))
            worst = band_extreme(error, lo, hi, step, True)[0]
            scale = hi if b[0] == "differentiator" else 1.0
            value = 20 * math.log10(worst / scale)
            margin = value + astop
        figures.append((value, margin))
    return gain, figures


def check(name, kind, f1, f2=None, f3=None, f4=None, apass=0.1, astop=80.0, missed=False, tilt=0.0, threads=0):
    taps = design(kind, f1, f2, f3, f4, apass, astop)
    taps = taps * (1 + tilt * np.arange(taps.size) / taps.size)
    bands = bands_for(kind, f1, f2, f3, f4)
    out = probe(taps, bands, apass, astop, threads)
    k = len(out["magnitude"])
    assert k >= max(65537, 16 * taps.size), f"{name}: {k} grid points for {taps.size} taps"
    w, h = signal.freqz(taps, worN=k, include_nyquist=True)
    assert np.allclose(w * FS / (2 * math.pi), out["frequency"], rtol=0, atol=1e-9), f"{name}: grids differ"
    ours = np.array(out["magnitude"])
    # Magnitudes in dB: 1e-9 dB within 100 dB of the peak. Deeper down both
    # transforms are at the limit of double precision (about 1e-16 of sum |h|
    # absolutely, a long-double sum shows SciPy's error there as large as ours),
    # so there the check is on |H| itself.
    theirs_db = db(h)
    ours_db = db(ours)
    above = theirs_db > np.max(theirs_db) - 100
    mag_error = float(np.max(np.abs(ours_db[above] - theirs_db[above])))
    assert mag_error <= 1e-9, f"{name}: magnitude differs by {mag_error:.3g} dB"
    abs_error = float(np.max(np.abs(ours - np.abs(h))))
    assert abs_error <= 1e-14 * max(1.0, np.sum(np.abs(taps))), f"{name}: |H| differs by {abs_error:.3g}"
    # Group delay where the response is within 100 dB of its peak: nearer to a
    # zero it is ill-conditioned in double precision, SciPy's as much as ours.
    # The delay is Re(Hc / H): the rounding of Hc divided by |H|, so its error grows as 1/|H|
    # toward a zero. The bound is 1e-6 samples, and 2e-11 / (|H| / max |H|) where that is
    # larger (2e-6 samples at the deepest points, 100 dB down, of a band stop's stop band).
    _, gd = signal.group_delay((taps, [1.0]), w=w)
    ours_gd = np.array(out["delay"])
    relative = np.abs(h) / np.max(np.abs(h))
    defined = relative > 1e-5
    bound = np.maximum(1e-6, 2e-11 / relative[defined])
    gd_excess = np.abs(ours_gd[defined] - gd[defined]) / bound
    gd_error = float(np.max(np.abs(ours_gd[defined] - gd[defined])))
    assert float(np.max(gd_excess)) <= 1, f"{name}: group delay differs by {gd_error:.3g} samples"
    # An (anti)symmetric design's true delay is (N - 1) / 2 wherever H is not zero.
    middle = (taps.size - 1) / 2
    if tilt == 0:
        assert float(np.max(np.abs(ours_gd[defined] - middle) / bound)) <= 1, f"{name}: delay off (N - 1) / 2"
    else:
        assert float(np.max(np.abs(gd[defined] - middle))) > 1e-3, f"{name}: the tilt did not move the delay"
    # Phase: the same angle modulo 2 pi, and unwrapped like numpy.unwrap.
    phase = np.array(out["phase"])
    turn = np.angle(np.exp(1j * (phase[defined] - np.angle(h[defined]))))
    assert float(np.max(np.abs(turn))) <= 1e-9, f"{name}: phase differs"
    assert float(np.max(np.abs(np.diff(phase)))) <= math.pi + 1e-12, f"{name}: phase not unwrapped"
    # Figures against the direct evaluation.
    figures = out["figures"]
    gain, direct = direct_figures(taps, bands, apass, astop)
    assert abs(figures["passBandGain"]["linear"] - gain) <= 1e-9 * gain, f"{name}: pass-band gain"
    assert abs(figures["dcGain"]["linear"] - np.sum(taps)) <= 1e-12, f"{name}: DC gain"
    # The Nyquist gain as the zero-phase amplitude: sum of (-1)^(n - M) h[n].
    alternating = np.sum(taps * (-1.0) ** (np.arange(taps.size) - (taps.size - 1) // 2))
    assert abs(figures["nyquistGain"]["linear"] - alternating) <= 1e-12, f"{name}: Nyquist gain"
    assert abs(figures["delay"]["samples"] - (taps.size - 1) / 2) == 0, f"{name}: delay"
    worst = 0.0
    for band, (value, margin) in zip(figures["bands"], direct):
        tolerance = 1e-3 if band["measure"] != "ripple" else 1e-5
        difference = abs(band["valueDb"] - value)
        worst = max(worst, difference)
        assert difference <= tolerance, f"{name}: {band['kind']} {band['measure']} {band['valueDb']} vs {value}"
        assert abs(band["marginDb"] - margin) <= tolerance, f"{name}: margin {band['marginDb']} vs {margin}"
        assert band["met"] == (margin <= 0), f"{name}: verdict {band['verdict']} for margin {margin}"
    if missed:
        assert not figures["met"], f"{name}: reported met"
        missing = [b for b in figures["bands"] if not b["met"]]
        assert missing and all(b["verdict"] == f"missed by {b['marginDb']:.2f} dB" for b in missing), f"{name}: verdicts"
    print(f"ok {name:28s} N={taps.size:4d} K={k} |dB| {mag_error:.1e} delay {gd_error:.1e} "
          f"figures {worst:.1e} dB: " + ", ".join(b["verdict"] for b in figures["bands"]))


check("lowpass defaults", "lowpass", 2000, 1000)
check("lowpass 40 dB", "lowpass", 6000, 4000, apass=0.5, astop=40)
check("highpass", "highpass", 2000, 1000)
check("highpass 60 dB", "highpass", 9000, 10000, astop=60)
check("bandpass", "bandpass", 1000, 2000, 6000, 5000)
check("bandstop", "bandstop", 1000, 2000, 6000, 5000, apass=0.2, astop=55)
check("differentiator full band", "differentiator", 24000, missed=True)
check("differentiator half band", "differentiator", 12000, astop=400, missed=True)
check("hilbert 3 taps", "hilbert", 24000, missed=True)
check("hilbert 7 taps", "hilbert", 24000, astop=600, missed=True)
check("lowpass 21 dB", "lowpass", 2000, 1000, apass=3, astop=21, missed=True)
check("lowpass tilted", "lowpass", 2000, 1000, tilt=0.2)
check("bandstop tilted, 3 threads", "bandstop", 1000, 2000, 6000, 5000, apass=0.2, astop=55, tilt=0.05, threads=3)
check("hilbert 7 taps, 2 threads", "hilbert", 24000, astop=600, missed=True, threads=2)
