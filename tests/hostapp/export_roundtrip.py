"""Every export of `vardex-host design` read back by readers written apart from ours.

The reference is the output pin's block from the same run's --json report (printed
with 17 significant digits, so exact). float64 formats must match it bit for bit,
float32 ones equal numpy's rounding of it, and the C header's Q15 integers equal
numpy's rounding of h * 2^15 (to nearest, ties to even) clipped to int16. The C
header is compiled with g++ into a program that prints its arrays in hexadecimal.
"""
import json
import os
import subprocess
import sys
import tempfile
import warnings

import numpy as np
import scipy.io
import scipy.io.wavfile
import soundfile
from scipy import signal

HOST = sys.argv[1]
FORMATS = ["csv", "json", "npy", "mat", "h", "wav", "txt"]
DESIGNS = [
    ("lowpass", "--f1 1000 --f2 2000", 48000, {"f1_hz": 1000, "f2_hz": 2000}),
    ("bandpass", "--type bandpass --f1 1000 --f2 2000 --f3 6000 --f4 5000 --astop 60", 48000,
     {"f1_hz": 1000, "f2_hz": 2000, "f3_hz": 6000, "f4_hz": 5000, "astop_db": 60}),
    ("hilbert", "--type hilbert --f1 3000 --fs 44100", 44100, {"f1_hz": 3000}),
    ("differentiator", "--type differentiator --f1 3000 --astop 40", 48000, {"f1_hz": 3000, "astop_db": 40}),
    ("highpass96", "--type highpass --fs 96000 --block 1024", 96000, {}),
]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def json_int(text):
    """A negative zero tap is written "-0", which Python would read as the integer 0."""
    return -0.0 if text == "-0" else int(text)


def same_bits(a, b):
    a, b = np.asarray(a, dtype=np.float64), np.asarray(b, dtype=np.float64)
    return a.shape == b.shape and np.array_equal(a.view(np.uint64), b.view(np.uint64))


def header_arrays(header, folder, name, fixed):
    program = os.path.join(folder, "print.cpp")
    with open(program, "w") as f:
        f.write(f'#include <cstdio>\n#include "{header}"\nint main() {{\n'
                f'  for (int i = 0; i < {name.upper()}_LENGTH; ++i)\n'
                f'    std::printf("%a %a %ld\\n", {name}_double[i], (double){name}_float[i], (long){name}_{fixed}[i]);\n'
                f'  return sizeof {name}_double / sizeof {name}_double[0] == {name.upper()}_LENGTH ? 0 : 1;\n}}\n')
    binary = os.path.join(folder, "print")
    subprocess.run(["g++", "-std=c++17", "-Wall", "-Werror", "-o", binary, program], check=True)
    rows = [line.split() for line in subprocess.run([binary], check=True, capture_output=True,
                                                        text=True).stdout.splitlines()]
    return ([float.fromhex(r[0]) for r in rows], [float.fromhex(r[1]) for r in rows], [int(r[2]) for r in rows])


def check_metadata(label, meta, fs, taps, expected):
    check(float(meta["fs_hz"]) == fs, f"{label}: fs {meta['fs_hz']}")
    check(int(meta["taps"]) == taps, f"{label}: taps {meta['taps']}")
    check(float(meta["delay_samples"]) == (taps - 1) / 2, f"{label}: delay {meta['delay_samples']}")
    for key, value in expected.items():
        check(float(meta[key]) == value, f"{label}: {key} {meta[key]} != {value}")
    for key in ("type", "version", "time"):
        check(str(meta[key]) != "", f"{label}: {key} missing")


def metadata_comments(path, prefix):
    meta = {}
    with open(path) as f:
        for line in f:
            if line.startswith(prefix) and ": " in line:
                key, value = line[len(prefix):].rstrip("\n").split(": ", 1)
                meta[key] = value
    return meta


with tempfile.TemporaryDirectory() as folder:
    for name, args, fs, expected in DESIGNS:
        paths = {fmt: os.path.join(folder, f"{name}.{fmt}") for fmt in FORMATS}
        pairs = " ".join(f"--export {fmt} --out {paths[fmt]}" for fmt in FORMATS)
        run = subprocess.run(f"{HOST} design --json {args} --quantise q15 {pairs}", shell=True,
                             capture_output=True, text=True)
        check(run.returncode == 0, f"{name}: exit {run.returncode}: {run.stderr}")
        if run.returncode != 0:
            continue
        report = json.loads(run.stdout, parse_int=json_int)
        taps = report["taps"]
        pin = np.array(report["output"]["samples"][:taps], dtype=np.float64)

        check(same_bits(np.load(paths["npy"]), pin), f"{name}: npy")
        csv = np.loadtxt(paths["csv"], delimiter=",")
        check(np.array_equal(csv[:, 0], np.arange(taps)) and same_bits(csv[:, 1], pin), f"{name}: csv")
        check(same_bits(np.loadtxt(paths["txt"]), pin), f"{name}: txt")
        with open(paths["txt"]) as f:
            for line in f:
                if not line.startswith("#"):
                    check(line.rstrip("\n") == "%.17g" % float(line), f"{name}: txt line {line!r} is not %.17g")
                    break
        with open(paths["json"]) as f:
            document = json.load(f, parse_int=json_int)
        check(same_bits(document["coefficients"], pin), f"{name}: json")
        mat = scipy.io.loadmat(paths["mat"], squeeze_me=True, struct_as_record=True)
        check(same_bits(np.atleast_1d(mat["h"]), pin), f"{name}: mat")
        meta = mat["meta"]
        check_metadata(f"{name} mat", {k: meta[k].item() for k in meta.dtype.names}, fs, taps, expected)
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", scipy.io.wavfile.WavFileWarning)  # the INFO chunk
            rate, wave = scipy.io.wavfile.read(paths["wav"])
        check(rate == fs, f"{name}: wav rate {rate}")
        check(wave.dtype == np.float32 and np.array_equal(wave, pin.astype(np.float32)), f"{name}: wav samples")
        sound, sound_rate = soundfile.read(paths["wav"], dtype="float32")
        wav_info = soundfile.info(paths["wav"])
        check((wav_info.format, wav_info.subtype, sound_rate) == ("WAV", "FLOAT", fs) and
              np.array_equal(sound, pin.astype(np.float32)), f"{name}: wav through soundfile")
        doubles, floats, q15 = header_arrays(paths["h"], folder, name, "q15")
        check(same_bits(doubles, pin), f"{name}: C header doubles")
        check(np.array_equal(np.array(floats, dtype=np.float32), pin.astype(np.float32)), f"{name}: C header floats")
        q15_numpy = np.clip(np.round(pin * 32768.0), -32768, 32767).astype(np.int64)
        check(np.array_equal(np.array(q15), q15_numpy), f"{name}: C header q15")
        check_metadata(f"{name} json", document["metadata"], fs, taps, expected)
        check_metadata(f"{name} csv", metadata_comments(paths["csv"], "# "), fs, taps, expected)
        check_metadata(f"{name} h", metadata_comments(paths["h"], " * "), fs, taps, expected)
        print(f"{name}: {taps} taps, every format read back")

        # The wider fixed-point formats: int32_t arrays rounded and clipped the same way.
        for fixed, bits in (("q23", 23), ("q31", 31)):
            header = os.path.join(folder, f"{name}_{fixed}.h")
            run = subprocess.run(f"{HOST} design {args} --quantise {fixed} --export h --out {header}", shell=True,
                                 capture_output=True, text=True)
            check(run.returncode == 0, f"{name}: {fixed} exit {run.returncode}: {run.stderr}")
            *_, integers = header_arrays(header, folder, f"{name}_{fixed}", fixed)
            scale = 2.0 ** bits
            numpy_integers = np.clip(np.round(pin * scale), -scale, scale - 1).astype(np.int64)
            check(np.array_equal(np.array(integers), numpy_integers), f"{name}: C header {fixed}")

    # The cost of Q15 for the low pass (pass band 0..1000 Hz, stop band 2000 Hz..fs/2): the
    # reported stop band before and after, and the measured figure in the metadata, against
    # |H| evaluated directly on 40 001 points a band.
    def attenuation(h, stop):
        _, passing = signal.freqz(h, worN=np.linspace(0, 1000, 40001), fs=48000)
        _, stopping = signal.freqz(h, worN=np.linspace(stop[0], stop[1], 40001), fs=48000)
        gain = np.sqrt(np.max(np.abs(passing)) * np.min(np.abs(passing)))
        return -20 * np.log10(np.max(np.abs(stopping)) / gain)

    run = subprocess.run(f"{HOST} design --json --f1 1000 --f2 2000 --quantise q15 --export json --out {folder}/q.json",
                         shell=True, capture_output=True, text=True)
    report = json.loads(run.stdout)
    pin = np.array(report["output"]["samples"][: report["taps"]])
    quantisation = report["quantisation"]
    stop = (quantisation["band"]["lo"], quantisation["band"]["hi"])
    before, after = attenuation(pin, stop), attenuation(np.round(pin * 32768) / 32768, stop)
    check(stop == (2000, 24000), f"q15: stop band {stop}")
    check(abs(quantisation["before"] - before) < 0.01, f"q15: before {quantisation['before']} vs {before}")
    check(abs(quantisation["after"] - after) < 0.01, f"q15: after {quantisation['after']} vs {after}")
    check(abs(quantisation["degradation"] - (before - after)) < 0.02, f"q15: degradation {quantisation['degradation']}")
    check(quantisation["quantisedMet"] == bool(after >= 80), "q15: verdict")
    with open(f"{folder}/q.json") as f:
        measured = json.load(f)["metadata"]["band2_stop_attenuation_db"]
    check(abs(measured - before) < 0.01, f"metadata: stop band {measured} vs {before}")
    print(f"q15: stop band {before:.2f} dB -> {after:.2f} dB, as reported")

    # Refused requests: one line, the documented exit code, and no file written or replaced.
    kept = os.path.join(folder, "kept.csv")
    with open(kept, "w") as f:
        f.write("mine\n")
    for args, code in (
        (f"--export csv", 2),
        (f"--out {kept}", 2),
        (f"--export xlsx --out {kept}", 2),
        (f"--export csv --out {kept} --quantise q16", 2),
        (f"--f1 0 --export csv --out {kept}", 3),  # invalid parameters: nothing designed to export
        (f"--block 100 --export csv --out {kept}", 3),  # filter too long for the pin
        (f"--export txt --out {kept} --export csv --out {folder}/missing/a.csv", 2),
    ):
        run = subprocess.run(f"{HOST} design {args}", shell=True, capture_output=True, text=True)
        check(run.returncode == code, f"refusal {args}: exit {run.returncode}, not {code}")
        check(run.stderr.count("\n") == 1 and run.stderr.startswith("vardex-host: "), f"refusal {args}: {run.stderr!r}")
        with open(kept) as f:
            check(f.read() == "mine\n", f"refusal {args}: replaced {kept}")
    print("refusals: one line each, nothing replaced")

    # Nothing is left behind but the files named.
    leftovers = [f for f in os.listdir(folder) if f.startswith(".")]
    check(not leftovers, f"temporary files left: {leftovers}")

failed = len(set(f.split(":")[0] for f in failures))
print(f"{len(DESIGNS) + 2 - failed} passed, {failed} failed")
sys.exit(1 if failures else 0)
