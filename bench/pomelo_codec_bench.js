// Times the framework's own codec (npm pomelo-protocol) on a corpus written by
// pomelo_codec_bench: node pomelo_codec_bench.js CORPUS.json [SECONDS] [REPETITIONS]. Prints one
// JSON object: {"<case>": {"<op>": median operations per second, ...}, ...} with the ops
// "frame_encode" and "frame_decode" (package and message framing of a body already in bytes)
// and "encode" and "decode" (the same with the JSON text written or parsed).
'use strict';
const fs = require('fs');
const path = require('path');

function load() {
  const places = [path.join(__dirname, 'node_modules'), path.join(__dirname, '..', 'devserver', 'node_modules')];
  return require(require.resolve('pomelo-protocol', { paths: places }));
}

const Protocol = load();
const { Package, Message } = Protocol;
const corpus = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const seconds = Number(process.argv[3] || 0.2);
const repetitions = Number(process.argv[4] || 3);

// Warmed up for as long as it is timed, so that the optimising compiler has settled first.
function opsPerSecond(fn) {
  const warm = process.hrtime.bigint() + BigInt(Math.round(seconds * 1e9));
  while (process.hrtime.bigint() < warm) {
    for (let i = 0; i < 1000; i++) fn();
  }
  let iterations = 0;
  const start = process.hrtime.bigint();
  const limit = BigInt(Math.round(seconds * 1e9));
  let elapsed = 0n;
  let batch = 16;
  while (elapsed < limit) {
    for (let i = 0; i < batch; i++) fn();
    iterations += batch;
    elapsed = process.hrtime.bigint() - start;
    if (batch < 4096) batch *= 2;
  }
  return iterations / (Number(elapsed) / 1e9);
}

function median(fn) {
  const runs = [];
  for (let i = 0; i < repetitions; i++) runs.push(opsPerSecond(fn));
  runs.sort((a, b) => a - b);
  return runs[Math.floor(runs.length / 2)];
}

const results = {};
let sink = 0;
for (const c of corpus) {
  const ops = {};
  if (c.kind === 'heartbeat') {
    // "frame_encode" builds the heartbeat each time; "encode" reads one kept built, as a client
    // that sends the same four bytes would.
    const encode = () => Package.encode(Package.TYPE_HEARTBEAT);
    const wire = Buffer.from(encode());
    const kept = encode();
    const decode = () => { sink += Package.decode(wire).type; };
    ops.frame_encode = median(() => { sink += encode().length; });
    ops.encode = median(() => { sink += kept.length; });
    ops.frame_decode = ops.decode = median(decode);
  } else {
    const type = c.kind === 'request' ? Message.TYPE_REQUEST : Message.TYPE_RESPONSE;
    const route = c.kind === 'request' ? c.route : null;
    const text = JSON.stringify(c.body);
    const payload = Protocol.strencode(text);
    const frame = () => Package.encode(Package.TYPE_DATA, Message.encode(c.id, type, 0, route, payload));
    const full = () => Package.encode(Package.TYPE_DATA,
      Message.encode(c.id, type, 0, route, Protocol.strencode(JSON.stringify(c.body))));
    const wire = Buffer.from(frame());
    ops.frame_encode = median(() => { sink += frame().length; });
    ops.encode = median(() => { sink += full().length; });
    ops.frame_decode = median(() => {
      const pkg = Package.decode(wire);
      sink += Message.decode(pkg.body).body.length;
    });
    ops.decode = median(() => {
      const pkg = Package.decode(wire);
      const msg = Message.decode(pkg.body);
      sink += Object.keys(JSON.parse(Protocol.strdecode(msg.body))).length;
    });
  }
  results[c.name] = ops;
}
if (sink === -1) console.error(sink);
process.stdout.write(JSON.stringify(results) + '\n');
