"use strict";
// The page as a phone shows it (puppeteer's iPhone 13, touch on), for the
// web page's documentation.
//
// usage: NODE_PATH=tests/web/node_modules node tests/web/phone_picture.js SITE-DIR OUT.png
const { KnownDevices } = require("puppeteer-core");
const h = require("./harness");

(async () => {
  const [site, out] = process.argv.slice(2);
  const server = await h.serve(site);
  const browser = await h.launch();
  try {
    const page = await h.openPage(browser, null);
    await page.emulate(KnownDevices["iPhone 13"]);
    await page.goto("http://127.0.0.1:" + server.address().port + "/?clock=1993-03-15+12:00:00");
    // A few cars into the parade.
    await h.until(page, (s) => s.running && s.step >= 200, "a few cars", 30000);
    await page.screenshot({ path: out });
  } finally {
    await browser.close();
    server.close();
  }
})();
