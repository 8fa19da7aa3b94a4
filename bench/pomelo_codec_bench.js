// Times the framework's own codec (npm pomelo-protocol) on a corpus written by
// pomelo_codec_bench: node pomelo_codec_bench.js CORPUS.json. Prints one JSON object:
// {"<case>": {"encode": ops per second, "decode": ops per second}, ...}.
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
const seconds = Number(process.argv[3] || 0.5);

function opsPerSecond(fn) {
  for (let i = 0; i < 1000; i++) fn();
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

const results = {};
let sink = 0;
for (const c of corpus) {
  let encode;
  if (c.kind === 'heartbeat') {
    encode = () => Package.encode(Package.TYPE_HEARTBEAT);
  } else {
    const type = c.kind === 'request' ? Message.TYPE_REQUEST : Message.TYPE_RESPONSE;
    const route = c.kind === 'request' ? c.route : null;
    encode = () => Package.encode(Package.TYPE_DATA,
      Message.encode(c.id, type, 0, route, Protocol.strencode(JSON.stringify(c.body))));
  }
  const wire = Buffer.from(encode());
  const decode = c.kind === 'heartbeat'
    ? () => { sink += Package.decode(wire).type; }
    : () => {
        const pkg = Package.decode(wire);
        const msg = Message.decode(pkg.body);
        sink += Object.keys(JSON.parse(Protocol.strdecode(msg.body))).length;
      };
  results[c.name] = { encode: opsPerSecond(() => { sink += encode().length; }), decode: opsPerSecond(decode), bytes: wire.length };
}
if (sink === -1) console.error(sink);
process.stdout.write(JSON.stringify(results) + '\n');
