#!/usr/bin/env python3
"""The README's commands run programs from the build folders that the play and test commands make, so a
reader who ran one of them can paste the lines as they are."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
made = set()
for script in ('scripts/play.sh', 'scripts/test.sh'):
    made |= set(re.findall(r'--preset\s+(\w+)', (root / script).read_text()))
readme = (root / 'README.md').read_text()
used = set(re.findall(r'(?<![\w/])build/(\w+)/(?:bin|content|tests)/', readme))
if not used:
    sys.exit('the README runs no built program')
missing = sorted(used - made)
if missing:
    sys.exit(f'the README runs programs from build/{", build/".join(missing)}, which neither scripts/play.sh '
             f'nor scripts/test.sh builds (they build {", ".join(sorted(made))})')
print('ok:', ', '.join(sorted(used)))
