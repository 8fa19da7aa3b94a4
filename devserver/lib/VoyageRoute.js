'use strict';
// The voyage treasure of the login fixture (event 9104, type 18): the server keeps each
// connection's run while it runs and decides every stage. A stage's table of four cups pays
// its first cup; the second stage hides the clown at its first opening, and a revive
// ("logic.activityHandler.reviveVoyage") then pays that stage's second cup. A quit
// ("logic.activityHandler.quitVoyage") pays the whole bank once and starts the run afresh.
// Refusals: 7101 a revive without a clown, 7102 an open while the clown stands. A queued reply
// for a route replaces the answer and leaves the run alone.
const PREFIX = 'logic.activityHandler.';
const OPEN = PREFIX + 'openDiceCup';
const REVIVE = PREFIX + 'reviveVoyage';
const QUIT = PREFIX + 'quitVoyage';
const ROUTES = [OPEN, REVIVE, QUIT];
const CLOWN_STAGE = 1;
const REVIVE_COINS = 1000;
const NO_CLOWN = 7101;
const CLOWN_STANDS = 7102;

const runs = new Map(); // connection -> { stage, bank, dead, clowned }

function runOf(session) {
  const key = `${session.frontendId || ''}:${session.id}`;
  if (!runs.has(key)) {
    runs.set(key, { stage: 0, bank: [], dead: false, clowned: false });
  }
  return runs.get(key);
}

// The four cups of a stage, the clown always under the third.
function table(stage) {
  return [
    { itemType: 0, itemCount: 1000 * (stage + 1) },
    { itemType: 2, itemCount: 5 },
    { itemType: -1, itemCount: 0 },
    { itemType: 9, itemCount: 1, itemId: 1 },
  ];
}

function paid(run, cup, type) {
  const item = table(run.stage)[cup];
  run.bank.push(item);
  run.stage += 1;
  return { type, errorCode: 0, stage: run.stage, item, items: table(run.stage), bestRewardIndex: 0 };
}

function open(run) {
  if (run.dead) {
    return { type: 'S2COpenDiceCup', errorCode: CLOWN_STANDS };
  }
  if (run.stage === CLOWN_STAGE && !run.clowned) {
    run.clowned = true;
    run.dead = true;
    return { type: 'S2COpenDiceCup', errorCode: 0, stage: run.stage,
      item: { itemType: -1, itemCount: 0 }, reviveCoins: REVIVE_COINS };
  }
  return paid(run, 0, 'S2COpenDiceCup');
}

function revive(run) {
  if (!run.dead) {
    return { type: 'S2CReviveVoyage', errorCode: NO_CLOWN };
  }
  run.dead = false;
  return Object.assign(paid(run, 1, 'S2CReviveVoyage'), { coins: 0 });
}

function quit(run) {
  const items = run.bank.slice();
  run.stage = 0;
  run.bank = [];
  run.dead = false;
  run.clowned = false;
  return { type: 'S2CQuitVoyage', errorCode: 0, items };
}

function reply(route, body, session) {
  const run = runOf(session);
  if (route === OPEN) {
    return open(run);
  }
  if (route === REVIVE) {
    return revive(run);
  }
  return quit(run);
}

module.exports = { ROUTES, reply, table, REVIVE_COINS };
