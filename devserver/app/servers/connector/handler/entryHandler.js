'use strict';
const fs = require('fs');
const path = require('path');
const Fixtures = require('../../../../lib/Fixtures');
const ReplyFlow = require('../../../../lib/ReplyFlow');

const LOGIN_ROUTE = 'connector.entryHandler.login';
const MANIFEST = 'android/v50/Version/project.version';

// The identity of the manifest the content server publishes, so the client knows whether its
// cached copy is current; null without published content.
function manifestMd5() {
  const dir = process.env.TOLVARO_DEVSERVER_CONTENT_DIR;
  if (!dir) {
    return null;
  }
  try {
    const manifest = JSON.parse(fs.readFileSync(path.join(dir, MANIFEST), 'utf8'));
    return typeof manifest.md5 === 'string' ? manifest.md5 : null;
  } catch (e) {
    return null;
  }
}

// The session is bound to the device id, so tests can aim pushes, kicks and
// queued replies at a player by that id. A login without one gets a guest id.
function uidFor(body, session) {
  return typeof body.udid === 'string' && body.udid !== '' ? body.udid : `guest-${session.id}`;
}

function loginReply(body) {
  const reply = Fixtures.load(LOGIN_ROUTE);
  if (!reply) {
    throw new Error(`fixtures/${LOGIN_ROUTE}.json is missing`);
  }
  reply.reconnect = body.reconnect === 1 ? 1 : 0;
  reply.serverTime = Date.now();
  const md5 = manifestMd5();
  if (md5) {
    reply.projectVersionMD5 = md5;
  }
  return reply;
}

module.exports = (app) => ({
  login(msg, session, next) {
    const body = ReplyFlow.requestBody(msg);
    const proceed = () => ReplyFlow.answer(app, LOGIN_ROUTE, msg, session, loginReply, next);
    if (session.uid) {
      proceed();
      return;
    }
    session.bind(uidFor(body, session), (err) => {
      if (err) {
        console.error(`[devserver] binding the session failed: ${err.message}`);
      }
      proceed();
    });
  },
});
