#!/usr/bin/env python3
"""Draw the volume indicator's images and the volume tick sound.

usage: make_volume_art.py OUTDIR

Writes into OUTDIR:
  volume_waves.png    211x206 with alpha: the panel with the loudspeaker and
                      its sound waves (resource 101)
  volume_segment.png  9x13 with alpha: one segment of the level bar
                      (resource 103)
  volume_mute.png     211x206 with alpha: the panel and the loudspeaker
                      without the waves, shown for volume 0 (resource 104)
  volume_tick.wav     the tick played on a volume change (resource 106):
                      PCM, 16-bit, stereo, 44100 Hz, 7308 bytes of samples
  volume_waves_2x.png, volume_segment_2x.png, volume_mute_2x.png
                      the three images drawn anew at twice the size, for
                      screens at 192 dpi (resources 111, 113, 114): 422x412
                      and 18x26

The panel is a dark rounded square at alpha 38 with fully transparent
corners; the loudspeaker and the waves are opaque white.  Shapes are
sampled on a fixed 4x4 grid per pixel and stored with straight alpha, so
every run writes the same bytes.  Each image is written as RGBA or as a
palette with alpha, whichever is smaller.  Only the standard library is
used.
"""

import math
import os
import struct
import sys
import zlib

PANEL_W, PANEL_H = 211, 206
PANEL_RADIUS = 26.0
PANEL_RGB = (0x18, 0x1C, 0x22)
PANEL_ALPHA = 38
WHITE = (0xFF, 0xFF, 0xFF)

# The loudspeaker, in panel pixels: a box and a cone opening to the right.
SPEAKER_BOX = (50.0, 70.0, 72.0, 106.0)  # left, top, right, bottom
SPEAKER_CONE = [(72.0, 70.0), (102.0, 42.0), (102.0, 134.0), (72.0, 106.0)]
# Three arcs around the cone's mouth.  A point on the outer arc straight
# right of the centre, (168, 88), is solid white; tests look there.
WAVE_CENTRE = (106.0, 88.0)
WAVE_RADII = (26.0, 44.0, 62.0)
WAVE_WIDTH = 7.0
WAVE_HALF_ANGLE = math.radians(50.0)

SEGMENT_W, SEGMENT_H = 9, 13
SEGMENT_EDGE = (0x00, 0x00, 0x00, 60)  # the faint dark edge round the block

SUPERSAMPLE = 4

SAMPLE_RATE = 44100
TICK_FRAMES = 1827          # 1827 frames x 2 channels x 2 bytes = 7308 bytes
TICK_PITCH = 2400.0         # Hz
TICK_DECAY = 0.007          # seconds to fall to 1/e
TICK_PEAK = 14000


def in_polygon(px, py, poly):
    inside = False
    j = len(poly) - 1
    for i in range(len(poly)):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > py) != (yj > py) and px < xi + (py - yi) * (xj - xi) / (yj - yi):
            inside = not inside
        j = i
    return inside


def in_rounded_rect(px, py, w, h, r):
    if px < 0 or py < 0 or px > w or py > h:
        return False
    cx = min(max(px, r), w - r)
    cy = min(max(py, r), h - r)
    return (px - cx) ** 2 + (py - cy) ** 2 <= r * r


def in_speaker(px, py):
    left, top, right, bottom = SPEAKER_BOX
    if left <= px <= right and top <= py <= bottom:
        return True
    return in_polygon(px, py, SPEAKER_CONE)


def in_waves(px, py):
    dx = px - WAVE_CENTRE[0]
    dy = py - WAVE_CENTRE[1]
    if dx <= 0 or abs(math.atan2(dy, dx)) > WAVE_HALF_ANGLE:
        return False
    d = math.hypot(dx, dy)
    return any(abs(d - r) <= WAVE_WIDTH / 2 for r in WAVE_RADII)


def panel_pixels(waves, scale=1):
    """Rows of (r, g, b, a), straight alpha; `scale` times the size, the
    shapes measured in 96-dpi pixels."""
    offsets = [(k + 0.5) / SUPERSAMPLE for k in range(SUPERSAMPLE)]
    total = SUPERSAMPLE * SUPERSAMPLE
    rows = []
    for y in range(PANEL_H * scale):
        row = []
        for x in range(PANEL_W * scale):
            # Premultiplied sums over the samples, then back to straight alpha.
            sum_a = sum_r = sum_g = sum_b = 0
            for oy in offsets:
                for ox in offsets:
                    px, py = (x + ox) / scale, (y + oy) / scale
                    if in_speaker(px, py) or (waves and in_waves(px, py)):
                        rgb, a = WHITE, 255
                    elif in_rounded_rect(px, py, PANEL_W, PANEL_H, PANEL_RADIUS):
                        rgb, a = PANEL_RGB, PANEL_ALPHA
                    else:
                        continue
                    sum_a += a
                    sum_r += rgb[0] * a
                    sum_g += rgb[1] * a
                    sum_b += rgb[2] * a
            if sum_a == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(((sum_r + sum_a // 2) // sum_a, (sum_g + sum_a // 2) // sum_a,
                            (sum_b + sum_a // 2) // sum_a, (sum_a + total // 2) // total))
        rows.append(row)
    return rows


def segment_pixels(scale=1):
    """The 96-dpi block and edge, each pixel of them `scale` x `scale`."""
    rows = []
    for y in range(SEGMENT_H * scale):
        row = []
        for x in range(SEGMENT_W * scale):
            bx, by = x // scale, y // scale
            if 1 <= bx <= 7 and 2 <= by <= 10:
                row.append(WHITE + (255,))
            elif 0 <= bx <= 8 and 1 <= by <= 11:
                row.append(SEGMENT_EDGE)
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def png(rows):
    """The smaller of two lossless encodings: 8-bit RGBA, or, when the image
    has at most 256 colours (the shapes' edges mix only a few), an 8-bit
    palette whose alpha rides in a tRNS chunk, which the graphics library
    decodes to the same ARGB pixels.  No filter and zlib level 9: on this
    flat artwork the PNG filters only add bytes."""
    height = len(rows)
    width = len(rows[0])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    def encode(colour_type, lines, extra):
        raw = bytearray()
        for line in lines:
            raw.append(0)  # filter: none
            raw += line
        header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra
                + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))

    best = encode(6, [b"".join(bytes(p) for p in row) for row in rows], b"")
    # Translucent colours first, so that tRNS lists only them.
    colours = sorted({p for row in rows for p in row}, key=lambda p: (p[3] == 255, p))
    if len(colours) <= 256:
        index = {c: i for i, c in enumerate(colours)}
        translucent = sum(1 for c in colours if c[3] < 255)
        extra = chunk(b"PLTE", b"".join(bytes(c[:3]) for c in colours))
        if translucent:
            extra += chunk(b"tRNS", bytes(c[3] for c in colours[:translucent]))
        indexed = encode(3, [bytes(index[p] for p in row) for row in rows], extra)
        if len(indexed) < len(best):
            best = indexed
    return best


def tick_wav():
    samples = bytearray()
    for n in range(TICK_FRAMES):
        t = n / SAMPLE_RATE
        # A short fade at both ends keeps the tick free of clicks of its own.
        edge = min(1.0, n / 40.0, (TICK_FRAMES - 1 - n) / 200.0)
        value = TICK_PEAK * edge * math.exp(-t / TICK_DECAY) * math.sin(2 * math.pi * TICK_PITCH * t)
        v = int(round(value))
        samples += struct.pack("<hh", v, v)
    fmt = struct.pack("<HHIIHH", 1, 2, SAMPLE_RATE, SAMPLE_RATE * 4, 4, 16)
    body = (b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
            + b"data" + struct.pack("<I", len(samples)) + bytes(samples))
    return b"RIFF" + struct.pack("<I", len(body)) + body


def write_file(path, data):
    with open(path, "wb") as f:
        f.write(data)


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: make_volume_art.py OUTDIR\n")
        return 2
    outdir = argv[1]
    os.makedirs(outdir, exist_ok=True)
    write_file(os.path.join(outdir, "volume_waves.png"), png(panel_pixels(True)))
    write_file(os.path.join(outdir, "volume_segment.png"), png(segment_pixels()))
    write_file(os.path.join(outdir, "volume_mute.png"), png(panel_pixels(False)))
    write_file(os.path.join(outdir, "volume_tick.wav"), tick_wav())
    write_file(os.path.join(outdir, "volume_waves_2x.png"), png(panel_pixels(True, 2)))
    write_file(os.path.join(outdir, "volume_segment_2x.png"), png(segment_pixels(2)))
    write_file(os.path.join(outdir, "volume_mute_2x.png"), png(panel_pixels(False, 2)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
