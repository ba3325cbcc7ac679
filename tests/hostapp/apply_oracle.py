"""`vardex-host apply` against numpy.convolve, with files written and read by SciPy.

The output of apply is y[n] = sum_k h[k] x[n - k] for n < len(x): numpy.convolve(x, h)
cut to the input's length, so it keeps the filter's delay of (N - 1) / 2 samples.
float64 files match to 1e-12 of the largest output; float32 files within one unit in
the last place of each value; 16-bit files are numpy's rounding of the same
convolution, clipped, with the clipped count reported (one step apart at most where
the exact value lies within rounding error of a half step). FLAC and AIFF files are
written and read by soundfile and held to the same rules in each of their sample formats.
"""
import json
import os
import subprocess
import sys
import tempfile

import warnings

import numpy as np
import scipy.io.wavfile as wavfile
import soundfile

# libsndfile adds a PEAK chunk to float files, which SciPy skips with a warning.
warnings.simplefilter("ignore", wavfile.WavFileWarning)

HOST = sys.argv[1]
failures = []
passed = 0


def check(condition, what):
    global passed
    if condition:
        passed += 1
    else:
        failures.append(what)
        print("FAIL:", what)


def run(args):
    return subprocess.run(f"{HOST} {args}", shell=True, capture_output=True, text=True)


def taps_of(design_args):
    report = json.loads(run(f"design --json {design_args}").stdout)
    return np.array(report["output"]["samples"][: report["taps"]])


def expected(x, h):
    if x.size == 0:
        return np.zeros(x.shape)
    x2 = x.reshape(len(x), -1).astype(np.float64)
    return np.stack([np.convolve(x2[:, c], h)[: len(x2)] for c in range(x2.shape[1])], axis=1).reshape(x.shape)


def relative_error(y, ref):
    scale = np.max(np.abs(ref)) if ref.size and np.max(np.abs(ref)) > 0 else 1.0
    return np.max(np.abs(y - ref)) / scale if ref.size else 0.0


LOWPASS = "--f1 1000 --f2 2000"
BANDSTOP = "--type bandstop --f1 1000 --f2 2000 --f3 6000 --f4 5000 --astop 60"
rng = np.random.default_rng(18)

with tempfile.TemporaryDirectory() as folder:
    def path(name):
        return os.path.join(folder, name)

    h = taps_of(LOWPASS)
    check(len(h) == 243, f"low pass taps {len(h)}")

    # Float files of several shapes: long, multichannel, short, one sample, empty.
    cases = [
        ("stereo", rng.standard_normal((200000, 2)), np.float64),
        ("six channels", rng.standard_normal((7000, 6)), np.float64),
        ("shorter than the filter", rng.standard_normal(100), np.float64),
        ("one sample", np.array([0.75]), np.float64),
        ("empty", np.zeros((0, 2)), np.float64),
        ("float32 mono", rng.standard_normal(50000).astype(np.float32), np.float32),
        ("above full scale", 40 * rng.standard_normal((3000, 2)), np.float32),
    ]
    for name, x, dtype in cases:
        x = x.astype(dtype)
        wavfile.write(path("in.wav"), 48000, x)
        result = run(f"apply --in {path('in.wav')} --out {path('out.wav')} {LOWPASS}")
        check(result.returncode == 0, f"{name}: exit {result.returncode} {result.stderr}")
        check(result.stderr == "", f"{name}: stderr {result.stderr!r}")
        rate, y = wavfile.read(path("out.wav"))
        ref = expected(x, h)
        check(rate == 48000 and y.dtype == dtype and y.shape == x.shape, f"{name}: {rate} {y.dtype} {y.shape}")
        if y.shape != x.shape:
            continue
        if dtype == np.float64:
            error = relative_error(y, ref)
            check(error <= 1e-12, f"{name}: relative error {error:.3g}")
        else:
            ulps = np.abs(y.astype(np.float64) - ref) / np.spacing(np.abs(ref).astype(np.float32)).astype(np.float64)
            check(ulps.size == 0 or np.max(ulps) <= 1.0, f"{name}: {np.max(ulps) if ulps.size else 0:.3g} ulp")
        check("clipped: 0 samples" in result.stdout, f"{name}: {result.stdout!r}")
        print(f"{name}: {x.shape}, as numpy.convolve")

    # 16-bit integers: rounded and clipped, and the clipped samples counted.
    x = (rng.standard_normal((30000, 2)) * 30000).clip(-32768, 32767).astype(np.int16)
    x[:2000] = 32767  # a long full-scale run: the low pass overshoots it
    wavfile.write(path("in16.wav"), 48000, x)
    result = run(f"apply --in {path('in16.wav')} --out {path('out16.wav')} {LOWPASS}")
    check(result.returncode == 0, f"int16: exit {result.returncode} {result.stderr}")
    _, y = wavfile.read(path("out16.wav"))
    exact = expected(x, h)
    ref = np.clip(np.round(exact), -32768, 32767)
    check(y.dtype == np.int16 and y.shape == x.shape, f"int16: {y.dtype} {y.shape}")
    differs = y.astype(np.float64) != ref
    near_half = np.abs(np.abs(exact - np.floor(exact)) - 0.5) < 1e-6
    check(np.all(np.abs(y - ref)[differs] <= 1) and np.all(near_half[differs]), f"int16: {np.sum(differs)} differ")
    clipped = int(np.sum((np.round(exact) > 32767) | (np.round(exact) < -32768)))
    check(clipped > 0 and f"clipped: {clipped} samples" in result.stdout, f"int16: {clipped} vs {result.stdout!r}")
    print(f"int16: {clipped} samples clipped and counted")

    # FLAC and AIFF: the same container and sample format out, in every shape.
    def integer_levels(y, bits):
        return y.astype(np.int64) >> (32 - bits)

    def check_integer(name, levels, y_levels, bits, stdout):
        exact = expected(levels.astype(np.float64), h)
        ref = np.clip(np.round(exact), -(2 ** (bits - 1)), 2 ** (bits - 1) - 1)
        differs = y_levels.astype(np.float64) != ref
        near_half = np.abs(np.abs(exact - np.floor(exact)) - 0.5) < 1e-6
        check(np.all(np.abs(y_levels - ref)[differs] <= 1) and np.all(near_half[differs]),
              f"{name}: {np.sum(differs)} of {ref.size} differ")
        clipped = int(np.sum((np.round(exact) > 2 ** (bits - 1) - 1) | (np.round(exact) < -(2 ** (bits - 1)))))
        check(f"clipped: {clipped} samples" in stdout, f"{name}: {clipped} clipped vs {stdout!r}")
        return clipped

    BITS = {"PCM_S8": 8, "PCM_16": 16, "PCM_24": 24, "PCM_32": 32}
    shapes = [
        ("stereo", (20000, 2)),
        ("five channels", (3000, 5)),
        ("shorter than the filter", (100, 1)),
        ("one sample", (1, 1)),
        ("one sample, three channels", (1, 3)),
        ("empty", (0, 2)),
    ]
    containers = [("FLAC", "flac", ["PCM_16", "PCM_24", "PCM_S8"]),
                  ("AIFF", "aiff", ["PCM_16", "PCM_24", "PCM_32", "FLOAT", "DOUBLE"])]
    for container, extension, subtypes in containers:
        for subtype in subtypes:
            for shape_name, shape in shapes:
                name = f"{container} {subtype} {shape_name}"
                source, target = path(f"in.{extension}"), path(f"out.{extension}")
                bits = BITS.get(subtype, 0)
                if bits:
                    # Near full scale, with a full-scale run the low pass overshoots: clipping to count.
                    top = 2 ** (bits - 1) - 1
                    levels = np.clip(np.round(rng.standard_normal(shape) * top / 3), -top - 1, top).astype(np.int64)
                    levels[: min(len(levels), 600)] = top
                    soundfile.write(source, (levels << (32 - bits)).astype(np.int32), 48000, subtype=subtype,
                                    format=container)
                else:
                    x = rng.standard_normal(shape) * (4 if subtype == "FLOAT" else 1)  # floats above full scale
                    if subtype == "FLOAT":
                        x = x.astype(np.float32)
                    soundfile.write(source, x, 48000, subtype=subtype, format=container)
                result = run(f"apply --in {source} --out {target} {LOWPASS}")
                if container == "FLAC" and shape[0] == 0:
                    # libsndfile writes no FLAC stream of no frames (a 0-byte file): not audio.
                    check(os.path.getsize(source) == 0 and result.returncode == 2 and result.stderr.count("\n") == 1,
                          f"{name}: exit {result.returncode} {result.stderr!r}")
                    continue
                check(result.returncode == 0 and result.stderr == "", f"{name}: exit {result.returncode} {result.stderr!r}")
                if result.returncode != 0:
                    continue
                info = soundfile.info(target)
                check((info.format, info.subtype, info.samplerate, info.channels, info.frames) ==
                      (container, subtype, 48000, shape[1], shape[0]),
                      f"{name}: wrote {info.format} {info.subtype} {info.samplerate} Hz {info.channels} x {info.frames}")
                if bits:
                    y, _ = soundfile.read(target, dtype="int32", always_2d=True)
                    clipped = check_integer(name, levels, integer_levels(y, bits), bits, result.stdout)
                    check(clipped > 0 or shape[0] < 3000, f"{name}: nothing clipped")
                elif subtype == "DOUBLE":
                    y, _ = soundfile.read(target, dtype="float64", always_2d=True)
                    check(relative_error(y, expected(x, h)) <= 1e-12, f"{name}: relative error")
                    check("clipped: 0 samples" in result.stdout, f"{name}: {result.stdout!r}")
                else:
                    y, _ = soundfile.read(target, dtype="float32", always_2d=True)
                    ref = expected(x.astype(np.float64), h)
                    ulps = np.abs(y.astype(np.float64) - ref) / np.spacing(np.abs(ref).astype(np.float32)).astype(np.float64)
                    check(ulps.size == 0 or np.max(ulps) <= 1.0, f"{name}: {np.max(ulps) if ulps.size else 0:.3g} ulp")
                    check(shape[0] < 3000 or np.max(np.abs(y)) > 1.5, f"{name}: a float file was clipped")
                    check("clipped: 0 samples" in result.stdout, f"{name}: {result.stdout!r}")
            print(f"{container} {subtype}: {len(shapes)} shapes as numpy.convolve")

    # A lossy container: Ogg Vorbis out for Ogg Vorbis in, every length kept (the values are the codec's).
    for frames in (0, 1, 3000):
        source, target = path("in.ogg"), path("out.ogg")
        soundfile.write(source, 0.1 * rng.standard_normal((frames, 2)), 48000, format="OGG", subtype="VORBIS")
        result = run(f"apply --in {source} --out {target} {LOWPASS}")
        check(result.returncode == 0 and result.stderr == "", f"ogg {frames}: exit {result.returncode} {result.stderr!r}")
        info = soundfile.info(target)
        check((info.format, info.subtype, info.channels, info.frames) == ("OGG", "VORBIS", 2, frames),
              f"ogg {frames}: {info.format} {info.subtype} {info.channels} x {info.frames}")
    print("OGG VORBIS: empty, one frame and 3000 frames")

    # A project's design, and a file at another rate than the design's: kept, with a warning.
    check(run(f"design {BANDSTOP} --save {path('p.vdx')}").returncode == 0, "saving the project")
    h_band = taps_of(f"--load {path('p.vdx')}")
    x = rng.standard_normal(20000)
    wavfile.write(path("in441.wav"), 44100, x)
    result = run(f"apply --in {path('in441.wav')} --out {path('out441.wav')} --project {path('p.vdx')}")
    check(result.returncode == 0, f"project: exit {result.returncode} {result.stderr}")
    check(result.stderr.count("\n") == 1 and "44100" in result.stderr and "48000" in result.stderr,
          f"rate warning {result.stderr!r}")
    rate, y = wavfile.read(path("out441.wav"))
    check(rate == 44100 and len(h_band) != len(h) and relative_error(y, expected(x, h_band)) <= 1e-12,
          f"project: rate {rate}, {len(h_band)} taps")
    print(f"project: {len(h_band)} taps at 44100 Hz")

    # Refusals: one line, the documented exit code, no output and nothing replaced.
    with open(path("notes.txt"), "w") as f:
        f.write("not audio\n")
    with open(path("kept.wav"), "w") as f:
        f.write("mine\n")
    wavfile.write(path("in.wav"), 48000, rng.standard_normal(100))
    for args, code in (
        (f"--in {path('notes.txt')} --out {path('kept.wav')} {LOWPASS}", 2),
        (f"--in {path('missing.wav')} --out {path('kept.wav')} {LOWPASS}", 2),
        (f"--in {path('in.wav')} --out {path('no/such/dir.wav')} {LOWPASS}", 2),
        (f"--in {path('in.wav')} --out {path('kept.wav')} --project {path('none.vdx')}", 2),
        (f"--in {path('in.wav')} --out {path('kept.wav')} --f1 0", 3),
        (f"--in {path('in.wav')} {LOWPASS}", 2),
    ):
        result = run(f"apply {args}")
        check(result.returncode == code, f"refusal {args}: exit {result.returncode}, not {code}")
        check(result.stderr.count("\n") == 1 and result.stderr.startswith("vardex-host: "),
              f"refusal {args}: {result.stderr!r}")
        with open(path("kept.wav")) as f:
            check(f.read() == "mine\n", f"refusal {args}: replaced the output")
    check(not os.path.exists(path("no")), "a folder was made")
    leftovers = [f for f in os.listdir(folder) if f.startswith(".")]
    check(not leftovers, f"temporary files left: {leftovers}")
    print("refusals: one line each, nothing written")

print(f"{passed} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
