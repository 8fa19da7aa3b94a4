// Checks the analytics file a client run left in its data folder: the services started
// ("firebase_init" first), the newbie funnel events ("qk_{step}_{key}") come in step order
// (the island steps whenever the island is reached, once each),
// and no line holds a secret: the device id that logs a guest in, a social-network or push
// token, a purchase receipt, an e-mail address or an advertising id. Prints the funnel.
// A run whose player is past every newbie step (--past-funnel) may send no funnel event.
// The file grows over the runs on one data folder: --from N checks only the lines after the
// first N, the ones this run wrote.
// Usage: node scripts/check-analytics.js DATA_DIR [--past-funnel] [--from LINES]
'use strict';
const fs = require('fs');
const path = require('path');

const [dir, ...flags] = process.argv.slice(2);
const pastFunnel = flags.includes('--past-funnel');
const fromAt = flags.indexOf('--from');
const from = fromAt >= 0 ? Number(flags[fromAt + 1]) : 0;
const fail = (why) => {
  console.error('analytics check failed: ' + why);
  process.exit(1);
};
const file = path.join(dir, 'analytics.jsonl');
if (!fs.existsSync(file)) fail('no ' + file);
if (!Number.isInteger(from) || from < 0) fail('--from needs a line count');
const lines = fs
  .readFileSync(file, 'utf8')
  .split('\n')
  .slice(from)
  .filter((l) => l.length > 0);
const records = lines.map((l, i) => {
  try {
    return JSON.parse(l);
  } catch (e) {
    return fail(`line ${from + i + 1} is not JSON`);
  }
});

const events = records.filter((r) => r.call === 'LogEvent').map((r) => r.name);
if (events[0] !== 'firebase_init') fail('the first event is ' + events[0]);
const funnel = events.filter((n) => /^qk_\d+_/.test(n));
if (funnel.length === 0 && !pastFunnel) fail('no newbie funnel event');
// The island steps ("lv2", "lv3", and "autospin", told on the island that opens it) come when
// the player reaches the island, however many spins that took; each comes once. The other
// steps follow the player's way in step order.
const islandStep = (n) => /^qk_\d+_(lv\d+|autospin)$/.test(n);
const islandSteps = funnel.filter(islandStep);
if (new Set(islandSteps).size !== islandSteps.length) fail('an island step came twice: ' + islandSteps.join(' '));
const steps = funnel.filter((n) => !islandStep(n)).map((n) => Number(n.split('_')[1]));
steps.forEach((s, i) => {
  if (i > 0 && s <= steps[i - 1]) fail('funnel out of order: ' + funnel.join(' '));
});

// Values that must never appear, from the run's own settings.
const secrets = [];
const settingsFile = path.join(dir, 'settings.json');
if (fs.existsSync(settingsFile)) {
  const settings = JSON.parse(fs.readFileSync(settingsFile, 'utf8'));
  for (const [key, value] of Object.entries(settings)) {
    if (/^(DeviceID|fbToken|appleId)$|_fcmToken$/.test(key) && value.s && value.s.length >= 8)
      secrets.push(value.s);
  }
}
const secretName = /token|receipt|e_?mail|adid|gaid|idfa|advertising|password|transaction/i;
const email = /[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)+/;
lines.forEach((line, i) => {
  const r = records[i];
  const names = [r.name, r.key].concat(Object.keys(r.params || {}), Object.keys(r));
  const at = from + i + 1;
  for (const n of names) if (n && secretName.test(n)) fail(`line ${at} names a secret: ${n}`);
  if (email.test(line)) fail(`line ${at} holds an e-mail address`);
  if (/push-[0-9a-f]{16}/.test(line)) fail(`line ${at} holds a push token`);
  for (const s of secrets) if (line.includes(s)) fail(`line ${at} holds a secret of the settings`);
});
console.log(
  `analytics: ${lines.length} lines, ${events.length} events, funnel ${funnel.length ? funnel.join(' ') : 'none'}`
);
