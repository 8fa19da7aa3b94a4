'use strict';
// The merge board's requests: "logic.logicHandler.equipMerge" takes the pieces the client's
// board made and answers with them, echoing the request's "itemId", "count" and "seq", as the
// game server does once it has checked the merge; "logic.logicHandler.equipMergeConfirm"
// finishes the cool-downs of pieces merged earlier in this server's run, each replaced by a
// finished piece of its item id (guid = item id), and refuses guids it never saw with 701. A
// queued reply for either route replaces these answers.
const MERGE = 'logic.logicHandler.equipMerge';
const CONFIRM = 'logic.logicHandler.equipMergeConfirm';
const EQUIP_NOT_EXIST = 701;

const merged = new Map(); // player -> Map(guid -> itemId)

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
      pieces.set(piece.guid, piece.itemId);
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
    const itemId = pieces.get(guid);
    pieces.delete(guid);
    return { guid: itemId, itemId, itemCount: 1, upgradeTime: -1 };
  });
  return { type: 'S2CEquipMergeConfirm', errorCode: 0, seq: body.seq, guidList: guids, newEquipList };
}

const ROUTES = { [MERGE]: mergeReply, [CONFIRM]: confirmReply };

module.exports = { ROUTES };
