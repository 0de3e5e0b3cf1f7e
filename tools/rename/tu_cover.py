#!/usr/bin/env python3
"""Prints a small set of translation units that together see every file that
mentions any of the given old names, for clang-rename's file arguments.

  tu_cover.py BUILD_DIR OLD_NAME... [--deps BUILD_WITH_DEPFILES --deps-root ITS_SOURCE_ROOT]

BUILD_DIR holds compile_commands.json of the tree being renamed (run from that
tree's top). The include graph comes from GCC's depfiles (*.o.d) of a build of
the same sources: BUILD_DIR's own after a build, or another tree's (e.g. the
warm build of main) with --deps/--deps-root, whose paths are mapped onto this
tree. Only files under src/, tests/, bench/ and tools/ are considered."""
import json, os, re, subprocess, sys, glob

args = sys.argv[1:]
deps_dir = deps_root = None
if '--deps' in args:
    i = args.index('--deps'); deps_dir = args[i + 1]; del args[i:i + 2]
if '--deps-root' in args:
    i = args.index('--deps-root'); deps_root = os.path.realpath(args[i + 1]); del args[i:i + 2]
build, names = args[0], args[1:]
root = os.path.realpath('.')
deps_dir = deps_dir or build
deps_root = deps_root or root

pattern = r'\b(' + '|'.join(map(re.escape, names)) + r')\b'
hits = subprocess.run(['grep', '-rlE', pattern, 'src', 'tests', 'bench', 'tools'],
                      capture_output=True, text=True).stdout.split()
hits = {os.path.realpath(h) for h in hits if h.endswith(('.h', '.cpp'))}

db = {os.path.realpath(e['file']) for e in json.load(open(os.path.join(build, 'compile_commands.json')))}
# TU -> files it sees
sees = {}
for d in glob.glob(os.path.join(deps_dir, '**', '*.o.d'), recursive=True):
    text = open(d).read().replace('\\\n', ' ')
    parts = text.split(':', 1)[1].split() if ':' in text else []
    # paths are relative to the folder the compiler ran in (the one holding CMakeFiles/)
    base = d.split(os.sep + 'CMakeFiles' + os.sep)[0]
    files = [os.path.realpath(os.path.join(base, p)).replace(deps_root, root, 1) for p in parts]
    tus = [f for f in files if f.endswith('.cpp')]
    if tus and tus[0] in db:
        sees[tus[0]] = set(files)

chosen, left = [], set(hits)
# every .cpp that mentions a name is a TU of its own (its uses are only renamed there)
for h in sorted(hits):
    if h.endswith('.cpp') and h in db:
        chosen.append(h); left -= sees.get(h, {h})
# then cover the remaining headers greedily
while left:
    best = max(sees, key=lambda t: len(sees[t] & left), default=None)
    if best is None or not sees[best] & left:
        sys.stderr.write('no translation unit sees: ' + ' '.join(sorted(left)) + '\n'); break
    chosen.append(best); left -= sees[best]
print('\n'.join(os.path.relpath(c, root) for c in chosen))
