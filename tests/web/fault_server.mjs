// A static file server on 127.0.0.1 for the page's broken-file cases: the page's folder under /CASE/, each case with
// one file served missing (404), cut short (the whole length announced, half of the bytes sent, the connection
// closed) or damaged (its first 64 bytes overwritten), and any headers of the case's own on every answer.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const Types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

// cases: { name: { file, fault, headers } }, each part optional; resolves to the server once it listens, with its port in server.address().port.
export function serveWithFaults(siteDir, cases) {
  const server = http.createServer((request, response) => {
    const [, name, ...rest] = new URL(request.url, 'http://127.0.0.1').pathname.split('/');
    const wanted = decodeURIComponent(rest.join('/')) || 'index.html';
    const fault = cases[name]?.file === wanted ? cases[name].fault : null;
    const file = path.join(siteDir, path.normalize(wanted));
    if (!cases[name] || !file.startsWith(siteDir + path.sep) || fault === 'missing' || !fs.existsSync(file)) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    const bytes = fs.readFileSync(file);
    if (fault === 'damaged') bytes.fill(0xFF, 0, 64);
    response.writeHead(200, { 'Content-Type': Types[path.extname(file)] || 'application/octet-stream',
                              'Content-Length': bytes.length, 'Cache-Control': 'no-store', ...cases[name].headers });
    if (fault === 'cut') {
      response.write(bytes.subarray(0, bytes.length >> 1), () => response.destroy());
      return;
    }
    response.end(bytes);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}
