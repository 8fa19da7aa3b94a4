'use strict';
// The store's purchases: "logic.logicHandler.grantProduct" records the order the client's
// platform store completed and answers at once; the goods follow as a pushed grant
// ("S2CPurchaseGrant") built from grants/purchase-grants.json (keyed by product id). Each
// order is granted once; the same order sent again is only acknowledged. A queued reply for
// the route replaces the acknowledgement and sends no grant. The grant of a multi-tier pack's
// tier carries the pack's new record (MultiTierRoute).
const fs = require('fs');
const path = require('path');
const { SERVER_IDS } = require('./RunDir');
const Fixtures = require('./Fixtures');
const MultiTierRoute = require('./MultiTierRoute');

const ROUTE = 'logic.logicHandler.grantProduct';
const GRANTS = path.resolve(__dirname, '..', 'grants', 'purchase-grants.json');
const PUSH_ROUTE = 'onProtocol';
const REFUSED = 7001;

const orders = new Map(); // orderId -> productId
const totals = new Map(); // player -> { iapCount, iapTotal }

function grants() {
  return JSON.parse(fs.readFileSync(GRANTS, 'utf8'));
}

function isText(value) {
  return typeof value === 'string' && value.length > 0 && value.length <= 200;
}

function push(app, session, message) {
  if (typeof session.id !== 'number') {
    return;
  }
  app.rpc.connector.controlRemote.push.toServer(SERVER_IDS.connector, session.id, PUSH_ROUTE,
    message, (err) => {
      if (err) {
        console.error(`[devserver] the grant push failed: ${err.message}`);
      }
    });
}

// The acknowledgement; the grant is pushed just after it.
function reply(app, body, session) {
  const ack = { type: 'S2CGrantProduct', errorCode: 0, orderId: body.orderId, productId: body.productId };
  const grant = isText(body.productId) ? grants()[body.productId] : undefined;
  if (!isText(body.orderId) || !isText(body.purchaseToken) || !grant) {
    return Object.assign(ack, { errorCode: REFUSED });
  }
  if (orders.has(body.orderId)) {
    return ack;
  }
  orders.set(body.orderId, body.productId);
  const player = session.uid || String(session.id);
  const total = totals.get(player) || { iapCount: 0, iapTotal: 0 };
  total.iapCount += 1;
  total.iapTotal += grant.price || 0;
  totals.set(player, total);
  const message = Object.assign({ type: 'S2CPurchaseGrant', errorCode: 0 }, grant, {
    orderId: body.orderId,
    productId: body.productId,
    iapCount: total.iapCount,
    iapTotal: total.iapTotal,
  });
  // A multi-tier pack's tier moves the pack on; its grant carries the new record.
  const records = MultiTierRoute.grantRecords(session, body.productId);
  if (records) {
    message.activityList = records;
  }
  setTimeout(() => push(app, session, Fixtures.resolveTimes(message)), 50);
  return ack;
}

module.exports = { ROUTE, reply };
