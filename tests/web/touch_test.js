"use strict";
// The page on a phone, by touch alone: the buttons for the keys the screen
// on show takes, a tap on the picture as "any key", and the device's own
// keyboard in a typed entry; every screen compared pixel for pixel with the
// native program run headless over the same clock steps with the same keys.
//
// usage: DEBTCLOCK_NATIVE=build/debtclock DEBTCLOCK_SITE=build-web/site node --test touch_test.js
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { after, before, test } = require("node:test");
const { KnownDevices } = require("puppeteer-core");
const h = require("./harness");

const suite = h.servedSite({ before, after });
const { native, clock } = suite;
const phone = KnownDevices["iPhone 13"];

const tap = (page, key) => () => page.tap('#keys button[data-key="' + key + '"]');

// The device's keyboard: text put into the focused field, with no keydown
// that names the key, as a phone's keyboard gives it.
const typeOnScreen = (page, text) => async () => {
  for (const character of text) await page.keyboard.sendCharacter(character);
};
const field = (page) => page.$eval("#entry", (entry) => entry.value);

async function canvasBox(page) {
  return page.evaluate(() => {
    const box = document.getElementById("screen").getBoundingClientRect();
    return { left: box.left, top: box.top, right: box.right, bottom: box.bottom, width: box.width,
             viewWidth: innerWidth, viewHeight: innerHeight };
  });
}

// The canvas's box once the page has refit it: of another size than `from`,
// and then the same in two readings 200 ms apart, for up to 5 s (a loaded
// machine may show the old size for a while after the window changed).
async function refitCanvasBox(page, from) {
  const size = (b) => (b.right - b.left) + "x" + (b.bottom - b.top);
  const place = (b) => [b.left, b.top, b.right, b.bottom].join(" ");
  let box = await canvasBox(page);
  for (let i = 0; i < 25; i++) {
    await new Promise((resolve) => setTimeout(resolve, 200));
    const again = await canvasBox(page);
    if (place(again) === place(box) && size(box) !== size(from)) break;
    box = again;
  }
  return box;
}

test("on a phone: the picture fills the width, and help, the update dialog, a save and its answers go by touch", async () => {
  const dir = h.tempDir();
  const page = await h.openPage(suite.browser, null);
  await page.emulate(phone);
  await page.goto(suite.address);
  await h.until(page, (s) => s.running && s.step >= 18, "the first second");
  await h.untilAccepting(page, "commands");
  const portrait = await canvasBox(page);
  assert.ok(portrait.width >= 0.9 * portrait.viewWidth, "the canvas across the width: " + JSON.stringify(portrait));
  assert.ok(portrait.bottom <= portrait.viewHeight, "not cropped");
  // The buttons are below the picture, never on it.
  const buttonsTop = await page.$eval("#bar", (bar) => bar.getBoundingClientRect().top);
  assert.ok(buttonsTop >= portrait.bottom, "the buttons below the picture");

  const grabs = [];
  grabs.push(await h.keysThenGrab(page, tap(page, "h"), 1));  // help
  grabs.push(await h.keysThenGrab(page, () => page.tap("#screen"), 1));  // a tap is any key: back
  grabs.push(await h.keysThenGrab(page, tap(page, "h"), 1));
  await h.untilAccepting(page, "help");
  grabs.push(await h.keysThenGrab(page, tap(page, "u"), 1));  // the update dialog
  await h.untilAccepting(page, "number");
  assert.equal(await page.evaluate(() => document.activeElement.id), "entry", "the field has the focus");
  assert.equal(await page.$eval("#entry", (entry) => entry.inputMode), "decimal");
  // A figure typed, cleared with Esc, typed again (the E a button of its
  // own, as the minus is) and entered; the field shows what the program was
  // given all along.
  await h.keysThenGrab(page, typeOnScreen(page, "77"), 2, 2);
  grabs.push(await h.keysThenGrab(page, tap(page, "-"), 1, 2));
  assert.equal(await field(page), "77-");
  await h.keysThenGrab(page, tap(page, "Escape"), 1, 2);
  assert.equal(await field(page), "");
  await h.keysThenGrab(page, typeOnScreen(page, "4.3"), 3, 2);
  await h.keysThenGrab(page, tap(page, "E"), 1, 2);
  await h.keysThenGrab(page, typeOnScreen(page, "12"), 2, 2);
  assert.equal(await field(page), "4.3E12");
  grabs.push(await h.keysThenGrab(page, tap(page, "Enter"), 1, 2));
  assert.equal(await field(page), "", "the field empty for the next figure");
  // A keyboard that gives keydowns too, and its Backspace.
  await h.keysThenGrab(page, () => page.keyboard.type("5000000000009"), 13, 2);
  grabs.push(await h.keysThenGrab(page, () => page.keyboard.press("Backspace"), 1, 2));
  assert.equal(await field(page), "500000000000");
  await h.keysThenGrab(page, tap(page, "Enter"), 1, 2);
  await h.keysThenGrab(page, typeOnScreen(page, "113000000"), 9, 2);
  await h.keysThenGrab(page, tap(page, "Enter"), 1, 2);
  await h.untilAccepting(page, "text");
  grabs.push(await h.keysThenGrab(page, tap(page, "y"), 3, 20));  // Yes, saved
  await h.untilAccepting(page, "commands");
  const keys = (await h.until(page, () => true, "the page")).keys;
  h.assertSameScreens(grabs, h.runNative(native, dir, clock, keys, grabs), "by touch");
  const saved = fs.readFileSync(path.join(dir, "KORVALDT.DAT"));
  assert.deepEqual(await h.dataFile(page), Array.from(saved), "the data file written as natively");

  // After a reload the saved figures are there; No saves nothing.
  assert.deepEqual(await h.dataFileAfterReload(page), Array.from(saved), "the data file kept across the reload");
  await h.untilAccepting(page, "commands");
  await h.keysThenGrab(page, tap(page, "h"), 1, 2);
  await h.keysThenGrab(page, tap(page, "u"), 1, 2);
  for (let i = 0; i < 3; i++) await h.keysThenGrab(page, tap(page, "Enter"), 1, 2);
  await h.untilAccepting(page, "text");
  await h.keysThenGrab(page, tap(page, "n"), 3, 20);
  await h.untilAccepting(page, "commands");
  assert.deepEqual(await h.dataFile(page), Array.from(saved), "No saved nothing");

  // On its side the phone fits the picture again, whole.
  const upright = await canvasBox(page);
  await page.setViewport({ ...phone.viewport, width: phone.viewport.height, height: phone.viewport.width, isLandscape: true });
  await page.waitForFunction(() => document.getElementById("screen").getBoundingClientRect().bottom <= innerHeight &&
                                   innerWidth > innerHeight, { polling: 50, timeout: 5000 });
  const landscape = await refitCanvasBox(page, upright);
  assert.ok(landscape.right <= landscape.viewWidth && landscape.left >= 0 && landscape.top >= 0, "not cropped");
  assert.ok(landscape.bottom - landscape.top >= 0.75 * landscape.viewHeight, "most of the height: " + JSON.stringify(landscape));
  const buttonsLeft = await page.$eval("#bar", (bar) => bar.getBoundingClientRect().left);
  assert.ok(buttonsLeft >= landscape.right, "the buttons beside the picture, " + buttonsLeft + " against " + landscape.right);
  const reloadKeys = (await h.until(page, () => true, "the page")).keys.filter((key) => key.start === 1);
  const turned = [await h.grab(page)];
  h.assertSameScreens(turned, h.runNative(native, dir, clock, reloadKeys, turned), "on its side");
  assert.deepEqual(page.errors, []);
});

// Where the picture is, to the pixel, once the page has laid itself out
// after a change.
async function settledBox(page) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  return canvasBox(page);
}

test("on a phone upright the picture is at the top with the controls and the words right under it; on its side the update dialog's controls fit; the picture never moves as they change", async () => {
  const page = await h.openPage(suite.browser, null);
  await page.emulate(phone);
  await page.goto(suite.address);
  await h.untilAccepting(page, "commands");
  const upright = await settledBox(page);
  assert.ok(upright.top <= 1 && upright.left <= 1, "the picture at the top: " + JSON.stringify(upright));
  const below = await page.evaluate(() => ["bar", "about"].map((id) => document.getElementById(id).getBoundingClientRect())
    .map((box) => ({ top: box.top, bottom: box.bottom })));
  assert.ok(below[0].top >= upright.bottom && below[0].top <= upright.bottom + 8, "the controls right under the picture: " + JSON.stringify(below));
  assert.ok(below[1].top <= below[0].bottom + 24, "the words right under the controls: " + JSON.stringify(below));

  // The picture stays put whatever the controls and the read-out do.
  const staysPut = async (box, what) => assert.deepEqual(await settledBox(page), box, "the picture moved: " + what);
  await page.tap("#read-figures");
  await page.waitForFunction(() => document.getElementById("readout").textContent !== "");
  await staysPut(upright, "the read-out");
  await tap(page, "h")();
  await h.untilAccepting(page, "help");
  await staysPut(upright, "the help screen's buttons");
  await tap(page, "u")();
  await h.untilAccepting(page, "number");
  await staysPut(upright, "the dialog's controls");

  // On its side, in the dialog: every control on the screen, beside the
  // picture.
  await page.setViewport({ ...phone.viewport, width: phone.viewport.height, height: phone.viewport.width, isLandscape: true });
  await page.waitForFunction(() => innerWidth > innerHeight);
  const side = await settledBox(page);
  const controls = await page.$$eval("#bar button, #bar input", (all) => all.map((control) => {
    const box = control.getBoundingClientRect();
    return { name: control.textContent || control.id, top: box.top, bottom: box.bottom, left: box.left, right: box.right };
  }));
  assert.ok(controls.length >= 8, JSON.stringify(controls));
  for (const control of controls)
    assert.ok(control.top >= 0 && control.bottom <= side.viewHeight && control.left >= side.right &&
              control.right <= side.viewWidth, "on the screen beside the picture: " + JSON.stringify(control) + " " + JSON.stringify(side));
  await page.tap("#read-figures");
  await staysPut(side, "the read-out on its side");
  for (const key of ["Enter", "Enter", "Enter"]) await tap(page, key)();
  await h.untilAccepting(page, "text");
  await staysPut(side, "the save question's controls");
  await tap(page, "n")();
  await h.untilAccepting(page, "commands");
  await staysPut(side, "the main screen's buttons");
  assert.deepEqual(page.errors, []);
});

// A desktop window, or a tablet on its side: the bar under the picture,
// whatever its read-out and its keys for the screen on show, leaves the
// picture where it was, from the smallest window the page fits in to a
// large screen.
test("in a desktop window of any size and on a tablet on its side the picture never moves as the read-out and the screens change", async () => {
  for (const [width, height, hasTouch] of [[800, 600, false], [1024, 768, false], [1280, 1024, false], [1366, 768, false],
                                           [1920, 1080, false], [800, 600, true], [1366, 768, true]]) {
    const page = await h.openPage(suite.browser, null);
    await page.setViewport({ width, height, hasTouch });
    await page.goto(suite.address);
    await h.untilAccepting(page, "commands");
    const shown = await settledBox(page);
    const staysPut = async (what) => assert.deepEqual(await settledBox(page), shown,
      "the picture moved at " + width + "x" + height + (hasTouch ? " with touch" : "") + ": " + what);
    await page.click("#read-figures");
    await page.waitForFunction(() => document.getElementById("readout").textContent !== "");
    await staysPut("the read-out");
    // The keys to the program, not to the button just pressed.
    await page.focus("#screen");
    await page.keyboard.press("h");
    await h.untilAccepting(page, "help");
    await staysPut("the help screen");
    await page.keyboard.press("u");
    await h.untilAccepting(page, "number");
    await staysPut("the update dialog");
    for (const key of ["Enter", "Enter", "Enter"]) await page.keyboard.press(key);
    await h.untilAccepting(page, "text");
    await staysPut("the save question");
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

test("with a keyboard and no touch screen there are no key buttons, and a click on the picture on the main screen is no key", async () => {
  const page = await h.openPage(suite.browser, suite.address);
  await h.until(page, (s) => s.running && s.step >= 18, "the first second");
  await h.untilAccepting(page, "commands");
  assert.equal(await page.$eval("#keys", (keys) => keys.children.length), 0);
  await page.click("#screen");
  const { step } = await h.until(page, () => true, "the page");
  await h.until(page, (s) => s.step >= step + 5, "a few steps");
  assert.deepEqual((await h.until(page, () => true, "the page")).keys, []);
});
