// Prints the queued login reply of a short run: the local server's login fixture with the
// fields of the run's own login (player/fixtures/<run>-login.json) laid over it ("reply" over
// the top level, "profile" over the player's profile), as a body for the control interface's
// POST /reply. A queued reply is sent as it stands, so it names the manifest the content
// folder publishes.
// Usage: node scripts/login-reply.js LOGIN_FIXTURE CONTENT_DIR
'use strict';
const fs = require('fs');
const path = require('path');

const root = path.join(__dirname, '..');
const read = (file) => JSON.parse(fs.readFileSync(path.join(root, file), 'utf8'));
const [fixture, content] = process.argv.slice(2);
if (!fixture || !/^player\/fixtures\/[a-z-]+-login\.json$/.test(fixture)) {
  console.error('usage: node scripts/login-reply.js player/fixtures/RUN-login.json CONTENT_DIR');
  process.exit(2);
}
const over = read(fixture);
const reply = Object.assign(read(`devserver/fixtures/${over.route}.json`), over.reply);
reply.profile = Object.assign({}, reply.profile, over.profile);
const manifest = path.join(content || '', 'android/v50/Version/project.version');
if (content && fs.existsSync(manifest)) reply.projectVersionMD5 = JSON.parse(fs.readFileSync(manifest, 'utf8')).md5;
console.log(JSON.stringify({ route: over.route, reply }));
