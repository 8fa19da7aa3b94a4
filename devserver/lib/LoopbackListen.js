'use strict';
// Every server socket of every devserver process binds to the loopback
// address only. The framework's admin console and RPC servers have no host
// setting of their own, so the choice is made here, below all of them.
// A listen that fails because the port is taken ends the process with an
// error: the framework would otherwise log it and keep running without the
// port, which looks like a healthy server to whoever started it.
const net = require('net');

const LOOPBACK = '127.0.0.1';

function splitListenArgs(args) {
  const callback = typeof args[args.length - 1] === 'function' ? args[args.length - 1] : undefined;
  const rest = callback ? args.slice(0, -1) : args.slice();
  const first = rest[0];

  if (first !== null && typeof first === 'object') {
    // A handle or file descriptor carries its own address; only port options are rewritten.
    if (first._handle || first.fd !== undefined || first.path !== undefined) {
      return null;
    }
    return { options: Object.assign({}, first, { host: LOOPBACK }), callback };
  }
  if (typeof first === 'string' && !/^\d+$/.test(first)) {
    return null; // a local (unix) socket path
  }

  const options = { port: first === undefined || first === null ? 0 : Number(first), host: LOOPBACK };
  let i = 1;
  if (typeof rest[i] === 'string' || rest[i] === null || (rest[i] === undefined && rest.length > i)) {
    i++; // the caller's host, replaced by the loopback address
  }
  if (typeof rest[i] === 'number') {
    options.backlog = rest[i];
  }
  return { options, callback };
}

function exitOnBindError(server) {
  const onError = (err) => {
    if (err && (err.code === 'EADDRINUSE' || err.code === 'EACCES')) {
      const address = err.address ? `${err.address}:${err.port}` : String(err.port);
      console.error(`[devserver] cannot listen on ${address}: ${err.code}; exiting`);
      process.exit(3);
    }
    if (server.listenerCount('error') === 0) {
      throw err;
    }
  };
  server.once('error', onError);
  server.once('listening', () => server.removeListener('error', onError));
}

function install() {
  const originalListen = net.Server.prototype.listen;
  if (originalListen.__loopbackOnly) {
    return;
  }
  const listen = function (...args) {
    const split = splitListenArgs(args);
    if (!split) {
      return originalListen.apply(this, args);
    }
    exitOnBindError(this);
    return split.callback
      ? originalListen.call(this, split.options, split.callback)
      : originalListen.call(this, split.options);
  };
  listen.__loopbackOnly = true;
  net.Server.prototype.listen = listen;
}

module.exports = { install, LOOPBACK };
