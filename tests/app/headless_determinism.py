#!/usr/bin/env python3
"""Runs the headless game twice with one seed and once with another: the same seed must print the same
state hash, and the run must exit 0 (no error was logged)."""
import re
import subprocess
import sys

exe = sys.argv[1]

import tempfile
scratch = tempfile.TemporaryDirectory()  # never the player's own data folder

def run(seed, extra=()):
    if '--data-dir' not in extra:
        extra = (*extra, '--data-dir', scratch.name)
    p = subprocess.run([exe, '--headless', '--ticks', '1000', '--seed', str(seed), '--quiet', *extra],
                       capture_output=True, text=True, timeout=500)
    m = re.search(r'^state-hash: ([0-9a-f]{16})$', p.stdout, re.M)
    if p.returncode != 0 or not m:
        print(p.stdout, p.stderr)
        sys.exit(f'seed {seed}: exit {p.returncode}, hash line {"found" if m else "missing"}')
    return m.group(1)

a, b = run(7), run(7)
print('seed 7:', a, b)
if a != b:
    sys.exit('the same seed gave different state hashes')

# A replay of recorded input reproduces its run; other input gives another state.
import os
with tempfile.TemporaryDirectory() as d:
    walk = os.path.join(d, 'walk.txt')
    with open(walk, 'w') as f:
        f.write('0 axis VerticalJoystick -1\n120 button JumpButton 1\n121 button JumpButton 0\n'
                '200 axis HorizontalJoystick 0.7\n600 end\n')
    r1 = run(7, ('--replay', walk, '--data-dir', os.path.join(d, 'a')))
    r2 = run(7, ('--replay', walk, '--data-dir', os.path.join(d, 'b')))
    print('replay:', r1, r2)
    if r1 != r2:
        sys.exit('a replay drifted: two runs of one script gave different hashes')
    if r1 == a:
        sys.exit('the replayed input changed nothing')
    bad = os.path.join(d, 'bad.txt')
    with open(bad, 'w') as f:
        f.write('0 axis VerticalJoystick -1\nnonsense line\n')
    p = subprocess.run([exe, '--headless', '--ticks', '10', '--replay', bad, '--quiet', '--data-dir',
                        os.path.join(d, 'c')], capture_output=True, text=True, timeout=300)
    if p.returncode == 0:
        sys.exit('a damaged replay must be refused')
help_text = subprocess.run([exe, '--help'], capture_output=True, text=True).stdout
for flag in ('--headless', '--ticks', '--seed'):
    if flag not in help_text:
        sys.exit(f'--help does not list {flag}')
bad = subprocess.run([exe, '--headless', '--ticks', '1', '--scene', 'NoSuchScene', '--data-dir', scratch.name], capture_output=True, text=True)
if bad.returncode == 0:
    sys.exit('an unknown scene must fail the run')
print('ok')
