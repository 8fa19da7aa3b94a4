'use strict';
const ReplyFlow = require('../../../../lib/ReplyFlow');

const MIN_APP_VERSION = 50;
const LUA_MD5 = 'd41d8cd98f00b204e9800998ecf8427e';

// Points the client at the connector of this instance.
module.exports = (app) => ({
  queryEntry(msg, session, next) {
    ReplyFlow.answer(app, 'gate.gateHandler.queryEntry', msg, session, () => {
      const connector = app.getServersByType('connector')[0];
      if (!connector) {
        return { code: 500, message: 'no connector server is running' };
      }
      return {
        code: 0,
        host: connector.clientHost,
        port: connector.clientPort,
        loginFlag: 1,
        luaMd5: LUA_MD5,
        minAppVersion: MIN_APP_VERSION,
      };
    }, next);
  },
});
