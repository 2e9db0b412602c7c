// A static server for the finished page on 127.0.0.1 (a free port), for the test and the
// benchmark, serving as tools/web_site.py does: the right types, and the compressed copy of a
// file when the browser accepts it. `served` counts the bytes sent for each file.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
               '.webmanifest': 'application/manifest+json', '.png': 'image/png'};

function servePage(folder) {
  const served = {};
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    let file = path.join(folder, name === '/' ? 'index.html' : name);
    if (!file.startsWith(path.resolve(folder) + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    // Hashed names never change their contents; the others are asked for afresh.
    const hashed = /^\/kavorimentas\.[0-9a-f]+\.(js|wasm)$/.test(name);
    const headers = {'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Vary': 'Accept-Encoding',
                     'Cache-Control': hashed ? 'public, max-age=31536000, immutable' : 'no-cache'};
    const accepted = request.headers['accept-encoding'] || '';
    for (const [suffix, coding] of [['.br', 'br'], ['.gz', 'gzip']]) {
      if (accepted.includes(coding) && fs.existsSync(file + suffix)) {
        file += suffix;
        headers['Content-Encoding'] = coding;
        break;
      }
    }
    const data = fs.readFileSync(file);
    served[name] = (served[name] || 0) + data.length;
    response.writeHead(200, headers);
    response.end(data);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({server, origin: `http://127.0.0.1:${server.address().port}`, served}));
  });
}

module.exports = {servePage};
