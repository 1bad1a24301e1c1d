"use strict";
// The page once visited runs with the network gone, a reload included, from
// what its service worker keeps; a new build's worker replaces what the old
// one kept on the next visit.
//
// usage: DEBTCLOCK_NATIVE=build/debtclock DEBTCLOCK_SITE=build-web/site node --test offline_test.js
const assert = require("node:assert/strict");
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

// The names of the caches the page's origin keeps, once the worker controls
// the page and has filled its own.
async function cachesOnceReady(page) {
  await page.waitForFunction(async () => {
    if (!navigator.serviceWorker.controller) return false;
    const names = await caches.keys();
    return names.length === 1 && (await (await caches.open(names[0])).keys()).length >= 9;
  }, { polling: 100, timeout: 15000 });
  return page.evaluate(() => caches.keys());
}

async function offlineReload(page, server) {
  await server.stop();
  await page.setOfflineMode(true);
  await page.reload();
  await h.until(page, (s) => s.starts === 1 && s.running && s.step >= 18, "the clock offline");
}

test("after one visit the page runs offline, a reload too; a new version replaces the kept one", async () => {
  // A site of its own, to be built again below, from a host that lets
  // browsers keep its files for an hour, as static hosts do.
  const root = h.tempDir();
  fs.cpSync(site, root, { recursive: true });
  const caching = { "Cache-Control": "max-age=3600" };
  let server = await h.serve(root, 0, caching);
  const port = server.address().port;
  const address = "http://127.0.0.1:" + port + "/?clock=" + clock.replace(" ", "+");
  const page = await h.openPage(browser, address);
  await h.until(page, (s) => s.running && s.step >= 18, "the first visit");
  const [first] = await cachesOnceReady(page);

  await offlineReload(page, server);
  const shot = [await h.grab(page)];
  h.assertSameScreens(shot, h.runNative(native, h.tempDir(), clock, [], shot), "offline");

  // Another build: another page and another worker version.
  const index = path.join(root, "index.html");
  fs.writeFileSync(index, fs.readFileSync(index, "utf8").replace("<title>", '<meta name="build" content="next">\n<title>'));
  const program = path.join(root, "debtclock.js");
  fs.appendFileSync(program, "\n// next\n");
  const worker = path.join(root, "sw.js");
  fs.writeFileSync(worker, fs.readFileSync(worker, "utf8").replace(/const version = "[^"]*"/, 'const version = "next"'));
  server = await h.serve(root, port, caching);
  await page.setOfflineMode(false);
  await page.reload();
  await h.until(page, (s) => s.running && s.step >= 2, "the next visit");
  await page.waitForFunction(async () => (await caches.keys()).join() === "debtclock-next", { polling: 100, timeout: 15000 });
  assert.notEqual(first, "debtclock-next");
  await offlineReload(page, server);
  assert.equal(await page.$eval('meta[name="build"]', (meta) => meta.content), "next", "the new page kept");
  // Every file the new version keeps is the new build's, not a copy the
  // browser's own cache still held.
  assert.match(await page.evaluate(() => caches.match("debtclock.js").then((kept) => kept.text())), /\/\/ next\n$/,
               "the new program kept");
  assert.deepEqual(page.errors, []);
});
