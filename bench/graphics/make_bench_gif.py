#!/usr/bin/env python3
"""Writes the benchmark's animated GIF (deterministic): a 480x360 screen with
a 256-colour table, 60 frames of a moving, partly dithered scene like those
converted from video, every fourth frame a smaller transparent update.

Usage: make_bench_gif.py OUTPUT
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "data", "graphics"))
from gif_writer import Frame, gif, loop_extension  # noqa: E402

WIDTH, HEIGHT, FRAMES = 480, 360, 60


def palette():
    # 6x7x6 colour cube plus greys.
    colors = [(r * 51, g * 42, b * 51) for r in range(6) for g in range(7) for b in range(6)]
    colors += [(i * 6, i * 6, i * 6) for i in range(256 - len(colors))]
    return colors


def scene(t, width, height, left=0, top=0, transparent=None):
    state = 12345 + t
    pixels = bytearray(width * height)
    cx = WIDTH / 2 + math.cos(t / 7) * WIDTH / 4
    cy = HEIGHT / 2 + math.sin(t / 5) * HEIGHT / 4
    i = 0
    for y in range(top, top + height):
        dy = (y - cy) ** 2
        for x in range(left, left + width):
            d = (x - cx) ** 2 + dy
            if transparent is not None and d > 90 ** 2:
                pixels[i] = transparent
            elif d < 60 ** 2:
                state = (state * 1103515245 + 12345) & 0x7FFFFFFF
                pixels[i] = (state >> 16) % 252  # dithered highlight
            else:
                pixels[i] = ((x + t * 3) // 16 * 7 + (y // 12) * 42) % 252
            i += 1
    return pixels


def main():
    frames = []
    for t in range(FRAMES):
        if t % 4 == 3:
            w, h, left, top = 240, 180, 120, 90
            frames.append(Frame(w, h, scene(t, w, h, left, top, transparent=255), left=left, top=top,
                                delay=4, disposal=1, transparent=255))
        else:
            frames.append(Frame(WIDTH, HEIGHT, scene(t, WIDTH, HEIGHT), delay=4, disposal=1))
    data = gif(WIDTH, HEIGHT, frames, palette(), after_header=loop_extension(0))
    with open(sys.argv[1], "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
