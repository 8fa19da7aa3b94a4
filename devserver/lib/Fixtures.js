'use strict';
// Default replies, one JSON file per route: fixtures/<route>.json. Files are
// read on every request so a fixture can be edited while the server runs.
const fs = require('fs');
const path = require('path');

const DIR = path.resolve(__dirname, '..', 'fixtures');
const ROUTE = /^[A-Za-z_$][\w$]*\.[A-Za-z_$][\w$]*\.[A-Za-z_$][\w$]*$/;

function isRoute(route) {
  return typeof route === 'string' && ROUTE.test(route);
}

function routes() {
  return fs.readdirSync(DIR)
    .filter((name) => name.endsWith('.json'))
    .map((name) => name.slice(0, -'.json'.length))
    .filter(isRoute)
    .sort();
}

// The fixture of a route as an object, or null when the route has none.
// A fixture that is not a JSON object is an error worth seeing at once.
function load(route) {
  if (!isRoute(route)) {
    return null;
  }
  const file = path.join(DIR, `${route}.json`);
  let text;
  try {
    text = fs.readFileSync(file, 'utf8');
  } catch (err) {
    if (err.code === 'ENOENT') {
      return null;
    }
    throw err;
  }
  const value = JSON.parse(text);
  if (value === null || typeof value !== 'object' || Array.isArray(value)) {
    throw new Error(`fixture ${file} is not a JSON object`);
  }
  return value;
}

// Replies carry times relative to the moment they are sent: a string "$now", "$now+N" or
// "$now-N" anywhere in a reply becomes the server time in milliseconds plus or minus N, so a
// fixture can describe an event that opened a minute ago and ends in twenty seconds.
const NOW = /^\$now(?:([+-])(\d+))?$/;

function resolveTimes(value, now = Date.now()) {
  if (typeof value === 'string') {
    const m = NOW.exec(value);
    if (!m) {
      return value;
    }
    const offset = m[2] ? Number(m[2]) : 0;
    return m[1] === '-' ? now - offset : now + offset;
  }
  if (Array.isArray(value)) {
    return value.map((v) => resolveTimes(v, now));
  }
  if (value !== null && typeof value === 'object') {
    const out = {};
    for (const [k, v] of Object.entries(value)) {
      out[k] = resolveTimes(v, now);
    }
    return out;
  }
  return value;
}

module.exports = { DIR, isRoute, routes, load, resolveTimes };
