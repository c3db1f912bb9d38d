#!/usr/bin/env python3
"""Draws every default chart type with awkward data and reports the builds
that crash, run past a bound or fail unexpectedly.

    scripts/awkward-charts.py BUILD_DIR OUT_DIR [--seconds S] [--jobs N]

For each of the fourteen default documents (src-pptx-com-addin/engine/data/
defaults) the data and axis are replaced by one awkward case at a time (no
series, series without points, all empty, one point, all zero, all equal,
mixed and negative signs, texts "NaN" and "inf" in value cells, values of
1e300 and 1e-300, 1,000 and 10,000 categories, 500 and 1,000 series, names
of 10,000 characters: plain, right-to-left, combining marks, emoji; control
and markup characters; dates before 1900 and far in the future on a date
axis; number formats out of range; customMin above customMax; absurd tick
steps), written to OUT_DIR/<type>__<case>.json and drawn with
`BUILD_DIR/tools/kg-engine/kg-engine build DOC --svg OUT_DIR/<type>__<case>.svg`.
A build may refuse a document ("no_values", "data_too_large"); one that ends
by a signal, a sanitizer report or past S seconds (10 by default) is a fault.
Prints one line per case (exit status, seconds, first line of stderr, and how
many drawn elements leave the canvas by more than 2 pt, with the first one's
id) and exits 1 when any case is a fault. Open the SVGs (rsvg-convert) to
look for plainly wrong pictures; the cases with elements off the canvas are
the first to open.
"""
import argparse
import concurrent.futures
import copy
import json
import os
import subprocess
import sys
import time

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src-pptx-com-addin', 'engine', 'data',
                    'defaults')
LONG = 'W' * 10000
RTL = '\u05e9\u05dc\u05d5\u05dd \u0645\u0631\u062d\u0628\u0627 ' * 600
COMBINING = 'e\u0301\u0302\u0303\u0304' * 2000
EMOJI = '\U0001F600\U0001F469\u200d\U0001F4BB\U0001F1EB\U0001F1F7' * 1500
MARKUP = 'A\u0001B\u0008C]]><x>&amp;\uFFFE\uFFFF\t\u200f\u202e_x0041_'
NAMES = {'long': LONG, 'rtl': RTL, 'combining': COMBINING, 'emoji': EMOJI, 'markup': MARKUP}
Q = ['Q1', 'Q2', 'Q3', 'Q4']


def category_grids():
    def grid(cats, series):
        return [[''] + cats] + [[n] + v for n, v in series]
    g = {
        'no_series': [[''] + Q],
        'no_points': [[''], ['S1'], ['S2']],
        'all_null': grid(Q, [('S1', [None] * 4), ('S2', [None] * 4)]),
        'one_point': grid(['Q1'], [('S1', [5])]),
        'all_zero': grid(Q, [('S1', [0] * 4), ('S2', [0] * 4)]),
        'all_equal': grid(Q, [('S1', [7] * 4), ('S2', [7] * 4)]),
        'mixed_sign': grid(Q, [('S1', [10, -20, 15, -5]), ('S2', [-8, 12, -18, 4])]),
        'all_negative': grid(Q, [('S1', [-10, -20, -15, -5]), ('S2', [-8, -12, -18, -4])]),
        'nan_text': grid(Q, [('S1', ['NaN', 'inf', '-Infinity', '1e999']), ('S2', [1, 'nan', 3, 'Infinity'])]),
        'huge': grid(Q, [('S1', [1e300, 2e300, 1.7e308, 1e300]), ('S2', [1e300, -1e308, 1e308, 5])]),
        'tiny': grid(Q, [('S1', [1e-300, 2e-300, 5e-324, 1e-300]), ('S2', [1e-300, 0, 3e-300, 1e-310])]),
        'cats_1000': grid(['C%d' % i for i in range(1000)], [('S1', [i % 37 - 10 for i in range(1000)])]),
        'cats_10000': grid(['C%d' % i for i in range(10000)], [('S1', [i % 37 for i in range(10000)])]),
        'series_500': grid(['A', 'B', 'C', 'D'], [('S%d' % i, [i % 7, i % 5, i % 3, 1]) for i in range(500)]),
        'series_1000': grid(['A', 'B'], [('S%d' % i, [i, -i]) for i in range(1000)]),
    }
    for name, text in NAMES.items():
        g['name_' + name] = grid([text, 'B', text[:50]], [(text, [1, 2, 3]), ('S2', [3, 2, 1])])
    return g


def pie_grids():
    def grid(rows):
        return [['Category', 'Value']] + [[n, v] for n, v in rows]
    g = {
        'no_series': [['Category', 'Value']],
        'no_points': [['Category'], ['North'], ['South']],
        'all_null': grid([('A', None), ('B', None)]),
        'one_point': grid([('A', 5)]),
        'all_zero': grid([('A', 0), ('B', 0), ('C', 0)]),
        'all_equal': grid([('A', 7), ('B', 7), ('C', 7)]),
        'mixed_sign': grid([('A', 10), ('B', -20), ('C', 15), ('D', -5)]),
        'all_negative': grid([('A', -10), ('B', -20)]),
        'nan_text': grid([('A', 'NaN'), ('B', 'inf'), ('C', 3), ('D', '-Infinity')]),
        'huge': grid([('A', 1e300), ('B', 1.7e308), ('C', 1.7e308)]),
        'tiny': grid([('A', 1e-300), ('B', 5e-324), ('C', 1e-310)]),
        'cats_1000': grid([('C%d' % i, i % 7 + 1) for i in range(1000)]),
        'cats_10000': grid([('C%d' % i, i % 7 + 1) for i in range(10000)]),
    }
    for name, text in NAMES.items():
        g['name_' + name] = [['Category', text], [text, 3], ['B', 2]]
    return g


def scatter_grids():
    def grid(rows):
        return [['', 'X', 'Y', 'Size', 'Group']] + rows
    g = {
        'no_series': grid([]),
        'no_points': [[''], ['P1']],
        'all_null': grid([['P1', None, None, None, 'G'], ['P2', None, None, None, 'G']]),
        'one_point': grid([['P1', 5, 5, 5, 'G']]),
        'all_zero': grid([['P%d' % i, 0, 0, 0, 'G'] for i in range(4)]),
        'all_equal': grid([['P%d' % i, 7, 7, 7, 'G'] for i in range(4)]),
        'mixed_sign': grid([['P1', -10, 5, -3, 'G'], ['P2', 10, -5, 4, 'G'], ['P3', 0, 0, 0, 'G']]),
        'nan_text': grid([['P1', 'NaN', 5, 'inf', 'G'], ['P2', 1, 'Infinity', 2, 'G'], ['P3', 2, 3, 4, 'G']]),
        'huge': grid([['P1', 1e300, 1.7e308, 1e300, 'G'], ['P2', -1.7e308, -1e300, 1.7e308, 'G']]),
        'tiny': grid([['P1', 1e-300, 5e-324, 1e-300, 'G'], ['P2', 2e-300, 1e-310, 3e-300, 'G']]),
        'cats_1000': grid([['P%d' % i, i, i % 37, i % 5 + 1, 'G%d' % (i % 3)] for i in range(1000)]),
        'cats_10000': grid([['P%d' % i, i, i % 37, 1, 'G'] for i in range(10000)]),
    }
    for name, text in NAMES.items():
        g['name_' + name] = grid([[text, 1, 2, 3, text], ['P2', 2, 3, 4, 'G']])
    return g


def axis_side(document, axis_id):
    for side in ('left', 'bottom', 'right', 'top'):
        axis = document.get('axes', {}).get(side)
        if isinstance(axis, dict) and axis.get('id') == axis_id:
            return axis
    return None


def value_labels(document):
    axis = axis_side(document, 'primaryRange')
    return axis.setdefault('labels', {}) if axis is not None else {}


def labels_on(document):
    document.setdefault('annotations', {}).setdefault('dataLabels', {})['visible'] = True


def bad_formats(document):
    labels_on(document)
    document['annotations']['dataLabels']['numberFormat'] = {
        'mode': 'custom', 'customFormat': {'decimalPlaces': 100000, 'scaleDown': -400, 'prefix': LONG[:100],
                                           'thousandSeparator': '', 'decimalSeparator': '', 'signDisplay': 'x'}}
    value_labels(document).update(numberFormat={'mode': 'x', 'customFormat': {'decimalPlaces': -5, 'scaleDown': 1e300}})


def dated(labels):
    def apply(document):
        header = document['seriesData'][0]
        header[1:] = labels[:len(header) - 1]
        axis = axis_side(document, 'domain')
        if axis is not None:
            axis.setdefault('labels', {})['dateFormat'] = {'format': 'MMM D, YYYY', 'treatAsDate': True}
    return apply


AXIS_CASES = {
    'min_gt_max': lambda d: value_labels(d).update(customMin=100, customMax=0),
    'min_eq_max': lambda d: value_labels(d).update(customMin=5, customMax=5),
    'tick_tiny': lambda d: value_labels(d).update(customTickInterval=1e-300),
    'tick_negative': lambda d: value_labels(d).update(customTickInterval=-5),
    'tick_zero': lambda d: value_labels(d).update(preferredTickInterval=0, customTickInterval=0),
    'range_huge_tick': lambda d: value_labels(d).update(customMin=-1e300, customMax=1e300, customTickInterval=1),
    'bad_format': bad_formats,
}
DATE_CASES = {
    'date_old': dated(['1066-10-14', '1899-12-31', '0001-01-01', '1600-02-29', '1900-02-29']),
    'date_future': dated(['9999-12-31', '275760-09-13', '99999-01-01', '3000-01-01', '1e308']),
    'date_serial': dated([-1e9, 1e300, -5, 0, 2958466]),
}
LABELLED = {'nan_text', 'huge', 'tiny', 'all_zero', 'mixed_sign', 'one_point'}


def documents():
    for file in sorted(os.listdir(ROOT)):
        if not file.endswith('.json'):
            continue
        kind = file[:-5]
        with open(os.path.join(ROOT, file), encoding='utf-8') as f:
            base = json.load(f)
        base.pop('id', None)
        grids = (pie_grids() if kind in ('pie', 'donut') else
                 scatter_grids() if kind in ('scatter', 'bubble') else category_grids())
        for case, grid in grids.items():
            document = copy.deepcopy(base)
            document['seriesData'] = grid
            if case in LABELLED:
                labels_on(document)
            yield kind, case, document
        cases = dict(AXIS_CASES)
        if kind not in ('pie', 'donut', 'scatter', 'bubble'):
            cases.update(DATE_CASES)
        for case, change in cases.items():
            document = copy.deepcopy(base)
            change(document)
            yield kind, case, document


# Drawn elements may reach this far (points) past the canvas' edges: a
# block's frame includes its inset.
EDGE_SLACK = 2
# Elements that frame others and are not drawn as shapes (plot area, blocks).
UNDRAWN_KINDS = {0, 11}


def off_canvas(drawing):
    """The visible elements of a drawing (its JSON) that leave the canvas."""
    width, height = drawing.get('width', 0), drawing.get('height', 0)
    out = []
    for e in drawing.get('elements', []):
        if not e.get('visible', 1) or e.get('kind') in UNDRAWN_KINDS:
            continue
        if e.get('path'):
            xs = [c[1] for c in e['path'] if c[0] != 3] + [c[3] for c in e['path'] if c[0] == 2]
            ys = [c[2] for c in e['path'] if c[0] != 3] + [c[4] for c in e['path'] if c[0] == 2]
            if not xs:
                continue
            box = (min(xs), min(ys), max(xs), max(ys))
        else:
            x, y = e.get('x', 0), e.get('y', 0)
            box = (x, y, x + e.get('width', 0), y + e.get('height', 0))
        if (box[0] < -EDGE_SLACK or box[1] < -EDGE_SLACK or box[2] > width + EDGE_SLACK or
                box[3] > height + EDGE_SLACK):
            out.append(e.get('id', '?'))
    return out


def run(engine, out, kind, case, document, seconds):
    stem = os.path.join(out, kind + '__' + case)
    with open(stem + '.json', 'w', encoding='utf-8') as f:
        json.dump(document, f, ensure_ascii=False)
    start = time.monotonic()
    try:
        done = subprocess.run([engine, 'build', stem + '.json', '--svg', stem + '.svg', '--json'],
                              capture_output=True, text=True, errors='replace', timeout=seconds)
    except subprocess.TimeoutExpired:
        return kind, case, 'timeout', seconds, 'past %g s' % seconds, True
    took = time.monotonic() - start
    first = done.stderr.strip().splitlines()[0] if done.stderr.strip() else ''
    fault = done.returncode < 0 or 'Sanitizer' in done.stderr or 'runtime error' in done.stderr or (
        done.returncode != 0 and 'no_values' not in first and 'data_too_large' not in first)
    if done.returncode == 0:
        try:
            outside = off_canvas(json.loads(done.stdout))
        except ValueError:
            outside = []
        if outside:
            first = ('%d off the canvas (%s) ' % (len(outside), outside[0]) + first).strip()
    return kind, case, done.returncode, took, first[:160], fault


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('build_dir')
    parser.add_argument('out_dir')
    parser.add_argument('--seconds', type=float, default=10)
    parser.add_argument('--jobs', type=int, default=3)
    args = parser.parse_args()
    engine = os.path.join(args.build_dir, 'tools', 'kg-engine', 'kg-engine')
    os.makedirs(args.out_dir, exist_ok=True)
    faults = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        jobs = [pool.submit(run, engine, args.out_dir, kind, case, document, args.seconds)
                for kind, case, document in documents()]
        for job in jobs:
            kind, case, status, took, first, fault = job.result()
            faults += fault
            print('%s%-16s %-18s %-8s %6.1f s  %s' % ('FAULT ' if fault else '', kind, case, status, took, first))
    print('%d faults' % faults)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
