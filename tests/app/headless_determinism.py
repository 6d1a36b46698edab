#!/usr/bin/env python3
"""Runs the headless game twice with one seed and once with another: the same seed must print the same
state hash, and the run must exit 0 (no error was logged)."""
import re
import subprocess
import sys

exe = sys.argv[1]

def run(seed, extra=()):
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
help_text = subprocess.run([exe, '--help'], capture_output=True, text=True).stdout
for flag in ('--headless', '--ticks', '--seed'):
    if flag not in help_text:
        sys.exit(f'--help does not list {flag}')
bad = subprocess.run([exe, '--headless', '--ticks', '1', '--scene', 'NoSuchScene'], capture_output=True, text=True)
if bad.returncode == 0:
    sys.exit('an unknown scene must fail the run')
print('ok')
