#!/usr/bin/env python3
"""Reorders the rows of the word lists so that no quiz offers a second right answer.

Usage: python3 reorder.py [folder]   (default: the folder this script is in)

A quiz takes the wrong choices of a question from the answers of the next three loaded rows, and
the lists are written grouped by meaning (student, pupil; big, large, huge), so neighbours clash.
Each place takes the earliest remaining row that clashes with none of the three rows before it
(the rules are check.py's), which keeps the lists' order otherwise: easy words first, and the
groups only spread over a few more rows. Rows the program does not load (Rem other than z) keep
their lines. The files are rewritten in place; a list already in order comes out unchanged.
Only the Python standard library is used.
"""
import contextlib
import io
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # no __pycache__ beside the word lists
sys.path.insert(0, str(Path(__file__).resolve().parent))
import check  # noqa: E402


def fits(order, at, entry, clash):
    """True if `entry` placed before order[at] clashes with none of its neighbours."""
    before = order[max(0, at - check.FOLLOWING):at]
    after = order[at:at + check.FOLLOWING]
    return not any(clash(e, entry) for e in before) and not any(clash(entry, f) for f in after)


def reorder(entries, clash):
    order = []
    remaining = list(entries)
    while remaining:
        for k, entry in enumerate(remaining):
            if fits(order, len(order), entry, clash):
                order.append(remaining.pop(k))
                break
        else:
            # Every row left clashes with the last ones: put the first one as late as it fits.
            entry = remaining.pop(0)
            for at in range(len(order) - 1, -1, -1):
                if fits(order, at, entry, clash):
                    order.insert(at, entry)
                    break
            else:
                raise SystemExit(f'no place for line {entry.line} ({entry})')
    return order


def rewrite(path, entries, order):
    """Writes the file with the rows of `entries` in the new order, every other line kept."""
    lines = path.read_text(encoding='utf-8').split('\n')
    old = [lines[e.line - 1] for e in entries]
    moved = {e.line: old[entries.index(o)] for e, o in zip(entries, order)}
    out = [moved.get(number, line) for number, line in enumerate(lines, 1)]
    text = '\n'.join(out)
    if text != path.read_text(encoding='utf-8'):
        path.write_text(text, encoding='utf-8')
        return True
    return False


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent
    rep = check.Report()
    with contextlib.redirect_stdout(io.StringIO()) as shape:
        tables = check.read_tables(folder, rep)
    if rep.errors:
        sys.stdout.write(shape.getvalue())
        print('fix the errors above first')
        return 1
    for name, (entries, clash) in check.quiz_rules(tables).items():
        order = reorder(entries, clash)
        moved = sum(1 for e, o in zip(entries, order) if e is not o)
        changed = rewrite(folder / name, entries, order)
        print(f'{name}: {moved} of {len(entries)} loaded rows moved' + ('' if changed else ' (unchanged)'))
    return 0


if __name__ == '__main__':
    sys.exit(main())
