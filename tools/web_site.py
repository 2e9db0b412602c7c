#!/usr/bin/env python3
"""The web page made ready to serve, and a server for it.

  web_site.py finish PAGE_DIR SITE_DIR   the built page (build-web/page) as served files in SITE_DIR:
                                         the program's files named after a hash of their contents,
                                         the service worker told the version and the files, and
                                         each file also compressed (.gz, and .br when brotli is there)
  web_site.py serve SITE_DIR PORT        serves SITE_DIR on 127.0.0.1:PORT with the right types,
                                         the compressed copy a browser accepts, and caching that
                                         suits hashed names
"""
import gzip
import hashlib
import http.server
import json
import os
import shutil
import subprocess
import sys

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
}
# Files that keep their names (the page's address, its manifest, the service worker, the icons
# the manifest names) and the program's, which are renamed after their contents.
KEPT = ['index.html', 'manifest.webmanifest', 'icon-32.png', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png']
HASHED = ['kavorimentas.js', 'kavorimentas.wasm']
COMPRESSED = ('.html', '.js', '.wasm', '.webmanifest')


def content_hash(path):
    with open(path, 'rb') as f:
        return hashlib.sha256(f.read()).hexdigest()[:12]


def compress(path):
    with open(path, 'rb') as f:
        data = f.read()
    with open(path + '.gz', 'wb') as f:
        f.write(gzip.compress(data, 9, mtime=0))
    if shutil.which('brotli'):
        subprocess.run(['brotli', '-f', '-q', '11', '-o', path + '.br', path], check=True)


def finish(page, site):
    if os.path.isdir(site):
        shutil.rmtree(site)
    os.makedirs(site)
    names = {}
    for name in HASHED:
        stem, ext = os.path.splitext(name)
        names[name] = f'{stem}.{content_hash(os.path.join(page, name))}{ext}'
        shutil.copyfile(os.path.join(page, name), os.path.join(site, names[name]))
    for name in KEPT:
        shutil.copyfile(os.path.join(page, name), os.path.join(site, name))
    index = os.path.join(site, 'index.html')
    with open(index, encoding='utf-8') as f:
        text = f.read()
    plain = "var kavFiles = {'kavorimentas.js': 'kavorimentas.js', 'kavorimentas.wasm': 'kavorimentas.wasm'};"
    if plain not in text:
        sys.exit('web_site: index.html does not name its files as expected')
    text = text.replace(plain, 'var kavFiles = ' + json.dumps(names) + ';')
    # The build's name: from the contents of every file it serves (the page's own text before its
    # name goes in, the service worker before it is told the name), so that another build always
    # has another.
    files = ['./'] + sorted(list(names.values()) + [n for n in KEPT if n != 'index.html'])
    digest = hashlib.sha256(text.encode())
    for name in files[1:]:
        digest.update(content_hash(os.path.join(site, name)).encode())
    digest.update(content_hash(os.path.join(page, 'service-worker.js')).encode())
    version = digest.hexdigest()[:12]
    plain_build = "var kavBuild = 'BUILD';"
    if plain_build not in text:
        sys.exit('web_site: index.html does not name its build as expected')
    text = text.replace(plain_build, 'var kavBuild = ' + json.dumps(version) + ';')
    with open(index, 'w', encoding='utf-8') as f:
        f.write(text)
    with open(os.path.join(page, 'service-worker.js'), encoding='utf-8') as f:
        worker = f.read().replace("'VERSION'", json.dumps(version)).replace('FILES', json.dumps(files))
    with open(os.path.join(site, 'service-worker.js'), 'w', encoding='utf-8') as f:
        f.write(worker)
    for name in os.listdir(site):
        if name.endswith(COMPRESSED):
            compress(os.path.join(site, name))
    print(f'web_site: {site} (version {version})')


class Handler(http.server.SimpleHTTPRequestHandler):
    site = '.'

    def translate(self):
        path = self.path.split('?', 1)[0].split('#', 1)[0]
        name = 'index.html' if path in ('', '/') else path.lstrip('/')
        if '/' in name or name.startswith('.') or not os.path.isfile(os.path.join(self.site, name)):
            return None
        return name

    def do_GET(self):
        self.answer(True)

    def do_HEAD(self):
        self.answer(False)

    def answer(self, body):
        name = self.translate()
        if name is None:
            self.send_error(404)
            return
        ext = os.path.splitext(name)[1]
        accepted = self.headers.get('Accept-Encoding', '')
        file, encoding = os.path.join(self.site, name), None
        for suffix, coding in (('.br', 'br'), ('.gz', 'gzip')):
            if coding in accepted and os.path.isfile(file + suffix):
                file, encoding = file + suffix, coding
                break
        with open(file, 'rb') as f:
            data = f.read()
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(ext, 'application/octet-stream'))
        self.send_header('Content-Length', str(len(data)))
        self.send_header('Vary', 'Accept-Encoding')
        if encoding:
            self.send_header('Content-Encoding', encoding)
        # Hashed names never change their contents; the others are asked for afresh.
        hashed = name.startswith('kavorimentas.') and name.count('.') == 2
        self.send_header('Cache-Control', 'public, max-age=31536000, immutable' if hashed else 'no-cache')
        self.end_headers()
        if body:
            self.wfile.write(data)


def serve(site, port):
    Handler.site = site
    server = http.server.ThreadingHTTPServer(('127.0.0.1', port), Handler)
    # Port 0 takes a free port: the one taken is the one told.
    print(f'web_site: serving http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C ends)', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


def main(argv):
    if len(argv) == 4 and argv[1] == 'finish':
        finish(argv[2], argv[3])
    elif len(argv) == 4 and argv[1] == 'serve' and argv[3].isdigit():
        serve(argv[2], int(argv[3]))
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main(sys.argv)
