#!/usr/bin/env python3
"""The publisher layer in the real game, headless, over 100 s of game time: a store peer file that changes
the channel and sends messages of its own, a refused peer file, and the injected clock inside and after
the working hours of ad parameters that block them. (The default peer's loops and rewards are the
scenario tests/scenarios/publisher_ads.txt.)"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

exe = sys.argv[1]
source = sys.argv[2]
scratch = tempfile.TemporaryDirectory()


def run(*extra, expect=0):
    dump = os.path.join(scratch.name, 'dump.json')
    if os.path.exists(dump):
        os.remove(dump)
    # 2000 frames of 0.05 s: 100 s of game time, banner and native asked at 0, 30, 60 and 90 s.
    args = [exe, '--headless', '--ticks', '2000', '--frame-time', '0.05', '--quiet', '--data-dir',
            os.path.join(scratch.name, 'data'), '--dump-state', dump, *extra]
    p = subprocess.run(args, capture_output=True, text=True, timeout=500)
    if p.returncode != expect:
        print(p.stdout, p.stderr)
        sys.exit(f'{" ".join(extra) or "default"}: exit {p.returncode}, expected {expect}')
    if expect != 0:
        return None, p.stderr
    with open(dump, encoding='utf-8') as f:
        return json.load(f), p.stderr


def check(what, got, want):
    if got != want:
        sys.exit(f'{what}: {got!r}, expected {want!r}')
    print(f'{what}: {got!r}')


# A peer file: the Huawei channel, and an unsolicited out-of-range id and a broken text (both dropped).
peer = os.path.join(scratch.name, 'peer.json')
with open(peer, 'w') as f:
    json.dump({'info': {'mServertype': 'public_server', 'mChannel': 3, 'mCompany': 'C', 'mQQ': '1'},
               'unsolicited': [{'at': 1.0, 'id': 999, 'code': 1}, {'at': 2.0, 'raw': '{oops'}]}, f)
d, _ = run('--store-peer', peer)
check('peer file channel', d['ads']['channel'], 3)
check('peer file sends', d['bridge']['sent'], 8)
check('peer file received', d['bridge']['received'], 2)
check('peer file dropped', d['bridge']['dropped'], 2)

with open(peer, 'w') as f:
    f.write('[1, 2]')
_, err = run('--store-peer', peer, expect=2)
check('a bad peer file is refused', 'cannot be used' in err, True)

# Ad parameters that block working hours, and a Wednesday noon: every ask is refused, nothing is sent.
assets = os.path.join(scratch.name, 'assets')
shutil.copytree(os.path.join(source, 'assets'), assets)
params = os.path.join(assets, 'publisher', '广告参数SO.json')
with open(params, encoding='utf-8') as f:
    so = json.load(f)
so['LimitWorkingTimeOpen'] = True
with open(params, 'w', encoding='utf-8') as f:
    json.dump(so, f, ensure_ascii=False)
d, _ = run('--assets-dir', assets, '--clock', '2026-12-23T12:00')
check('working hours: asks', d['ads']['bannerRequests'], 4)
check('working hours: sent', d['bridge']['sent'], 0)
check('working hours: reason', d['ads']['lastBlockReason'], '屏蔽原因 : 当前工作时间被屏蔽')
d, _ = run('--assets-dir', assets, '--clock', '2026-12-23T19:01')
check('after hours: sent', d['bridge']['sent'], 8)
_, err = run('--clock', '2026-13-01T00:00', expect=2)
check('a bad clock is refused', 'is not a local time' in err, True)
