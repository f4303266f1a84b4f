#!/usr/bin/env python3
"""Makes res/sample.jpg, the project's own sample photo: a picture drawn by ImageMagick
with an Exif segment written here (0th, Exif, GPS and 1st IFDs, with a thumbnail)."""
import struct
import subprocess
import sys
import tempfile


def entry(tag, typ, count, data):
    return (tag, typ, count, data)


def ascii_(tag, s):
    b = s.encode('ascii') + b'\0'
    return entry(tag, 2, len(b), b)


def short(tag, *v):
    return entry(tag, 3, len(v), b''.join(struct.pack('<H', x) for x in v))


def long_(tag, v):
    return entry(tag, 4, 1, struct.pack('<I', v))


def rational(tag, *pairs, typ=5):
    fmt = '<II' if typ == 5 else '<ii'
    return entry(tag, typ, len(pairs), b''.join(struct.pack(fmt, n, d) for n, d in pairs))


def undefined(tag, b):
    return entry(tag, 7, len(b), b)


def byte_(tag, *v):
    return entry(tag, 1, len(v), bytes(v))


def layout(ifds, thumb):
    """ifds: list of (index, entries). Returns the little-endian block."""
    order = [0, 1, 2, 3, 4]
    tables = {i: list(e) for i, e in ifds}
    if 1 in tables:
        tables[0].append(long_(0x8769, 0))
    if 4 in tables:
        tables[0].append(long_(0x8825, 0))
    if thumb:
        tables[2].append(long_(0x0201, 0))
        tables[2].append(long_(0x0202, len(thumb)))
    for t in tables.values():
        t.sort(key=lambda e: e[0])
    out = bytearray(b'II*\0' + struct.pack('<I', 8))
    where = {}
    fields = {}
    link = None
    for i in order:
        if i not in tables:
            continue
        where[i] = len(out)
        t = tables[i]
        vpos = len(out) + 2 + 12 * len(t) + 4
        d = bytearray(struct.pack('<H', len(t)))
        values = bytearray()
        for tag, typ, count, data in t:
            fpos = len(out) + len(d) + 8
            fields[(i, tag)] = fpos
            if len(data) <= 4:
                d += struct.pack('<HHI', tag, typ, count) + data.ljust(4, b'\0')
            else:
                d += struct.pack('<HHII', tag, typ, count, vpos + len(values))
                values += data
        if i == 0:
            link = len(out) + len(d)
        d += b'\0\0\0\0'
        out += d + values
    for (owner, tag), target in (((0, 0x8769), 1), ((0, 0x8825), 4)):
        if (owner, tag) in fields and target in where:
            struct.pack_into('<I', out, fields[(owner, tag)], where[target])
    if 2 in where:
        struct.pack_into('<I', out, link, where[2])
    if thumb:
        struct.pack_into('<I', out, fields[(2, 0x0201)], len(out))
        out += thumb
    return bytes(out)


def main(path):
    with tempfile.TemporaryDirectory() as tmp:
        pic, small = tmp + '/p.jpg', tmp + '/t.jpg'
        draw = ['convert', '-size', '480x320', 'gradient:#2a5d8f-#f2c14e',
                '-fill', '#1d3b2a', '-draw', 'polygon 0,320 120,170 230,250 330,140 480,260 480,320',
                '-fill', '#fff6d5', '-draw', 'circle 380,80 405,80', '-quality', '80', '-strip', pic]
        subprocess.run(draw, check=True)
        subprocess.run(['convert', pic, '-resize', '160x107', '-quality', '70', '-strip', small], check=True)
        thumb = open(small, 'rb').read()
        jpeg = open(pic, 'rb').read()
    ifd0 = [ascii_(0x010E, 'Sample photo'), ascii_(0x010F, 'Tagmira'), ascii_(0x0110, 'Sample Camera'),
            short(0x0112, 1), rational(0x011A, (72, 1)), rational(0x011B, (72, 1)), short(0x0128, 2),
            ascii_(0x0131, 'Tagmira sample'), ascii_(0x0132, '2026:12:22 09:30:00'), ascii_(0x013B, 'Tagmira'),
            short(0x0213, 1)]
    exif = [rational(0x829A, (1, 250)), rational(0x829D, (56, 10)), short(0x8822, 2), short(0x8827, 200),
            undefined(0x9000, b'0230'), ascii_(0x9003, '2026:12:22 09:30:00'), ascii_(0x9004, '2026:12:22 09:30:00'),
            undefined(0x9101, bytes([1, 2, 3, 0])), rational(0x9201, (8, 1), typ=10), rational(0x9202, (5, 1)),
            rational(0x9204, (0, 1), typ=10), short(0x9207, 5), short(0x9208, 0), short(0x9209, 16),
            rational(0x920A, (35, 1)), undefined(0x9286, b'ASCII\0\0\0Tagmira sample'), undefined(0xA000, b'0100'),
            short(0xA001, 1), short(0xA002, 480), short(0xA003, 320), short(0xA402, 0), short(0xA403, 0),
            short(0xA405, 35), short(0xA406, 0)]
    gps = [byte_(0x0000, 2, 3, 0, 0), ascii_(0x0001, 'N'), rational(0x0002, (35, 1), (40, 1), (5, 1)),
           ascii_(0x0003, 'E'), rational(0x0004, (139, 1), (45, 1), (30, 1)), byte_(0x0005, 0),
           rational(0x0006, (40, 1))]
    ifd1 = [short(0x0103, 6), rational(0x011A, (72, 1)), rational(0x011B, (72, 1)), short(0x0128, 2)]
    block = layout([(0, ifd0), (1, exif), (2, ifd1), (4, gps)], thumb)
    seg = b'\xff\xe1' + struct.pack('>H', len(block) + 8) + b'Exif\0\0' + block
    assert jpeg[:2] == b'\xff\xd8'
    open(path, 'wb').write(jpeg[:2] + seg + jpeg[2:])


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'res/sample.jpg')
