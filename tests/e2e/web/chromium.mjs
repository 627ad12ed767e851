// Headless Chromium as the browser test and the page frame's benchmark (bench/page_frame.mjs)
// start it: Debian's, with a profile folder of the caller's and nothing that reaches out to the
// network by itself.
import puppeteer from 'puppeteer-core';

export function launchChromium(profile, options = {}) {
  return puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    ...options,
  });
}
