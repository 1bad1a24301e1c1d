"use strict";
// The page for a screen reader and the keyboard alone: axe-core's WCAG 2.1 A
// and AA rules on every screen at a desktop and a phone size, the canvas a
// named image, the read-out and the text view holding what the native text
// dump of the same clock step holds, the controls reachable and visibly
// focused, the favicon served and no console error.
//
// usage: DEBTCLOCK_NATIVE=build/debtclock DEBTCLOCK_SITE=build-web/site node --test access_test.js
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { after, before, test } = require("node:test");
const { AxePuppeteer } = require("@axe-core/puppeteer");
const { KnownDevices } = require("puppeteer-core");
const h = require("./harness");

const suite = h.servedSite({ before, after });
const { native, clock } = suite;

// A page that records its console errors.
async function openWatched(setUp) {
  const page = await h.openPage(suite.browser, null);
  const consoleErrors = [];
  page.on("console", (message) => { if (message.type() === "error") consoleErrors.push(message.text()); });
  page.on("requestfailed", (request) => consoleErrors.push("failed: " + request.url()));
  page.on("response", (response) => { if (response.status() >= 400) consoleErrors.push(response.status() + ": " + response.url()); });
  if (setUp) await setUp(page);
  await page.goto(suite.address);
  await h.until(page, (s) => s.running && s.step >= 18, "the first second");
  return { page, consoleErrors };
}

async function violations(page) {
  const results = await new AxePuppeteer(page).withTags(["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"]).analyze();
  return results.violations.map((v) => v.id + ": " + v.nodes.map((node) => node.target.join(" ")).join(", "));
}

for (const [size, setUp] of [
  ["a desktop", (page) => page.setViewport({ width: 1280, height: 800 })],
  ["a phone", (page) => page.emulate(KnownDevices["iPhone 13"])],
]) {
  test("axe-core finds no WCAG 2.1 A or AA fault on the main, help, update and background screens on " + size, async () => {
    const { page, consoleErrors } = await openWatched(setUp);
    const found = {};
    const press = async (...keys) => { for (const key of keys) await page.keyboard.press(key); };
    await h.untilAccepting(page, "commands");
    found.main = await violations(page);
    await press("h");
    await h.untilAccepting(page, "help");
    found.help = await violations(page);
    await press("u");
    await h.untilAccepting(page, "number");
    found.update = await violations(page);
    await press("Enter", "Enter", "Enter");
    await h.untilAccepting(page, "text");
    found.question = await violations(page);
    await press("n", "Enter");
    await h.untilAccepting(page, "commands");
    await press("h", "b");
    await page.waitForFunction(() => Module.page.accepting === "number", { polling: 20 });
    found.background = await violations(page);
    // The text view and the read-out shown too.
    await page.click("#show-text");
    await page.click("#read-figures");
    found.withTextView = await violations(page);
    for (const screen of Object.keys(found)) assert.deepEqual(found[screen], [], "on the " + screen + " screen");
    assert.deepEqual(consoleErrors, []);
    assert.deepEqual(page.errors, []);
  });
}

// The chart's axis numbers, which the program draws as pictures: the text
// view reads them at the starts of their rows, where the text dump has none.
const axisNumbers = { 15: "10", 16: " 9", 17: " 8", 19: " 7", 20: " 6", 21: " 5", 22: " 4", 24: " 3", 25: " 2", 26: " 1" };

test("a named image, a read-out and a text view that say what the text dump of the same step says, the axis numbers too; the text view comes into view", async () => {
  const { page, consoleErrors } = await openWatched((page) => page.setViewport({ width: 1366, height: 768 }));
  const tree = await page.accessibility.snapshot({ interestingOnly: true });
  const all = [];
  const walk = (node) => { all.push(node); (node.children || []).forEach(walk); };
  walk(tree);
  const image = all.find((node) => node.role === "image" || node.role === "img");
  assert.ok(image, "an image in " + JSON.stringify(all.map((node) => node.role)));
  assert.match(image.name, /national debt clock, the main screen/i);
  assert.equal(await page.$eval("#readout", (region) => region.getAttribute("aria-live")), "polite");
  assert.equal(await page.$eval("#text-view", (view) => view.hidden), true, "the text view off until asked for");

  await page.click("#read-figures");
  await page.click("#show-text");
  const readout = await page.$eval("#readout", (region) => ({ text: region.textContent, step: Number(region.dataset.step) }));
  const shown = await page.$eval("#text-view", (view) => ({ text: view.textContent, step: Number(view.dataset.step) }));
  const { texts } = h.runNative(native, h.tempDir(), clock, [], [], [readout.step, shown.step]);
  const figure = (row) => row.match(/\$[\d,]+\.\d\d/)[0];
  assert.equal(readout.text, "National debt " + figure(texts[0][5]) + ", debt per taxpayer " + figure(texts[0][11]) + ".");
  assert.deepEqual(shown.text.split("\n").slice(0, 30),
                   texts[1].map((row, i) => (axisNumbers[i + 1] ? axisNumbers[i + 1] + row.slice(2) : row)));
  const view = await page.$eval("#text-view", (element) => {
    const box = element.getBoundingClientRect();
    return { top: box.top, bottom: box.bottom, height: innerHeight };
  });
  assert.ok(view.top >= 0 && view.bottom <= view.height, "the text view on the screen: " + JSON.stringify(view));
  // Once a second, no more often.
  const steps = new Set();
  for (let i = 0; i < 15; i++) {
    steps.add(await page.$eval("#text-view", (view) => view.dataset.step));
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.ok(steps.size <= 3, "updated " + steps.size + " times in 1.5 s");
  assert.deepEqual(consoleErrors, []);
});

test("every control is reached with Tab and visibly focused, and works with Enter; the favicon and the app icons are served", async () => {
  const { page, consoleErrors } = await openWatched();
  const reached = [];
  for (let i = 0; i < 8; i++) {
    await page.keyboard.press("Tab");
    reached.push(await page.evaluate(() => {
      const focused = document.activeElement;
      const style = getComputedStyle(focused);
      return { id: focused.id || focused.textContent, outline: style.outlineStyle !== "none" && style.outlineWidth !== "0px" };
    }));
  }
  for (const id of ["screen", "read-figures", "show-text", "full-screen"])
    assert.ok(reached.some((r) => r.id === id && r.outline), id + " reached and outlined: " + JSON.stringify(reached));
  assert.deepEqual((await h.until(page, () => true, "the page")).keys, [], "Tab is no key for the program");
  await page.focus("#read-figures");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.getElementById("readout").textContent.startsWith("National debt"), { timeout: 5000 });
  for (const [name, type] of [["favicon.png", "image/png"], ["icon-192.png", "image/png"], ["icon-512.png", "image/png"],
                              ["manifest.webmanifest", "application/manifest+json"]]) {
    const got = await page.evaluate((file) => fetch(file).then((r) => [r.status, r.headers.get("content-type")]), name);
    assert.deepEqual(got, [200, type], name);
  }
  const manifest = JSON.parse(fs.readFileSync(path.join(suite.site, "manifest.webmanifest"), "utf8"));
  assert.deepEqual(manifest.icons.map((icon) => icon.sizes), ["192x192", "512x512"]);
  // The program's own icon set, as it stands at the build.
  const iconSet = path.join(__dirname, "..", "..", "packaging", "icons");
  for (const [name, size] of [["favicon.png", 32], ["icon-192.png", 192], ["icon-512.png", 512]])
    assert.ok(fs.readFileSync(path.join(suite.site, name)).equals(
      fs.readFileSync(path.join(iconSet, size + "x" + size, "debtclock.png"))), name + " is the icon set's");
  assert.deepEqual(consoleErrors, []);
});
