#!/usr/bin/python3
"""One table of every paired comparison: the JSON files of the benchmark programs and scripts.

Usage: ratio_table.py RESULT.json...   (Google Benchmark's --benchmark_out files, or paired.py's)
A ratio is ours / peer over alternating rounds: below 1 means ours is faster.
"""
import json
import sys


def rows(paths):
    for path in paths:
        try:
            with open(path) as f:
                data = json.load(f)
        except (OSError, ValueError):
            continue
        for b in data.get("benchmarks", []):
            if "ratio" in b:
                yield b


def ratio_text(x):
    """Three decimals, or three figures where three decimals would read 0.000 (a peer time scaled up)."""
    return f"{x:.3f}" if x >= 0.001 else f"{x:.2e}"


def time_text(us):
    """Microseconds in two decimals, or in three figures below 1 us (a short block's copy)."""
    return f"{us:.2f}us" if us >= 1 else f"{us:.3g}us"


def main():
    found = list(rows(sys.argv[1:]))
    if not found:
        print("no paired comparisons found")
        return
    width = max(len(r["name"]) for r in found)
    print(f"\n{'comparison (ours vs peer)':<{width}}  {'ratio':>7}  {'spread (p10..p90)':>17}  {'ours':>12}  {'peer':>12}")
    for r in found:
        name = r["name"].split("/iterations")[0]
        print(f"{name:<{width}}  {ratio_text(r['ratio']):>7}  {ratio_text(r['ratio_lo']):>7}..{ratio_text(r['ratio_hi']):<7}"
              f"  {time_text(r['ours_us']):>12}  {time_text(r['peer_us']):>12}")


if __name__ == "__main__":
    main()
