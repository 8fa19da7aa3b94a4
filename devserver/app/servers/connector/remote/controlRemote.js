'use strict';
// Lets the gate and logic servers share the connector's control state.
module.exports = (app) => ({
  take(info, cb) {
    cb(null, app.get('controlState').take(info));
  },
});
