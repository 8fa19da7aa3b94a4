'use strict';
// The claim of a tapped lucky bubble: "logic.activityHandler.claimBubbles" carries
// {"bubbles": [one item]}, the gift as the client shows it ("itemType", "itemCount", "itemId").
// A body that does not hold exactly one such item is refused; otherwise the answer is the
// route's fixture, which names what the server grants. A queued reply for the route replaces
// this answer.
const Fixtures = require('./Fixtures');

const ROUTE = 'logic.activityHandler.claimBubbles';
const BAD_CLAIM = 7005;

function isItem(item) {
  return item !== null && typeof item === 'object' && !Array.isArray(item) &&
    Number.isInteger(item.itemType) && Number.isInteger(item.itemCount) && item.itemCount > 0 &&
    (item.itemId === undefined || Number.isInteger(item.itemId));
}

function reply(body) {
  const bubbles = body && body.bubbles;
  if (!Array.isArray(bubbles) || bubbles.length !== 1 || !isItem(bubbles[0])) {
    return { type: 'S2CClaimBubbles', errorCode: BAD_CLAIM };
  }
  const answer = Fixtures.load(ROUTE);
  if (!answer) {
    throw new Error(`no fixture file fixtures/${ROUTE}.json and no queued reply`);
  }
  return answer;
}

module.exports = { ROUTE, reply };
