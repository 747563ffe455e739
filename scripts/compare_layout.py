#!/usr/bin/env python3
"""compare_layout.py [PAGE.html ...] [--quillboard BIN] [--tools DIR] [--width 800] [--tol 1] [--details]

Lays each page out with `quillboard boxes` and with the reference browser
(boxes.py of the Chromium tools) and reports, per page and over all pages,
the share of elements whose border boxes agree within TOL pixels on every
number (x, y, w and h). Without pages it compares tests/layout/pages/*.html.

Elements that have no box in both dumps (head, script, display: none) agree
trivially; the share is given both with them and without them. --details
prints the browser tools' comparison (compare_boxes.py) of each page, with its
worst differences; --keep DIR keeps the two dumps of each page there.
"""
import argparse
import glob
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def load(path):
    """PATH<TAB>x y w h lines to {path: [x, y, w, h]}."""
    boxes = {}
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            parts = line.rstrip("\r\n").split("\t")
            if len(parts) < 2:
                continue
            try:
                nums = [float(v) for v in parts[1].split()]
            except ValueError:
                continue
            if len(nums) == 4:
                boxes.setdefault(parts[0].strip(), nums)
    return boxes


def run(cmd, out):
    with open(out, "w", encoding="utf-8") as f:
        res = subprocess.run(cmd, stdout=f, stderr=subprocess.PIPE, text=True, timeout=300)
    if res.returncode != 0:
        raise RuntimeError("%s failed (%d): %s" % (os.path.basename(cmd[0]), res.returncode, res.stderr.strip()))


def share(ok, n):
    return "%5.1f%%" % (100.0 * ok / n) if n else "    -"


def main():
    ap = argparse.ArgumentParser(usage=__doc__.split("\n")[0])
    ap.add_argument("pages", nargs="*")
    ap.add_argument("--quillboard", default=os.path.join(top, "build/release/bin/quillboard"))
    ap.add_argument("--tools", default=os.environ.get("QB_CHROMIUM_TOOLS",
                                                      os.path.join(os.path.dirname(top), "shared/tools/chromium")))
    ap.add_argument("--width", type=int, default=800)
    ap.add_argument("--height", type=int, default=600)
    ap.add_argument("--tol", type=float, default=1.0)
    ap.add_argument("--details", action="store_true")
    ap.add_argument("--keep", metavar="DIR")
    a = ap.parse_args()
    pages = a.pages or sorted(glob.glob(os.path.join(top, "tests/layout/pages/*.html")))
    if not os.access(a.quillboard, os.X_OK):
        print("error: no quillboard at %s (scripts/run.sh builds it)" % a.quillboard, file=sys.stderr)
        return 2
    boxes_py = os.path.join(a.tools, "boxes.py")
    if not os.path.exists(boxes_py):
        print("error: no boxes.py in %s (see its README)" % a.tools, file=sys.stderr)
        return 2
    work = a.keep or tempfile.mkdtemp(prefix="compare_layout.")
    os.makedirs(work, exist_ok=True)
    size = ["--width", str(a.width), "--height", str(a.height)]
    total = [0, 0, 0, 0]  # elements, within, elements with a box, within among them
    print("%-24s %9s %8s %9s %8s" % ("page", "elements", "within", "with box", "within"))
    for page in pages:
        name = os.path.splitext(os.path.basename(page))[0]
        ours = os.path.join(work, name + ".quillboard.txt")
        ref = os.path.join(work, name + ".chromium.txt")
        try:
            run([a.quillboard, "boxes", page] + size, ours)
            run([sys.executable, boxes_py, page] + size, ref)
        except (RuntimeError, subprocess.TimeoutExpired) as e:
            print("%-24s error: %s" % (name, e))
            continue
        A, B = load(ref), load(ours)
        counts = [0, 0, 0, 0]
        for path, box in A.items():
            if path not in B:
                continue
            good = max(abs(x - y) for x, y in zip(box, B[path])) <= a.tol + 1e-9
            counts[0] += 1
            counts[1] += good
            if any(box) or any(B[path]):
                counts[2] += 1
                counts[3] += good
        total = [t + c for t, c in zip(total, counts)]
        print("%-24s %9d %8s %9d %8s" % (name, counts[0], share(counts[1], counts[0]), counts[2],
                                         share(counts[3], counts[2])))
        if a.details:
            subprocess.run([sys.executable, os.path.join(a.tools, "compare_boxes.py"), ref, ours,
                            "--tol", "%g" % a.tol])
    print("%-24s %9d %8s %9d %8s" % ("all pages", total[0], share(total[1], total[0]), total[2],
                                     share(total[3], total[2])))
    print("boxes within %gpx: %s of %d elements (%s of the %d with a box)"
          % (a.tol, share(total[1], total[0]).strip(), total[0], share(total[3], total[2]).strip(), total[2]))
    if not a.keep:
        for f in glob.glob(os.path.join(work, "*.txt")):
            os.remove(f)
        os.rmdir(work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
