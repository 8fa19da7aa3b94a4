'use strict';
// Serves the files under its content folders over plain HTTP on the loopback
// address, as the content server does for manifests, bundles and tables. GET
// and HEAD of files; a path that leaves a content folder (.., encoded or not,
// or a symbolic link pointing out) is refused. The first folder that has the
// file serves it.
//
// Tests steer it through POST /_control/... on the same port (see README.md):
// a fault for one path (404, stall, a body cut short, wrong bytes), a
// replacement body for one path, the log of served paths, and a reset.
const fs = require('fs');
const http = require('http');
const path = require('path');
const { LOOPBACK } = require('./LoopbackListen');

const TYPES = {
  '.json': 'application/json',
  '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.zip': 'application/zip',
};

function send(res, status, text) {
  res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', 'Content-Length': Buffer.byteLength(text) });
  res.end(text);
}

// The absolute file a URL path names inside root, or null when it would leave root.
function resolveInside(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch (e) {
    return null;
  }
  if (decoded.includes('\0') || decoded.includes('\\')) {
    return null;
  }
  const segments = decoded.split('/').filter((s) => s !== '' && s !== '.');
  if (segments.some((s) => s === '..')) {
    return null;
  }
  const file = path.join(root, ...segments);
  return file === root || file.startsWith(root + path.sep) ? file : null;
}

const MAX_CONTROL_BYTES = 1 << 20;
const FAULTS = ['404', 'stall', 'truncate', 'corrupt'];

function sendJson(res, status, value) {
  const text = JSON.stringify(value);
  res.writeHead(status, { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(text) });
  res.end(text);
}

function readBody(req) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    let size = 0;
    req.on('data', (chunk) => {
      size += chunk.length;
      if (size > MAX_CONTROL_BYTES) {
        reject(new Error('body too large'));
        req.destroy();
        return;
      }
      chunks.push(chunk);
    });
    req.on('end', () => {
      const text = Buffer.concat(chunks).toString('utf8').trim();
      try {
        const value = text === '' ? {} : JSON.parse(text);
        if (value === null || typeof value !== 'object' || Array.isArray(value)) {
          reject(new Error('body must be a JSON object'));
          return;
        }
        resolve(value);
      } catch (e) {
        reject(new Error(`body is not JSON: ${e.message}`));
      }
    });
    req.on('error', reject);
  });
}

// "/android/v50/x" and "android/v50/x" name the same file.
function normalPath(p) {
  return typeof p === 'string' ? p.replace(/^\/+/, '') : null;
}

class ContentServer {
  constructor(roots) {
    this.roots = (Array.isArray(roots) ? roots : [roots])
      .filter((r) => fs.existsSync(r))
      .map((r) => fs.realpathSync(r));
    this.reset();
  }

  reset() {
    this.faults = new Map(); // path -> {fault, count, bytes}
    this.files = new Map(); // path -> Buffer served instead of the file
    this.log = [];
    for (const res of this.stalled || []) {
      res.destroy();
    }
    this.stalled = new Set();
  }

  listen(port) {
    this.server = http.createServer((req, res) => this.handle(req, res));
    this.server.listen(port, LOOPBACK);
    return this.server;
  }

  close() {
    if (this.server) {
      this.server.close();
    }
  }

  async control(req, res, name) {
    try {
      if (req.method === 'GET' && name === 'requests') {
        sendJson(res, 200, { requests: this.log });
        return;
      }
      if (req.method !== 'POST') {
        throw Object.assign(new Error('control calls are POST'), { status: 405 });
      }
      const body = await readBody(req);
      const target = normalPath(body.path);
      if (name === 'reset') {
        this.reset();
        sendJson(res, 200, { ok: true });
      } else if (name === 'fault') {
        const count = body.count === undefined ? 1 : body.count;
        if (!target || !FAULTS.includes(body.fault) || !Number.isInteger(count) || count < 0) {
          throw new Error(`give "path", "fault" (one of ${FAULTS.join(', ')}) and an optional "count"`);
        }
        const bytes = body.bytes === undefined ? null : body.bytes;
        if (bytes !== null && (!Number.isInteger(bytes) || bytes < 0)) {
          throw new Error('"bytes" must be a whole number');
        }
        this.faults.set(target, { fault: body.fault, count, bytes });
        sendJson(res, 200, { ok: true });
      } else if (name === 'file') {
        if (!target || typeof body.text !== 'string') {
          throw new Error('give "path" and "text"');
        }
        this.files.set(target, Buffer.from(body.text, 'utf8'));
        sendJson(res, 200, { ok: true });
      } else {
        throw Object.assign(new Error(`no such call: ${name}`), { status: 404 });
      }
    } catch (e) {
      sendJson(res, e.status || 400, { error: e.message });
    }
  }

  // The fault that applies to this request, used up by one.
  takeFault(target) {
    const entry = this.faults.get(target);
    if (!entry) {
      return null;
    }
    if (entry.count > 0) {
      entry.count -= 1;
      if (entry.count === 0) {
        this.faults.delete(target);
      }
    }
    return entry;
  }

  serveBytes(req, res, target, type, whole) {
    const fault = this.takeFault(target);
    const range = openRange(req.headers.range);
    this.log.push({ path: target, fault: fault ? fault.fault : null, range: range === null ? null : req.headers.range });
    if (fault && fault.fault === '404') {
      send(res, 404, 'not found\n');
      return;
    }
    if (fault && fault.fault === 'stall') {
      this.stalled.add(res);
      res.on('close', () => this.stalled.delete(res));
      return;
    }
    if (range !== null && range >= whole.length) {
      res.writeHead(416, { 'Content-Range': `bytes */${whole.length}`, 'Content-Length': 0 });
      res.end();
      return;
    }
    // A request that continues a kept part gets the rest of the file.
    const bytes = range === null ? whole : whole.subarray(range);
    const headers = { 'Content-Type': type, 'Content-Length': bytes.length, 'Accept-Ranges': 'bytes' };
    if (range !== null) {
      headers['Content-Range'] = `bytes ${range}-${whole.length - 1}/${whole.length}`;
    }
    res.writeHead(range === null ? 200 : 206, headers);
    if (req.method === 'HEAD') {
      res.end();
      return;
    }
    if (fault && fault.fault === 'truncate') {
      const cut = fault.bytes === null ? Math.floor(bytes.length / 2) : Math.min(fault.bytes, bytes.length - 1);
      res.write(bytes.subarray(0, Math.max(cut, 0)), () => res.destroy());
      return;
    }
    if (fault && fault.fault === 'corrupt') {
      res.end(Buffer.from(bytes.map((b) => b ^ 0xff)));
      return;
    }
    res.end(bytes);
  }

  handle(req, res) {
    const urlPath = req.url.split('?')[0];
    if (urlPath.startsWith('/_control/')) {
      this.control(req, res, urlPath.slice('/_control/'.length));
      return;
    }
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.setHeader('Allow', 'GET, HEAD');
      send(res, 405, 'method not allowed\n');
      return;
    }
    const target = normalPath(decodeSafe(urlPath));
    const type = TYPES[path.extname(urlPath).toLowerCase()] || 'application/octet-stream';
    if (target !== null && this.files.has(target)) {
      this.serveBytes(req, res, target, type, this.files.get(target));
      return;
    }
    this.findFile(urlPath, (status, real) => {
      if (status !== 200) {
        send(res, status, status === 403 ? 'path refused\n' : 'not found\n');
        return;
      }
      fs.readFile(real, (err, bytes) => {
        if (err) {
          send(res, 404, 'not found\n');
          return;
        }
        this.serveBytes(req, res, target, type, bytes);
      });
    });
  }

  // The real file of a URL path in the first folder that has it: (200, file), 403 or 404.
  findFile(urlPath, done, index = 0) {
    if (index >= this.roots.length) {
      done(404);
      return;
    }
    const root = this.roots[index];
    const file = resolveInside(root, urlPath);
    if (!file) {
      done(403);
      return;
    }
    fs.realpath(file, (err, real) => {
      if (err) {
        this.findFile(urlPath, done, index + 1);
        return;
      }
      if (real !== root && !real.startsWith(root + path.sep)) {
        done(403);
        return;
      }
      fs.stat(real, (statErr, stat) => {
        if (statErr || !stat.isFile()) {
          this.findFile(urlPath, done, index + 1);
          return;
        }
        done(200, real);
      });
    });
  }
}

// The start of an open-ended byte range ("bytes=100-"), the only form a client that continues a
// kept part sends; null for no range or any other form, which gets the whole file.
function openRange(header) {
  const match = typeof header === 'string' ? /^bytes=(\d+)-$/.exec(header.trim()) : null;
  return match ? Number(match[1]) : null;
}

function decodeSafe(p) {
  try {
    return decodeURIComponent(p);
  } catch (e) {
    return null;
  }
}

module.exports = { ContentServer, resolveInside };
