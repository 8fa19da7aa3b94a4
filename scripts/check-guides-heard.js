// Checks what the local server heard of a short run: each guide key named (the guides the
// player was led through) reached it in a "logic.logicHandler.setGuideFinish" exactly once.
// Prints the guide keys in the order they came.
// Usage: node scripts/check-guides-heard.js CONTROL_PORT GUIDE_KEY...
'use strict';
const http = require('http');

const port = Number(process.argv[2]);
const route = 'logic.logicHandler.setGuideFinish';
const expected = process.argv.slice(3);
const fail = (why) => {
  console.error('guide check failed: ' + why);
  process.exit(1);
};
if (!Number.isInteger(port) || port <= 0 || port > 65535) fail('no control port');
if (expected.length === 0) fail('no guide keys to look for');
http
  .get({ host: '127.0.0.1', port, path: `/requests?route=${route}` }, (res) => {
    let text = '';
    res.on('data', (chunk) => (text += chunk));
    res.on('end', () => {
      let requests;
      try {
        requests = JSON.parse(text).requests;
      } catch (e) {
        return fail('the server answered no request list');
      }
      if (!Array.isArray(requests)) return fail('the server answered no request list');
      const keys = [];
      for (const r of requests) {
        const batch = r.body && Array.isArray(r.body.guideKeys) ? r.body.guideKeys : [];
        keys.push(...batch);
      }
      for (const key of expected) {
        const times = keys.filter((k) => k === key).length;
        if (times !== 1) fail(`${key} came ${times} times (heard: ${keys.join(' ')})`);
      }
      console.log('guides heard: ' + keys.join(' '));
    });
  })
  .on('error', (e) => fail(e.message));
