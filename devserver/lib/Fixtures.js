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

module.exports = { DIR, isRoute, routes, load };
