// Writes the number-text vectors that base's tests check against:
//   node scripts/gen-number-vectors.js > base/tests/data/number_text_vectors.json
// Each row: the double's bits (hex), String(x), and x.toFixed(d) for d in DECIMALS.
'use strict';
const DECIMALS = [0, 1, 2, 3, 5, 10, 20];
const xs = [
  0, -0, 1, -1, 0.5, 1.5, 2.5, -2.5, 0.1, 0.2, 0.3, 1 / 3, 2 / 3, 1.005, 1.045, 10.235,
  123.456, 1e21, 1e21 - 65536, 9.999999999999999e20, 1e-7, 5e-7, 1.5e-7, 9.9e-8, 1e-6, 123e-20,
  1.7976931348623157e308, 5e-324, 2.2250738585072014e-308, 0.000001, 1234567890123456789,
  2 ** 53, 2 ** 53 + 2, -(2 ** 31), 4.35, 0.045, 8.345, -0.0005, 0.00049, 99.995, 999.9999,
  1e15, 1e16, 1e17, 123456789.125, -1e-10, 0.125, 0.375, 1e20, 1.25e20, 6.02214076e23,
];
// Deterministic pseudo-random doubles across magnitudes.
let seed = 12345;
const rnd = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
for (let i = 0; i < 200; i++) {
  const mag = Math.floor(rnd() * 50) - 25;
  const sign = rnd() < 0.3 ? -1 : 1;
  xs.push(sign * rnd() * Math.pow(10, mag));
}
for (let i = 0; i < 60; i++) {
  // Decimal ties and near-ties: k + 0.5 * 10^-d
  const d = Math.floor(rnd() * 4);
  xs.push(Math.floor(rnd() * 10000) / Math.pow(10, d) + 0.5 / Math.pow(10, d));
}
const buf = Buffer.alloc(8);
const rows = xs.map((x) => {
  buf.writeDoubleBE(x);
  const fixed = {};
  for (const d of DECIMALS) if (Math.abs(x) < 1e21) fixed[d] = x.toFixed(d);
  return { bits: buf.toString('hex'), string: String(x), fixed };
});
process.stdout.write(JSON.stringify({ decimals: DECIMALS, rows }, null, 1) + '\n');
