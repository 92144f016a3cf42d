"""The twelve sound effects: soft, short, glassy sounds that suit the night sky.

Each recipe returns a mono signal and the peak level it is normalised to (dBFS). The levels stay
well below -1 dBFS so the encoded MP3 keeps its peaks below it too. All random numbers use
fixed seeds.
"""

import random

from synth import (RATE, bell, decay_envelope, fade_edges, highpass, lowpass, mix_into, noise,
                   normalise, note_frequency, samples, scale, silence, sweep)

# A glassy struck tone: the fundamental with a few inharmonic partials that die faster.
GLASS = ((1.0, 1.0, 0.35), (2.01, 0.35, 0.16), (3.98, 0.12, 0.07), (5.43, 0.05, 0.04))
# A rounder, longer chime for the rewards.
CHIME = ((1.0, 1.0, 0.75), (2.0, 0.28, 0.35), (3.01, 0.14, 0.18), (4.17, 0.06, 0.09))
# A soft high twinkle: no upper partials, which would only hiss at these pitches.
TWINKLE = ((1.0, 1.0, 0.2), (2.0, 0.15, 0.08))


def button():
    # A small soft "tick": a short high glass tap over a breath of filtered noise.
    tap = bell(note_frequency("E6"), 0.12, ((1.0, 1.0, 0.03), (2.7, 0.3, 0.012)), 0.001)
    air = decay_envelope(highpass(noise(0.03, 1), 2500), 0.0005, 0.006)
    out = mix_into(silence(0.12), tap, 0)
    return mix_into(out, air, 0, 0.12), -9.0


def popup():
    # Two rising glass notes: something opens.
    out = silence(0.55)
    mix_into(out, bell(note_frequency("B5"), 0.45, GLASS), 0)
    mix_into(out, bell(note_frequency("E6"), 0.45, GLASS), samples(0.075), 0.85)
    return out, -6.0


def pickup():
    # A soft rising pop as a bridge is lifted.
    tone = sweep(300, 620, 0.16, ((1, 1.0), (2, 0.18)))
    return decay_envelope(tone, 0.006, 0.05), -6.0


def drop():
    # A muted stone knock as the bridge settles into its slots.
    body = decay_envelope(sweep(230, 105, 0.22, ((1, 1.0), (2, 0.25), (3, 0.08))), 0.002, 0.05)
    knock = decay_envelope(lowpass(noise(0.05, 2), 1800), 0.0005, 0.012)
    click = decay_envelope(highpass(noise(0.01, 3), 4000), 0.0002, 0.002)
    out = mix_into(list(body), knock, 0, 0.5)
    return mix_into(out, click, 0, 0.15), -5.0


def nosnap():
    # A soft low double tap, the second lower: the bridge does not fit there.
    out = silence(0.32)
    voice = ((1.0, 1.0, 0.09), (2.0, 0.2, 0.05))
    mix_into(out, lowpass(bell(note_frequency("D4"), 0.16, voice, 0.002), 1400), 0)
    mix_into(out, lowpass(bell(note_frequency("A3"), 0.2, voice, 0.002), 1400), samples(0.09), 0.8)
    return out, -12.0


def arpeggio(notes, spacing, voice, length, gain_step=0.0):
    out = silence(length)
    for i, name in enumerate(notes):
        note = bell(note_frequency(name), length - i * spacing, voice)
        mix_into(out, note, samples(i * spacing), 1.0 - gain_step * i)
    return out


def pathsuccess():
    # The path is complete: a bright rising arpeggio.
    return arpeggio(("D6", "F#6", "A6", "D7"), 0.075, CHIME, 1.4, 0.08), -5.0


def cleared():
    # The level-clear popup: a rolled chord that rings out, with a few sparkles above it.
    out = arpeggio(("D5", "A5", "D6", "F#6", "A6"), 0.06, CHIME, 1.85, 0.05)
    rng = random.Random(6)
    for i in range(6):
        start = 0.35 + i * 0.17 + rng.uniform(0.0, 0.05)
        name = rng.choice(("A6", "D7", "F#7", "E7"))
        mix_into(out, bell(note_frequency(name), 0.4, TWINKLE), samples(start), 0.16)
    return out, -4.0


def jump(note):
    # A light landing "bop": a short glass note that bends down a little as the actor lands.
    def recipe():
        f = note_frequency(note)
        bend = decay_envelope(sweep(f * 1.12, f, 0.05, ((1, 1.0), (2, 0.2))), 0.002, 0.03)
        ring = bell(f, 0.2, ((1.0, 1.0, 0.06), (2.0, 0.2, 0.03)), 0.003)
        out = mix_into(silence(0.22), bend, 0, 0.6)
        return mix_into(out, ring, samples(0.012), 0.8), -7.0
    return recipe


def arrived():
    # The actor is home: a two-note "ta-da" and a soft chord.
    out = silence(1.25)
    mix_into(out, bell(note_frequency("A5"), 0.5, CHIME), 0, 0.8)
    for name, gain in (("D6", 1.0), ("F#5", 0.45), ("A4", 0.4)):
        mix_into(out, bell(note_frequency(name), 1.05, CHIME), samples(0.18), gain)
    return out, -4.5


def muted():
    # Played once at start-up: a tenth of a second of silence.
    return silence(0.1), None


EFFECTS = {
    "button": button,
    "popup": popup,
    "pickup": pickup,
    "drop": drop,
    "pathsuccess": pathsuccess,
    "cleared": cleared,
    "jump1": jump("A5"),
    "jump2": jump("C#6"),
    "jump3": jump("E6"),
    "arrived": arrived,
    "nosnap": nosnap,
    "muted": muted,
}


def render(name):
    """The finished signal of one effect: shaped, faded at both ends, at its peak level."""
    signal, peak_db = EFFECTS[name]()
    # The fade-out takes the last part of longer sounds, so ringing tones die away instead of
    # stopping.
    length = len(signal) / RATE
    signal = fade_edges(signal, 0.001, max(0.03, min(0.4, 0.3 * length)))
    return normalise(signal, peak_db) if peak_db is not None else scale(signal, 0.0)
