#!/usr/bin/env python3
"""Runs one scenario of tests/scenarios/ through the real game, headless, and checks what it must reach.

A scenario is an input script (docs/input-script.md) whose `#!` comment lines tell this runner what to
do; the game itself reads them as comments. Usage: run_scenario.py SMALLCITY SCENARIO.txt

  #! prefs ARGS...           before the run: `smallcity prefs ARGS...` on the scenario's data directory
  #! args ARGS...            extra command-line arguments of the run (shell quoting)
  #! exit CODE               the run's expected exit code (default 0)
  #! expect PATH OP VALUE [TOLERANCE]
                             after the run, the state dump's PATH ("save/score", "hero/position/1") compared
                             with VALUE (JSON: 4321, true, "Default"); OP is one of == != < <= > >= ~
                             (~ is == within TOLERANCE, default 0.001)
  #! store KEY OP VALUE [TOLERANCE]
                             after the run, the preference store's value under KEY (missing reads null)
  #! same PATH               after the run, the dump's PATH (a value or a whole subtree such as "save")
                             equals the previous run's
  #! error TEXT              the run must log an error line containing TEXT (errors fail a run otherwise)
  #! run                     ends this run's section; the next lines are a second run on the same data dir

Every run must log no error line other than those it declares, and exit with its expected code.
"""
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

OPS = ('==', '!=', '<=', '>=', '<', '>', '~')


class Run:
    def __init__(self):
        self.script = []
        self.prefs = []
        self.args = []
        self.exit = 0
        self.expects = []
        self.stores = []
        self.errors = []
        self.same = []


def parse(path):
    runs = [Run()]
    with open(path, encoding='utf-8') as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip('\n')
            m = re.match(r'\s*#!\s*(\S+)\s*(.*)$', line)
            if not m:
                runs[-1].script.append(line)
                continue
            word, rest = m.group(1), m.group(2)
            where = f'{path}:{number}'
            r = runs[-1]
            if word == 'run':
                runs.append(Run())
            elif word == 'prefs':
                r.prefs.append(shlex.split(rest))
            elif word == 'args':
                r.args += shlex.split(rest)
            elif word == 'exit':
                r.exit = int(rest)
            elif word in ('expect', 'store'):
                parts = shlex.split(rest, posix=False)
                if len(parts) not in (3, 4) or parts[1] not in OPS:
                    sys.exit(f'{where}: expected "#! {word} PATH OP VALUE [TOLERANCE]"')
                target, op, value = parts[0], parts[1], json.loads(parts[2])
                tol = float(parts[3]) if len(parts) == 4 else 0.001
                (r.expects if word == 'expect' else r.stores).append((where, target.strip('\'"'), op, value, tol))
            elif word == 'same':
                if index_of(runs) == 0:
                    sys.exit(f'{where}: "#! same" compares with a previous run; put it after "#! run"')
                r.same.append((where, rest.strip()))
            elif word == 'error':
                r.errors.append(rest.strip())
            else:
                sys.exit(f'{where}: unknown directive "{word}"')
    return runs


def index_of(runs):
    return len(runs) - 1


def frames(script):
    """The frame count of an input script: its "<n> end" line, else one past its last line's frame."""
    last = 0
    for line in script:
        f = line.split('#', 1)[0].split()
        if len(f) >= 2 and f[0].isdigit():
            last = max(last, int(f[0]) if f[1] == 'end' else int(f[0]) + 1)
    return max(last, 1)


def lookup(dump, path):
    node = dump
    for part in path.split('/'):
        if isinstance(node, list) and part.isdigit() and int(part) < len(node):
            node = node[int(part)]
        elif isinstance(node, dict) and part in node:
            node = node[part]
        else:
            return None
    return node


def compare(actual, op, wanted, tol):
    try:
        if op == '==':
            return actual == wanted
        if op == '!=':
            return actual != wanted
        if op == '~':
            return abs(actual - wanted) <= tol
        return {'<': actual < wanted, '<=': actual <= wanted, '>': actual > wanted, '>=': actual >= wanted}[op]
    except TypeError:
        return False


def store_value(exe, data, key):
    p = subprocess.run([exe, 'prefs', 'dump', '--data-dir', data], capture_output=True, text=True, timeout=60)
    for line in p.stdout.splitlines():
        kind, rest = line.split(' ', 1)
        k, end = json.JSONDecoder().raw_decode(rest)
        if k == key:
            text = rest[end:].strip()
            return json.loads(text) if kind in ('int', 'float', 'string') else None
    return None


def main():
    exe, path = sys.argv[1], sys.argv[2]
    runs = parse(path)
    failures = []
    previous = {}
    with tempfile.TemporaryDirectory() as scratch:
        data = os.path.join(scratch, 'data')
        for index, r in enumerate(runs, 1):
            tag = f'run {index}' if len(runs) > 1 else 'run'
            for args in r.prefs:
                p = subprocess.run([exe, 'prefs', *args, '--data-dir', data], capture_output=True, text=True, timeout=60)
                if p.returncode != 0:
                    sys.exit(f'{tag}: prefs {args} failed: {p.stderr}')
            script = os.path.join(scratch, f'run{index}.txt')
            with open(script, 'w', encoding='utf-8') as f:
                f.write('\n'.join(r.script) + '\n')
            dump = os.path.join(scratch, f'dump{index}.json')
            cmd = [exe, '--headless', '--quiet', '--seed', '1', '--data-dir', data, '--replay', script,
                   '--ticks', str(frames(r.script)), '--dump-state', dump, *r.args]
            p = subprocess.run(cmd, capture_output=True, text=True, timeout=600)
            errors = [l for l in p.stderr.splitlines() if l.startswith('[error]')]
            declared = [e for e in errors if any(want in e for want in r.errors)]
            for want in r.errors:
                if not any(want in e for e in errors):
                    failures.append(f'{tag}: no error line containing "{want}"')
            for e in errors:
                if e not in declared:
                    failures.append(f'{tag}: unexpected error line: {e}')
            if p.returncode != r.exit:
                failures.append(f'{tag}: exit code {p.returncode}, expected {r.exit}')
            state = {}
            if os.path.exists(dump):
                with open(dump, encoding='utf-8') as f:
                    state = json.load(f)
            elif r.expects:
                failures.append(f'{tag}: no state dump was written')
            for where, target, op, wanted, tol in r.expects:
                actual = lookup(state, target)
                ok = compare(actual, op, wanted, tol)
                print(f'{"ok  " if ok else "FAIL"} {tag}: {target} = {json.dumps(actual)} ({op} {json.dumps(wanted)})')
                if not ok:
                    failures.append(f'{where}: {target} is {json.dumps(actual)}, expected {op} {json.dumps(wanted)}')
            for where, key, op, wanted, tol in r.stores:
                actual = store_value(exe, data, key)
                ok = compare(actual, op, wanted, tol)
                print(f'{"ok  " if ok else "FAIL"} {tag}: store {key} = {json.dumps(actual)} ({op} {json.dumps(wanted)})')
                if not ok:
                    failures.append(f'{where}: store {key} is {json.dumps(actual)}, expected {op} {json.dumps(wanted)}')
            for where, target in r.same:
                before, now = lookup(previous, target), lookup(state, target)
                ok = before is not None and before == now
                print(f'{"ok  " if ok else "FAIL"} {tag}: {target} same as the run before')
                if not ok:
                    failures.append(f'{where}: {target} was {json.dumps(before)}, now {json.dumps(now)}')
            previous = state
            if failures:
                print(p.stderr[-4000:])
                break
    if failures:
        sys.exit('\n'.join(failures))
    print('scenario passed:', os.path.basename(path))


if __name__ == '__main__':
    main()
