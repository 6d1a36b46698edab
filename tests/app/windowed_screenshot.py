#!/usr/bin/env python3
"""Runs the real game in a window on SDL's offscreen driver with a scripted run, writes the image of frame
120 and checks it: a PNG of the window's size whose picture has sky at the top, darker ground below and
more than a handful of colours (the city, the hero and the on-screen controls); then that the on-screen
controls hide after a key and stay with the player's setting."""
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
    p = subprocess.run([exe, '--scene', 'SmallCity (Simple)', '--data-dir', os.path.join(d, 'data'), '--width', '640', '--height', '360',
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

    # The on-screen controls hide once the keyboard is the last-used device, unless the player keeps them
    # shown (--touch-controls always, which is saved). Two short runs that differ only in the setting: the
    # joystick's square (230 canvas units around (185, 175) from the lower-left corner, scaled by the
    # screen's height) must differ between them, and the rest of the picture must not.
    script_kb = os.path.join(d, 'keys.txt')
    with open(script_kb, 'w') as f:
        f.write('0 device KeyboardMouse\n0 axis VerticalJoystick -1\n40 end\n')
    def keyboard_run(name, extra):
        out = os.path.join(d, name)
        p = subprocess.run([exe, '--scene', 'SmallCity (Simple)', '--data-dir', os.path.join(d, 'data-kb'), '--width', '320', '--height', '180',
                            '--replay', script_kb, '--screenshot', out, '--screenshot-at', '20', '--quiet', *extra],
                           capture_output=True, text=True, env=env, timeout=600)
        if p.returncode != 0:
            print(p.stdout, p.stderr)
            sys.exit(f'the keyboard run {extra} failed with {p.returncode}')
        return read_png(out)
    hidden, shown = keyboard_run('hidden.png', []), keyboard_run('shown.png', ['--touch-controls', 'always'])
    kh = hidden[1]
    def mean_difference(x0, x1, y0, y1):
        total = n = 0
        for y in range(y0, y1):
            a, b = hidden[3][y], shown[3][y]
            for x in range(x0, x1):
                total += sum(abs(a[x * hidden[2] + i] - b[x * shown[2] + i]) for i in range(3))
                n += 1
        return total / max(n, 1)
    s = kh / 720
    stick = mean_difference(round(70 * s), round(300 * s), kh - round(290 * s), kh - round(60 * s))
    sky_band = mean_difference(0, hidden[0], 0, kh // 4)
    if stick < 8 or sky_band > 1:
        sys.exit(f'the keyboard did not hide the on-screen joystick, or the setting did not keep it: '
                 f'difference {stick:.1f} at the joystick, {sky_band:.1f} in the sky')
    saved = subprocess.run([exe, 'prefs', '--data-dir', os.path.join(d, 'data-kb'), 'get',
                            'TouchControlsAlwaysShown'], capture_output=True, text=True, env=env).stdout.strip()
    if saved != '1':
        sys.exit(f'--touch-controls always was not saved: {saved!r}')
    print(f'ok: {len(colours)} colours, sky {sky}, ground {ground}; joystick difference {stick:.1f}')
