'use strict';
// The merge board's requests: "logic.logicHandler.equipMerge" takes the pieces the client's
// board made and answers with them, echoing the request's "itemId", "count" and "seq", as the
// game server does once it has checked the merge; "logic.logicHandler.equipMergeConfirm"
// finishes the cool-downs of pieces merged earlier in this server's run, each replaced by a
// finished piece of its item id (guid = item id), and refuses guids it never saw with 701. A
// queued reply for either route replaces these answers.
// "logic.logicHandler.equipMergeCD" speeds up one such piece: for a gem (opType 1) it finishes
// at once, from the player's gems, which start at the login's and drop by one for each; for a
// video (opType 2) its cool-down loses the seconds of the merge slot's "equipCDTime" in
// fixtures/logic.logicHandler.getAdConfigNew.json, whatever "cdTime" the client names, within
// the slot's "limitPerDay" (721 beyond), and the piece is finished once nothing is left;
// "logic.logicHandler.useEquip" wears a piece and answers the player's stars,
// which start at the login's and grow by the piece's level.
const MERGE = 'logic.logicHandler.equipMerge';
const CONFIRM = 'logic.logicHandler.equipMergeConfirm';
const SPEED_UP = 'logic.logicHandler.equipMergeCD';
const USE = 'logic.logicHandler.useEquip';
const LOGIN_GEMS = 30;
const LOGIN_STARS = 42;
const EQUIP_NOT_EXIST = 701;
const SPEED_UP_REFUSED = 721;
const OP_VIDEO = 2;
const MERGE_AD_SLOT = 3;
const Fixtures = require('./Fixtures');

const merged = new Map(); // player -> Map(guid -> { itemId, upgradeTime })

function player(session) {
  return session.uid || String(session.id);
}

function piecesOf(session) {
  const key = player(session);
  if (!merged.has(key)) {
    merged.set(key, new Map());
  }
  return merged.get(key);
}

function mergeReply(body, session) {
  const list = Array.isArray(body.equipList) ? body.equipList : [];
  const pieces = piecesOf(session);
  for (const piece of list) {
    if (piece && Number.isInteger(piece.guid) && Number.isInteger(piece.itemId)) {
      pieces.set(piece.guid, {
        itemId: piece.itemId,
        upgradeTime: Number.isInteger(piece.upgradeTime) ? piece.upgradeTime : -1,
      });
    }
  }
  return {
    type: 'S2CEquipMerge', errorCode: 0, itemId: body.itemId, count: body.count, seq: body.seq,
    newEquipList: list,
  };
}

function confirmReply(body, session) {
  const guids = Array.isArray(body.guidList) ? body.guidList : [];
  const pieces = piecesOf(session);
  if (guids.some((guid) => !pieces.has(guid))) {
    return { type: 'S2CEquipMergeConfirm', errorCode: EQUIP_NOT_EXIST, seq: body.seq, guidList: guids };
  }
  const newEquipList = guids.map((guid) => {
    const { itemId } = pieces.get(guid);
    pieces.delete(guid);
    return { guid: itemId, itemId, itemCount: 1, upgradeTime: -1 };
  });
  return { type: 'S2CEquipMergeConfirm', errorCode: 0, seq: body.seq, guidList: guids, newEquipList };
}

const wallets = new Map(); // player -> { gems, stars }

function walletOf(session) {
  const key = player(session);
  if (!wallets.has(key)) {
    wallets.set(key, { gems: LOGIN_GEMS, stars: LOGIN_STARS });
  }
  return wallets.get(key);
}

const videoSpeedUps = new Map(); // player -> videos spent on speed-ups

function mergeAdSlot() {
  const config = Fixtures.load('logic.logicHandler.getAdConfigNew');
  const slots = (config && config.clientConfig && config.clientConfig.configRewardAd) || [];
  return slots.find((slot) => slot.id === MERGE_AD_SLOT);
}

function speedUpReply(body, session) {
  const pieces = piecesOf(session);
  const wallet = walletOf(session);
  const answer = (errorCode, equipInfo) => Object.assign(
    { type: 'S2CEquipMergeCd', errorCode, guid: body.guid, gems: wallet.gems, seq: body.seq },
    equipInfo ? { equipInfo } : {});
  if (!pieces.has(body.guid)) {
    return answer(EQUIP_NOT_EXIST);
  }
  const piece = pieces.get(body.guid);
  if (body.opType === OP_VIDEO) {
    const slot = mergeAdSlot();
    const used = videoSpeedUps.get(player(session)) || 0;
    if (!slot || !(slot.equipCDTime > 0) || used >= slot.limitPerDay) {
      return answer(SPEED_UP_REFUSED);
    }
    videoSpeedUps.set(player(session), used + 1);
    piece.upgradeTime -= slot.equipCDTime * 1000;
    if (piece.upgradeTime > Date.now()) {
      return answer(0, { guid: body.guid, itemId: piece.itemId, itemCount: 1, upgradeTime: piece.upgradeTime });
    }
  } else {
    wallet.gems = Math.max(0, wallet.gems - 1);
  }
  pieces.delete(body.guid);
  return answer(0, { guid: piece.itemId, itemId: piece.itemId, itemCount: 1, upgradeTime: -1 });
}

function useReply(body, session) {
  const wallet = walletOf(session);
  wallet.stars += Number.isInteger(body.itemId) ? body.itemId % 100 : 0;
  return {
    type: 'S2CUseEquip', errorCode: 0, itemId: body.itemId, equipType: body.equipType,
    index: body.index, stars: wallet.stars,
  };
}

const ROUTES = {
  [MERGE]: mergeReply, [CONFIRM]: confirmReply, [SPEED_UP]: speedUpReply, [USE]: useReply,
};

module.exports = { ROUTES };
