#!/usr/bin/env python3
"""Writes the card window's command-bar sounds: NIMClick.wav (a press) and NIMOver.wav
(the pointer comes onto a command). Short 16-bit mono PCM files, made from a few sine
waves, so they are our own and small. Run it in this folder to make them again."""
import math
import random
import struct
import wave

RATE = 22050


def write(name, samples):
    with wave.open(name, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767))))
                              for s in samples))


def click():
    rnd = random.Random(7)
    n = int(RATE * 0.025)
    out = []
    for i in range(n):
        t = i / RATE
        env = math.exp(-t * 260)
        tone = 0.55 * math.sin(2 * math.pi * 1900 * t) + 0.25 * math.sin(2 * math.pi * 3700 * t)
        out.append(0.6 * env * (tone + 0.2 * (rnd.random() * 2 - 1)))
    return out


def over():
    n = int(RATE * 0.045)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        freq = 1200 + 500 * (i / n)
        phase += 2 * math.pi * freq / RATE
        env = math.sin(math.pi * i / n) ** 2
        out.append(0.25 * env * math.sin(phase))
    return out


if __name__ == "__main__":
    write("NIMClick.wav", click())
    write("NIMOver.wav", over())
