'use strict';
// The multi-tier packs of the login fixture (events of type 4 in its "activityConfig", their
// products in its "multiTiersStore"): the server keeps each player's tier state, moves it on
// when a tier is taken and sends the new record with the tier's grant. A free tier is claimed
// on "logic.activityHandler.claimMultiTierFree" ({"activityId", "tierIndex", "productId"}),
// answered with the grant; a paid tier's pushed grant (PurchaseRoute) carries the record too.
// Only the current tier can be taken, each up to its "countLimit". The join fixture leaves the
// pack out, so a player meets it only where a queued join reply names it (the scripted session,
// its integration test); its state starts at the first tier. Players are told apart by their
// session's uid.
const Fixtures = require('./Fixtures');

const ROUTE = 'logic.activityHandler.claimMultiTierFree';
const TYPE = 4;
const REFUSED = 7002;

const states = new Map(); // `${player}/${activityId}` -> { tierIndex, buyCounts }

function packs() {
  const login = Fixtures.load('connector.entryHandler.login') || {};
  const config = login.activityConfig || {};
  const products = new Map();
  for (const p of ((login.multiTiersStore || {}).products || [])) {
    products.set(p.id, p);
  }
  return Object.values(config)
    .filter((c) => c && c.activityType === TYPE && Array.isArray(c.multiTiers))
    .map((c) => ({ config: c, products }));
}

function playerOf(session) {
  return session.uid || String(session.id);
}

function stateOf(player, activityId) {
  const key = `${player}/${activityId}`;
  if (!states.has(key)) {
    states.set(key, { tierIndex: 0, buyCounts: [] });
  }
  return states.get(key);
}

function record(pack, state) {
  const c = pack.config;
  return {
    activityId: c.activityId,
    activityType: TYPE,
    activityStatus: 1,
    islandId: 1,
    startTime: c.startTime,
    endTime: c.endTime,
    tierIndex: state.tierIndex,
    buyCounts: state.buyCounts.slice(),
  };
}

// Takes the current tier of the pack selling `productId`: the new record, or null when the
// product is no pack's current tier or the tier is used up.
function take(player, productId, activityId) {
  for (const pack of packs()) {
    const c = pack.config;
    if (activityId !== undefined && c.activityId !== activityId) {
      continue;
    }
    const state = stateOf(player, c.activityId);
    const tier = c.multiTiers[state.tierIndex];
    if (!tier || tier.productId !== productId) {
      continue;
    }
    const count = state.buyCounts[state.tierIndex] || 0;
    if (count >= tier.countLimit) {
      return null;
    }
    while (state.buyCounts.length <= state.tierIndex) {
      state.buyCounts.push(0);
    }
    state.buyCounts[state.tierIndex] = count + 1;
    if (count + 1 >= tier.countLimit && state.tierIndex < c.multiTiers.length - 1) {
      state.tierIndex += 1;
    }
    return { pack, record: record(pack, state) };
  }
  return null;
}

// The record a paid tier's grant carries, or undefined for a product of no pack.
function grantRecords(session, productId) {
  const taken = take(playerOf(session), productId);
  return taken ? [taken.record] : undefined;
}

function claim(body, session) {
  const refused = { type: 'S2CPurchaseGrant', errorCode: REFUSED, orderId: '', productId: body.productId || '' };
  if (typeof body.productId !== 'string' || !Number.isInteger(body.activityId) ||
      !Number.isInteger(body.tierIndex)) {
    return refused;
  }
  const pack = packs().find((p) => p.config.activityId === body.activityId);
  if (!pack) {
    return refused;
  }
  const state = stateOf(playerOf(session), body.activityId);
  const product = pack.products.get(body.productId);
  if (state.tierIndex !== body.tierIndex || !product || product.price !== 0) {
    return refused;
  }
  const taken = take(playerOf(session), body.productId, body.activityId);
  if (!taken) {
    return refused;
  }
  return Fixtures.resolveTimes({
    type: 'S2CPurchaseGrant',
    errorCode: 0,
    orderId: '',
    productId: body.productId,
    items: product.items || [],
    price: 0,
    activityList: [taken.record],
  });
}

module.exports = { ROUTE, claim, grantRecords };
