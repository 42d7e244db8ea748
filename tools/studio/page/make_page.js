'use strict';
// Makes the studio's page: studio.html with its script (src/main.js and what it imports,
// CodeMirror 6 included, bundled by esbuild into one script), the studio's module and the players
// as gzip-compressed payloads (base64 in <script type="application/octet-stream"> blocks, which
// the page opens with the browser's DecompressionStream), and in the comment at its top Mode13's
// licence, the notices of what the players carry and the licences of the bundled packages. The
// page loads nothing from elsewhere, so it works from the disk as from any web server.
//
//   node make_page.js --out studio.html --modules DIR --license LICENSE --notices NOTICES.md
//        --payload module-js=mode13-studio.js --payload module-wasm=mode13-studio.wasm
//        [--payload player-linux=intro ...]
//
// DIR is the node_modules folder that npm ci made from this folder's package-lock.json.

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const kMostPageBytes = 4 * 1024 * 1024;
const kBreaksAComment = ['-->', '--!>', '<!--'];

function fail(message) {
  process.stderr.write(`make_page.js: ${message}\n`);
  process.exit(1);
}

function parseArgs(argv) {
  const args = { payloads: [] };
  for (let i = 0; i < argv.length; i += 2) {
    const [flag, value] = [argv[i], argv[i + 1]];
    if (value === undefined) fail(`${flag} needs a value`);
    if (flag === '--payload') {
      const at = value.indexOf('=');
      if (at < 1) fail(`--payload ${value}: give NAME=FILE`);
      args.payloads.push({ name: value.slice(0, at), file: value.slice(at + 1) });
    } else {
      args[flag.replace(/^--/, '')] = value;
    }
  }
  for (const needed of ['out', 'modules', 'license', 'notices'])
    if (!args[needed]) fail(`--${needed} is needed`);
  return args;
}

// The licence texts of the npm packages whose files the bundle holds, once each.
function packageLicences(metafile, modules) {
  const names = new Set();
  for (const input of Object.keys(metafile.inputs)) {
    const m = /node_modules\/((?:@[^/]+\/)?[^/]+)\//.exec(input.replace(/\\/g, '/'));
    if (m) names.add(m[1]);
  }
  const texts = [];
  for (const name of [...names].sort()) {
    const dir = path.join(modules, name);
    const version = JSON.parse(fs.readFileSync(path.join(dir, 'package.json'), 'utf8')).version;
    const file = fs.readdirSync(dir).find(f => /^licen[cs]e/i.test(f));
    if (!file) fail(`${name} carries no licence file`);
    texts.push(`## ${name} ${version}\n\n${fs.readFileSync(path.join(dir, file), 'utf8').trim()}\n`);
  }
  return texts.join('\n');
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  const here = __dirname;
  const esbuild = require(path.join(args.modules, 'esbuild'));
  const bundle = await esbuild.build({
    entryPoints: [path.join(here, 'src', 'main.js')],
    bundle: true,
    format: 'iife',
    minify: true,
    legalComments: 'none',  // the licences go into the page's comment, whole
    target: ['chrome100', 'firefox100'],
    nodePaths: [args.modules],
    metafile: true,
    write: false,
    logLevel: 'silent',
  }).catch(e => fail(`the page's script does not build: ${e.message}`));
  // A script block ends at the first '</script' in it, whatever the script means there.
  const script = bundle.outputFiles[0].text.replace(/<\/(script)/gi, '<\\/$1');

  const notices = `${fs.readFileSync(args.license, 'utf8')}\n${fs.readFileSync(args.notices, 'utf8')}` +
    `\n# The studio's editors\n\nThe studio's page carries CodeMirror 6 and the packages it is made ` +
    `of, under these licences:\n\n${packageLicences(bundle.metafile, args.modules)}`;
  for (const bad of kBreaksAComment)
    if (notices.includes(bad)) fail(`the notices hold '${bad}', which would end the page's comment`);

  const blocks = args.payloads.map(({ name, file }) => {
    const packed = zlib.gzipSync(fs.readFileSync(file), { level: 9 });
    const base64 = packed.toString('base64').replace(/.{1,120}/g, '$&\n');
    return `<script type="application/octet-stream" id="payload-${name}">\n${base64}</script>`;
  }).join('\n');

  let page = fs.readFileSync(path.join(here, 'studio.html'), 'utf8');
  for (const [mark, text] of [['@MODE13_NOTICES@', notices], ['@STUDIO_PAYLOADS@', blocks],
    ['@STUDIO_SCRIPT@', script]]) {
    const at = page.indexOf(mark);
    if (at < 0) fail(`studio.html has no ${mark}`);
    page = page.slice(0, at) + text + page.slice(at + mark.length);
  }
  const size = Buffer.byteLength(page);
  if (size > kMostPageBytes)
    fail(`the page would be ${size} bytes, more than the ${kMostPageBytes} it may be`);
  const temporary = `${args.out}.tmp-${process.pid}`;
  fs.writeFileSync(temporary, page);
  fs.renameSync(temporary, args.out);
}

main();
