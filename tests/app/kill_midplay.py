#!/usr/bin/env python3
"""Kill mid-play: the game buys something every few frames (each purchase saves at once) and is killed with
SIGKILL at a random moment, again and again on the same data folder. After every kill the store must open
as a good store (no damaged file moved aside), and the money must never go down: a purchase the game
committed in one run is never lost by a kill in a later one.

Usage: kill_midplay.py SMALLCITY [--cycles N] [--seed S]"""
import argparse
import glob
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

KEY = 'SaveRoot>playerSave|Param:score'


def score(exe, data_dir):
    p = subprocess.run([exe, 'prefs', '--data-dir', data_dir, 'get', KEY], capture_output=True, text=True,
                       timeout=60)
    if p.returncode != 0:
        if 'no key' in p.stdout + p.stderr:  # nothing bought yet
            return 0
        raise RuntimeError(f'prefs get failed ({p.returncode}): {p.stdout}{p.stderr}')
    text = p.stdout.strip().split()
    return int(text[-1]) if text else 0


def bought_since(exe, data_dir, last):
    """Whether the running game's purchases have reached the store past `last` (a store still being
    created reads as not yet)."""
    try:
        return score(exe, data_dir) > last
    except (RuntimeError, ValueError, subprocess.TimeoutExpired):
        return False


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('exe')
    ap.add_argument('--cycles', type=int, default=15)
    ap.add_argument('--seed', type=int, default=5)
    a = ap.parse_args()
    rnd = random.Random(a.seed)
    with tempfile.TemporaryDirectory() as tmp:
        data_dir = os.path.join(tmp, 'data')
        os.makedirs(data_dir)
        script = os.path.join(tmp, 'buy.txt')
        # A dollar every third frame for half an hour of game time (a few seconds headless): money only
        # ever goes up, and a kill lands in the middle of play.
        frames = 108000
        lines = ['version 1'] + [f'{f} cmd give money 1' for f in range(1, frames, 3)] + [f'{frames} end']
        with open(script, 'w') as f:
            f.write('\n'.join(lines) + '\n')
        last = 0
        committed_runs = 0
        for cycle in range(a.cycles):
            p = subprocess.Popen([a.exe, '--headless', '--ticks', str(frames), '--replay', script, '--data-dir', data_dir,
                                  '--quiet'], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            # Kill at a random moment after the run's first purchase is readable in the store, so that the
            # kill lands in play whatever the build's load time (the store's files change as soon as it
            # opens, long before the city has loaded on a busy machine).
            deadline = time.time() + 120
            while p.poll() is None and not bought_since(a.exe, data_dir, last) and time.time() < deadline:
                time.sleep(0.05)
            time.sleep(rnd.uniform(0.05, 1.5))
            if p.poll() is None:
                p.send_signal(signal.SIGKILL)
            p.wait(timeout=60)
            now = score(a.exe, data_dir)
            if now < last:
                print(f'cycle {cycle}: money went down from {last} to {now}: a committed purchase was lost')
                return 1
            full = len(lines) - 2
            if last < now < last + full:
                committed_runs += 1  # killed mid-play after some purchases were committed
            last = now
            damaged = glob.glob(os.path.join(data_dir, '*corrupt*'))
            if damaged:
                print(f'cycle {cycle}: the store was found damaged after a kill: {damaged}')
                return 1
        if committed_runs < a.cycles // 2:
            print(f'only {committed_runs} of {a.cycles} runs committed anything: the kills did not land in play')
            return 1
        print(f'{a.cycles} kills mid-play: money {last}, {committed_runs} runs killed mid-play after committing, no damaged store')
        return 0


if __name__ == '__main__':
    sys.exit(main())
