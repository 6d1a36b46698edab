#!/usr/bin/env python3
"""Drives the real executable with the command lines players and scripts get wrong: every one must fail
with a short, plain message and a non-zero exit, in both modes, before any game runs."""
import os
import subprocess
import sys
import tempfile

exe = sys.argv[1]
scratch = tempfile.TemporaryDirectory()
data = os.path.join(scratch.name, 'data')
env = dict(os.environ, SDL_VIDEODRIVER='offscreen', SDL_AUDIODRIVER='dummy')
env['ASAN_OPTIONS'] = env.get('ASAN_OPTIONS', '') + ':detect_leaks=0'  # the GL driver keeps its own
failures = []


def run(args, timeout=120):
    return subprocess.run([exe, *args], capture_output=True, text=True, env=env, timeout=timeout)


def expect_refused(name, args, says, max_lines=4):
    p = run(args)
    text = p.stdout + p.stderr
    lines = [l for l in text.splitlines() if l.strip()]
    problems = []
    if p.returncode == 0:
        problems.append('exit 0')
    if 'state-hash' in p.stdout:
        problems.append('the game ran')
    if says not in text:
        problems.append(f'no "{says}" in the message')
    if len(lines) > max_lines or any(len(l) > 200 for l in lines):
        problems.append(f'{len(lines)} lines, longest {max(map(len, lines), default=0)} characters')
    if problems:
        failures.append(f'{name}: {", ".join(problems)}\n{text[:2000]}')


def write(name, text, mode='w'):
    path = os.path.join(scratch.name, name)
    with open(path, mode) as f:
        f.write(text)
    return path


headless = ['--headless', '--ticks', '5', '--data-dir', data]
windowed = ['--width', '320', '--height', '180', '--data-dir', data]

# Out-of-range and malformed numbers: a plain range, never the library's 309-digit limit or a wrapped value.
for args, says in [
    (['--ticks', '-5'], 'from 0 to'),
    (['--ticks', '1e3'], 'whole number'),
    (['--ticks', '99999999999'], 'from 0 to'),
    (['--seed', '-1'], 'from 0 to 18446744073709551615'),
    (['--seed', '18446744073709551616'], 'from 0 to 18446744073709551615'),
    (['--frame-time', 'nan'], 'from 0.0001 to 1'),
    (['--frame-time', 'inf'], 'from 0.0001 to 1'),
    (['--frame-time', '0'], 'from 0.0001 to 1'),
    (['--width', '-5'], 'from 160 to 7680'),
    (['--height', 'abc'], 'from 120 to 4320'),
    (['--debug-views', '-1'], 'from 0 to 7'),
    (['--screenshot-at', '0'], 'from 1 to'),
    (['--data-dir', ''], 'empty path'),
]:
    expect_refused(' '.join(args) or 'empty', ['--headless', *args], says)
expect_refused('prefs --data-dir ""', ['prefs', '--data-dir', '', 'dump'], 'empty path')

# A damaged replay is refused the same way with and without a window, before anything runs.
bad = write('bad.txt', '0 axis VerticalJoystick -1\nnonsense line\n')
for mode, args in [('headless', headless), ('windowed', windowed)]:
    expect_refused(f'damaged replay ({mode})', [*args, '--replay', bad, '--quiet'], 'refusing it')
    expect_refused(f'missing replay ({mode})', [*args, '--replay', os.path.join(scratch.name, 'none.txt')],
                   'refusing it')

# A large damaged replay logs its first bad lines and one summary, not one line per bad line.
big = write('big.txt', ''.join(f'{i} nonsense \x01 line\n' for i in range(400000)))
assert os.path.getsize(big) > 9_000_000
expect_refused('10 MB damaged replay', [*headless, '--replay', big, '--quiet'], 'more not shown', max_lines=30)

# --record needs the window's devices; a headless run says so instead of writing nothing.
record = os.path.join(scratch.name, 'rec.txt')
expect_refused('--record headless', [*headless, '--record', record], '--record')
if os.path.exists(record):
    failures.append('--record headless wrote a file')

# A data folder that cannot be read is an error for `prefs dump`, not an empty store.
not_a_folder = write('a-file', 'not a folder')
expect_refused('prefs dump of a file', ['prefs', '--data-dir', not_a_folder, 'dump'], 'cannot read the data folder')

# The good command lines still run.
p = run([*headless, '--seed', '18446744073709551615', '--frame-time', '0.02'])
if p.returncode != 0 or 'state-hash' not in p.stdout:
    failures.append(f'a good command line failed: {p.returncode}\n{p.stdout}{p.stderr}')

if failures:
    sys.exit('\n\n'.join(failures))
print('ok')
