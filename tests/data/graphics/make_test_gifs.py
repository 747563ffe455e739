#!/usr/bin/env python3
"""Writes the GIF files of the decoder tests into the folder given (default:
beside this script). Run it again after changing a case; the files are
committed so that the tests need no generator."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gif_writer import Frame, comment, gif, loop_extension  # noqa: E402

PALETTE4 = [(255, 255, 255), (255, 0, 0), (0, 128, 0), (0, 0, 255)]


def ramp(count):
    return [(i * 255 // max(count - 1, 1), (i * 7) % 256, 255 - i * 255 // max(count - 1, 1)) for i in range(count)]


def pattern(width, height, colors, seed=1):
    # A deterministic mix of runs and noise, so LZW meets both.
    state = seed
    out = []
    for y in range(height):
        for x in range(width):
            state = (state * 1103515245 + 12345) & 0x7FFFFFFF
            out.append((x // 3 + y // 2) % colors if (x + y) % 5 else (state >> 16) % colors)
    return out


def files():
    yield "still87a.gif", gif(16, 12, [Frame(16, 12, pattern(16, 12, 4))], PALETTE4, version=b"87a")

    # An animation with every kind of disposal, a transparent colour, a
    # 32-colour local table, an interlaced frame, offsets and the loop extension.
    colors = ramp(32)
    yield "animation.gif", gif(40, 30, [
        Frame(40, 30, pattern(40, 30, 4, 3), delay=10, disposal=1),
        Frame(20, 10, pattern(20, 10, 4, 5), left=5, top=4, delay=0, disposal=2),
        Frame(24, 16, pattern(24, 16, 32, 7), left=10, top=10, local_colors=colors, delay=25,
              disposal=3, transparent=0),
        Frame(30, 21, pattern(30, 21, 4, 9), left=8, top=6, interlaced=True, delay=7, disposal=2,
              transparent=1),
        Frame(12, 12, pattern(12, 12, 4, 11), left=25, top=15, delay=50),
    ], PALETTE4, background=2, after_header=loop_extension(3))

    # Restoring to the previous picture: frame 1 is disposed of before frame 2.
    red, blue, green = [1] * 100, [3] * 16, [2] * 4
    yield "restore.gif", gif(10, 10, [
        Frame(10, 10, red, disposal=1),
        Frame(4, 4, blue, left=2, top=2, disposal=3),
        Frame(2, 2, green, left=7, top=7),
    ], PALETTE4)

    # Enough data for 12-bit codes and a full table: 256 colours of noise.
    yield "noise256.gif", gif(200, 150, [Frame(200, 150, pattern(200, 150, 256, 13))], ramp(256))

    # Interlaced frames of awkward heights.
    for h in (1, 2, 5, 13):
        yield f"interlaced{h}.gif", gif(7, h, [Frame(7, h, pattern(7, h, 4, h), interlaced=True)], PALETTE4)

    # A still image followed by a comment: the comment becomes a second, empty frame.
    yield "trailing_comment.gif", gif(4, 4, [Frame(4, 4, pattern(4, 4, 4)), comment("made by hand")], PALETTE4)

    # A frame reaching past the logical screen, and one of zero size.
    yield "grows.gif", gif(8, 8, [Frame(8, 8, [0] * 64), Frame(6, 5, [1] * 30, left=6, top=7)], PALETTE4)
    yield "zero_size.gif", gif(6, 4, [Frame(0, 0, [2] * 24)], PALETTE4)

    # No colour table anywhere.
    yield "no_colors.gif", gif(4, 4, [Frame(4, 4, [0] * 16, min_code_size=2)])

    # Loop extensions: endless, and the other identifier.
    yield "loop0.gif", gif(2, 2, [Frame(2, 2, [0] * 4), Frame(2, 2, [1] * 4)], PALETTE4,
                           after_header=loop_extension(0))
    yield "loop_animexts.gif", gif(2, 2, [Frame(2, 2, [0] * 4), Frame(2, 2, [1] * 4)], PALETTE4,
                                   after_header=loop_extension(2, b"ANIMEXTS1.0"))

    # A transparent still whose pixel data can be cut short.
    yield "transparent.gif", gif(20, 20, [Frame(20, 20, pattern(20, 20, 3), transparent=3)], PALETTE4)

    # A large frame for the limits.
    yield "wide.gif", gif(3000, 2, [Frame(3000, 2, [1] * 6000)], PALETTE4)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, data in files():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
