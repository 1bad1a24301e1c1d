"use strict";
// The web page's costs in Debian's chromium against a plain JavaScript debt
// clock in the same browser and the same run: the CPU share of one core and
// the memory (proportional set size) of all the browser's processes over 20
// seconds after 5, the time from navigation to the first frame, and the size
// of the site, as stored and as a server's gzip sends it. Prints each figure
// with PASS or FAIL; exit status 1 on a FAIL. A third page, a bare canvas
// patch each clock step, is measured the same way: what the browser alone
// costs at the page's rate of change, which the page stays within.
//
// usage: node web_page.js SITE-DIR   (NODE_PATH: tests/web/node_modules)
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const h = require("../tests/web/harness");

const site = process.argv[2];
const warmSeconds = Number(process.env.BENCH_WARM_SECONDS || 5);
const measuredSeconds = Number(process.env.BENCH_WEB_SECONDS || 20);
// Chromium's own start-up work goes on for about half a minute after launch
// and ends with a purge that frees some 10 MB; measured before it, the first
// page would carry it. Both pages are measured after it.
const settleSeconds = Number(process.env.BENCH_SETTLE_SECONDS || 35);
const ticksPerSecond = 100;  // USER_HZ of /proc/PID/stat

// The browser and every process below it.
function processTree(root) {
  const children = new Map();
  for (const name of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync("/proc/" + name + "/stat", "utf8");
      const parent = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(name));
    } catch (error) {
      // gone meanwhile
    }
  }
  const tree = [];
  for (const queue = [root]; queue.length;) {
    const pid = queue.pop();
    tree.push(pid);
    queue.push(...(children.get(pid) || []));
  }
  return tree;
}

// CPU seconds so far of the processes alive now, and their summed PSS in MB.
function sample(root) {
  let ticks = 0;
  let pssKb = 0;
  const cpu = new Map();
  for (const pid of processTree(root)) {
    try {
      const stat = fs.readFileSync("/proc/" + pid + "/stat", "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      const own = Number(fields[11]) + Number(fields[12]);  // utime + stime
      cpu.set(pid, own);
      ticks += own;
      const rollup = fs.readFileSync("/proc/" + pid + "/smaps_rollup", "utf8");
      pssKb += Number((/^Pss:\s+(\d+)/m.exec(rollup) || [0, 0])[1]);
    } catch (error) {
      // gone meanwhile
    }
  }
  return { cpu, seconds: ticks / ticksPerSecond, pssMb: pssKb / 1024 };
}

// CPU seconds spent between two samples by the processes of either.
function cpuBetween(first, last) {
  let ticks = 0;
  for (const [pid, own] of last.cpu) ticks += own - (first.cpu.get(pid) || 0);
  return ticks / ticksPerSecond;
}

const sleep = (seconds) => new Promise((resolve) => setTimeout(resolve, seconds * 1000));

async function measure(browser, url, ready) {
  const page = await h.openPage(browser, url);
  await page.waitForFunction(ready, { timeout: 15000, polling: 50 });
  await sleep(warmSeconds);
  const root = browser.process().pid;
  const first = sample(root);
  const began = Date.now();
  let peak = first.pssMb;
  for (let left = measuredSeconds; left > 0; left -= 1) {
    await sleep(Math.min(1, left));
    peak = Math.max(peak, sample(root).pssMb);
  }
  const last = sample(root);
  const wall = (Date.now() - began) / 1000;
  await page.close();
  await page.browserContext().close();
  return { cpuShare: (100 * cpuBetween(first, last)) / wall, pssMb: peak };
}

async function firstFrames(browser, url, runs) {
  const times = [];
  for (let i = 0; i < runs; i++) {
    const page = await h.openPage(browser, null);
    await page.goto(url);
    await page.waitForFunction(() => window.Module && Module.page.firstFrame !== undefined, { polling: 10 });
    times.push(await page.evaluate(() => Module.page.firstFrame));
    await page.close();
    await page.browserContext().close();
  }
  return times.sort((a, b) => a - b);
}

(async () => {
  const server = await h.serve(site);
  const plain = await h.serve(__dirname);
  const browser = await h.launch();
  await sleep(settleSeconds);
  const failed = [];
  const verdict = (ok, what) => {
    if (!ok) failed.push(what);
    return ok ? "PASS" : "FAIL";
  };
  try {
    const clockUrl = "http://127.0.0.1:" + server.address().port + "/";
    const plainUrl = "http://127.0.0.1:" + plain.address().port + "/plain_web_clock.html";
    const floorUrl = "http://127.0.0.1:" + plain.address().port + "/canvas_floor.html";
    const loaded = () => document.readyState === "complete";
    const ours = await measure(browser, clockUrl, () => window.Module && Module.page.running);
    const theirs = await measure(browser, plainUrl, loaded);
    const floor = await measure(browser, floorUrl, loaded);
    console.log("%s s measured after %s s, all of chromium's processes:", measuredSeconds, warmSeconds);
    console.log("  plain web clock  %s%% of a core, %s MB", theirs.cpuShare.toFixed(2), theirs.pssMb.toFixed(1));
    console.log("  the page         %s%% of a core %s (at most a quarter: %s%%), %s MB %s (at most %s MB)",
      ours.cpuShare.toFixed(2), verdict(ours.cpuShare <= theirs.cpuShare / 4, "cpu"),
      (theirs.cpuShare / 4).toFixed(2), ours.pssMb.toFixed(1), verdict(ours.pssMb <= theirs.pssMb, "memory"),
      theirs.pssMb.toFixed(1));
    // What this browser costs any page that shows each clock step, with no
    // program behind it (canvas_floor.html).
    console.log("  canvas patch     %s%% of a core, %s MB (a patch put on the canvas each clock step, no program)",
      floor.cpuShare.toFixed(2), floor.pssMb.toFixed(1));
    console.log("  the page         %s%% of a core %s (at most the canvas patch's)",
      ours.cpuShare.toFixed(2), verdict(ours.cpuShare <= floor.cpuShare, "cpu against the canvas patch"));
    const times = await firstFrames(browser, clockUrl, 7);
    const median = times[Math.floor(times.length / 2)];
    console.log("  first frame      %s ms after navigation, the median of 7 (%s to %s) %s (at most 60 ms)",
      median.toFixed(1), times[0].toFixed(1), times[times.length - 1].toFixed(1), verdict(median <= 60, "first frame"));
    // Every file of the site, as stored and as a server's gzip (level 6)
    // sends it; pictures go as they are, already compressed.
    let stored = 0;
    let sent = 0;
    for (const name of fs.readdirSync(site)) {
      const data = fs.readFileSync(path.join(site, name));
      stored += data.length;
      sent += name.endsWith(".png") ? data.length : zlib.gzipSync(data, { level: 6 }).length;
    }
    console.log("  the site         %s KB %s (at most 600 KB), %s KB gzipped %s (at most 250 KB)",
      (stored / 1024).toFixed(1), verdict(stored <= 600 * 1024, "site size"),
      (sent / 1024).toFixed(1), verdict(sent <= 250 * 1024, "site size gzipped"));
  } finally {
    await browser.close();
    server.close();
    plain.close();
  }
  process.exit(failed.length ? 1 : 0);
})();
