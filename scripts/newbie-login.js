// Prints the queued login reply of the new player's run: the local server's login fixture with
// the fields of player/fixtures/newbie-login.json laid over it ("reply" over the top level,
// "profile" over the player's profile), as a body for the control interface's POST /reply. A
// queued reply is sent as it stands, so it names the manifest the content folder publishes.
// Usage: node scripts/newbie-login.js CONTENT_DIR
'use strict';
const fs = require('fs');
const path = require('path');

const root = path.join(__dirname, '..');
const read = (file) => JSON.parse(fs.readFileSync(path.join(root, file), 'utf8'));
const over = read('player/fixtures/newbie-login.json');
const reply = Object.assign(read(`devserver/fixtures/${over.route}.json`), over.reply);
reply.profile = Object.assign({}, reply.profile, over.profile);
const manifest = path.join(process.argv[2] || '', 'android/v50/Version/project.version');
if (process.argv[2] && fs.existsSync(manifest)) reply.projectVersionMD5 = JSON.parse(fs.readFileSync(manifest, 'utf8')).md5;
console.log(JSON.stringify({ route: over.route, reply }));
