'use strict';
const Fixtures = require('../../../../lib/Fixtures');
const ReplyFlow = require('../../../../lib/ReplyFlow');

const LOGIN_ROUTE = 'connector.entryHandler.login';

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
