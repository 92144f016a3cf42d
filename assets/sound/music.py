"""The music track: 80 seconds of calm night music that loops without a seam.

Twenty-four bars at 72 beats a minute over a slow chord progression in D major: a soft pad
(rendered by sox), a low sine bass and a music-box melody on chord tones (rendered here, once per
pitch). Everything is rendered a little longer than the loop; after the reverb the part that
rings on past the loop's end is folded back onto its start, so the end flows into the beginning
exactly as the track continues when the game starts it again.
"""

import array
import os
import random
import subprocess

from synth import RATE, add_into, bell, note_frequency, read_wav, samples, write_raw_float

BPM = 72
BEAT = 60.0 / BPM
BAR = 4 * BEAT
BARS = 24
LOOP = BARS * BAR            # 80 s
TAIL = 6.0                   # rendered past the loop's end, folded back onto its start
PEAK_DB = -7.0

# Two bars per chord: (pad voicing, bass root, melody tones).
CHORDS = (
    (("D3", "A3", "C#4", "F#4"), "D2", ("D5", "F#5", "A5", "C#6", "E5")),
    (("B2", "F#3", "A3", "D4"), "B1", ("B4", "D5", "F#5", "A5")),
    (("G2", "D3", "F#3", "B3"), "G1", ("G4", "B4", "D5", "F#5")),
    (("A2", "E3", "A3", "D4"), "A1", ("A4", "D5", "E5", "A5")),
    (("D3", "A3", "C#4", "F#4"), "D2", ("D5", "F#5", "A5", "E5")),
    (("F#2", "C#3", "E3", "A3"), "F#1", ("F#4", "A4", "C#5", "E5")),
    (("G2", "D3", "F#3", "B3"), "G1", ("G4", "B4", "D5", "F#5", "A5")),
    (("E2", "B2", "D3", "G3"), "E2", ("E5", "G5", "B4", "D5")),
    (("B2", "F#3", "A3", "D4"), "B1", ("B4", "D5", "F#5", "A5")),
    (("G2", "D3", "F#3", "B3"), "G1", ("G4", "B4", "D5", "F#5")),
    (("D3", "A3", "C#4", "F#4"), "D2", ("D5", "F#5", "A5", "C#6")),
    (("A2", "E3", "A3", "D4"), "A1", ("A4", "D5", "E5", "A5")),
)

# Eighth-note steps of a bar on which the melody may play; chosen per bar by the seed.
RHYTHMS = ((0, 3, 4, 6), (0, 2, 5), (1, 3, 4, 7), (0, 4, 6), (0, 3, 6, 7), (2, 4, 5))
MUSIC_BOX = ((1.0, 1.0, 1.1), (2.0, 0.22, 0.45), (3.0, 0.07, 0.2), (4.2, 0.03, 0.1))
SPARKLE = ((1.0, 1.0, 1.6), (2.0, 0.12, 0.6))



def sox_run(sox, *args):
    # -R: repeatable output (fixed seeds for dither and time stamps).
    subprocess.run([sox, "-R", *args], check=True)


def render_pad(sox, tmp, index, voicing):
    """One chord of the pad: detuned sine and triangle voices, softened and slowly swelling."""
    length = 2 * BAR + 3.0
    channels = []
    for name in voicing:
        f = note_frequency(name)
        channels += [f"sine {f:.3f}", f"sine {f * 1.0029:.3f}", f"triangle {f * 0.9983:.3f}"]
    out = os.path.join(tmp, f"pad{index}.wav")
    tones = " ".join(channels).split()
    sox_run(sox, "-r", str(RATE), "-c", str(len(channels)), "-n", "-c", "1", "-b", "16", out,
            "synth", f"{length:.3f}", *tones, "remix", "-", "lowpass", "1400",
            "tremolo", "0.17", "18", "fade", "h", "1.8", f"{length:.3f}", "3.2", "gain", "-n", "-3")
    return read_wav(out)[0]


def render_bass(sox, tmp, index, root):
    """A low sine under each chord that swells in and fades through the chord's two bars."""
    length = 2 * BAR + 1.5
    out = os.path.join(tmp, f"bass{index}.wav")
    sox_run(sox, "-r", str(RATE), "-n", "-c", "1", "-b", "16", out, "synth", f"{length:.3f}",
            "sine", f"{note_frequency(root):.3f}", "sine", f"{2 * note_frequency(root):.3f}",
            "remix", "1v0.85,2v0.15", "fade", "q", "0.3", f"{length:.3f}", f"{length - 0.5:.3f}",
            "gain", "-n", "-3")
    return read_wav(out)[0]


def melody_notes(rng):
    """(start in seconds, note name, level, is a sparkle) of the music box, bar by bar."""
    notes = []
    for bar in range(BARS):
        tones = CHORDS[bar // 2][2]
        rhythm = rng.choice(RHYTHMS)
        # Every fourth bar breathes: only its first note plays.
        if bar % 4 == 3:
            rhythm = rhythm[:1]
        walk = rng.randrange(len(tones))
        for step in rhythm:
            walk = (walk + rng.choice((1, 1, 2, -1))) % len(tones)
            level = rng.uniform(0.55, 0.85) * (1.0 if step % 2 == 0 else 0.8)
            notes.append((bar * BAR + step * BEAT / 2, tones[walk], level, False))
        if bar % 2 == 1:
            high = rng.choice(tones)
            notes.append((bar * BAR + 2 * BEAT, high[:-1] + str(int(high[-1]) + 1), 0.22, True))
    return notes


def render(sox, tmp):
    """Renders the loop; returns the path of a 16-bit stereo WAV file in `tmp`."""
    total = samples(LOOP + TAIL)
    left = array.array("d", bytes(8 * total))
    right = array.array("d", bytes(8 * total))

    for index, (voicing, root, _) in enumerate(CHORDS):
        start = samples(index * 2 * BAR)
        pad = render_pad(sox, tmp, index, voicing)
        bass = render_bass(sox, tmp, index, root)
        for channel in (left, right):
            add_into(channel, pad, start, 0.26)
            add_into(channel, bass, start, 0.20)

    rng = random.Random(72)
    cache = {}
    for start_s, name, level, sparkle in melody_notes(rng):
        key = (name, sparkle)
        if key not in cache:
            voice, length = (SPARKLE, 3.0) if sparkle else (MUSIC_BOX, 2.2)
            cache[key] = bell(note_frequency(name), length, voice, 0.003)
        pan = rng.uniform(-0.45, 0.45)
        gain = level * 0.2
        add_into(left, cache[key], samples(start_s), gain * (1.0 - pan))
        add_into(right, cache[key], samples(start_s), gain * (1.0 + pan))

    raw = []
    for side, channel in (("l", left), ("r", right)):
        raw.append(os.path.join(tmp, f"dry_{side}.f32"))
        write_raw_float(raw[-1], channel)
    del left, right

    f32 = ["-t", "f32", "-r", str(RATE), "-c", "1"]
    wav32 = ["-e", "floating-point", "-b", "32"]
    wet = os.path.join(tmp, "wet.wav")
    sox_run(sox, "-M", *f32, raw[0], *f32, raw[1], *wav32, wet,
            "reverb", "55", "45", "85", "90", "25")
    # Fold what rings on past the loop's end back onto its start, then set the level.
    body, tail = os.path.join(tmp, "body.wav"), os.path.join(tmp, "tail.wav")
    sox_run(sox, wet, *wav32, body, "trim", "0", f"{LOOP:.6f}")
    sox_run(sox, wet, *wav32, tail, "trim", f"{LOOP:.6f}")
    out = os.path.join(tmp, "music.wav")
    sox_run(sox, "-m", "-v", "1", body, "-v", "1", tail, "-b", "16", out,
            "gain", "-n", f"{PEAK_DB}")
    return out
