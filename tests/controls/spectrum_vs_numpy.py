"""ComputeMagnitudeDb against numpy.fft.rfft, for filters designed with scipy.signal.firwin.

Usage: spectrum_vs_numpy.py PATH_TO_SPECTRUM_PRINT
"""
import subprocess
import sys

import numpy as np
from scipy import signal

DB_PER_NEPER = 8.685889638065035


def computed(program, taps, width):
    text = f"{width} {len(taps)}\n" + "\n".join(repr(float(t)) for t in taps) + "\n"
    out = subprocess.run([program], input=text, capture_output=True, text=True, check=True).stdout.split()
    length = int(out[0])
    values = np.array([float(v) for v in out[1:]])
    assert len(values) == length, (len(values), length)
    return values


def expected_length(count, width):
    if count < width:
        return 2 ** (int(np.floor(np.log2(width))) + 1)
    return 2 ** int(np.ceil(np.log2(count)))


def reference(taps, length):
    """All N bins of 20 log10(|X| / N + 1e-18), with the upper half mirrored from rfft's."""
    half = np.abs(np.fft.rfft(np.asarray(taps, dtype=float), length))
    full = np.concatenate([half, half[1:-1][::-1]])
    return np.log(full * (1.0 / length) + 1e-18) * DB_PER_NEPER, full / length


def check(program, name, taps, width=256, dc_db=None):
    db = computed(program, taps, width)
    length = expected_length(len(taps), width)
    failures = []
    if len(db) != length:
        return [f"{name}: {len(db)} values, expected {length}"]
    ref_db, ref_magnitude = reference(taps, length)
    magnitude = np.exp(db / DB_PER_NEPER) - 1e-18
    peak = ref_magnitude.max()
    # Linear magnitudes within transform rounding of the peak, everywhere (deep nulls included).
    worst_linear = np.max(np.abs(magnitude - ref_magnitude)) / peak
    if worst_linear > 1e-13:
        failures.append(f"{name}: linear error {worst_linear:.3g} of the peak")
    # dB values to 1e-9 dB wherever the response is within 80 dB of its peak.
    strong = ref_magnitude >= 1e-4 * peak
    worst_db = np.max(np.abs(db[strong] - ref_db[strong]))
    if worst_db > 1e-9:
        failures.append(f"{name}: dB error {worst_db:.3g} in the strong bins")
    if dc_db is not None and abs(db[0] - dc_db) > 1e-6:
        failures.append(f"{name}: bin 0 at {db[0]:.4f} dB, expected {dc_db:.4f} (unit gain at 0 Hz)")
    print(f"{name}: N = {length}, linear {worst_linear:.2g}, dB {worst_db:.2g}")
    return failures


def main():
    program = sys.argv[1]
    designs = [
        ("low pass 101", signal.firwin(101, 0.2), 256, -20 * np.log10(512)),
        ("low pass 256", signal.firwin(256, 0.3), 256, None),
        ("high pass 255", signal.firwin(255, 0.3, pass_zero=False), 256, None),
        ("band pass 257", signal.firwin(257, [0.2, 0.4], pass_zero=False), 256, None),
        ("band stop 513", signal.firwin(513, [0.1, 0.5]), 256, None),
        ("kaiser low pass 1001", signal.firwin(1001, 0.05, window=("kaiser", 8.0)), 256, -20 * np.log10(1024)),
        ("low pass 301 on a 300-pixel plot", signal.firwin(301, 0.25), 300, None),
        ("long band pass 4097", signal.firwin(4097, [0.3, 0.31], pass_zero=False), 256, None),
    ]
    failures = []
    for name, taps, width, dc_db in designs:
        failures += check(program, name, taps, width, dc_db)
    for failure in failures:
        print("FAIL", failure)
    print(f"{len(designs) - len({f.split(':')[0] for f in failures})} passed, "
          f"{len({f.split(':')[0] for f in failures})} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
