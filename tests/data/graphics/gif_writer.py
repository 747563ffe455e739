"""A small GIF writer for the decoder's test files and benchmark input.

Writes exactly what it is told (versions, tables, extensions, interlacing,
disposal, transparency), so that test files can hold cases that usual
encoders never produce. The output is deterministic.
"""

import struct


def lzw_encode(pixels, min_code_size):
    """Variable-width LZW as GIF uses it, with a clear code first and an end code last."""
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    acc = 0
    nbits = 0

    def emit(code, size):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8

    def reset():
        return {bytes([i]): i for i in range(clear)}, clear + 2, min_code_size + 1

    table, next_code, size = reset()
    emit(clear, size)
    prefix = b""
    for p in pixels:
        candidate = prefix + bytes([p])
        if candidate in table:
            prefix = candidate
            continue
        emit(table[prefix], size)
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear, size)
            table, next_code, size = reset()
        prefix = bytes([p])
    if prefix:
        emit(table[prefix], size)
    emit(end, size)
    if nbits:
        out.append(acc & 0xFF)
    return bytes(out)


def sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)
    return bytes(out)


def size_code(entries):
    code = 0
    while (2 << code) < entries:
        code += 1
    return code


def color_table(colors):
    code = size_code(len(colors))
    padded = list(colors) + [(0, 0, 0)] * ((2 << code) - len(colors))
    return code, b"".join(bytes(c) for c in padded)


def interlace_order(height):
    rows = []
    for start, step in ((0, 8), (4, 8), (2, 4), (1, 2)):
        rows.extend(range(start, height, step))
    return rows


class Frame:
    def __init__(self, width, height, pixels, left=0, top=0, local_colors=None,
                 interlaced=False, delay=None, disposal=0, transparent=None,
                 min_code_size=None, extra_extensions=b""):
        self.width, self.height, self.pixels = width, height, list(pixels)
        self.left, self.top = left, top
        self.local_colors = local_colors
        self.interlaced = interlaced
        self.delay, self.disposal, self.transparent = delay, disposal, transparent
        self.min_code_size = min_code_size
        self.extra_extensions = extra_extensions

    def needs_gce(self):
        return self.delay is not None or self.disposal or self.transparent is not None

    def encode(self, global_bits):
        out = bytearray(self.extra_extensions)
        if self.needs_gce():
            packed = (self.disposal & 7) << 2 | (1 if self.transparent is not None else 0)
            out += b"!\xF9\x04" + struct.pack("<BHB", packed, self.delay or 0, self.transparent or 0) + b"\x00"
        packed = 0x40 if self.interlaced else 0
        table = b""
        bits = global_bits
        if self.local_colors:
            code, table = color_table(self.local_colors)
            packed |= 0x80 | code
            bits = code + 1
        out += b"," + struct.pack("<HHHHB", self.left, self.top, self.width, self.height, packed) + table
        pixels = self.pixels
        if self.interlaced:
            rows = [pixels[r * self.width:(r + 1) * self.width] for r in range(self.height)]
            pixels = [p for r in interlace_order(self.height) for p in rows[r]]
        m = self.min_code_size or max(2, bits)
        out.append(m)
        out += sub_blocks(lzw_encode(pixels, m))
        return bytes(out)


def comment(text):
    return b"!\xFE" + sub_blocks(text.encode("latin-1"))


def loop_extension(loops, ident=b"NETSCAPE2.0"):
    return b"!\xFF\x0B" + ident + b"\x03\x01" + struct.pack("<H", loops) + b"\x00"


def gif(width, height, frames, global_colors=None, version=b"89a", background=0,
        after_header=b"", trailer=b";"):
    packed = 0
    table = b""
    bits = 8
    if global_colors:
        code, table = color_table(global_colors)
        packed = 0x80 | 0x70 | code
        bits = code + 1
    out = bytearray(b"GIF" + version + struct.pack("<HHBBB", width, height, packed, background, 0))
    out += table + after_header
    for frame in frames:
        out += frame if isinstance(frame, bytes) else frame.encode(bits)
    out += trailer
    return bytes(out)
