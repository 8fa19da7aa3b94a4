'use strict';
// Serves the files under content/ over plain HTTP on the loopback address,
// as the content server does for manifests, bundles and tables. Only GET and
// HEAD; a path that leaves the content folder (.., encoded or not, or a
// symbolic link pointing out) is refused.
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

class ContentServer {
  constructor(root) {
    this.root = fs.realpathSync(root);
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

  handle(req, res) {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.setHeader('Allow', 'GET, HEAD');
      send(res, 405, 'method not allowed\n');
      return;
    }
    const urlPath = req.url.split('?')[0];
    const file = resolveInside(this.root, urlPath);
    if (!file) {
      send(res, 403, 'path refused\n');
      return;
    }
    fs.realpath(file, (err, real) => {
      if (err) {
        send(res, 404, 'not found\n');
        return;
      }
      if (real !== this.root && !real.startsWith(this.root + path.sep)) {
        send(res, 403, 'path refused\n');
        return;
      }
      fs.stat(real, (statErr, stat) => {
        if (statErr || !stat.isFile()) {
          send(res, 404, 'not found\n');
          return;
        }
        res.writeHead(200, {
          'Content-Type': TYPES[path.extname(real).toLowerCase()] || 'application/octet-stream',
          'Content-Length': stat.size,
        });
        if (req.method === 'HEAD') {
          res.end();
          return;
        }
        fs.createReadStream(real).on('error', () => res.destroy()).pipe(res);
      });
    });
  }
}

module.exports = { ContentServer, resolveInside };
