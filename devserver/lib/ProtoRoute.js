'use strict';
// The one route whose request and reply travel in the pomelo-protobuf
// encoding (config/clientProtos.json and config/serverProtos.json), so the
// client's proto codec has a peer. The default reply echoes the request.
const ROUTE = 'logic.testHandler.proto';

function defaultReply(body) {
  const number = Number.isInteger(body.number) && body.number >= 0 ? body.number : 0;
  const text = typeof body.text === 'string' ? body.text : '';
  return {
    type: 'S2CProtoTest',
    text,
    number,
    negative: -number,
    ratio: number / 4,
    items: [{ itemType: 0, itemCount: number }, { itemType: 2, itemCount: text.length }],
  };
}

module.exports = { ROUTE, defaultReply };
