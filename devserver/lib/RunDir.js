'use strict';
// Lays out the per-instance folder the framework runs from: generated
// config/master.json and config/servers.json with this instance's ports,
// the static config files, the gate and connector code, and one logic
// handler module per handler name. Several instances can run from the same
// checkout at once because each one has its own run folder.
const fs = require('fs');
const net = require('net');
const path = require('path');
const { LOOPBACK } = require('./LoopbackListen');
const Fixtures = require('./Fixtures');

const ROOT = path.resolve(__dirname, '..');

// Offsets from a base port, in this order, when ports are given as a base.
const PORT_NAMES = [
  'gatePort', 'connectorPort', 'controlPort', 'contentPort',
  'masterPort', 'gateRpcPort', 'connectorRpcPort', 'logicRpcPort',
];

// Handler names the client uses; a queued reply for any of their methods works
// even before a fixture file exists.
const KNOWN_LOGIC_HANDLERS = [
  'slotsHandler', 'islandHandler', 'rankHandler', 'logicHandler',
  'activityHandler', 'socialHandler', 'testHandler',
];

const STATIC_CONFIG = ['dictionary.json', 'serverProtos.json', 'clientProtos.json', 'log4js.json'];

const SERVER_IDS = { gate: 'gate-server-1', connector: 'connector-server-1', logic: 'logic-server-1' };

function pickFreePorts(count) {
  // All probes stay open until every port is known, so the ports differ.
  const servers = [];
  const opened = [];
  for (let i = 0; i < count; i++) {
    const server = net.createServer();
    servers.push(server);
    opened.push(new Promise((resolve, reject) => {
      server.once('error', reject);
      server.listen({ port: 0, host: LOOPBACK }, () => resolve(server.address().port));
    }));
  }
  const closeAll = () => Promise.all(servers.map((s) => new Promise((r) => (s.listening ? s.close(r) : r()))));
  return Promise.all(opened).then(
    (ports) => closeAll().then(() => ports),
    (err) => closeAll().then(() => { throw err; }),
  );
}

async function choosePorts(spec) {
  if (spec === undefined || spec === '' || spec === 'auto') {
    const ports = await pickFreePorts(PORT_NAMES.length);
    return Object.fromEntries(PORT_NAMES.map((name, i) => [name, ports[i]]));
  }
  const base = Number(spec);
  if (!Number.isInteger(base) || base < 1024 || base + PORT_NAMES.length - 1 > 65535) {
    throw new Error(`ports must be "auto" or a base port between 1024 and ${65536 - PORT_NAMES.length}, got "${spec}"`);
  }
  return Object.fromEntries(PORT_NAMES.map((name, i) => [name, base + i]));
}

function writeJson(file, value) {
  const tmp = `${file}.${process.pid}.tmp`;
  fs.writeFileSync(tmp, `${JSON.stringify(value, null, 2)}\n`);
  fs.renameSync(tmp, file);
}

function serversConfig(ports) {
  const server = (id, rpcPort, extra) => Object.assign({ id, host: LOOPBACK, port: rpcPort }, extra);
  const frontend = (clientPort) => ({ clientHost: LOOPBACK, clientPort, frontend: true });
  return {
    gate: [server(SERVER_IDS.gate, ports.gateRpcPort, frontend(ports.gatePort))],
    connector: [server(SERVER_IDS.connector, ports.connectorRpcPort, frontend(ports.connectorPort))],
    logic: [server(SERVER_IDS.logic, ports.logicRpcPort)],
  };
}

function logicHandlerSource(handlerName) {
  const factory = path.join(ROOT, 'lib', 'LogicHandler.js');
  return `'use strict';\n// Generated at start; answers every "logic.${handlerName}.*" route.\n`
    + `module.exports = (app) => require(${JSON.stringify(factory)}).create(app, ${JSON.stringify(handlerName)});\n`;
}

function prepare(runDir, ports) {
  const configDir = path.join(runDir, 'config');
  const serversDir = path.join(runDir, 'app', 'servers');
  fs.rmSync(configDir, { recursive: true, force: true });
  fs.rmSync(path.join(runDir, 'app'), { recursive: true, force: true });
  fs.mkdirSync(configDir, { recursive: true });
  fs.mkdirSync(path.join(serversDir, 'logic', 'handler'), { recursive: true });

  const master = { id: 'master-server-1', host: LOOPBACK, port: ports.masterPort };
  writeJson(path.join(configDir, 'master.json'), { development: master });
  writeJson(path.join(configDir, 'servers.json'), { development: serversConfig(ports) });
  for (const name of STATIC_CONFIG) {
    fs.copyFileSync(path.join(ROOT, 'config', name), path.join(configDir, name));
  }

  for (const type of ['gate', 'connector']) {
    fs.symlinkSync(path.join(ROOT, 'app', 'servers', type), path.join(serversDir, type), 'dir');
  }
  const handlerNames = new Set(KNOWN_LOGIC_HANDLERS);
  for (const route of Fixtures.routes()) {
    const parts = route.split('.');
    if (parts[0] === 'logic') {
      handlerNames.add(parts[1]);
    }
  }
  for (const name of handlerNames) {
    fs.writeFileSync(path.join(serversDir, 'logic', 'handler', `${name}.js`), logicHandlerSource(name));
  }
  writeJson(path.join(runDir, 'ports.json'), ports);
}

function readPorts(runDir) {
  return JSON.parse(fs.readFileSync(path.join(runDir, 'ports.json'), 'utf8'));
}

module.exports = { choosePorts, prepare, readPorts, writeJson, SERVER_IDS, ROOT };
