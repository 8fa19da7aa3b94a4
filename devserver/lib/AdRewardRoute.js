'use strict';
// The reward of a watched rewarded video: "logic.logicHandler.claimAdReward" names the slot
// ("adId"), the player's count of videos watched in it today ("count") and the video's
// impression ("impressionId"). The server counts the player's paid videos per slot itself and
// pays the tier of its own count from the slot's "countBonus" in
// fixtures/logic.logicHandler.getAdConfigNew.json; the player's count only tells a claim past
// the daily limit. Each impression is paid once. A queued reply for the route replaces this
// answer.
const Fixtures = require('./Fixtures');

const ROUTE = 'logic.logicHandler.claimAdReward';
const CONFIG_ROUTE = 'logic.logicHandler.getAdConfigNew';
const NO_SLOT = 90011;
const NO_COUNT = 7001;
const NO_IMPRESSION = 7002;
const AT_LIMIT = 7003;
const ALREADY_PAID = 7004;

const paid = new Set(); // impression ids
const counts = new Map(); // "<player>/<slot>" -> paid videos

function slotOf(adId) {
  const config = Fixtures.load(CONFIG_ROUTE);
  const slots = (config && config.clientConfig && config.clientConfig.configRewardAd) || [];
  return slots.find((slot) => slot.id === adId);
}

// The first tier holding n, an open-ended tier as soon as it is reached, else the last one.
function tierItems(slot, n) {
  const tiers = Array.isArray(slot.countBonus) ? slot.countBonus : [];
  for (const tier of tiers) {
    if (tier.countEnd === -1 || (tier.countStart <= n && n <= tier.countEnd)) {
      return tier.items || [];
    }
  }
  return tiers.length ? tiers[tiers.length - 1].items || [] : [];
}

function reply(app, body, session) {
  const answer = (errorCode, items) => Object.assign(
    { type: 'S2CClaimAdReward', errorCode }, items ? { items } : {});
  const slot = Number.isInteger(body.adId) ? slotOf(body.adId) : undefined;
  if (!slot) {
    return answer(NO_SLOT);
  }
  if (!Number.isInteger(body.count) || body.count < 1) {
    return answer(NO_COUNT);
  }
  if (body.count > slot.limitPerDay) {
    return answer(AT_LIMIT);
  }
  const impression = body.impressionId;
  if (typeof impression !== 'string' || impression.length === 0 || impression.length > 200) {
    return answer(NO_IMPRESSION);
  }
  if (paid.has(impression)) {
    return answer(ALREADY_PAID);
  }
  const key = `${session.uid || String(session.id)}/${slot.id}`;
  const count = (counts.get(key) || 0) + 1;
  if (count > slot.limitPerDay) {
    return answer(AT_LIMIT);
  }
  paid.add(impression);
  counts.set(key, count);
  return answer(0, tierItems(slot, count));
}

module.exports = { ROUTE, reply };
