'use strict';
// Entry point of the local game server, for the master and for each server
// process it starts (those get "serverType=..." arguments from the master).
// The master lays out the run folder named by TOLVARO_DEVSERVER_RUN_DIR,
// choosing ports from TOLVARO_DEVSERVER_PORTS ("auto" or a base port).
process.env.NODE_ENV = 'development';

const path = require('path');
const LoopbackListen = require('./lib/LoopbackListen');

LoopbackListen.install();

process.on('uncaughtException', (err) => {
  console.error(`[devserver] uncaught exception: ${(err && err.stack) || err}`);
});

const runDir = process.env.TOLVARO_DEVSERVER_RUN_DIR;
if (!runDir) {
  console.error('[devserver] TOLVARO_DEVSERVER_RUN_DIR must name the folder to run in');
  process.exit(2);
}

function integerSetting(name, fallback) {
  const text = process.env[name];
  if (text === undefined || text === '') {
    return fallback;
  }
  const value = Number(text);
  if (!Number.isInteger(value) || value < 0) {
    console.error(`[devserver] ${name} must be a whole number, got "${text}"`);
    process.exit(2);
  }
  return value;
}

async function startMaster() {
  const RunDir = require('./lib/RunDir');
  const { Supervisor } = require('./lib/Supervisor');
  const { ContentServer } = require('./lib/ContentServer');

  const ports = await RunDir.choosePorts(process.env.TOLVARO_DEVSERVER_PORTS);
  RunDir.prepare(path.resolve(runDir), ports);

  const supervisor = new Supervisor(path.resolve(runDir));
  supervisor.trackSpawns();
  supervisor.installSignals();
  supervisor.stopAfter(integerSetting('TOLVARO_DEVSERVER_MAX_SECONDS', 4 * 3600));

  // devserver/content, then what the build published (scripts/devserver-start.sh --content).
  const roots = [path.join(__dirname, 'content')];
  if (process.env.TOLVARO_DEVSERVER_CONTENT_DIR) {
    roots.push(path.resolve(process.env.TOLVARO_DEVSERVER_CONTENT_DIR));
  }
  const content = new ContentServer(roots);
  content.listen(ports.contentPort);
  supervisor.onClose(() => content.close());

  const pomelo = require('pomelo');
  const app = pomelo.createApp({ base: path.resolve(runDir) });
  app.set('name', 'tolvaro-devserver');
  app.start();
  supervisor.announceWhenReady(ports);
}

function startServer() {
  const { exitWithParent } = require('./lib/Supervisor');
  exitWithParent();
  require('./lib/TcpSocketWritePatch').install();

  const pomelo = require('pomelo');
  const RunDir = require('./lib/RunDir');
  const app = pomelo.createApp({ base: path.resolve(runDir) });
  app.set('name', 'tolvaro-devserver');
  // Delayed and withheld replies of logic routes keep the connector's forward
  // call open; the default 30 s RPC time-out would answer them with an error.
  app.set('proxyConfig', { timeout: 3600 * 1000 });

  app.configure('development', 'gate|connector', () => {
    app.set('connectorConfig', {
      connector: pomelo.connectors.hybridconnector,
      heartbeat: integerSetting('TOLVARO_DEVSERVER_HEARTBEAT', 3),
      useDict: true,
      useProtobuf: true,
      distinctHost: true,
    });
  });

  app.configure('development', 'connector', () => {
    const { ControlState } = require('./lib/ControlState');
    const { ControlServer } = require('./lib/ControlServer');
    const state = new ControlState();
    app.set('controlState', state);
    new ControlServer(app, state).listen(RunDir.readPorts(path.resolve(runDir)).controlPort);
  });

  app.start();
}

const isServerProcess = process.argv.some((arg) => arg.startsWith('serverType='));
if (isServerProcess) {
  startServer();
} else {
  startMaster().catch((err) => {
    console.error(`[devserver] start failed: ${err.stack || err}`);
    process.exit(1);
  });
}
