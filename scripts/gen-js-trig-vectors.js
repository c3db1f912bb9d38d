#!/usr/bin/env node
// Writes the reference table for js_sin / js_cos: Math.sin and Math.cos of a
// fixed set of arguments, as the bit patterns of the doubles, one case a line:
//   <x bits> <sin bits> <cos bits>      (16 hex digits each)
// Run once with Node.js and commit the output:
//   node scripts/gen-js-trig-vectors.js > src-pptx-com-addin/engine/tests/data/util/js-trig-vectors.txt
'use strict';

const buf = new DataView(new ArrayBuffer(8));
function bits(x) {
  buf.setFloat64(0, x);
  return buf.getBigUint64(0).toString(16).padStart(16, '0');
}
function fromBits(hex) {
  buf.setBigUint64(0, BigInt('0x' + hex));
  return buf.getFloat64(0);
}

// A small deterministic generator (xorshift64*), so the table is the same on
// every run.
let state = 0x9e3779b97f4a7c15n;
const MASK = (1n << 64n) - 1n;
function next() {
  state ^= state >> 12n;
  state ^= (state << 25n) & MASK;
  state ^= state >> 27n;
  return (state * 0x2545f4914f6cdd1dn) & MASK;
}
function uniform() { return Number(next() >> 11n) / 2 ** 53; }

const xs = [];
const add = (x) => { xs.push(x); };

// Special values and the kernels' shortcuts.
[0, -0, Infinity, -Infinity, NaN, 2 ** -27, -(2 ** -27), 2 ** -28, 2 ** -1074, 1e-300,
 0.3, 0.29999999999999993, 0.78125, 0.7812500000000001, Math.PI / 4, Math.PI / 2, Math.PI,
 3 * Math.PI / 4, 2 * Math.PI, 1, -1, 10, 100, 1000, 12345.678].forEach(add);

// Arguments near multiples of pi/2, where the reduction takes its second and
// third steps, and where the table of n*pi/2 decides.
for (let n = 1; n <= 40; n++) {
  const c = n * Math.PI / 2;
  for (const d of [0, 1, -1, 2, -2]) {
    const x = fromBits((BigInt('0x' + bits(c)) + BigInt(d)).toString(16).padStart(16, '0'));
    add(x); add(-x);
  }
}
// A few classic cases and the edge of the medium range.
[1.5707963267948966, 3.141592653589793, 4.71238898038469, 6.283185307179586,
 7.853981633974483, 1647099, 1647099.9999999998, 1647100, 1647101, -1647100].forEach(add);

// Random arguments over every magnitude class: small, medium range and large.
for (let i = 0; i < 400; i++) add((uniform() - 0.5) * 2 * Math.PI / 4);
for (let i = 0; i < 600; i++) add((uniform() - 0.5) * 200);
for (let i = 0; i < 600; i++) add((uniform() - 0.5) * 2 * 1647000);
for (let i = 0; i < 200; i++) add((uniform() - 0.5) * 2 ** (21 + Math.floor(uniform() * 40)));
for (let i = 0; i < 100; i++) add((uniform() - 0.5) * 2 ** (60 + Math.floor(uniform() * 900)));
[1e22, 1e300, Number.MAX_VALUE, -Number.MAX_VALUE, 2 ** 1023].forEach(add);

const lines = xs.map((x) => `${bits(x)} ${bits(Math.sin(x))} ${bits(Math.cos(x))}`);
process.stdout.write('# x sin(x) cos(x) as IEEE 754 bit patterns; from ' +
  'scripts/gen-js-trig-vectors.js (Node ' + process.version + ')\n' + lines.join('\n') + '\n');
