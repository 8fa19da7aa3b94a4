'use strict';
// The hybrid connector's TCP wrapper passes an options object ({binary: true})
// where Node expects an encoding name. Current Node rejects that with
// ERR_UNKNOWN_ENCODING, so the handshake reply is never written and raw-TCP
// clients wait for ever. Packages are Buffers, so the encoding is dropped.
function install() {
  const TcpSocket = require('pomelo/lib/connectors/hybrid/tcpsocket');
  if (TcpSocket.prototype.send.__encodingSafe) {
    return;
  }
  const send = function (msg, encoding, callback) {
    if (typeof encoding === 'function') {
      callback = encoding;
      encoding = undefined;
    }
    if (typeof encoding !== 'string') {
      encoding = undefined;
    }
    if (encoding === undefined) {
      this._socket.write(msg, callback);
    } else {
      this._socket.write(msg, encoding, callback);
    }
  };
  send.__encodingSafe = true;
  TcpSocket.prototype.send = send;
}

module.exports = { install };
