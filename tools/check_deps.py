#!/usr/bin/env python3
"""Enforces the layering: engine/ includes no game/ or content/ header; game/ includes no engine-internal
library header (Bullet, Recast/Detour, SDL, GL); game/ and engine/ include no app/ header; engine headers
(.h) expose no library header either. Prints each offending include and exits 1."""
import os
import re
import sys

root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
include_re = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
library = re.compile(r'^(bullet/|btBullet|Bullet|LinearMath/|BulletCollision/|BulletDynamics/|Recast|Detour|'
                     r'DetourCrowd|DetourTileCache|recastnavigation/|SDL2?/|SDL\.h|SDL_|GL/|GLES|EGL/|epoxy/|KHR/)')

def offences(path, rel):
    out = []
    top = rel.split('/')[0]
    is_header = rel.endswith(('.h', '.hpp'))
    with open(path, encoding='utf-8', errors='replace') as f:
        for n, line in enumerate(f, 1):
            m = include_re.match(line)
            if not m:
                continue
            inc = m.group(1)
            if top == 'engine':
                if inc.startswith(('game/', 'content/', 'app/')):
                    out.append(f'{rel}:{n}: engine includes "{inc}"')
                if is_header and library.match(inc):
                    out.append(f'{rel}:{n}: engine header exposes library header "{inc}"')
            elif top == 'game':
                if library.match(inc):
                    out.append(f'{rel}:{n}: game includes library header "{inc}"')
                if inc.startswith(('content/', 'app/')):
                    out.append(f'{rel}:{n}: game includes "{inc}"')
            elif top == 'content':
                if library.match(inc):
                    out.append(f'{rel}:{n}: content includes library header "{inc}"')
                if inc.startswith('app/'):
                    out.append(f'{rel}:{n}: content includes "{inc}"')
    return out

problems = []
for top in ('engine', 'game', 'content'):
    base = os.path.join(root, top)
    for dirpath, _, files in os.walk(base):
        for name in sorted(files):
            if name.endswith(('.h', '.hpp', '.cpp', '.cc')):
                p = os.path.join(dirpath, name)
                problems += offences(p, os.path.relpath(p, root))

for p in problems:
    print(p)
if problems:
    print(f'{len(problems)} dependency rule violation(s)')
    sys.exit(1)
print('dependency rules hold')
