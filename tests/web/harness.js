"use strict";
// What the page tests share: a static server for the site, Debian's chromium
// driven by puppeteer-core, the canvas read back as colour indices, and the
// native program run headless over the same clock steps to compare with.
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const pako = require("pako");
const puppeteer = require("puppeteer-core");

const palette = [
  [0, 0, 0], [0, 0, 170], [0, 170, 0], [0, 170, 170], [170, 0, 0], [170, 0, 170], [170, 85, 0],
  [170, 170, 170], [85, 85, 85], [85, 85, 255], [85, 255, 85], [85, 255, 255], [255, 85, 85],
  [255, 85, 255], [255, 255, 85], [255, 255, 255],
];

// `headers` go with every file served (a host's caching rules, say).
function serve(root, port = 0, headers = {}) {
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                  ".webmanifest": "application/manifest+json", ".png": "image/png", ".txt": "text/plain" };
  // Long enough for any address a test makes.
  const server = http.createServer({ maxHeaderSize: 1 << 20 }, (request, response) => {
    // A server that answers every file with an error (a deploy under way, a
    // captive portal): server.failWith = 503.
    if (server.failWith) {
      response.writeHead(server.failWith, { "Content-Type": "text/html" });
      response.end("<!doctype html><title>Unavailable</title>");
      return;
    }
    let name = decodeURIComponent(new URL(request.url, "http://page").pathname);
    if (name.endsWith("/")) name += "index.html";
    const file = path.join(root, path.normalize(name));
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream", ...headers });
      response.end(data);
    });
  });
  // Closed for good (a network gone), keep-alive connections and all.
  server.stop = () => new Promise((resolve) => {
    server.close(resolve);
    server.closeAllConnections();
  });
  return new Promise((resolve) => server.listen(port, "127.0.0.1", () => resolve(server)));
}

function chromiumPath() {
  if (process.env.DEBTCLOCK_CHROMIUM) return process.env.DEBTCLOCK_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    const candidate = path.join(dir, "chromium");
    if (fs.existsSync(candidate)) return candidate;
  }
  return "/usr/bin/chromium";
}

async function launch() {
  // Chromium's sandbox refuses to run as root; as anyone else it stays on.
  const args = process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [];
  return puppeteer.launch({ executablePath: chromiumPath(), headless: true, args });
}

// A fresh profile (its own IndexedDB) and a page on it.
async function openPage(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  page.errors = errors;
  await page.setViewport({ width: 800, height: 600 });
  if (url) await page.goto(url);
  return page;
}

// Polls, as the page runs, until `condition(page.state)` holds.
async function until(page, condition, what, timeout = 15000) {
  const began = Date.now();
  for (;;) {
    const state = await page.evaluate(() => {
      const p = window.Module && Module.page;
      return p ? { step: p.step, starts: p.starts, running: p.running, keys: p.keys, firstFrame: p.firstFrame } : {};
    });
    if (condition(state)) return state;
    if (Date.now() - began > timeout) throw new Error("timed out waiting for " + what + ": " + JSON.stringify(state));
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// The canvas as colour indices, with the step it shows; one task of the page,
// so the two belong together.
async function grab(page) {
  const shot = await page.evaluate((colours) => {
    const index = new Map(colours.map(([r, g, b], i) => [(r << 16) | (g << 8) | b, i]));
    const data = document.getElementById("screen").getContext("2d").getImageData(0, 0, 640, 480).data;
    const codes = new Array(640 * 480);
    for (let i = 0; i < codes.length; i++) {
      const found = index.get((data[4 * i] << 16) | (data[4 * i + 1] << 8) | data[4 * i + 2]);
      codes[i] = String.fromCharCode(65 + (found === undefined ? 16 : found));
    }
    return { step: Module.page.step, start: Module.page.starts, codes: codes.join("") };
  }, palette);
  const pixels = new Uint8Array(640 * 480);
  for (let i = 0; i < pixels.length; i++) pixels[i] = shot.codes.charCodeAt(i) - 65;
  return { step: shot.step, start: shot.start, pixels };
}

// A palette PNG as written by the program: its colour indices.
function readPng(file) {
  const data = fs.readFileSync(file);
  const parts = [];
  for (let at = 8; at < data.length;) {
    const length = data.readUInt32BE(at);
    const type = data.toString("latin1", at + 4, at + 8);
    if (type === "IDAT") parts.push(data.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const rows = pako.inflate(Buffer.concat(parts));
  const pixels = new Uint8Array(640 * 480);
  for (let y = 0; y < 480; y++) {
    if (rows[y * 641] !== 0) throw new Error(file + ": row " + y + " is filtered");
    pixels.set(rows.subarray(y * 641 + 1, y * 641 + 641), y * 640);
  }
  return pixels;
}

// The start of clock step n in seconds after the first reading, exactly as
// the program rounds it (up, to the microsecond).
function stepStart(n) {
  const micro = (BigInt(n) * 65536n * 1000000n + 1193179n) / 1193180n;
  return (Number(micro) / 1e6).toFixed(6);
}

// A key as the page's log gives it, by its script name.
function keyName(code) {
  const named = { 13: "enter", 8: "backspace", 27: "esc", 32: "space", 9: "tab", [256 + 72]: "up",
                  [256 + 80]: "down", [256 + 75]: "left", [256 + 77]: "right" };
  if (named[code]) return named[code];
  if (code > 32 && code < 127) return String.fromCharCode(code);
  if (code >= 1 && code <= 26) return "ctrl+" + String.fromCharCode(96 + code);
  throw new Error("no script name for key " + code);
}

// Runs the native program headless in `dir` from `clock` with the keys the
// page was given and a screenshot of each grab's step; returns the
// screenshots' indices in the grabs' order, and the text dumps of the steps
// in `textSteps` as arrays of rows.
function runNative(binary, dir, clock, keys, grabs, textSteps = []) {
  const events = [];
  for (const key of keys) events.push({ step: key.step, order: 1, line: "key " + keyName(key.code) });
  grabs.forEach((shot, i) => events.push({ step: shot.step + 1, order: 0, line: "screenshot grab" + i + ".png" }));
  for (const step of textSteps) events.push({ step: step + 1, order: 0, line: "text" });
  events.sort((a, b) => a.step - b.step || a.order - b.order);
  const script = events.map((event) => stepStart(event.step) + " " + event.line).join("\n") + "\n";
  fs.writeFileSync(path.join(dir, "script.txt"), script);
  const dump = execFileSync(binary, ["--headless", "--clock", clock, "--script", "script.txt"],
                            { cwd: dir, stdio: "pipe", encoding: "latin1" });
  const pictures = grabs.map((_, i) => readPng(path.join(dir, "grab" + i + ".png")));
  if (!textSteps.length) return pictures;
  const texts = dump.split(/^--- screen at .*\n/m).slice(1).map((text) => text.split("\n").slice(0, 30));
  return { pictures, texts };
}

// Where two index pictures differ, or null when they are the same.
function difference(actual, expected) {
  let count = 0;
  let first = null;
  for (let i = 0; i < expected.length; i++) {
    if (actual[i] !== expected[i]) {
      if (first === null) first = { x: i % 640, y: Math.floor(i / 640), canvas: actual[i], native: expected[i] };
      count++;
    }
  }
  return count === 0 ? null : { pixels: count, first };
}

function tempDir() {
  return fs.mkdtempSync(path.join(os.tmpdir(), "debtclock-web-"));
}

// Sends keys, waits until the program has them all and `settle` more steps
// have passed, and grabs the canvas.
async function keysThenGrab(page, send, count, settle = 10) {
  // Past the step of any grab before, which the keys must not fall into.
  const { keys, step } = await until(page, () => true, "the page");
  await until(page, (s) => s.step > step, "the next step");
  await send();
  const state = await until(page, (s) => s.keys.length >= keys.length + count, count + " keys");
  const last = state.keys[state.keys.length - 1].step;
  await until(page, (s) => s.step >= last + settle, settle + " steps after the keys");
  return grab(page);
}

function assertSameScreens(grabs, expected, what) {
  grabs.forEach((shot, i) => {
    const found = difference(shot.pixels, expected[i]);
    if (found !== null)
      throw new Error(what + ", grab " + i + " at step " + shot.step + ": " + JSON.stringify(found));
  });
}

// The data file as the page's working folder has it, null when there is none.
async function dataFile(page) {
  return page.evaluate(() => {
    try {
      return Array.from(FS.readFile("/data/KORVALDT.DAT"));
    } catch (error) {
      return null;
    }
  });
}

// What the program takes from the keyboard now, as the page was told.
async function untilAccepting(page, what, timeout = 15000) {
  await page.waitForFunction((w) => window.Module && Module.page.accepting === w, { polling: 20, timeout }, what);
}

// What a test file of the page shares: the native program and the built
// site that DEBTCLOCK_NATIVE and DEBTCLOCK_SITE name, the site served,
// chromium launched and the page's address at the tests' clock, all filled
// in before the file's tests (node:test's `before`) and ended after them.
const testClock = "1993-03-15 12:00:00";
function servedSite({ before, after }) {
  const suite = { native: process.env.DEBTCLOCK_NATIVE, site: process.env.DEBTCLOCK_SITE, clock: testClock };
  before(async () => {
    if (!suite.native || !fs.existsSync(suite.native)) throw new Error("DEBTCLOCK_NATIVE names no native program");
    if (!suite.site || !fs.existsSync(path.join(suite.site, "debtclock.wasm"))) throw new Error("DEBTCLOCK_SITE names no built site");
    suite.server = await serve(suite.site);
    suite.browser = await launch();
    suite.address = "http://127.0.0.1:" + suite.server.address().port + "/?clock=" + testClock.replace(" ", "+");
  });
  after(async () => {
    if (suite.browser) await suite.browser.close();
    if (suite.server) suite.server.close();
  });
  return suite;
}

// Reloads the page and waits for its first second: the data file it then
// reads from IndexedDB.
async function dataFileAfterReload(page) {
  await page.reload();
  await until(page, (s) => s.starts === 1 && s.step >= 18, "the first second after the reload");
  return dataFile(page);
}

module.exports = { serve, launch, openPage, until, grab, runNative, difference, tempDir, readPng, stepStart,
                   keysThenGrab, assertSameScreens, dataFile, untilAccepting, servedSite, dataFileAfterReload };
