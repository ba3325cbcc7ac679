#!/usr/bin/python3
"""`vardex-host design` (with the graph, as a user runs it) against an equivalent SciPy script.

Usage: /usr/bin/python3 cli_vs_scipy.py VARDEX_HOST [JSON_OUT]
For each tap count the two programs run alternately (ABBA), each as its own process: ours designs a
low pass through the dialog, draws the graph and writes it as PNG, and prints its JSON report; the
peer runs kaiserord + firwin and prints the same JSON. Reports the median wall-time ratio, the spread,
and each side's peak memory (ru_maxrss of the child) per tap.

Above 512 taps (every count here but 243) the filter does not fit the 512-sample output pin, so
ours reports "Filter too Long" and exits with 3 without writing the PNG; the plug-in has still
designed the filter, computed the graph's spectrum and drawn its picture, which is the time
measured.
"""
import json
import math
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import paired  # noqa: E402

FS = 48000.0
F1 = 1000.0
A = 80.0  # Apass 0.1 dB, Astop 80 dB: the design's attenuation is 80 dB
TAPS = (243, 10001, 1000001, 10000001, (1 << 24) + 1)

PEER = r"""
import json, sys
import numpy as np
from scipy import signal
fs, f1, f2, a = (float(x) for x in sys.argv[1:5])
n, beta = signal.kaiserord(a, (f2 - f1) / (fs / 2))
n += n % 2 == 0
h = signal.firwin(n, (f1 + f2) / 2, window=("kaiser", beta), scale=False, fs=fs)
print(json.dumps({"taps": int(n), "status": "ok", "output": {"count": 512, "samples": h[:512].tolist()}}))
"""


def width_for(taps):
    # N = ceil((A - 7.95) / 14.36 / df + 1): the transition width that gives `taps`.
    return (A - 7.95) / 14.36 / (taps - 1.5) * FS


def run(argv):
    start = time.perf_counter()
    process = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.perf_counter() - start
    if status != 0 and os.waitstatus_to_exitcode(status) not in (0, 3):
        raise SystemExit(f"{argv[0]} failed: {status}")
    return seconds, usage.ru_maxrss * 1024, out


def main():
    host = sys.argv[1]
    results = []
    with tempfile.TemporaryDirectory() as scratch:
        peer_script = os.path.join(scratch, "peer.py")
        with open(peer_script, "w") as f:
            f.write(PEER)
        for taps in TAPS:
            f2 = F1 + width_for(taps)
            ours_argv = [host, "design", "--json", "--f1", repr(F1), "--f2", repr(f2), "--apass", "0.1",
                         "--astop", "80", "--graph", os.path.join(scratch, "graph.png")]
            peer_argv = ["/usr/bin/python3", peer_script, repr(FS), repr(F1), repr(f2), repr(A)]
            got = json.loads(run(ours_argv)[2])["taps"]
            rounds = 11 if taps < 10 ** 6 else 3
            times = {"ours": [], "peer": []}
            memory = {"ours": 0, "peer": 0}
            for r in range(rounds):
                order = ("ours", "peer") if r % 2 == 0 else ("peer", "ours")
                for side in order:
                    seconds, rss, _ = run(ours_argv if side == "ours" else peer_argv)
                    times[side].append(seconds)
                    memory[side] = max(memory[side], rss)
            ratios = [a / b for a, b in zip(times["ours"], times["peer"])]
            results.append({
                "name": f"design CLI/{got} taps vs scipy script",
                "ratio": statistics.median(ratios),
                "ratio_lo": min(ratios), "ratio_hi": max(ratios),
                "ours_us": statistics.median(times["ours"]) * 1e6,
                "peer_us": statistics.median(times["peer"]) * 1e6,
                "ours_bytes_per_tap": memory["ours"] / got, "peer_bytes_per_tap": memory["peer"] / got,
                "ours_peak_mib": memory["ours"] / 2 ** 20, "peer_peak_mib": memory["peer"] / 2 ** 20,
            })
            r = results[-1]
            print(f"{r['name']:<44} ratio {r['ratio']:.3f} [{r['ratio_lo']:.3f}..{r['ratio_hi']:.3f}]"
                  f"  ours {r['ours_us'] / 1e3:9.1f} ms {r['ours_peak_mib']:8.1f} MiB ({r['ours_bytes_per_tap']:.1f} B/tap)"
                  f"  scipy {r['peer_us'] / 1e3:9.1f} ms {r['peer_peak_mib']:8.1f} MiB", flush=True)
    if len(sys.argv) > 2:
        with open(sys.argv[2], "w") as f:
            json.dump({"benchmarks": results}, f)


if __name__ == "__main__":
    main()
