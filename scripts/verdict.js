// Prints the verdict of a scripts/run.sh run as a table, whatever the client's log level let
// through: each run (main, newbie, returning) with each of its parts finished (and how, when it
// did without playing) or given up (and why), the checks run.sh made on it (analytics, guides heard), the error lines the client
// logged that no part asks for, the wall time, and a last line PASS or FAIL. Exits 1 on FAIL.
// Usage: node scripts/verdict.js REPORT_DIR WALL_SECONDS
// REPORT_DIR holds RUN.json, the report each client wrote (tolvaro --report), RUN.datadir, the
// run's data folder (whose analytics.jsonl holds the non-fatal error reports the client sent,
// counted as error lines too; RUN.analytics-from, when there, the count of its lines that runs
// before wrote), and checks.tsv, one line a check: RUN <tab> CHECK <tab> 0
// (passed) or another code.
'use strict';
const fs = require('fs');
const path = require('path');

const dir = process.argv[2];
const wall = Number(process.argv[3]);
const runs = ['main', 'newbie', 'returning'];

// Error lines a run asks for on purpose, each with the reason the verdict gives. A line that
// matches none fails the run: a green run logs no error that nobody asked for.
const expected = [];

// The client's own account of its parts (a part gave up, the run ended with parts unfinished
// or early), which the table shows already.
const toldByParts = (line) => /^\[Main\] .*( gives up: |did not finish|ends now: )/.test(line);

const checks = new Map();
const checksFile = path.join(dir, 'checks.tsv');
if (fs.existsSync(checksFile)) {
  for (const row of fs.readFileSync(checksFile, 'utf8').split('\n')) {
    const [run, check, status] = row.split('\t');
    if (!run || !check) continue;
    if (!checks.has(run)) checks.set(run, []);
    checks.get(run).push({ check, passed: status === '0', status });
  }
}

// The non-fatal error reports a run sent to the crash service, each with the log line before it.
const reportsSent = (run) => {
  const dataFile = path.join(dir, run + '.datadir');
  if (!fs.existsSync(dataFile)) return [];
  const analytics = path.join(fs.readFileSync(dataFile, 'utf8').trim(), 'analytics.jsonl');
  if (!fs.existsSync(analytics)) return [];
  const fromFile = path.join(dir, run + '.analytics-from');
  const from = fs.existsSync(fromFile) ? Number(fs.readFileSync(fromFile, 'utf8')) || 0 : 0;
  const sent = new Map();
  let last = '';
  for (const text of fs.readFileSync(analytics, 'utf8').split('\n').slice(from)) {
    let record;
    try {
      record = JSON.parse(text);
    } catch (e) {
      continue;
    }
    if (record.service !== 'crash') continue;
    if (record.call === 'Log') last = record.line || '';
    if (record.call !== 'RecordNonFatal') continue;
    const line = '[error report] ' + (last || record.message);
    const kept = sent.get(line);
    if (kept) kept.count += 1;
    else sent.set(line, { line, count: 1 });
  }
  return [...sent.values()];
};

const rows = [];
const row = (run, what, result) => rows.push([run, what, result]);
const unexplained = [];
const explained = [];
let pass = true;
const fail = () => {
  pass = false;
};
const seconds = {};

for (const run of runs) {
  const file = path.join(dir, run + '.json');
  let report = null;
  try {
    report = JSON.parse(fs.readFileSync(file, 'utf8'));
  } catch (e) {
    report = null;
  }
  if (!report) {
    row(run, 'the client', 'no report (it did not run, or did not reach its end)');
    fail();
  } else {
    seconds[run] = report.seconds;
    for (const part of report.parts) {
      const finished = 'finished' + (part.note ? ` (${part.note})` : '');
      row(run, part.name, part.finished ? finished : 'gave up: ' + part.why);
      if (!part.finished) fail();
    }
    if (report.cause) {
      row(run, 'the run', 'ended early: ' + report.cause);
      fail();
    }
    row(run, 'the client', 'exited with code ' + report.code);
    if (report.code !== 0) fail();
    for (const error of report.errors.concat(reportsSent(run))) {
      if (toldByParts(error.line)) continue;
      const known = expected.find((e) => e.pattern.test(error.line));
      if (known) {
        explained.push({ run, error, why: known.why });
      } else {
        unexplained.push({ run, error });
        fail();
      }
    }
  }
  for (const { check, passed, status } of checks.get(run) || []) {
    row(run, check, passed ? 'passed' : 'failed (' + status + ')');
    if (!passed) fail();
  }
}

const width = (i) => Math.max(...rows.map((r) => r[i].length));
const [w0, w1] = [width(0), Math.min(width(1), 60)];
const line = '-'.repeat(w0 + w1 + 30);
console.log(line);
console.log('the verdict of the run');
console.log(line);
for (const [run, what, result] of rows) console.log(`${run.padEnd(w0)}  ${what.padEnd(w1)}  ${result}`);
console.log(line);
const at = (e) =>
  e.run +
  (e.error.seconds === undefined ? '' : `, ${e.error.seconds.toFixed(1)} s`) +
  (e.error.count > 1 ? `, ${e.error.count} times` : '');
for (const e of explained) console.log(`expected error (${at(e)}): ${e.error.line}\n  because ${e.why}`);
for (const e of unexplained) console.log(`unexplained error (${at(e)}): ${e.error.line}`);
if (unexplained.length === 0) console.log('no unexplained error line');
const minutes = (s) => `${Math.floor(s / 60)} min ${Math.round(s % 60)} s`;
const played = runs.filter((r) => seconds[r] !== undefined).map((r) => `${r} ${Math.round(seconds[r])} s`);
console.log(`wall time ${minutes(wall)}${played.length ? ' (' + played.join(', ') + ')' : ''}`);
console.log(pass ? 'PASS' : 'FAIL');
process.exit(pass ? 0 : 1);
