'use strict';
// What tests have asked the server to do with the next requests: queued
// replies, delays, withheld replies and pushes that follow a reply, each for a route and optionally for
// one player (uid) or one connection (sessionId); plus the log of every
// request received. Lives in the connector process, which also serves the
// control interface; the gate and logic servers ask it over RPC.
const MAX_LOGGED_REQUESTS = 5000;

function targetOf(spec) {
  return {
    uid: spec.uid === undefined || spec.uid === null ? null : String(spec.uid),
    sessionId: spec.sessionId === undefined || spec.sessionId === null ? null : Number(spec.sessionId),
  };
}

function matches(entry, info) {
  return entry.route === info.route
    && (entry.uid === null || entry.uid === info.uid)
    && (entry.sessionId === null || entry.sessionId === info.sessionId);
}

function isTargeted(entry) {
  return entry.uid !== null || entry.sessionId !== null;
}

// Entries aimed at a player or connection win over route-wide ones.
function findEntry(list, info) {
  let generic = -1;
  for (let i = 0; i < list.length; i++) {
    if (!matches(list[i], info)) {
      continue;
    }
    if (isTargeted(list[i])) {
      return i;
    }
    if (generic < 0) {
      generic = i;
    }
  }
  return generic;
}

// Counted entries (delays, withholds) are used up; count 0 means until reset.
function useCounted(list, info) {
  const i = findEntry(list, info);
  if (i < 0) {
    return null;
  }
  const entry = list[i];
  if (entry.remaining > 0) {
    entry.remaining--;
    if (entry.remaining === 0) {
      list.splice(i, 1);
    }
  }
  return entry;
}

class ControlState {
  constructor() {
    this.reset();
  }

  reset() {
    this.replies = [];
    this.delays = [];
    this.withholds = [];
    this.followUps = [];
    this.requestLog = [];
    this.nextSeq = 1;
  }

  queueReplies(route, replies, target) {
    for (const reply of replies) {
      this.replies.push(Object.assign({ route, reply }, target));
    }
    return this.replies.filter((e) => e.route === route).length;
  }

  addDelay(route, ms, count, target) {
    this.delays.push(Object.assign({ route, ms, remaining: count }, target));
  }

  addWithhold(route, count, target) {
    this.withholds.push(Object.assign({ route, remaining: count }, target));
  }

  // Pushes sent to the requesting player right after the next reply on the route.
  addFollowUp(route, messages, target) {
    this.followUps.push(Object.assign({ route, messages }, target));
  }

  // Logs one received request and says how to answer it:
  // {withhold} to never answer, else {reply (null for the default), delayMs, pushes}.
  take(info) {
    const request = {
      seq: this.nextSeq++,
      time: Date.now(),
      server: info.server,
      route: info.route,
      uid: info.uid === undefined ? null : info.uid,
      sessionId: info.sessionId === undefined ? null : info.sessionId,
      body: info.body,
    };
    // Route and target only: bodies can hold access tokens.
    console.log(`[devserver] request #${request.seq} ${request.server} ${request.route}`
      + ` uid=${request.uid} session=${request.sessionId}`);
    this.requestLog.push(request);
    if (this.requestLog.length > MAX_LOGGED_REQUESTS) {
      this.requestLog.shift();
    }

    const key = { route: request.route, uid: request.uid, sessionId: request.sessionId };
    if (useCounted(this.withholds, key)) {
      return { seq: request.seq, withhold: true, reply: null, delayMs: 0, pushes: [] };
    }
    const delay = useCounted(this.delays, key);
    const i = findEntry(this.replies, key);
    const reply = i >= 0 ? this.replies.splice(i, 1)[0].reply : null;
    const f = findEntry(this.followUps, key);
    const pushes = f >= 0 ? this.followUps.splice(f, 1)[0].messages : [];
    return { seq: request.seq, withhold: false, reply, delayMs: delay ? delay.ms : 0, pushes };
  }

  requests(filter) {
    return this.requestLog.filter((r) => (!filter.route || r.route === filter.route)
      && (!filter.since || r.seq > filter.since));
  }

  pending() {
    const strip = (list) => list.map((e) => Object.assign({}, e));
    return {
      replies: strip(this.replies),
      delays: strip(this.delays),
      withholds: strip(this.withholds),
      followUps: strip(this.followUps),
    };
  }
}

module.exports = { ControlState, targetOf };
