"use strict";
// The page in headless Chromium, compared pixel for pixel with the native
// program run headless over the same clock steps with the same keys: the
// page reads every clock step, so both must show the same screens.
//
// usage: DEBTCLOCK_NATIVE=build/src/debtclock DEBTCLOCK_SITE=build-web/site node --test page_test.js
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { after, before, test } = require("node:test");
const h = require("./harness");

const suite = h.servedSite({ before, after });
const { native, clock } = suite;

const { keysThenGrab, assertSameScreens, dataFile } = h;

// Alt+Enter, which toggles full screen.
async function altEnter(page) {
  await page.keyboard.down("Alt");
  await page.keyboard.press("Enter");
  await page.keyboard.up("Alt");
}

test("the main path: first frame, the debt moving, help, the house view, a save, a reload, the background page, restart and quit", async () => {
  const dir = h.tempDir();
  const page = await h.openPage(suite.browser, suite.address);
  const press = (...keys) => async () => { for (const key of keys) await page.keyboard.press(key); };
  const type = (text) => () => page.keyboard.type(text);

  const first = await h.until(page, (s) => s.firstFrame !== undefined && s.step >= 18, "the first second");
  assert.ok(first.running);
  const grabs = [await h.grab(page)];
  await h.until(page, (s) => s.step >= grabs[0].step + 36, "two seconds more");
  grabs.push(await h.grab(page));
  const debtRow = (shot) => shot.pixels.subarray(80 * 640, 96 * 640).join();  // text row 6
  assert.ok(debtRow(grabs[0]) !== debtRow(grabs[1]), "the debt moves");

  grabs.push(await keysThenGrab(page, press("h"), 1));  // help
  grabs.push(await keysThenGrab(page, press("x"), 1));  // any key: back to the clock
  grabs.push(await keysThenGrab(page, press("t"), 1, 40));  // the house view
  grabs.push(await keysThenGrab(page, press("t"), 1));  // the parade again
  grabs.push(await keysThenGrab(page, press("h", "u"), 2));  // the update dialog
  for (const [figure, count] of [["4300000000000", 14], ["500000000000", 13], ["113000000", 10]])
    await keysThenGrab(page, async () => { await type(figure)(); await press("Enter")(); }, count, 2);
  grabs.push(await keysThenGrab(page, press("y", "Enter"), 2, 20));  // saved
  const keys = (await h.until(page, () => true, "the page")).keys;
  assert.ok(keys.every((key) => key.start === 1));
  assertSameScreens(grabs, h.runNative(native, dir, clock, keys, grabs), "first start");
  const saved = fs.readFileSync(path.join(dir, "KORVALDT.DAT"));
  assert.deepEqual(await dataFile(page), Array.from(saved), "the data file written as natively");

  // A reload starts the program on the figures saved in IndexedDB.
  assert.deepEqual(await h.dataFileAfterReload(page), Array.from(saved), "the data file kept across the reload");
  const again = [await h.grab(page)];
  again.push(await keysThenGrab(page, press("h", "b"), 2));  // the background page
  again.push(await keysThenGrab(page, press("Enter"), 1, 30));  // and the restart
  const reloadKeys = (await h.until(page, () => true, "the page")).keys;
  assertSameScreens(again, h.runNative(native, dir, clock, reloadKeys, again), "after the reload");

  // Q ends the program; the page says so, and a key starts it again.
  await page.keyboard.press("q");
  await h.until(page, (s) => !s.running, "the end");
  const ended = await h.grab(page);
  assert.ok(ended.pixels.every((p) => p === 0 || p === 7), "the end message alone, light grey on black");
  assert.ok(ended.pixels.some((p) => p === 7), "the end message");
  await page.keyboard.press("x");
  await h.until(page, (s) => s.starts === 2 && s.running && s.step >= 18, "the program started again");
  const restarted = [await h.grab(page)];
  assertSameScreens(restarted, h.runNative(native, dir, clock, [], restarted), "started again");
  assert.deepEqual(page.errors, []);
});

test("a tab the browser stops running catches up at once, having read every clock step", async () => {
  const page = await h.openPage(suite.browser, suite.address);
  const before = await h.until(page, (s) => s.step >= 18, "the first second");
  // Frozen, the page runs no timer at all: more than a hidden tab's few.
  const cdp = await page.createCDPSession();
  await cdp.send("Page.setWebLifecycleState", { state: "frozen" });
  await new Promise((resolve) => setTimeout(resolve, 3000));
  await cdp.send("Page.setWebLifecycleState", { state: "active" });
  const resumed = Date.now();
  await h.until(page, (s) => s.step >= before.step + 50, "the steps of the gap", 3000);
  assert.ok(Date.now() - resumed < 2000, "caught up at once");
  // The clock's step first, then the canvas: the page may be on by then,
  // never behind.
  const clockStep = await page.evaluate(() =>
    Math.floor(((performance.now() - Module.page.startedAt) * 1193180) / 65536 / 1000));
  const shot = await h.grab(page);
  assert.ok(shot.step >= clockStep - 1, "the step on show " + shot.step + " is the clock's " + clockStep);
  assertSameScreens([shot], h.runNative(native, h.tempDir(), clock, [], [shot]), "after the gap");
});

test("keys give the characters the layout and AltGr typed", async () => {
  const page = await h.openPage(suite.browser, suite.address);
  await h.until(page, (s) => s.step >= 18, "the first second");
  const dispatch = (events) => () =>
    page.evaluate((list) => {
      for (const init of list)
        document.body.dispatchEvent(new KeyboardEvent("keydown", { bubbles: true, cancelable: true, ...init }));
    }, events);
  // Letters by their character wherever they sit (Dvorak's H and U).
  await keysThenGrab(page, dispatch([{ key: "h", code: "KeyJ" }, { key: "u", code: "KeyF" }]), 2);
  const shot = await keysThenGrab(page, dispatch([
    { key: "4", code: "Digit4", shiftKey: true },                // a French digit, with Shift
    { key: "@", code: "Digit0", ctrlKey: true, altKey: true },  // AltGr seen as Ctrl+Alt
    { key: "#", code: "Digit3" },                               // AltGr with no flags
    { key: "Dead", code: "BracketLeft" },                       // nothing yet
    { key: "é", code: "Digit2" },                               // not in the font
    { key: "Shift", code: "ShiftLeft", shiftKey: true },
    { key: "7", code: "Digit7" },
    { key: "р", code: "KeyH", ctrlKey: true },                  // Ctrl+H on a Russian layout
  ]), 5);
  const keys = (await h.until(page, () => true, "the page")).keys;
  assert.deepEqual(keys.map((key) => key.code), [104, 117, 52, 64, 35, 55, 8]);
  assertSameScreens([shot], h.runNative(native, h.tempDir(), clock, keys, [shot]), "typed");
});

test("the canvas fits every window: whole multiples where they fill, never cropped, the program's pixels at every size; Alt+Enter toggles full screen", async () => {
  const page = await h.openPage(suite.browser, suite.address);
  await h.until(page, (s) => s.running && s.step >= 18, "the program");
  const grabs = [];
  for (const [width, height] of [[600, 400], [1280, 800], [1920, 1080]]) {
    for (const deviceScaleFactor of [1, 2]) {
      await page.setViewport({ width, height, deviceScaleFactor });
      const fit = await page.waitForFunction(async (w, d) => {
        if (innerWidth !== w || devicePixelRatio !== d) return null;
        // Two frames after the program's next step shown, the page has
        // fitted the canvas to the new size: a ratio changed alone, as this
        // chromium's emulation changes it, tells the page nothing sooner.
        const step = Module.page.step;
        await new Promise((resolve) => {
          const shown = () => (Module.page.step !== step ? resolve() : setTimeout(shown, 5));
          shown();
        });
        await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
        const canvas = document.getElementById("screen").getBoundingClientRect();
        const stage = document.getElementById("stage").getBoundingClientRect();
        return JSON.stringify({ canvas: [canvas.left, canvas.top, canvas.right, canvas.bottom],
                                stage: [stage.left, stage.top, stage.right, stage.bottom] });
      }, { polling: 50 }, width, deviceScaleFactor).then((handle) => handle.jsonValue()).then(JSON.parse);
      const what = width + "x" + height + " at " + deviceScaleFactor + ": " + JSON.stringify(fit);
      const [left, top, right, bottom] = fit.canvas;
      assert.ok(left >= 0 && top >= 0 && right <= width && bottom <= height, "not cropped, " + what);
      assert.ok(left >= fit.stage[0] - 0.5 && right <= fit.stage[2] + 0.5 && top >= fit.stage[1] - 0.5 &&
                bottom <= fit.stage[3] + 0.5, "inside the stage, " + what);
      const across = Math.round((right - left) * deviceScaleFactor);
      const stageAcross = (fit.stage[2] - fit.stage[0]) * deviceScaleFactor;
      const stageDown = (fit.stage[3] - fit.stage[1]) * deviceScaleFactor;
      const whole = Math.floor(Math.min(stageAcross / 640, stageDown / 480));
      const wholeFills = whole >= 1 && (whole * 640 >= 0.75 * stageAcross || whole * 480 >= 0.75 * stageDown);
      if (wholeFills) {
        assert.equal(across, whole * 640, "the largest whole multiple, " + what);
      } else {
        // The largest fit: as wide as the stage, or as high.
        const down = (bottom - top) * deviceScaleFactor;
        assert.ok(across >= stageAcross - 2 || down >= stageDown - 2, "the largest fit, " + what);
      }
      grabs.push(await h.grab(page));
    }
  }
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("screen")).imageRendering), "pixelated");
  assertSameScreens(grabs, h.runNative(native, h.tempDir(), clock, [], grabs), "at every size");
  // In full screen the page's words and controls give way to the clock.
  const words = () => page.evaluate(() => document.body.innerText.trim());
  assert.match(await words(), /What this is/);
  await altEnter(page);
  await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 });
  assert.equal(await words(), "", "nothing but the clock in full screen");
  await altEnter(page);
  await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 5000 });
  assert.match(await words(), /What this is/);
  assert.deepEqual((await h.until(page, () => true, "the page")).keys, [], "Alt+Enter is no key for the program");
  assert.deepEqual(page.errors, []);
});

// Opens the update dialog, types the three figures and answers Y.
async function saveFigures(page, figures) {
  await keysThenGrab(page, async () => { for (const key of ["h", "u"]) await page.keyboard.press(key); }, 2);
  for (const figure of figures)
    await keysThenGrab(page, async () => { await page.keyboard.type(figure); await page.keyboard.press("Enter"); }, figure.length + 1, 2);
  await keysThenGrab(page, async () => { await page.keyboard.press("y"); await page.keyboard.press("Enter"); }, 2, 20);
}

const screenText = (page) => page.evaluate(() => Module.UTF8ToString(Module._debtclockScreenText()));

// After a refused save: its message on the dialog's row, then a key, and the
// clock going on from the main screen.
async function refusedSaveGoesOn(page, message) {
  await page.waitForFunction(() => Module.page.accepting === "any key", { polling: 20, timeout: 10000 });
  assert.match((await screenText(page)).split("\n")[21], message);
  await page.keyboard.press("x");
  await h.untilAccepting(page, "commands");
  const { step } = await h.until(page, () => true, "the page");
  await h.until(page, (s) => s.step >= step + 18, "the clock going on");
}

// A page whose first save made the data file, and that file.
async function pageAfterASave() {
  const page = await h.openPage(suite.browser, suite.address);
  await h.until(page, (s) => s.step >= 18, "the first second");
  await saveFigures(page, ["4300000000000", "500000000000", "113000000"]);
  const saved = await dataFile(page);
  assert.ok(saved, "the first save made the data file");
  return { page, saved };
}

test("a save that IndexedDB refuses keeps the old figures, in the page and after a reload", async () => {
  const { page, saved } = await pageAfterASave();
  await page.evaluate(() => {
    IDBObjectStore.prototype.put = function () {
      throw new DOMException("the storage is full", "QuotaExceededError");
    };
  });
  await saveFigures(page, ["4400000000000", "600000000000", "114000000"]);
  assert.deepEqual(await dataFile(page), saved, "the refused save changed nothing");
  assert.deepEqual(await h.dataFileAfterReload(page), saved, "the old figures are the ones kept");
  assert.deepEqual(page.errors, []);
});

// The new file is written back under its own name first, then renamed over
// the old one: a refusal of the second write-back is a save not kept, and
// is said as one.
test("a save whose rename IndexedDB refuses says it was not kept, and the old figures stay", async () => {
  const { page, saved } = await pageAfterASave();
  await page.evaluate(() => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (value, key) {
      if (String(key).endsWith("/KORVALDT.DAT")) throw new DOMException("the storage is full", "QuotaExceededError");
      return put.call(this, value, key);
    };
  });
  await saveFigures(page, ["4400000000000", "600000000000", "114000000"]);
  await refusedSaveGoesOn(page, /Could not save KORVALDT\.DAT: .*Press any key\./);
  assert.deepEqual(await h.dataFileAfterReload(page), saved, "the old figures are the ones kept");
  assert.deepEqual(page.errors, []);
});

// Another tab of the same browser profile as `page` (the same IndexedDB),
// once its clock runs.
async function anotherTab(page) {
  const tab = await page.browserContext().newPage();
  tab.errors = [];
  tab.on("pageerror", (error) => tab.errors.push(error.message));
  await tab.setViewport({ width: 800, height: 600 });
  await tab.goto(suite.address);
  await h.until(tab, (s) => s.running && s.step >= 18, "the other tab's first second");
  return tab;
}

// The data file as IndexedDB holds it, whatever any tab holds in memory.
const storedFile = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const opening = indexedDB.open("/data");
  opening.onerror = () => reject(opening.error);
  opening.onsuccess = () => {
    const reading = opening.result.transaction("FILE_DATA").objectStore("FILE_DATA").get("/data/KORVALDT.DAT");
    reading.onerror = () => reject(reading.error);
    reading.onsuccess = () => {
      opening.result.close();
      resolve(reading.result ? Array.from(reading.result.contents) : null);
    };
  };
}));

// The tab's next save held before its write-back number `held` (from 0)
// until window.letGo(); window.heldAt tells when it is.
async function holdSave(page, held, figures) {
  await page.evaluate((k) => {
    const writeBack = Module.page.writeBack;
    let calls = 0;
    Module.page.writeBack = (paths) => {
      if (calls++ !== k) return writeBack(paths);
      window.heldAt = k;
      return new Promise((go) => { window.letGo = go; }).then(() => writeBack(paths));
    };
  }, held);
  await keysThenGrab(page, async () => { for (const key of ["h", "u"]) await page.keyboard.press(key); }, 2);
  for (const figure of figures)
    await keysThenGrab(page, async () => { await page.keyboard.type(figure); await page.keyboard.press("Enter"); }, figure.length + 1, 2);
  await page.keyboard.press("y");
  await page.keyboard.press("Enter");
  await page.waitForFunction((k) => window.heldAt === k, { polling: 20, timeout: 10000 }, held);
}

// Tab A saves; B opens; A saves again; B's save is held at each of its
// write-backs in turn while A saves a third time. B's stale copy of the
// folder must never reach IndexedDB: B let go saves its own figures, B
// closed leaves A's last, and a program started again reads what is stored.
test("two tabs saving in turn: a save never undoes the other tab's newer one, at any step of it", async () => {
  const figures = (debt) => [debt, "500000000000", "113000000"];
  for (const held of [0, 1]) {
    const a = await h.openPage(suite.browser, suite.address);
    await h.until(a, (s) => s.step >= 18, "the first second");
    await saveFigures(a, figures("4300000000000"));
    const b = await anotherTab(a);
    await saveFigures(a, figures("4400000000000"));
    const second = await dataFile(a);
    assert.deepEqual(await storedFile(a), second, "A's second save stored");
    await holdSave(b, held, figures("4500000000000"));
    assert.deepEqual(await storedFile(a), second, "B held before its write-back " + held);
    await saveFigures(a, figures("4600000000000"));
    const third = await dataFile(a);
    assert.deepEqual(await storedFile(a), third, "A's third save, B held before its write-back " + held);
    if (held === 0) {
      await b.evaluate(() => window.letGo());
      await h.untilAccepting(b, "commands");
      const own = await dataFile(b);
      assert.notDeepEqual(own, third);
      assert.deepEqual(await storedFile(a), own, "B's save, let go, stored whole");
      // A, started again, reads the figures B stored.
      await a.keyboard.press("q");
      await h.until(a, (s) => !s.running, "A ended");
      await a.keyboard.press("x");
      await h.until(a, (s) => s.starts === 2 && s.running, "A started again");
      assert.deepEqual(await dataFile(a), own, "A started again on B's figures");
    } else {
      await b.close();
      const c = await anotherTab(a);
      assert.deepEqual(await dataFile(c), third, "B closed mid-save: A's last save is what a new tab reads");
      await c.close();
    }
    assert.deepEqual([...a.errors, ...b.errors], []);
    await a.browserContext().close();
  }
});

// Twenty tabs, each in the update dialog with figures of its own typed and
// Y answered, all press Enter at once: IndexedDB holds one tab's record whole,
// the record that tab saved, and a tab opened after reads it.
test("twenty tabs saving at once leave one tab's save whole", async () => {
  const a = await h.openPage(suite.browser, suite.address);
  await h.until(a, (s) => s.step >= 18, "the first second");
  const tabs = [a];
  while (tabs.length < 20) tabs.push(await anotherTab(a));
  for (const [i, tab] of tabs.entries()) {
    const figures = [String(4300000000000 + i), "500000000000", String(113000000 + i)];
    await keysThenGrab(tab, async () => { for (const key of ["h", "u"]) await tab.keyboard.press(key); }, 2);
    for (const figure of figures)
      await keysThenGrab(tab, async () => { await tab.keyboard.type(figure); await tab.keyboard.press("Enter"); }, figure.length + 1, 2);
    await keysThenGrab(tab, () => tab.keyboard.press("y"), 1, 2);
  }
  await Promise.all(tabs.map((tab) => tab.keyboard.press("Enter")));
  await Promise.all(tabs.map((tab) => h.untilAccepting(tab, "commands")));
  const stored = await storedFile(a);
  const own = await Promise.all(tabs.map(dataFile));
  assert.equal(new Set(own.map(String)).size, 20, "each tab saved its own figures");
  assert.ok(own.some((record) => String(record) === String(stored)), "IndexedDB holds " + stored);
  const later = await anotherTab(a);
  assert.deepEqual(await dataFile(later), stored, "a tab opened after reads the stored record");
  assert.deepEqual(tabs.flatMap((tab) => tab.errors), []);
  await a.browserContext().close();
});

// Every page is the same process to Emscripten, so what a tab closed in the
// middle of a save left cannot wait for its writer to end: it goes at the
// next start, from IndexedDB too.
test("what a save cut short left in IndexedDB is gone at the next start", async () => {
  const page = await h.openPage(suite.browser, suite.address);
  await h.until(page, (s) => s.step >= 18, "the first second");
  await page.evaluate(async () => {
    FS.writeFile("/data/.KORVALDT.DAT.42-1", "1,2,3\r\n");
    await new Promise((done) => FS.syncfs(false, done));
  });
  const folder = () => page.evaluate(() => FS.readdir("/data").filter((name) => name !== "." && name !== ".."));
  await h.dataFileAfterReload(page);
  assert.deepEqual(await folder(), [], "the page's folder after the reload");
  await h.dataFileAfterReload(page);
  assert.deepEqual(await folder(), [], "the page's folder after a second reload");
  assert.deepEqual(page.errors, []);
});

test("a save over the storage quota, which aborts IndexedDB's transaction, fails as any refused save does", async () => {
  const page = await h.openPage(suite.browser, suite.address);
  await h.until(page, (s) => s.step >= 18, "the first second");
  const cdp = await page.createCDPSession();
  const origin = new URL(suite.address).origin;
  await cdp.send("Storage.overrideQuotaForOrigin", { origin, quotaSize: 1 });
  await saveFigures(page, ["4300000000000", "500000000000", "113000000"]);
  await refusedSaveGoesOn(page, /Could not save KORVALDT\.DAT: the disk is full\. Press any key\./);
  assert.equal(await dataFile(page), null, "no file made");
  // With room again, the next save is kept.
  await cdp.send("Storage.overrideQuotaForOrigin", { origin });
  await saveFigures(page, ["4300000000000", "500000000000", "113000000"]);
  const saved = await dataFile(page);
  assert.ok(saved, "the save with room made the data file");
  assert.deepEqual(await h.dataFileAfterReload(page), saved, "kept across the reload");
  assert.deepEqual(page.errors, []);
});

test("without IndexedDB the clock runs on the built-in figures, and a save says it cannot be kept", async () => {
  const page = await h.openPage(suite.browser, null);
  const messages = [];
  page.on("console", (message) => messages.push(message.text()));
  await page.evaluateOnNewDocument(() => Object.defineProperty(window, "indexedDB", { get: () => undefined }));
  await page.goto(suite.address);
  await h.until(page, (s) => s.running && s.step >= 18, "the first second");
  const first = [await h.grab(page)];
  assertSameScreens(first, h.runNative(native, h.tempDir(), clock, [], first), "the built-in figures");
  await saveFigures(page, ["4300000000000", "500000000000", "113000000"]);
  await refusedSaveGoesOn(page, /Could not save KORVALDT\.DAT: access is refused\. Press any key\./);
  assert.equal(await dataFile(page), null, "no file made");
  assert.deepEqual(page.errors, []);
  assert.deepEqual(messages.filter((text) => /abort/i.test(text)), []);
});

test("a key right after T leaves the page its turns through the house view's opening", async () => {
  const page = await h.openPage(suite.browser, suite.address);
  await h.until(page, (s) => s.step >= 18, "the first second");
  // The page's own timer, every 20 ms, as the house view opens: the longest
  // gap between its runs. An opening that kept the page's turns would be
  // seconds; a second leaves room for five chromiums on a loaded machine.
  await page.evaluate(() => {
    let last = performance.now();
    window.longestGap = 0;
    window.gapTimer = setInterval(() => {
      const now = performance.now();
      window.longestGap = Math.max(window.longestGap, now - last);
      last = now;
    }, 20);
  });
  const shot = await keysThenGrab(page, async () => { await page.keyboard.press("t"); await page.keyboard.press("x"); }, 2, 90);
  const gap = await page.evaluate(() => { clearInterval(window.gapTimer); return window.longestGap; });
  assert.ok(gap < 1000, "the longest the page went without a turn: " + gap + " ms");
  const keys = (await h.until(page, () => true, "the page")).keys;
  assertSameScreens([shot], h.runNative(native, h.tempDir(), clock, keys, [shot]), "the house view");
});

test("Ctrl+C in the dialog: the report on the canvas as the console shows it, a key, the end, a click starts again", async () => {
  const page = await h.openPage(suite.browser, suite.address);
  await h.until(page, (s) => s.step >= 18, "the first second");
  await keysThenGrab(page, async () => { for (const key of ["h", "u"]) await page.keyboard.press(key); }, 2);
  await page.keyboard.down("Control");
  await page.keyboard.press("c");
  await page.keyboard.up("Control");
  await h.until(page, (s) => !s.running, "the report");
  // Light grey on black, text on rows 2 ("*Break*") and 4 ("Hit any key to
  // return to system") only, as wide as the texts.
  const inked = (shot, row) => {
    let right = -1;
    for (let y = (row - 1) * 16; y < row * 16; y++)
      for (let x = 0; x < 640; x++) if (shot.pixels[y * 640 + x] !== 0) right = Math.max(right, x);
    return right < 0 ? 0 : Math.floor(right / 8) + 1;
  };
  const report = await h.grab(page);
  assert.ok(report.pixels.every((p) => p === 0 || p === 7), "light grey on black");
  assert.deepEqual([1, 2, 3, 4, 5].map((row) => inked(report, row)), [0, 7, 0, 31, 0]);
  // Keys struck in the first quarter second after the report are dropped,
  // not taken as the answer.
  await new Promise((resolve) => setTimeout(resolve, 600));
  await page.keyboard.press("x");  // the key the report waits for
  await page.waitForFunction(() => {
    const data = document.getElementById("screen").getContext("2d").getImageData(0, 4 * 16, 640, 4 * 16).data;
    return data.some((v, i) => i % 4 !== 3 && v !== 0);
  }, { polling: 20, timeout: 5000 });  // the end message below
  await page.click("#screen");
  await h.until(page, (s) => s.starts === 2 && s.running && s.step >= 18, "the program started again");
  const restarted = [await h.grab(page)];
  assertSameScreens(restarted, h.runNative(native, h.tempDir(), clock, [], restarted), "started again");
  assert.deepEqual(page.errors, []);
});

test("a clock= that is no real date and time says so on the canvas instead of starting", async () => {
  const page = await h.openPage(suite.browser, suite.address.replace("1993-03-15", "1993-02-30"));
  await page.waitForFunction(() => {
    const data = document.getElementById("screen").getContext("2d").getImageData(0, 0, 640, 16).data;
    return data.some((v, i) => i % 4 !== 3 && v !== 0);
  }, { polling: 20, timeout: 10000 });
  const shot = await h.grab(page);
  assert.ok(shot.pixels.every((p) => p === 0 || p === 7), "light grey on black");
  assert.equal((await h.until(page, () => true, "the page")).starts, 0, "the program never started");
});

test("a bad clock= is quoted, escaped and cut on the canvas, as the program's own messages are", async () => {
  const page = await h.openPage(suite.browser, suite.address.replace(/clock=.*/, "clock=1993%0D%0A" + "9".repeat(60000)));
  await page.waitForFunction(() => Module.page.accepting === "ended", { polling: 20, timeout: 10000 });
  const rows = (await screenText(page)).split("\n").filter((row) => row !== "");
  assert.equal(rows.length, 2, "two rows: " + JSON.stringify(rows));
  assert.equal(rows.join(""), "debtclock: bad clock=\"1993\\r\\n" + "9".repeat(54) + "...\" (use clock=YYYY-MM-DD+HH:MM:SS)");
  assert.deepEqual(page.errors, []);
});

// A screen wake lock that logs what the page asks of it, or refuses.
function fakeWakeLock(refusing) {
  window.wakeLog = [];
  Object.defineProperty(navigator, "wakeLock", { value: {
    request(type) {
      window.wakeLog.push("request " + type);
      if (refusing) return Promise.reject(new DOMException("not allowed", "NotAllowedError"));
      const lock = new EventTarget();
      lock.release = () => { window.wakeLog.push("release"); lock.dispatchEvent(new Event("release")); return Promise.resolve(); };
      return Promise.resolve(lock);
    },
  } });
}

test("full screen holds the screen awake and lets go on leaving it; a browser that refuses breaks nothing", async () => {
  for (const refuse of [false, true]) {
    const page = await h.openPage(suite.browser, null);
    await page.evaluateOnNewDocument(fakeWakeLock, refuse);
    await page.goto(suite.address);
    await h.until(page, (s) => s.running && s.step >= 18, "the first second");
    await altEnter(page);
    await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 });
    await page.waitForFunction(() => wakeLog.length === 1, { timeout: 5000 });
    await altEnter(page);
    await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 5000 });
    if (!refuse) await page.waitForFunction(() => wakeLog.length === 2, { timeout: 5000 });
    assert.deepEqual(await page.evaluate(() => wakeLog), refuse ? ["request screen"] : ["request screen", "release"]);
    const { step } = await h.until(page, () => true, "the page");
    await h.until(page, (s) => s.step >= step + 5, "the clock going on");
    assert.deepEqual(page.errors, []);
  }
});

test("an app installed to a home screen, which opens in full screen, holds the screen awake from the start", async () => {
  const page = await h.openPage(suite.browser, null);
  await page.evaluateOnNewDocument(fakeWakeLock, false);
  // This chromium cannot emulate the display mode: the page is told it.
  await page.evaluateOnNewDocument(() => {
    const matchMedia = window.matchMedia.bind(window);
    window.matchMedia = (query) => (/display-mode: *fullscreen/.test(query)
      ? Object.assign(new EventTarget(), { matches: true, media: query }) : matchMedia(query));
  });
  await page.goto(suite.address);
  await h.until(page, (s) => s.running && s.step >= 18, "the first second");
  assert.deepEqual(await page.evaluate(() => wakeLog), ["request screen"]);
  assert.deepEqual(page.errors, []);
});
