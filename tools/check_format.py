#!/usr/bin/env python3
"""The tree stays formatted with its .clang-format: lists every C++ file clang-format would change and
exits 1. Fix with: git ls-files '*.cpp' '*.h' | xargs clang-format -i"""
import os
import shutil
import subprocess
import sys

root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
tool = shutil.which('clang-format')
if not tool:
    print('clang-format is not installed (scripts/setup.sh installs it)')
    sys.exit(1)
files = subprocess.run(['git', 'ls-files', '*.cpp', '*.h'], cwd=root, capture_output=True, text=True,
                       check=True).stdout.split()
bad = []
for i in range(0, len(files), 50):
    batch = files[i:i + 50]
    p = subprocess.run([tool, '--dry-run', '--Werror'] + batch, cwd=root, capture_output=True, text=True)
    if p.returncode != 0:
        for line in p.stderr.splitlines():
            if ': error:' in line:
                name = line.split(':', 1)[0]
                if name not in bad:
                    bad.append(name)
for name in bad:
    print(f'{name}: not formatted')
if bad:
    print(f"{len(bad)} file(s) need clang-format; run: git ls-files '*.cpp' '*.h' | xargs clang-format -i")
    sys.exit(1)
print(f'{len(files)} files formatted')
