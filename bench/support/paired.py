"""Ours against a peer, alternately round by round (ABBA) in one process: median ratio and spread.

The same measure as PairedComparison.h, for comparisons whose peer lives in Python.
`ours(repeats)` and `peer(repeats)` each run `repeats` calls and return their seconds.
"""
import json
import statistics


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[int(fraction * (len(ordered) - 1) + 0.5)]


def calls_per_batch(ours, peer, seconds):
    calls = 1
    while True:
        t = max(ours(calls), peer(calls))
        if t >= seconds / 4 or calls > 1 << 30:
            return max(1, int(calls * seconds / max(t, 1e-9)))
        calls *= 4


def compare(name, ours, peer, rounds=21, batch_seconds=0.02):
    ours(1)
    peer(1)
    calls = calls_per_batch(ours, peer, batch_seconds)
    ratios, ours_times, peer_times = [], [], []
    for r in range(rounds):
        if r % 2 == 0:
            a = ours(calls)
            b = peer(calls)
        else:
            b = peer(calls)
            a = ours(calls)
        ratios.append(a / b)
        ours_times.append(a / calls)
        peer_times.append(b / calls)
    return {
        "name": name,
        "ratio": statistics.median(ratios),
        "ratio_lo": percentile(ratios, 0.1),
        "ratio_hi": percentile(ratios, 0.9),
        "ours_us": statistics.median(ours_times) * 1e6,
        "peer_us": statistics.median(peer_times) * 1e6,
    }


def report(results, out_path=None):
    for r in results:
        print(f"{r['name']:<48} ratio {r['ratio']:7.3f}  [{r['ratio_lo']:.3f} .. {r['ratio_hi']:.3f}]"
              f"  ours {r['ours_us']:12.1f} us  peer {r['peer_us']:12.1f} us")
    if out_path:
        with open(out_path, "w") as f:
            json.dump({"benchmarks": results}, f)
