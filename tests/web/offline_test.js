"use strict";
// The page once visited runs from what its service worker keeps: with the
// network gone, a reload included; with the server answering errors; with
// the network slow after a rebuild, one build's files whole, never two
// builds' mixed; and a kept copy the browser emptied is filled again on the
// next load. A new build's worker replaces what the old one kept.
//
// usage: DEBTCLOCK_NATIVE=build/debtclock DEBTCLOCK_SITE=build-web/site node --test offline_test.js
const assert = require("node:assert/strict");
const crypto = require("node:crypto");
const fs = require("node:fs");
const path = require("node:path");
const { after, before, test } = require("node:test");
const h = require("./harness");

const native = process.env.DEBTCLOCK_NATIVE;
const site = process.env.DEBTCLOCK_SITE;
const clock = "1993-03-15 12:00:00";
let browser;

before(async () => {
  assert.ok(native && fs.existsSync(native), "DEBTCLOCK_NATIVE names the native program");
  assert.ok(site && fs.existsSync(path.join(site, "sw.js")), "DEBTCLOCK_SITE names the built site");
  browser = await h.launch();
});

after(async () => {
  if (browser) await browser.close();
});

// A copy of the site served from a host that lets browsers keep its files
// for an hour, as static hosts do, or for no time at all; the page's address
// on it.
async function servedCopy(caching = { "Cache-Control": "max-age=3600" }) {
  const root = h.tempDir();
  fs.cpSync(site, root, { recursive: true });
  const server = await h.serve(root, 0, caching);
  const port = server.address().port;
  return { root, server, port, caching, address: "http://127.0.0.1:" + port + "/?clock=" + clock.replace(" ", "+") };
}

// The site built again: the page, the program and its WebAssembly each
// marked "next" (the WebAssembly in a section of its own), and the worker
// made again with their digests, as a new build gives.
function rebuild(root) {
  const file = (name) => path.join(root, name);
  fs.writeFileSync(file("index.html"), fs.readFileSync(file("index.html"), "utf8")
    .replace("<title>", '<meta name="build" content="next">\n<title>'));
  fs.appendFileSync(file("debtclock.js"), '\nwindow.debtclockBuild = "next";\n');
  const name = Buffer.from("build");
  const payload = Buffer.from("next");
  fs.appendFileSync(file("debtclock.wasm"), Buffer.concat([Buffer.from([0, 1 + name.length + payload.length, name.length]), name, payload]));
  let digests = "";
  const worker = fs.readFileSync(file("sw.js"), "utf8").replace(/"([^"]+)": "[0-9a-f]{64}"/g, (_, each) => {
    const digest = crypto.createHash("sha256").update(fs.readFileSync(file(each))).digest("hex");
    digests += digest;
    return '"' + each + '": "' + digest + '"';
  });
  const version = crypto.createHash("sha256").update(digests).digest("hex").slice(0, 16);
  fs.writeFileSync(file("sw.js"), worker.replace(/const version = "[^"]*"/, 'const version = "' + version + '"'));
  return "debtclock-" + version;
}

// Which build the page, the program and the WebAssembly that run are of:
// "next" for rebuild()'s, "first" for the one built.
function watchBuilds() {
  const record = (result) => {
    const module = result.module || result;
    if (module instanceof WebAssembly.Module)
      window.wasmBuild = WebAssembly.Module.customSections(module, "build").map((section) => new TextDecoder().decode(section)).join() || "first";
    return result;
  };
  for (const name of ["instantiateStreaming", "instantiate", "compileStreaming", "compile"]) {
    const original = WebAssembly[name];
    if (original) WebAssembly[name] = (...args) => original.apply(WebAssembly, args).then(record);
  }
}
const builds = (page) => page.evaluate(() => {
  const meta = document.querySelector('meta[name="build"]');
  return { page: meta ? meta.content : "first", program: window.debtclockBuild || "first", wasm: window.wasmBuild };
});
const whole = (build) => ({ page: build, program: build, wasm: build });

async function watchedPage(address) {
  const page = await h.openPage(browser, null);
  await page.evaluateOnNewDocument(watchBuilds);
  await page.goto(address);
  await h.until(page, (s) => s.running && s.step >= 18, "the first visit");
  return page;
}

// The name of the one cache the page's origin keeps, once the worker
// controls the page and has filled it whole.
const fileCount = 9;  // the site's eight, and its root
async function cacheOnceFull(page, name) {
  await page.waitForFunction(async (wanted, count) => {
    if (!navigator.serviceWorker.controller) return false;
    const names = await caches.keys();
    return names.length === 1 && (!wanted || names[0] === wanted) && (await (await caches.open(names[0])).keys()).length === count;
  }, { polling: 100, timeout: 20000 }, name, fileCount);
  return (await page.evaluate(() => caches.keys()))[0];
}

async function reloadRunning(page, what) {
  await page.reload();
  await h.until(page, (s) => s.starts === 1 && s.running && s.step >= 18, what);
}

async function offlineReload(page, server) {
  await server.stop();
  await page.setOfflineMode(true);
  await reloadRunning(page, "the clock offline");
}

test("after one visit the page runs offline, a reload too; a new build replaces the kept one, whole", async () => {
  const copy = await servedCopy();
  const page = await watchedPage(copy.address);
  const first = await cacheOnceFull(page);

  await offlineReload(page, copy.server);
  const shot = [await h.grab(page)];
  h.assertSameScreens(shot, h.runNative(native, h.tempDir(), clock, [], shot), "offline");

  const next = rebuild(copy.root);
  assert.notEqual(next, first);
  const server = await h.serve(copy.root, copy.port, copy.caching);
  await page.setOfflineMode(false);
  await reloadRunning(page, "the next visit");
  await cacheOnceFull(page, next);
  await offlineReload(page, server);
  // Every file the new build keeps is its own, not a copy the browser's own
  // cache still held.
  assert.deepEqual(await builds(page), whole("next"), "the new build kept");
  assert.deepEqual(page.errors, []);
  await page.browserContext().close();
});

test("after a rebuild, with the WebAssembly slow to come, each load runs one build whole", async () => {
  // Nothing kept by the browser's own cache: every file comes at the
  // network's speed.
  const copy = await servedCopy({ "Cache-Control": "no-store" });
  const page = await watchedPage(copy.address);
  await cacheOnceFull(page);
  const next = rebuild(copy.root);
  // The network slow for the WebAssembly alone: the worker's requests for
  // it held back six seconds through the DevTools protocol.
  const worker = await browser.waitForTarget((target) => target.type() === "service_worker" &&
                                                       target.url().startsWith("http://127.0.0.1:" + copy.port + "/"));
  const session = await worker.createCDPSession();
  session.on("Fetch.requestPaused", ({ requestId }) =>
    setTimeout(() => session.send("Fetch.continueRequest", { requestId }).catch(() => {}), 6000));
  await session.send("Fetch.enable", { patterns: [{ urlPattern: "*/debtclock.wasm*" }] });
  await reloadRunning(page, "the reload on the slow network");
  assert.deepEqual(await builds(page), whole("first"), "the kept build, whole, while the new one comes");
  // Once the new build is kept whole, the next load is it.
  await cacheOnceFull(page, next);
  await reloadRunning(page, "the load after");
  assert.deepEqual(await builds(page), whole("next"), "the new build, whole");
  assert.deepEqual(page.errors, []);
  await page.browserContext().close();
  await copy.server.stop();
});

test("a kept copy emptied or cut is filled again on the next load; a server answering errors gets the kept copy", async () => {
  const copy = await servedCopy();
  const page = await watchedPage(copy.address);
  const kept = await cacheOnceFull(page);
  for (const how of ["cut", "emptied", "deleted"]) {
    await page.evaluate(async (name, way) => {
      if (way === "deleted") return caches.delete(name);
      const cache = await caches.open(name);
      const keys = way === "cut" ? ["debtclock.wasm", "./"] : await cache.keys();
      return Promise.all(keys.map((key) => cache.delete(key)));
    }, kept, how);
    await reloadRunning(page, "an online load");
    assert.equal(await cacheOnceFull(page), kept, "filled again once " + how);
  }
  for (const status of [404, 503]) {
    copy.server.failWith = status;
    await reloadRunning(page, "a load the server answers with " + status);
    assert.deepEqual(await builds(page), whole("first"));
  }
  copy.server.failWith = 0;
  await offlineReload(page, copy.server);
  const shot = [await h.grab(page)];
  h.assertSameScreens(shot, h.runNative(native, h.tempDir(), clock, [], shot), "offline after the refills");
  assert.deepEqual(page.errors, []);
  await page.browserContext().close();
});
