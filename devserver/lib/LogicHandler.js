'use strict';
// One object answers every method of a logic handler ("logic.<handler>.*"):
// methods with a fixture file are real properties, so the route dictionary
// gives them codes; any other method name still answers (from a queued reply,
// or with an error when nothing was queued).
const Fixtures = require('./Fixtures');
const ReplyFlow = require('./ReplyFlow');
const ProtoRoute = require('./ProtoRoute');
const PurchaseRoute = require('./PurchaseRoute');
const EquipMergeRoutes = require('./EquipMergeRoutes');
const AdRewardRoute = require('./AdRewardRoute');
const BubbleRoute = require('./BubbleRoute');
const MultiTierRoute = require('./MultiTierRoute');
const PetRoute = require('./PetRoute');
const VoyageRoute = require('./VoyageRoute');

const METHOD = /^[A-Za-z_$][\w$]*$/;

// A fixture with a "seq" answers with the request's own sequence number, as the
// game server does, so that clients which drop stale replies accept it.
function fixtureReply(route, body) {
  const reply = Fixtures.load(route);
  if (!reply) {
    throw new Error(`no fixture file fixtures/${route}.json and no queued reply`);
  }
  if ('seq' in reply && body && Number.isInteger(body.seq)) {
    reply.seq = body.seq;
  }
  return reply;
}

function create(app, handlerName) {
  const methodFor = (method) => {
    const route = `logic.${handlerName}.${method}`;
    let makeDefault = (body) => fixtureReply(route, body);
    if (route === ProtoRoute.ROUTE) {
      makeDefault = ProtoRoute.defaultReply;
    } else if (route === PurchaseRoute.ROUTE) {
      makeDefault = (body, session) => PurchaseRoute.reply(app, body, session);
    } else if (EquipMergeRoutes.ROUTES[route]) {
      makeDefault = EquipMergeRoutes.ROUTES[route];
    } else if (route === AdRewardRoute.ROUTE) {
      makeDefault = (body, session) => AdRewardRoute.reply(app, body, session);
    } else if (route === BubbleRoute.ROUTE) {
      makeDefault = (body) => BubbleRoute.reply(body);
    } else if (route === MultiTierRoute.ROUTE) {
      makeDefault = (body, session) => MultiTierRoute.claim(body, session);
    } else if (PetRoute.ROUTES.includes(route)) {
      makeDefault = (body, session) => PetRoute.reply(route, body, session);
    } else if (VoyageRoute.ROUTES.includes(route)) {
      makeDefault = (body, session) => VoyageRoute.reply(route, body, session);
    }
    return (msg, session, next) => ReplyFlow.answer(app, route, msg, session, makeDefault, next);
  };

  const methods = Object.create(null);
  for (const route of Fixtures.routes()) {
    const [serverType, handler, method] = route.split('.');
    if (serverType === 'logic' && handler === handlerName) {
      methods[method] = methodFor(method);
    }
  }
  for (const route of [ProtoRoute.ROUTE, PurchaseRoute.ROUTE, AdRewardRoute.ROUTE, BubbleRoute.ROUTE,
    MultiTierRoute.ROUTE,
    ...Object.keys(EquipMergeRoutes.ROUTES), ...PetRoute.ROUTES, ...VoyageRoute.ROUTES]) {
    if (route.startsWith(`logic.${handlerName}.`)) {
      methods[route.split('.')[2]] = methodFor(route.split('.')[2]);
    }
  }

  return new Proxy(methods, {
    get(target, prop) {
      if (prop === 'name') {
        return handlerName;
      }
      if (typeof prop !== 'string') {
        return undefined;
      }
      if (prop in target) {
        return target[prop];
      }
      return METHOD.test(prop) ? methodFor(prop) : undefined;
    },
  });
}

module.exports = { create };
