#!/usr/bin/env python3
"""Runs the real game in a window on SDL's offscreen driver with a scripted run, writes the image of frame
120 and checks it: a PNG of the window's size whose picture has sky at the top, darker ground below and
more than a handful of colours (the city, the hero and the on-screen controls)."""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

exe = sys.argv[1]

def read_png(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
    pos, idat, width = 8, b'', 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, color = struct.unpack('>IIBB', body[:10])
            assert depth == 8 and color in (2, 6), f'unexpected PNG format {depth}/{color}'
            channels = 3 if color == 2 else 4
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows

with tempfile.TemporaryDirectory() as d:
    script = os.path.join(d, 'run.txt')
    with open(script, 'w') as f:
        f.write('0 axis VerticalJoystick -1\n40 axis HorizontalJoystick 0.6\n200 end\n')
    shot = os.path.join(d, 'shot.png')
    env = dict(os.environ, SDL_VIDEODRIVER='offscreen', SDL_AUDIODRIVER='dummy')
    env['ASAN_OPTIONS'] = env.get('ASAN_OPTIONS', '') + ':detect_leaks=0'  # the GL driver keeps its own
    p = subprocess.run([exe, '--data-dir', os.path.join(d, 'data'), '--width', '640', '--height', '360',
                        '--replay', script, '--screenshot', shot, '--screenshot-at', '120', '--quiet'],
                       capture_output=True, text=True, env=env, timeout=600)
    if p.returncode != 0 or not os.path.exists(shot):
        print(p.stdout, p.stderr)
        sys.exit(f'the windowed run failed with {p.returncode}')
    w, h, ch, rows = read_png(shot)
    if (w, h) != (640, 360):
        sys.exit(f'image is {w}x{h}, expected 640x360')
    def px(x, y):
        r = rows[y]
        return tuple(r[x * ch:x * ch + 3])
    sky, ground = px(w // 2, 2), px(w // 2, h - 30)
    if not (sky[2] > sky[0] and sum(sky) > 450):
        sys.exit(f'no sky at the top: {sky}')
    if sum(ground) >= sum(sky):
        sys.exit(f'the ground is not darker than the sky: {ground} vs {sky}')
    colours = {px(x, y) for y in range(0, h, 6) for x in range(0, w, 6)}
    if len(colours) < 50:
        sys.exit(f'only {len(colours)} colours: the scene did not draw')
    print(f'ok: {len(colours)} colours, sky {sky}, ground {ground}')
