#!/usr/bin/env python3
"""Writes tall.jpg next to this script: a JPEG of 151 bytes whose frame
header declares 4112 x 64271 pixels (264 megapixels, just under 1 GiB
decoded) while its data hold one 8 x 8 block. A decoder that trusts the
header fills the rest in, so the file costs what a real picture of that
size costs. Needs Python 3 only; the output is committed, and the tests
patch its frame header for other sizes.
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def segment(marker, payload):
    return bytes([0xFF, marker]) + struct.pack(">H", len(payload) + 2) + payload


def jpeg(width, height):
    components = (1, 2, 3)
    one_code = bytes([1] + [0] * 15)  # a single Huffman code of one bit
    out = b"\xFF\xD8"
    out += segment(0xDB, bytes([0]) + bytes([1] * 64))
    out += segment(0xC0, bytes([8]) + struct.pack(">HH", height, width) + bytes([len(components)])
                   + b"".join(bytes([c, 0x11, 0]) for c in components))
    out += segment(0xC4, bytes([0x00]) + one_code + bytes([0]))  # DC: difference 0
    out += segment(0xC4, bytes([0x10]) + one_code + bytes([0]))  # AC: end of block
    out += segment(0xDA, bytes([len(components)]) + b"".join(bytes([c, 0x00]) for c in components)
                   + bytes([0, 63, 0]))
    out += bytes([0x03])  # three blocks of two bits each, padded with ones
    return out + b"\xFF\xD9"


with open(os.path.join(HERE, "tall.jpg"), "wb") as f:
    f.write(jpeg(4112, 64271))
