'use strict';
// The pets: "logic.logicHandler.hatchPet", "feedPet" and "setPetInBattle" answer from a pet
// state kept per connection while the logic server runs. Each connection starts from the
// login fixture's "profile"."petData" and "petLevelConfigMap", so the state the server keeps
// is the one the client loaded at its login; grants/pet-rules.json says how long food keeps a pet active, when the
// free food comes back and how much experience each food gives. Experience food spends the
// whole stock. A level is complete when its "exp" is reached; the next level's "stars" are
// granted and the remainder carries over. A queued reply for a route replaces the answer and
// leaves the state alone.
const fs = require('fs');
const path = require('path');
const Fixtures = require('./Fixtures');

const PREFIX = 'logic.logicHandler.';
const ROUTES = ['hatchPet', 'feedPet', 'setPetInBattle'].map((m) => PREFIX + m);
const RULES = path.resolve(__dirname, '..', 'grants', 'pet-rules.json');
const LOGIN = 'connector.entryHandler.login';
const PET_EXP = 14;
const PET_FOOD_COMM = 15;
const PET_FOOD_FREE = 16;
// Error codes of refused pet requests.
const NO_SUCH_PET = 8001;
const NOT_AN_EGG = 8002;
const NO_FOOD = 8003;
const FREE_FOOD_COOLING = 8004;
const NOT_HATCHED = 8005;

const players = new Map(); // connection -> { petData, levels, stars }

function rules() {
  return JSON.parse(fs.readFileSync(RULES, 'utf8'));
}

function stateOf(session) {
  const player = `${session.frontendId || ''}:${session.id}`;
  if (!players.has(player)) {
    const login = Fixtures.load(LOGIN) || {};
    const profile = login.profile || {};
    const petData = Object.assign({ pets: {}, petInBattle: 0, petExp: 0, petFoodComm: 0,
      petFoodFree: 0, freeFeedCD: 0 }, JSON.parse(JSON.stringify(profile.petData || {})));
    players.set(player, { petData, levels: login.petLevelConfigMap || {},
      stars: profile.stars || 0 });
  }
  return players.get(player);
}

function levelRow(state, petId, level) {
  return (state.levels[String(petId)] || []).find((row) => row.level === level);
}

function refused(type, errorCode) {
  return { type, errorCode };
}

function hatch(state, body) {
  const pet = state.petData.pets[String(body.petId)];
  if (!pet) {
    return refused('S2CHatchPet', NO_SUCH_PET);
  }
  if (pet.status !== 0) {
    return refused('S2CHatchPet', NOT_AN_EGG);
  }
  pet.status = 1;
  if (!state.petData.petInBattle) {
    state.petData.petInBattle = pet.id;
  }
  const d = state.petData;
  return { type: 'S2CHatchPet', errorCode: 0, petInBattle: d.petInBattle,
    petFoodComm: d.petFoodComm, petExp: d.petExp };
}

// Adds experience level by level; the stars of every level reached.
function grow(state, pet, exp) {
  let stars = 0;
  pet.curExp += exp;
  for (;;) {
    const row = levelRow(state, pet.id, pet.level);
    const next = levelRow(state, pet.id, pet.level + 1);
    if (!row || !next || row.exp <= 0 || pet.curExp < row.exp) {
      break;
    }
    pet.curExp -= row.exp;
    pet.level += 1;
    stars += next.stars || 0;
  }
  return stars;
}

function feed(state, body) {
  const d = state.petData;
  const pet = d.pets[String(body.petId)];
  if (!pet || pet.status !== 1) {
    return refused('S2CFeedPet', pet ? NOT_HATCHED : NO_SUCH_PET);
  }
  const r = rules();
  const now = Date.now();
  const row = levelRow(state, pet.id, pet.level) || {};
  let exp = 0;
  if (body.foodType === PET_FOOD_FREE) {
    if (d.freeFeedCD > now) {
      return refused('S2CFeedPet', FREE_FOOD_COOLING);
    }
    d.freeFeedCD = now + r.freeFoodCooldownSeconds * 1000;
    exp = row.expFreeFood || 0;
    pet.activeExpireTime = Math.max(pet.activeExpireTime, now) + r.freeFoodActiveSeconds * 1000;
  } else if (body.foodType === PET_FOOD_COMM) {
    if (d.petFoodComm <= 0) {
      return refused('S2CFeedPet', NO_FOOD);
    }
    d.petFoodComm -= 1;
    exp = row.expCommFood || 0;
    pet.activeExpireTime = Math.max(pet.activeExpireTime, now) + r.commonFoodActiveSeconds * 1000;
  } else if (body.foodType === PET_EXP) {
    if (d.petExp <= 0) {
      return refused('S2CFeedPet', NO_FOOD);
    }
    exp = d.petExp;
    d.petExp = 0;
  } else {
    return refused('S2CFeedPet', NO_FOOD);
  }
  state.stars += grow(state, pet, exp);
  return { type: 'S2CFeedPet', errorCode: 0, petInfo: Object.assign({}, pet), stars: state.stars,
    petExp: d.petExp, petFoodComm: d.petFoodComm, freeFeedCD: d.freeFeedCD };
}

function setInBattle(state, body) {
  const pet = state.petData.pets[String(body.petId)];
  if (!pet || pet.status !== 1) {
    return refused('S2CSetPetInBattle', pet ? NOT_HATCHED : NO_SUCH_PET);
  }
  state.petData.petInBattle = pet.id;
  return { type: 'S2CSetPetInBattle', errorCode: 0, petId: pet.id };
}

function reply(route, body, session) {
  const state = stateOf(session);
  const request = body || {};
  if (route.endsWith('.hatchPet')) {
    return hatch(state, request);
  }
  if (route.endsWith('.feedPet')) {
    return feed(state, request);
  }
  return setInBattle(state, request);
}

module.exports = { ROUTES, reply };
