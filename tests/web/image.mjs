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

// RGBA pixels of a binary PPM file (P6, 255 levels, top row first), as canvasPixels gives them.
export function ppmPixels(file) {
  const bytes = fs.readFileSync(file);
  const header = bytes.toString('latin1', 0, 64).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  if (!header) throw new Error(`${file} is not a binary PPM of 255 levels`);
  const width = Number(header[1]), height = Number(header[2]);
  const rgb = bytes.subarray(header[0].length);
  if (rgb.length !== width * height * 3) throw new Error(`${file} holds ${rgb.length} bytes of pixels, not ${width * height * 3}`);
  const data = Buffer.alloc(width * height * 4, 255);
  for (let i = 0; i < width * height; i++) rgb.copy(data, i * 4, i * 3, i * 3 + 3);
  return {width, height, data};
}

// How picture b departs from picture a of the same size: pixels that differ by more than levels in
// any channel, the largest difference in any channel, and of those pixels the ones that a's pixels
// within one step do not explain. A neighbour explains a channel by its own value or by the value
// its surface takes one step further, towards the pixel (twice its value less that of the pixel
// beyond it); a channel of b outside what the eight neighbours and the pixel itself explain, by
// more than levels, is unexplained. A primitive's or a texel's edge moved by a pixel is explained;
// a wrong colour inside a face is not.
export function frameDeparture(a, b, levels) {
  if (a.width !== b.width || a.height !== b.height) throw new Error(`${b.width}x${b.height} against ${a.width}x${a.height}`);
  const at = (x, y, c) => a.data[(Math.min(a.height - 1, Math.max(0, y)) * a.width + Math.min(a.width - 1, Math.max(0, x))) * 4 + c];
  const result = {differing: 0, largest: 0, unexplained: 0, firstUnexplained: null};
  for (let y = 0; y < a.height; y++) {
    for (let x = 0; x < a.width; x++) {
      const p = (y * a.width + x) * 4;
      let delta = 0;
      for (let c = 0; c < 3; c++) delta = Math.max(delta, Math.abs(a.data[p + c] - b.data[p + c]));
      result.largest = Math.max(result.largest, delta);
      if (delta <= levels) continue;
      result.differing++;
      let explained = true;
      for (let c = 0; c < 3 && explained; c++) {
        let low = a.data[p + c], high = low;
        for (let dy = -1; dy <= 1; dy++) {
          for (let dx = -1; dx <= 1; dx++) {
            const near = at(x + dx, y + dy, c), further = 2 * near - at(x + 2 * dx, y + 2 * dy, c);
            low = Math.min(low, near, further);
            high = Math.max(high, near, further);
          }
        }
        explained = b.data[p + c] >= low - levels && b.data[p + c] <= high + levels;
      }
      if (!explained) {
        result.unexplained++;
        if (!result.firstUnexplained) result.firstUnexplained = {x, y, a: [...a.data.subarray(p, p + 3)], b: [...b.data.subarray(p, p + 3)]};
      }
    }
  }
  return result;
}
