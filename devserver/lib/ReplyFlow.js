'use strict';
// How every handler answers: log the request with the control state, then
// answer with a queued reply or the route's default, now or after a delay,
// or not at all when the reply is withheld; pushes asked to follow the reply
// go to the same player after it.
const { SERVER_IDS } = require('./RunDir');
const Fixtures = require('./Fixtures');

function requestBody(msg) {
  const body = Object.assign({}, msg);
  delete body.__route__;
  return body;
}

const PUSH_ROUTE = 'onProtocol';
// After the reply, so that the client sees them in that order.
const FOLLOW_UP_DELAY_MS = 50;

function sendFollowUps(app, session, route, pushes) {
  if (!pushes || pushes.length === 0) {
    return;
  }
  if (!session.uid) {
    console.error(`[devserver] pushes after ${route} dropped: the session has no player`);
    return;
  }
  const target = [{ uid: session.uid, sid: session.frontendId || app.getServerId() }];
  // One moment for all of them, so that a message sent twice carries the same time; sent one
  // after another, in the order asked.
  const messages = Fixtures.resolveTimes(pushes);
  const sendFrom = (i) => {
    if (i >= messages.length) {
      return;
    }
    app.get('channelService').pushMessageByUids(PUSH_ROUTE, messages[i], target, (err) => {
      if (err) {
        console.error(`[devserver] push after ${route} failed: ${err.message}`);
      }
      sendFrom(i + 1);
    });
  };
  setTimeout(() => sendFrom(0), FOLLOW_UP_DELAY_MS);
}

function askControl(app, info, cb) {
  if (app.getServerType() === 'connector') {
    cb(null, app.get('controlState').take(info));
    return;
  }
  app.rpc.connector.controlRemote.take.toServer(SERVER_IDS.connector, info, cb);
}

// makeDefault(body, session) builds the reply when none was queued.
function answer(app, route, msg, session, makeDefault, next) {
  const body = requestBody(msg);
  const info = {
    server: app.getServerType(),
    route,
    uid: session.uid || null,
    sessionId: typeof session.id === 'number' ? session.id : null,
    body,
  };
  askControl(app, info, (err, action) => {
    if (err || !action) {
      console.error(`[devserver] control state unavailable for ${route}: ${err && err.message}`);
      action = { withhold: false, reply: null, delayMs: 0 };
    }
    if (action.withhold) {
      console.log(`[devserver] withholding the reply to request #${action.seq} on ${route}`);
      return;
    }
    let reply = action.reply;
    if (!reply) {
      try {
        reply = makeDefault(body, session);
      } catch (e) {
        console.error(`[devserver] no default reply for ${route}: ${e.message}`);
        reply = { code: 500, message: e.message };
      }
    }
    const send = () => {
      next(null, Fixtures.resolveTimes(reply));
      sendFollowUps(app, session, route, action.pushes);
    };
    if (action.delayMs > 0) {
      setTimeout(send, action.delayMs);
    } else {
      send();
    }
  });
}

module.exports = { answer, requestBody };
