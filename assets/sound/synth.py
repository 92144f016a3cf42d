"""A small synthesiser in plain Python: tones, sweeps, noise, envelopes, mixing and WAV files.

Signals are lists of floats from -1 to 1 at RATE samples per second. It is meant for short
sounds and for the music's notes (which are rendered once per pitch and reused), not for long
dense signals: those go through sox (music.py).
"""

import array
import itertools
import math
import operator
import random
import wave

RATE = 44100
TAU = 2.0 * math.pi


def samples(duration):
    return int(round(duration * RATE))


def silence(duration):
    return [0.0] * samples(duration)


def note_frequency(name):
    """Frequency of a note name such as "A4", "F#5" or "Bb3" (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    letter, rest = name[0], name[1:]
    semitone = steps[letter]
    while rest and rest[0] in "#b":
        semitone += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((semitone + 12 * (octave - 4)) / 12.0)


# -- sources ------------------------------------------------------------------------------------

def bell(frequency, duration, partials, attack=0.004):
    """A struck tone: partials (ratio, level, decay time in seconds) each dying away."""
    n = samples(duration)
    out = [0.0] * n
    attack_n = max(1, samples(attack))
    for ratio, level, decay in partials:
        step = TAU * frequency * ratio / RATE
        fall = math.exp(-1.0 / (decay * RATE))
        amp = level
        phase = 0.0
        sin = math.sin
        # A partial is left out once it has fallen below -100 dB.
        audible = min(n, int(decay * math.log(max(level, 1e-9) / 1e-5) * RATE) + 1)
        for i in range(max(0, audible)):
            out[i] += amp * sin(phase)
            phase += step
            amp *= fall
    for i in range(min(attack_n, n)):
        out[i] *= i / attack_n
    return out


def sweep(f0, f1, duration, harmonics=((1, 1.0),)):
    """A tone gliding exponentially from f0 to f1 (Hz) over the duration."""
    n = samples(duration)
    out = [0.0] * n
    phase = 0.0
    ratio = (f1 / f0) ** (1.0 / max(1, n - 1))
    f = f0
    sin = math.sin
    for i in range(n):
        value = 0.0
        for k, level in harmonics:
            value += level * sin(phase * k)
        out[i] = value
        phase += TAU * f / RATE
        f *= ratio
    return out


def noise(duration, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(samples(duration))]


# -- shaping ------------------------------------------------------------------------------------

def lowpass(signal, cutoff):
    """A one-pole low-pass filter."""
    a = 1.0 - math.exp(-TAU * cutoff / RATE)
    out, y = [], 0.0
    for x in signal:
        y += a * (x - y)
        out.append(y)
    return out


def highpass(signal, cutoff):
    low = lowpass(signal, cutoff)
    return [x - y for x, y in zip(signal, low)]


def decay_envelope(signal, attack, decay):
    """Rises over `attack` seconds, then falls exponentially with time constant `decay`."""
    attack_n = max(1, samples(attack))
    fall = math.exp(-1.0 / (decay * RATE))
    out, level = [], 1.0
    for i, x in enumerate(signal):
        if i < attack_n:
            out.append(x * i / attack_n)
        else:
            out.append(x * level)
            level *= fall
    return out


def fade_edges(signal, fade_in=0.002, fade_out=0.02):
    """Short raised-cosine fades at both ends, so a sound never starts or stops with a click."""
    out = list(signal)
    n = len(out)
    for length, forward in ((samples(fade_in), True), (samples(fade_out), False)):
        length = min(length, n)
        for i in range(length):
            gain = 0.5 - 0.5 * math.cos(math.pi * i / length)
            out[i if forward else n - 1 - i] *= gain
    return out


def scale(signal, gain):
    return [x * gain for x in signal]


def mix_into(target, signal, start, gain=1.0):
    """Adds `signal` into `target` from sample `start`, growing the target when needed."""
    end = start + len(signal)
    if end > len(target):
        target.extend([0.0] * (end - len(target)))
    add_into(target, signal, start, gain)
    return target


def add_into(target, signal, start, gain=1.0):
    """Adds `signal` times `gain` into a fixed-length target (a list or an array) from `start`.

    The part of the signal past the target's end is dropped. Runs in C through map().
    """
    end = min(len(target), start + len(signal))
    if end <= start:
        return
    part = signal[:end - start]
    if gain != 1.0:
        part = map(operator.mul, part, itertools.repeat(gain))
    summed = map(operator.add, target[start:end], part)
    if isinstance(target, array.array):
        target[start:end] = array.array(target.typecode, summed)
    else:
        target[start:end] = list(summed)


def peak(signal):
    return max((abs(x) for x in signal), default=0.0)


def normalise(signal, peak_db):
    """Scales the signal so that its peak sits at `peak_db` dBFS."""
    p = peak(signal)
    if p == 0.0:
        return list(signal)
    return scale(signal, 10.0 ** (peak_db / 20.0) / p)


# -- files --------------------------------------------------------------------------------------

def write_wav(path, channels):
    """Writes one or more equally long channels as 16-bit PCM."""
    count = len(channels)
    length = len(channels[0])
    data = array.array("h", [0]) * (length * count)
    for c, channel in enumerate(channels):
        if len(channel) != length:
            raise ValueError("channels of different lengths")
        for i, x in enumerate(channel):
            v = int(round(x * 32767.0))
            data[i * count + c] = 32767 if v > 32767 else (-32768 if v < -32768 else v)
    with wave.open(path, "wb") as f:
        f.setnchannels(count)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(data.tobytes())


def read_wav(path):
    """The channels of a 16-bit PCM WAV file as arrays of floats."""
    with wave.open(path, "rb") as f:
        if f.getsampwidth() != 2 or f.getframerate() != RATE:
            raise ValueError(f"{path}: expected 16-bit PCM at {RATE} Hz")
        count = f.getnchannels()
        data = array.array("h")
        data.frombytes(f.readframes(f.getnframes()))
    step = itertools.repeat(1.0 / 32768.0)
    return [array.array("d", map(operator.mul, data[c::count], step)) for c in range(count)]


def write_raw_float(path, signal):
    """Writes a signal as raw 32-bit floats (for sox: -t f32 -r RATE -c 1)."""
    with open(path, "wb") as f:
        f.write(array.array("f", signal).tobytes())
