// Vega-Lite's side of scripts/compare-chart-build.sh: a stacked bar chart of
// CATEGORIES categories x 2 series (the values of bench/engine-build:
// 1 + (c * 7 + s * 3) % 23), 800 x 450, each segment labelled with its value
// and each stack with its total, compiled and drawn as SVG in this process.
// Prints the median and the best of RUNS in-process times in milliseconds
// as JSON. Run with NODE_PATH naming the node_modules folder of a scratch
// folder (outside the repository) where `npm install vega vega-lite` ran.
const {pathToFileURL} = require('url');
const load = (name) => import(pathToFileURL(require.resolve(name, {paths: (process.env.NODE_PATH || '').split(':')})).href);
let vega, vegaLite;

const categories = Number(process.argv[2] || 1000);
const runs = Number(process.argv[3] || 7);
const values = [];
for (let c = 0; c < categories; ++c) {
  for (let s = 0; s < 2; ++s) values.push({category: 'C' + c, series: 'Series ' + s, value: 1 + ((c * 7 + s * 3) % 23)});
}
const x = {field: 'category', type: 'nominal', sort: null};
const spec = {
  width: 800, height: 450, data: {values},
  layer: [
    {mark: 'bar', encoding: {x, y: {field: 'value', type: 'quantitative', stack: 'zero'}, color: {field: 'series'}}},
    {mark: {type: 'text', dy: 8}, encoding: {x, y: {field: 'value', type: 'quantitative', stack: 'zero', bandPosition: 0.5},
                                              text: {field: 'value'}, detail: {field: 'series'}}},
    {mark: {type: 'text', dy: -6},
     encoding: {x, y: {aggregate: 'sum', field: 'value', type: 'quantitative'}, text: {aggregate: 'sum', field: 'value'}}},
  ],
};

async function once() {
  const start = process.hrtime.bigint();
  const compiled = vegaLite.compile(spec).spec;
  const view = new vega.View(vega.parse(compiled), {renderer: 'none'});
  const svg = await view.toSVG();
  view.finalize();
  if (!svg.startsWith('<svg')) throw new Error('no SVG');
  return Number(process.hrtime.bigint() - start) / 1e6;
}

(async () => {
  vega = await load('vega');
  vegaLite = await load('vega-lite');
  await once();  // loading and first compilation of the code
  const times = [];
  for (let i = 0; i < runs; ++i) times.push(await once());
  times.sort((a, b) => a - b);
  console.log(JSON.stringify({categories, runs, median_ms: times[Math.floor(runs / 2)], best_ms: times[0]}));
})();
