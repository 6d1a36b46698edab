#!/usr/bin/env python3
"""Enforces the dependency table tools/areas.txt.

- Every #include "<area>/..." in engine/, game/, content/ and app/ names the file's own area or one the
  table lets it use.
- Every sc_* library in a target_link_libraries(...) of an area's CMakeLists.txt belongs to an area the
  table lets that area use.
- Only engine .cpp files include Bullet, Recast/Detour, SDL or GL headers; engine headers expose none.
- No area is missing by design: no HAVE_SC_ switches, TARGET_NAME_IF_EXISTS or __has_include.
Prints each offence and exits 1."""
import os
import re
import sys

root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
include_re = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
library = re.compile(r'^(bullet/|btBullet|Bullet|LinearMath/|BulletCollision/|BulletDynamics/|Recast|Detour|'
                     r'DetourCrowd|DetourTileCache|recastnavigation/|SDL2?/|SDL\.h|SDL_|GL/|GLES|EGL/|epoxy/|KHR/)')
scaffolding = re.compile(r'HAVE_SC_|TARGET_NAME_IF_EXISTS|__has_include')
SIM = ['engine/core', 'engine/physics', 'engine/navigation', 'engine/animation', 'engine/audio', 'engine/input',
       'engine/ui', 'engine/platform']


def read_table(path):
    table = {}
    with open(path, encoding='utf-8') as f:
        for n, line in enumerate(f, 1):
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            fields = line.split()
            name, uses = fields[0], set()
            for u in fields[1:]:
                if u == '@sim':
                    uses.update(SIM)
                elif u != '-':
                    uses.add(u)
            table[name] = uses
    return table


table = read_table(os.path.join(root, 'tools', 'areas.txt'))


def area_of(rel):
    """The most specific table area that contains rel ("game/player/drivers/X.h" -> "game/player")."""
    parts = rel.split('/')
    for k in range(len(parts) - 1, 0, -1):
        cand = '/'.join(parts[:k])
        if cand in table:
            return cand
    return None


def allowed(src, dst):
    if src == dst:
        return True
    uses = table.get(src, set())
    return '*' in uses or dst in uses


def lib_area(lib):
    if lib.startswith('sc_game_'):
        return 'game/' + lib[len('sc_game_'):]
    if lib == 'sc_content':
        return 'content'
    if lib.startswith('sc_content_'):
        rest = lib[len('sc_content_'):]
        for cand in sorted((a for a in table if a.startswith('content/')), key=len, reverse=True):
            if rest == cand[len('content/'):] or rest.startswith(cand[len('content/'):] + '_'):
                return cand
        return None
    name = lib[len('sc_'):]
    return 'engine/' + name if 'engine/' + name in table else None


problems = []
for top in ('engine', 'game', 'content', 'app'):
    for dirpath, _, files in os.walk(os.path.join(root, top)):
        for name in sorted(files):
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root)
            src = area_of(rel) if top != 'app' else 'app'
            if name.endswith(('.h', '.hpp', '.cpp', '.cc')):
                if src is None:
                    problems.append(f'{rel}: folder is not an area of tools/areas.txt')
                    continue
                with open(path, encoding='utf-8', errors='replace') as f:
                    for n, line in enumerate(f, 1):
                        if scaffolding.search(line):
                            problems.append(f'{rel}:{n}: optional-area scaffolding')
                        m = include_re.match(line)
                        if not m:
                            continue
                        inc = m.group(1)
                        if library.match(inc):
                            if top != 'engine':
                                problems.append(f'{rel}:{n}: {top} includes library header "{inc}"')
                            elif name.endswith(('.h', '.hpp')):
                                problems.append(f'{rel}:{n}: engine header exposes library header "{inc}"')
                            continue
                        if inc.split('/')[0] not in ('engine', 'game', 'content', 'app'):
                            continue
                        dst = area_of(inc) if not inc.startswith('app/') else 'app'
                        if dst is None:
                            problems.append(f'{rel}:{n}: "{inc}" is in no area of tools/areas.txt')
                        elif not allowed(src, dst):
                            problems.append(f'{rel}:{n}: {src} may not include {dst} ("{inc}")')
            elif name == 'CMakeLists.txt' and src is not None and top != 'app':
                with open(path, encoding='utf-8') as f:
                    text = f.read()
                if scaffolding.search(text):
                    problems.append(f'{rel}: optional-area scaffolding')
                for m in re.finditer(r'target_link_libraries\(\s*(\S+)([^)]*)\)', text):
                    for lib in re.findall(r'\bsc_[a-z_]+\b', m.group(2)):
                        dst = lib_area(lib)
                        if dst is None:
                            problems.append(f'{rel}: links {lib}, which belongs to no area')
                        elif not allowed(src, dst):
                            problems.append(f'{rel}: {src} may not link {lib} ({dst})')

# The scaffolding check covers the rest of the tree too (tests, benchmarks, CMake helpers).
for top in ('tests', 'bench', 'cmake', 'fuzz'):
    for dirpath, _, files in os.walk(os.path.join(root, top)):
        for name in sorted(files):
            if name.endswith(('.h', '.hpp', '.cpp', '.cc', '.cmake')) or name == 'CMakeLists.txt':
                path = os.path.join(dirpath, name)
                with open(path, encoding='utf-8', errors='replace') as f:
                    for n, line in enumerate(f, 1):
                        if scaffolding.search(line):
                            problems.append(f'{os.path.relpath(path, root)}:{n}: optional-area scaffolding')

for p in problems:
    print(p)
if problems:
    print(f'{len(problems)} dependency rule violation(s)')
    sys.exit(1)
print('dependency rules hold')
