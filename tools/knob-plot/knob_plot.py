#!/usr/bin/python3
"""Draws what Corvane's knobs do, measured from corvane-render's own output.

Tone: a quiet impulse (-60 dBFS, where the clipper is still linear) rendered at each Bass
and Treble setting gives the pedal's frequency response. Volume: a 220 Hz sine at -12 dBFS
(a guitar's DI level) rendered at each Volume setting gives the output level and the
harmonics the drive adds.

    knob_plot.py RENDERER OUTPUT.png
"""
import os
import struct
import subprocess
import sys
import tempfile

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

RATE = 48000
KNOB_VALUES = [-12, -6, 0, 6, 12]
VOLUME_VALUES = list(range(-12, 13))
SINE_HZ = 220.0
SINE_LEVEL = 0.25
HARMONICS = [2, 3, 4, 5]


def write_float_wav(path, samples):
    data = samples.astype("<f4").tobytes()
    fmt = struct.pack("<HHIIHH", 3, 1, RATE, RATE * 4, 4, 32)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(data)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<I", len(fmt)) + fmt)
        f.write(b"data" + struct.pack("<I", len(data)) + data)


def read_float_wav(path):
    """The first channel of a 32-bit float WAV file."""
    with open(path, "rb") as f:
        riff = f.read()
    if riff[:4] != b"RIFF" or riff[8:12] != b"WAVE":
        raise ValueError(f"{path} is not a WAV file")
    at, channels, samples = 12, None, None
    while at + 8 <= len(riff):
        name, size = riff[at : at + 4], struct.unpack("<I", riff[at + 4 : at + 8])[0]
        body = riff[at + 8 : at + 8 + size]
        if name == b"fmt ":
            channels, bits = struct.unpack("<H", body[2:4])[0], struct.unpack("<H", body[14:16])[0]
            if bits != 32:
                raise ValueError(f"{path}: expected 32-bit float samples")
        elif name == b"data":
            samples = np.frombuffer(body, dtype="<f4")
        at += 8 + size + (size & 1)
    if channels is None or samples is None:
        raise ValueError(f"{path}: no fmt or data chunk")
    return samples.reshape(-1, channels)[:, 0].astype(np.float64)


class Renderer:
    def __init__(self, program, folder):
        self.program, self.folder, self.count = program, folder, 0

    def __call__(self, samples, **knobs):
        self.count += 1
        source = os.path.join(self.folder, f"in-{self.count}.wav")
        result = os.path.join(self.folder, f"out-{self.count}.wav")
        write_float_wav(source, samples)
        options = [f"--{name}={value}" for name, value in knobs.items()]
        options = [part for option in options for part in option.split("=")]
        subprocess.run([self.program, "-i", source, "-o", result, "--float", *options],
                       check=True, stdout=subprocess.DEVNULL)
        return read_float_wav(result)


def tone_response(render, **knobs):
    """Frequencies and gain in dB of the pedal at low level."""
    impulse_at, amplitude = RATE // 10, 1e-3
    source = np.zeros(RATE)
    source[impulse_at] = amplitude
    response = render(source, **knobs)[impulse_at : impulse_at + RATE // 2]
    spectrum = np.abs(np.fft.rfft(response)) / amplitude
    frequencies = np.fft.rfftfreq(len(response), 1.0 / RATE)
    return frequencies, 20 * np.log10(np.maximum(spectrum, 1e-12))


def drive_measures(render, volume):
    """Output RMS in dBFS and each harmonic relative to the fundamental in dB."""
    t = np.arange(2 * RATE) / RATE
    output = render(SINE_LEVEL * np.sin(2 * np.pi * SINE_HZ * t), volume=volume)
    steady = output[RATE // 2 : RATE // 2 + RATE]  # 1 s: whole periods, past the ramps
    rms = np.sqrt(np.mean(steady**2))
    spectrum = np.abs(np.fft.rfft(steady * np.blackman(len(steady))))

    def amplitude(hz):
        centre = int(round(hz))  # 1 Hz bins
        return np.sqrt(np.sum(spectrum[centre - 4 : centre + 5] ** 2))

    fundamental = amplitude(SINE_HZ)
    harmonics = [20 * np.log10(max(amplitude(n * SINE_HZ), 1e-12) / fundamental) for n in HARMONICS]
    return 20 * np.log10(max(rms, 1e-12)), harmonics


def draw(render, output):
    colours = plt.get_cmap("coolwarm")(np.linspace(0, 1, len(KNOB_VALUES)))
    figure, axes = plt.subplots(2, 2, figsize=(11, 7.5), dpi=110)
    for axis, knob in zip(axes[0], ["bass", "treble"]):
        for value, colour in zip(KNOB_VALUES, colours):
            frequencies, gain = tone_response(render, **{knob: value})
            axis.semilogx(frequencies[1:], gain[1:], color=colour, linewidth=1.8, label=f"{value:+d}")
        axis.set_title(f"{knob.capitalize()} from -12 to +12 (other knobs at 0)")
        axis.set_xlim(20, 20000)
        axis.set_xlabel("frequency (Hz)")
        axis.set_ylabel("gain (dB)")
        axis.axvline(700, color="grey", linestyle=":", linewidth=1)
        axis.legend(title=knob.capitalize(), fontsize=8, loc="upper right" if knob == "bass" else "upper left")
        axis.grid(True, which="both", alpha=0.3)
    # The knobs' range and the band a guitar uses; the anti-aliasing cut-off far below.
    top = max(a.get_ylim()[1] for a in axes[0])
    for axis in axes[0]:
        axis.set_ylim(top - 75, top)

    measures = [drive_measures(render, volume) for volume in VOLUME_VALUES]
    level, harmonics = axes[1]
    level.plot(VOLUME_VALUES, [m[0] for m in measures], "o-", color="black")
    level.set_title(f"Output level: {SINE_HZ:.0f} Hz sine at {20 * np.log10(SINE_LEVEL):.0f} dBFS in")
    level.set_ylabel("output RMS (dBFS)")
    for index, n in enumerate(HARMONICS):
        harmonics.plot(VOLUME_VALUES, [m[1][index] for m in measures], "o-", label=f"harmonic {n}")
    harmonics.set_title("Harmonics the drive adds")
    harmonics.set_ylabel("level relative to the note (dB)")
    harmonics.legend(fontsize=8)
    for axis in axes[1]:
        axis.set_xlabel("Volume")
        axis.set_xticks(VOLUME_VALUES[::2])
        axis.grid(True, alpha=0.3)
    figure.suptitle("What Corvane's knobs do (measured with corvane-render)")
    figure.tight_layout()
    figure.savefig(output)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with tempfile.TemporaryDirectory() as folder:
        draw(Renderer(sys.argv[1], folder), sys.argv[2])


if __name__ == "__main__":
    main()
