'use strict';
// The control interface for tests and the scripted demo: plain HTTP with
// JSON bodies on the loopback address. Runs in the connector process, where
// the client sessions live. See README.md for the calls.
const http = require('http');
const { LOOPBACK } = require('./LoopbackListen');
const { targetOf } = require('./ControlState');
const Fixtures = require('./Fixtures');

const MAX_BODY_BYTES = 1 << 20;
const PUSH_ROUTE = 'onProtocol';

class HttpError extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}

function readJson(req) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    let size = 0;
    req.on('data', (chunk) => {
      size += chunk.length;
      if (size > MAX_BODY_BYTES) {
        reject(new HttpError(413, 'body too large'));
        req.destroy();
        return;
      }
      chunks.push(chunk);
    });
    req.on('end', () => {
      const text = Buffer.concat(chunks).toString('utf8').trim();
      if (text === '') {
        resolve({});
        return;
      }
      try {
        const value = JSON.parse(text);
        if (value === null || typeof value !== 'object' || Array.isArray(value)) {
          reject(new HttpError(400, 'body must be a JSON object'));
          return;
        }
        resolve(value);
      } catch (e) {
        reject(new HttpError(400, `body is not JSON: ${e.message}`));
      }
    });
    req.on('error', reject);
  });
}

function requireRoute(body) {
  if (!Fixtures.isRoute(body.route)) {
    throw new HttpError(400, '"route" must be a route such as "logic.slotsHandler.spin"');
  }
  return body.route;
}

function isObject(value) {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

function countOf(body) {
  if (body.count === undefined) {
    return 1;
  }
  if (!Number.isInteger(body.count) || body.count < 0) {
    throw new HttpError(400, '"count" must be a whole number, 0 meaning until reset');
  }
  return body.count;
}

function checkTarget(body) {
  if (body.uid !== undefined && body.uid !== null && typeof body.uid !== 'string') {
    throw new HttpError(400, '"uid" must be a string');
  }
  if (body.sessionId !== undefined && body.sessionId !== null && !Number.isInteger(body.sessionId)) {
    throw new HttpError(400, '"sessionId" must be an integer');
  }
  return targetOf(body);
}

class ControlServer {
  constructor(app, state) {
    this.app = app;
    this.state = state;
    this.routes = {
      'GET /health': () => this.health(),
      'GET /sessions': () => ({ sessions: this.sessions().map(describeSession) }),
      'GET /requests': (body, query) => this.requests(query),
      'GET /pending': () => this.state.pending(),
      'POST /reply': (body) => this.queueReply(body),
      'POST /delay': (body) => this.delay(body),
      'POST /withhold': (body) => this.withhold(body),
      'POST /push': (body) => this.push(body),
      'POST /pushafter': (body) => this.pushAfter(body),
      'POST /kick': (body) => this.kick(body),
      'POST /drop': (body) => this.drop(body),
      'POST /silence': (body) => this.silence(body),
      'POST /reset': () => {
        this.state.reset();
        return { ok: true };
      },
    };
  }

  listen(port) {
    this.server = http.createServer((req, res) => this.handle(req, res));
    this.server.listen(port, LOOPBACK);
  }

  async handle(req, res) {
    const url = new URL(req.url, 'http://127.0.0.1');
    const route = this.routes[`${req.method} ${url.pathname}`];
    let status = 200;
    let result;
    try {
      if (!route) {
        throw new HttpError(404, `no such call: ${req.method} ${url.pathname}`);
      }
      const body = req.method === 'POST' ? await readJson(req) : {};
      result = await route(body, url.searchParams);
    } catch (e) {
      status = e.status || 500;
      result = { error: e.message };
    }
    const text = JSON.stringify(result);
    res.writeHead(status, { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(text) });
    res.end(text);
  }

  health() {
    const count = (type) => this.app.getServersByType(type).length;
    const servers = { gate: count('gate'), connector: count('connector'), logic: count('logic') };
    return { ok: true, ready: servers.gate > 0 && servers.connector > 0 && servers.logic > 0, servers };
  }

  sessions() {
    const list = [];
    this.app.get('sessionService').forEachSession((session) => list.push(session));
    return list;
  }

  // Sessions named by "sessionId" or "uid"; every session when "all" is true
  // or, where allowed, when no target is given.
  selectSessions(body, allByDefault) {
    const target = checkTarget(body);
    if (target.sessionId !== null) {
      return this.sessions().filter((s) => s.id === target.sessionId);
    }
    if (target.uid !== null) {
      return this.sessions().filter((s) => s.uid === target.uid);
    }
    if (body.all === true || allByDefault) {
      return this.sessions();
    }
    throw new HttpError(400, 'name a "sessionId" or "uid", or give "all": true');
  }

  requests(query) {
    const since = query.has('since') ? Number(query.get('since')) : 0;
    if (!Number.isInteger(since) || since < 0) {
      throw new HttpError(400, '"since" must be a request sequence number');
    }
    return { requests: this.state.requests({ route: query.get('route'), since }) };
  }

  queueReply(body) {
    const route = requireRoute(body);
    const replies = body.replies !== undefined ? body.replies : [body.reply];
    if (!Array.isArray(replies) || replies.length === 0 || !replies.every(isObject)) {
      throw new HttpError(400, 'give "reply" (a JSON object) or "replies" (an array of them)');
    }
    return { queued: this.state.queueReplies(route, replies, checkTarget(body)) };
  }

  delay(body) {
    const route = requireRoute(body);
    if (!Number.isInteger(body.ms) || body.ms < 0 || body.ms > 3600 * 1000) {
      throw new HttpError(400, '"ms" must be a whole number of milliseconds up to one hour');
    }
    this.state.addDelay(route, body.ms, countOf(body), checkTarget(body));
    return { ok: true };
  }

  withhold(body) {
    this.state.addWithhold(requireRoute(body), countOf(body), checkTarget(body));
    return { ok: true };
  }

  push(body) {
    if (!isObject(body.message)) {
      throw new HttpError(400, '"message" must be a JSON object');
    }
    const route = body.route === undefined ? PUSH_ROUTE : body.route;
    if (typeof route !== 'string' || route === '' || Buffer.byteLength(route) > 255) {
      throw new HttpError(400, '"route" must be a short string');
    }
    const sids = this.selectSessions(body, true).map((s) => s.id);
    if (sids.length === 0) {
      return { sent: 0 };
    }
    return new Promise((resolve, reject) => {
      this.app.components.__connector__.send(null, route, body.message, sids, {}, (err) => {
        if (err) {
          reject(new HttpError(500, `push failed: ${err.message}`));
        } else {
          resolve({ sent: sids.length });
        }
      });
    });
  }

  pushAfter(body) {
    const route = requireRoute(body);
    if (!Array.isArray(body.messages) || body.messages.length === 0 || !body.messages.every(isObject)) {
      throw new HttpError(400, '"messages" must be a non-empty array of JSON objects');
    }
    this.state.addFollowUp(route, body.messages, checkTarget(body));
    return { ok: true };
  }

  kick(body) {
    const reason = body.reason === undefined ? 'kick' : body.reason;
    if (typeof reason !== 'string') {
      throw new HttpError(400, '"reason" must be a string');
    }
    const sessions = this.selectSessions(body, false);
    for (const session of sessions) {
      session.closed(reason);
    }
    return { kicked: sessions.length };
  }

  // Closes the TCP connection with no kick package, as a network failure would.
  drop(body) {
    const sessions = this.selectSessions(body, false);
    for (const session of sessions) {
      const socket = session.__socket__;
      const raw = socket && socket.socket && socket.socket._socket;
      if (raw) {
        raw.destroy();
      } else if (socket) {
        socket.disconnect();
      }
    }
    return { dropped: sessions.length };
  }

  // The server sends nothing more on these connections (no replies, pushes or heartbeats) but
  // keeps them open, so a client's heartbeat time-out can be seen.
  silence(body) {
    const sessions = this.selectSessions(body, false);
    for (const session of sessions) {
      const wrapper = session.__socket__ && session.__socket__.socket;
      if (wrapper) {
        wrapper.send = () => {};
      }
    }
    return { silenced: sessions.length };
  }
}

function describeSession(session) {
  const socket = session.__socket__;
  const address = socket && socket.remoteAddress ? `${socket.remoteAddress.ip}:${socket.remoteAddress.port}` : null;
  return { sessionId: session.id, uid: session.uid || null, address };
}

module.exports = { ControlServer };
