'use strict';
// The master's care of its server processes. The framework starts them but
// never stops them: here a SIGTERM to the master is passed on to every child
// (SIGKILL after a bound), a child that dies on its own takes the whole
// server down with an error, and readiness is announced once every port
// answers.
const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const net = require('net');
const path = require('path');
const { LOOPBACK } = require('./LoopbackListen');
const { writeJson } = require('./RunDir');

const CHILD_STOP_MS = 3000;
const PROBE_INTERVAL_MS = 100;

function alive(child) {
  return child.exitCode === null && child.signalCode === null;
}

function tcpAnswers(port) {
  return new Promise((resolve) => {
    const socket = net.connect({ port, host: LOOPBACK });
    const done = (ok) => {
      socket.destroy();
      resolve(ok);
    };
    socket.once('connect', () => done(true));
    socket.once('error', () => done(false));
    socket.setTimeout(500, () => done(false));
  });
}

function httpGet(port, urlPath) {
  return new Promise((resolve) => {
    const req = http.get({ host: LOOPBACK, port, path: urlPath, timeout: 500 }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, text: Buffer.concat(chunks).toString('utf8') }));
    });
    req.once('timeout', () => req.destroy());
    req.once('error', () => resolve(null));
  });
}

class Supervisor {
  constructor(runDir) {
    this.runDir = runDir;
    this.children = [];
    this.stopping = false;
    this.closers = [];
  }

  // Records every server process the framework spawns; must run before the
  // framework starts them.
  trackSpawns() {
    const spawn = childProcess.spawn;
    childProcess.spawn = (command, args, options) => {
      const child = spawn.call(childProcess, command, args, options);
      if (command === process.execPath) {
        const idArg = (args || []).find((a) => typeof a === 'string' && a.startsWith('id='));
        child.serverId = idArg ? idArg.slice(3) : `pid-${child.pid}`;
        this.children.push(child);
        this.writeChildren();
        child.once('exit', (code, signal) => this.onChildExit(child, code, signal));
      }
      return child;
    };
  }

  writeChildren() {
    const list = this.children.map((c) => ({ id: c.serverId, pid: c.pid }));
    writeJson(path.join(this.runDir, 'children.json'), list);
  }

  onClose(fn) {
    this.closers.push(fn);
  }

  onChildExit(child, code, signal) {
    if (this.stopping) {
      return;
    }
    console.error(`[devserver] ${child.serverId} exited (code ${code}, signal ${signal}); stopping the server`);
    this.stop(1);
  }

  installSignals() {
    for (const signal of ['SIGTERM', 'SIGINT', 'SIGHUP']) {
      process.on(signal, () => {
        console.log(`[devserver] ${signal} received; stopping`);
        this.stop(0);
      });
    }
  }

  stopAfter(seconds) {
    if (seconds > 0) {
      setTimeout(() => {
        console.error(`[devserver] still running after ${seconds} s; stopping (TOLVARO_DEVSERVER_MAX_SECONDS)`);
        this.stop(0);
      }, seconds * 1000).unref();
    }
  }

  stop(code) {
    if (this.stopping) {
      return;
    }
    this.stopping = true;
    for (const close of this.closers) {
      try {
        close();
      } catch (e) {
        console.error(`[devserver] closing failed: ${e.message}`);
      }
    }
    for (const child of this.children.filter(alive)) {
      child.kill('SIGTERM');
    }
    const deadline = Date.now() + CHILD_STOP_MS;
    const wait = () => {
      const running = this.children.filter(alive);
      if (running.length === 0) {
        process.exit(code);
      }
      if (Date.now() >= deadline) {
        for (const child of running) {
          console.error(`[devserver] ${child.serverId} ignored SIGTERM; killing it`);
          child.kill('SIGKILL');
        }
        setTimeout(() => process.exit(code), 200);
        return;
      }
      setTimeout(wait, 50);
    };
    wait();
  }

  async allAnswer(ports) {
    const [gate, connector, control, content] = await Promise.all([
      tcpAnswers(ports.gatePort),
      tcpAnswers(ports.connectorPort),
      httpGet(ports.controlPort, '/health'),
      httpGet(ports.contentPort, '/'),
    ]);
    let ready = false;
    if (control && control.status === 200) {
      try {
        ready = JSON.parse(control.text).ready === true;
      } catch (e) {
        ready = false;
      }
    }
    return gate && connector && ready && content !== null;
  }

  // Writes ready.json once gate, connector, control and content all answer.
  announceWhenReady(ports) {
    const started = Date.now();
    const probe = async () => {
      if (this.stopping) {
        return;
      }
      if (await this.allAnswer(ports)) {
        writeJson(path.join(this.runDir, 'ready.json'), Object.assign({ pid: process.pid }, ports));
        console.log(`[devserver] ready in ${Date.now() - started} ms: gate ${ports.gatePort}, connector ${ports.connectorPort}, control ${ports.controlPort}, content ${ports.contentPort}`);
        return;
      }
      setTimeout(probe, PROBE_INTERVAL_MS);
    };
    fs.rmSync(path.join(this.runDir, 'ready.json'), { force: true });
    probe();
  }
}

// A server process ends itself when the master that started it is gone, so
// a master killed with SIGKILL leaves no server holding its ports.
function exitWithParent() {
  const parent = process.ppid;
  setInterval(() => {
    if (process.ppid !== parent) {
      process.exit(0);
    }
  }, 250).unref();
}

module.exports = { Supervisor, exitWithParent };
