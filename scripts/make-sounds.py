#!/usr/bin/env python3
"""Writes the live view's two sounds (16-bit mono WAV, 22050 Hz) into
resources/sounds: Beep1.wav, a short tick for the last seconds before a
logging event, and Beep2.wav, a rising two-tone chirp when a reading was
captured. Run it again only to change the sounds; the files are kept in git."""
import math
import pathlib
import struct
import wave

RATE = 22050


def tone(parts):
    samples = []
    for freq, seconds in parts:
        n = int(RATE * seconds)
        for i in range(n):
            # Short fades keep the ends free of clicks.
            fade = min(1.0, i / (RATE * 0.005), (n - i) / (RATE * 0.005))
            samples.append(int(0.45 * 32767 * fade * math.sin(2 * math.pi * freq * i / RATE)))
    return samples


def write(path, samples):
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(struct.pack("<%dh" % len(samples), *samples))


folder = pathlib.Path(__file__).resolve().parent.parent / "resources" / "sounds"
folder.mkdir(parents=True, exist_ok=True)
write(folder / "Beep1.wav", tone([(880, 0.08)]))
write(folder / "Beep2.wav", tone([(1046, 0.07), (1568, 0.1)]))
