#!/usr/bin/env python3
"""Soak: ten minutes of game time (36,000 frames at 60 Hz) of generated random input over the city, run
twice through the real executable without a window. Passes when both runs print the same state hash,
neither logs an error, and the resident memory after the first minute of game time stays within 10 % of
what it was at that minute.

Usage: soak.py SMALLCITY [--frames N] [--seed S] [--keep DIR]"""
import argparse
import json
import math
import os
import random
import re
import subprocess
import sys
import tempfile
import time

FPS = 60
BUTTONS = ['JumpButton', 'AttackButton', 'kick', 'VehicleButton', 'RopeButton', 'GrenadeButton',
           'SwitchGrenadeButton', 'FlyButton', 'FlyUpButton', 'FlyDownButton']


def generate(frames, seed):
    """A player who runs, stops, turns the camera and presses buttons at random; the same seed always
    gives the same script."""
    rnd = random.Random(seed)
    lines = ['# soak: generated random input', 'version 1']
    held = {}  # button -> frame it is let go
    frame = 0
    while frame < frames:
        for b, until in sorted(held.items()):
            if until <= frame:
                lines.append(f'{frame} button {b} 0')
                del held[b]
        roll = rnd.random()
        if roll < 0.45:    # run somewhere
            lines.append(f'{frame} axis VerticalJoystick {rnd.choice([1, 1, 0.7, 0.4, -0.5, -1])}')
            lines.append(f'{frame} axis HorizontalJoystick {round(rnd.uniform(-1, 1), 2)}')
        elif roll < 0.55:  # stand still
            lines.append(f'{frame} axis VerticalJoystick 0')
            lines.append(f'{frame} axis HorizontalJoystick 0')
        elif roll < 0.75:  # turn the camera
            lines.append(f'{frame} axis Horizontal {round(rnd.uniform(-1, 1), 2)}')
            lines.append(f'{frame} axis Vertical {round(rnd.uniform(-0.4, 0.4), 2)}')
        elif roll < 0.8:
            lines.append(f'{frame} axis Horizontal 0')
            lines.append(f'{frame} axis Vertical 0')
        else:              # press a button: a tap, or a hold of up to two seconds
            b = rnd.choice(BUTTONS)
            if b not in held:
                lines.append(f'{frame} button {b} 1')
                held[b] = frame + rnd.choice([1, 1, 2, rnd.randint(3, 2 * FPS)])
        frame += rnd.randint(5, 90)
    for b in sorted(held):
        if held[b] < frames:
            lines.append(f'{held[b]} button {b} 0')
    # Release order may put a let-go before an earlier frame's line: keep the lines in frame order.
    head, body = lines[:2], lines[2:]
    body.sort(key=lambda l: int(l.split()[0]))
    return '\n'.join(head + body + [f'{frames} end']) + '\n'


def run(exe, script, frames, data_dir, every, dump):
    start = time.monotonic()
    # Under the address sanitizer freed blocks wait in a quarantine of up to 256 MB before reuse, which
    # reads as steady growth over ten minutes although nothing leaks (the plain build stays flat). A small
    # quarantine lets the sanitizer build's memory settle too; leaks are still reported at exit.
    env = dict(os.environ)
    env['ASAN_OPTIONS'] = ':'.join(o for o in [env.get('ASAN_OPTIONS', ''), 'quarantine_size_mb=4'] if o)
    p = subprocess.run([exe, '--headless', '--ticks', str(frames), '--seed', '11', '--replay', script,
                        '--data-dir', data_dir, '--memory-every', str(every), '--quiet', '--dump-state', dump],
                       capture_output=True, text=True, timeout=3000, env=env)
    seconds = time.monotonic() - start
    hash_line = re.search(r'^state-hash: ([0-9a-f]{16})$', p.stdout, re.M)
    memory = [(int(f), int(k)) for f, k in re.findall(r'^memory: frame (\d+) rss-kib (-?\d+)$', p.stdout, re.M)]
    errors = [l for l in p.stderr.splitlines() if 'error' in l.lower()]
    return p.returncode, hash_line.group(1) if hash_line else None, memory, errors, seconds, p.stderr


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('exe')
    ap.add_argument('--frames', type=int, default=36000)
    ap.add_argument('--seed', type=int, default=29)
    ap.add_argument('--keep')
    a = ap.parse_args()
    scratch = tempfile.TemporaryDirectory()
    folder = a.keep or scratch.name
    os.makedirs(folder, exist_ok=True)
    script = os.path.join(folder, 'soak-input.txt')
    with open(script, 'w') as f:
        f.write(generate(a.frames, a.seed))
    every = 10 * FPS
    minute = 60 * FPS
    failures, hashes = [], []
    # Where the hero stands before any input, to tell that the random input took him somewhere.
    start_dump = os.path.join(folder, 'start.json')
    run(a.exe, script, 1, os.path.join(folder, 'data0'), every, start_dump)
    start_at = json.load(open(start_dump))['hero']['position']
    for n in (1, 2):
        dump = os.path.join(folder, f'end{n}.json')
        rc, h, memory, errors, seconds, stderr = run(a.exe, script, a.frames, os.path.join(folder, f'data{n}'), every,
                                                     dump)
        hashes.append(h)
        print(f'run {n}: exit {rc}, hash {h}, {seconds:.1f} s, {len(memory)} memory samples')
        if rc != 0 or h is None:
            failures.append(f'run {n} exited {rc} (hash {h}):\n{stderr[-3000:]}')
        if errors:
            failures.append(f'run {n} logged {len(errors)} errors, the first: ' + '\n'.join(errors[:5]))
        if os.path.exists(dump):
            hero = json.load(open(dump)).get('hero', {})
            at = hero.get('position', start_at)
            moved = math.dist(at, start_at)
            print(f'run {n}: the hero ended {moved:.0f} m from his start, in mode {hero.get("mode")}')
            if not hero.get('present') or not all(map(math.isfinite, at)) or moved < 5:
                failures.append(f'run {n}: the hero is gone or did not move: {hero}')
        base = next((k for f, k in memory if f == minute), None)
        later = [k for f, k in memory if f > minute]
        if base is None or base <= 0 or not later:
            failures.append(f'run {n}: no memory figure at frame {minute} and after')
            continue
        worst = max(later)
        print(f'run {n}: resident {base} KiB after the first minute, at most {worst} KiB after it '
              f'({100.0 * (worst - base) / base:+.1f} %), {later[-1]} KiB at the end')
        if worst > base * 1.10:
            growth = ', '.join(f'{f // FPS} s: {k}' for f, k in memory[::6])
            failures.append(f'run {n}: memory grew from {base} to {worst} KiB after the first minute ({growth})')
    if hashes[0] != hashes[1]:
        failures.append(f'the two runs of one script gave different hashes: {hashes[0]} and {hashes[1]}')
    if failures:
        sys.exit('\n'.join(failures))
    print('ok')


main()
