#!/usr/bin/env python3
"""Writes the reminder's sound alarm001.wav: three soft two-tone chimes, a 16-bit mono PCM
file made from sine waves, so it is our own and small. Run it in this folder to make it again."""
import math
import struct
import wave

RATE = 22050


def chime(freq, length):
    n = int(RATE * length)
    out = []
    for i in range(n):
        t = i / RATE
        attack = min(1.0, t / 0.01)
        env = attack * math.exp(-t * 6)
        tone = (0.6 * math.sin(2 * math.pi * freq * t)
                + 0.25 * math.sin(2 * math.pi * 2 * freq * t)
                + 0.1 * math.sin(2 * math.pi * 3 * freq * t))
        out.append(0.5 * env * tone)
    return out


def silence(length):
    return [0.0] * int(RATE * length)


def alarm():
    out = []
    for _ in range(3):
        out += chime(880, 0.18) + chime(660, 0.28) + silence(0.12)
    return out


if __name__ == "__main__":
    with wave.open("alarm001.wav", "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767))))
                              for s in alarm()))
