// Pictures for the web tests: the canvas read from the page, PNG files decoded by the browser,
// and the measures the desktop tests use (tests/support/image.cpp): differing pixels and the
// centres of the red, green and blue gears.
import fs from 'node:fs';

// RGBA pixels of a drawn canvas or of an image at url, decoded in the page: {width, height, data}.
async function pixelsIn(page, source) {
  const result = await page.evaluate(async (source) => {
    let element;
    if (source.url) {
      element = new Image();
      element.src = source.url;
      await element.decode();
    } else {
      element = document.getElementById('canvas');
    }
    const width = element.naturalWidth || element.width, height = element.naturalHeight || element.height;
    const scratch = document.createElement('canvas');
    scratch.width = width;
    scratch.height = height;
    const context = scratch.getContext('2d');
    context.drawImage(element, 0, 0);
    const data = context.getImageData(0, 0, width, height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return {width, height, data: btoa(text)};
  }, source);
  return {width: result.width, height: result.height, data: Buffer.from(result.data, 'base64')};
}

export function canvasPixels(page) { return pixelsIn(page, {}); }

export function pngPixels(page, file) {
  return pixelsIn(page, {url: 'data:image/png;base64,' + fs.readFileSync(file).toString('base64')});
}

// Share of pixels that differ by more than tolerance in any channel.
export function differingShare(a, b, tolerance) {
  if (a.width !== b.width || a.height !== b.height) return 1;
  let differing = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    for (let c = 0; c < 3; c++) {
      if (Math.abs(a.data[i + c] - b.data[i + c]) > tolerance) {
        differing++;
        break;
      }
    }
  }
  return differing / (a.width * a.height);
}

// The centre of the pixels mostly of channel 0, 1 or 2 (the red, green and blue gears).
export function centroidOf(image, channel) {
  let sumX = 0, sumY = 0, pixels = 0;
  for (let y = 0; y < image.height; y++) {
    for (let x = 0; x < image.width; x++) {
      const p = (y * image.width + x) * 4;
      const own = image.data[p + channel];
      const others = image.data[p + (channel + 1) % 3] + image.data[p + (channel + 2) % 3];
      if (own > 40 && own * 2 > others * 3) {
        sumX += x;
        sumY += y;
        pixels++;
      }
    }
  }
  return pixels > 0 ? {x: sumX / pixels, y: sumY / pixels, pixels} : {x: 0, y: 0, pixels: 0};
}
