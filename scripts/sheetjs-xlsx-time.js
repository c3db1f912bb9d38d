// SheetJS's side of scripts/compare-xlsx-open.sh: reads the package at
// PATH in this process and writes it back as xlsx, RUNS times. Prints the
// median read and write times in milliseconds as JSON. Run with NODE_PATH
// naming the node_modules folder of a scratch folder (outside the
// repository) where `npm install xlsx` ran.
const fs = require('fs');
const XLSX = require(require.resolve('xlsx', {paths: (process.env.NODE_PATH || '').split(':')}));

const path = process.argv[2];
const runs = Number(process.argv[3] || 3);
const bytes = fs.readFileSync(path);
const median = (a) => a.slice().sort((x, y) => x - y)[Math.floor((a.length - 1) / 2)];
const reads = [], writes = [];
let cells = 0;
for (let i = 0; i < runs; ++i) {
  let t = process.hrtime.bigint();
  const book = XLSX.read(bytes, {type: 'buffer'});
  reads.push(Number(process.hrtime.bigint() - t) / 1e6);
  const sheet = book.Sheets[book.SheetNames[0]];
  cells = Object.keys(sheet).filter((k) => k[0] !== '!').length;
  t = process.hrtime.bigint();
  const out = XLSX.write(book, {type: 'buffer', bookType: 'xlsx', compression: true});
  writes.push(Number(process.hrtime.bigint() - t) / 1e6);
  if (out.length === 0) throw new Error('nothing written');
}
console.log(JSON.stringify({cells, read_ms: median(reads), write_ms: median(writes),
                            peak_rss_mb: process.resourceUsage().maxRSS / 1024}));
