'use strict';
// Lets the gate and logic servers share the connector's control state, and the logic server
// push to one of the connector's sessions.
module.exports = (app) => ({
  take(info, cb) {
    cb(null, app.get('controlState').take(info));
  },
  push(sessionId, route, message, cb) {
    app.components.__connector__.send(null, route, message, [sessionId], {}, (err) => cb(err || null));
  },
});
