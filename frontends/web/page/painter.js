// Paints the game's frames on one canvas. The game hands each frame over as the block of words
// frontends/web/frame_buffer.h lays out: fills, SVG sprites, texts in the game's font as the
// game laid them out (each line where the list puts it, at the size it gives), and thick lines
// with round caps, with the rectangles that changed since the frame before. Only those are
// painted again, each cleared and given every command that reaches into it, in order.
// Sprites are drawn from bitmaps made once per size and tint, from pictures decoded ahead of
// their first use; their SVG comes in one file, sprites.json (name -> SVG text).
"use strict";

const LexitrailPainter = (() => {
  const FONT = '"Lexitrail Sans"';
  const FORMAT = 1;
  const HEADER = 11, COMMAND = 14, LINE = 4, ALL = 0xffffffff;
  // Bitmaps kept for sprites: past this many pixels, those the last frame did not draw go.
  const BITMAP_PIXELS = 24e6;
  const utf8 = new TextDecoder();

  const colours = new Map();
  function css(rgba) {
    let s = colours.get(rgba);
    if (s) return s;
    const r = (rgba >>> 24) & 255, g = (rgba >>> 16) & 255, b = (rgba >>> 8) & 255;
    s = `rgba(${r},${g},${b},${(rgba & 255) / 255})`;
    if (colours.size > 512) colours.clear();
    colours.set(rgba, s);
    return s;
  }

  // One frame, read in place from its bytes (a copy the painter may keep).
  class Frame {
    constructor(bytes, names) {
      const words = bytes.byteLength >>> 2;
      this.u32 = new Uint32Array(bytes.buffer, bytes.byteOffset, words);
      this.i32 = new Int32Array(bytes.buffer, bytes.byteOffset, words);
      this.f32 = new Float32Array(bytes.buffer, bytes.byteOffset, words);
      this.bytes = bytes;
      const u = this.u32;
      if (words < HEADER || u[0] !== FORMAT || u[1] > words)
        throw new Error(`the game's frame is not one this page can read (format ${u[0]})`);
      this.strings = u[1] * 4;
      this.x = this.i32[3];
      this.y = this.i32[4];
      this.w = this.i32[5];
      this.h = this.i32[6];
      this.bg = u[7];
      this.count = u[8];
      this.damageCount = u[9] === ALL ? -1 : u[9];
      let at = HEADER;
      this.damageAt = at;
      at += Math.max(0, this.damageCount) * 4;
      for (let k = 0; k < u[10]; ++k, at += 3) names[u[at]] = this.string(u[at + 1], u[at + 2]);
      this.commandsAt = at;
      this.linesAt = at + this.count * COMMAND;
      this.names = names;
    }

    string(offset, length) {
      const from = this.strings + offset;
      return utf8.decode(this.bytes.subarray(from, from + length));
    }

    // Where command k starts, and its kind.
    at(k) {
      return this.commandsAt + k * COMMAND;
    }
    kind(k) {
      return this.u32[this.at(k)];
    }
    spriteName(k) {
      return this.names[this.u32[this.at(k) + 10]];
    }
    // Whether command k's extent reaches into the rectangle.
    reaches(k, x, y, w, h) {
      const i = this.i32, a = this.at(k) + 6;
      return i[a + 2] > 0 && i[a + 3] > 0 && i[a] < x + w && x < i[a] + i[a + 2] &&
             i[a + 1] < y + h && y < i[a + 1] + i[a + 3];
    }
  }

  class Painter {
    // `svgs` is a promise of the sprites' SVG texts by name (sprites.json).
    constructor(canvas, onSpriteReady, svgs) {
      this.canvas = canvas;
      this.ctx = canvas.getContext("2d");
      this.onSpriteReady = onSpriteReady;
      this.svgs = svgs;
      this.names = [];           // sprite id -> name, as frames name them
      this.sprites = new Map();  // name -> {image, ready, failed}
      this.bitmaps = new Map();  // "name|w|h|rgb" -> {canvas, used}
      this.bitmapPixels = 0;
      this.painted = 0;
      this.whole = true;         // the canvas does not hold the frame before the next one
      this.textPx = -1;          // the font size the context has now (-1: none set)
    }

    // The frame in these bytes (kept as they are: pass a copy).
    read(bytes) {
      return new Frame(bytes, this.names);
    }

    // The frame will not be painted (a newer one replaces it): the next is painted whole.
    skipped() {
      this.whole = true;
    }

    // Starts loading every sprite the frame draws; true when all of them can be drawn now.
    spritesReady(frame) {
      let ready = true;
      for (let k = 0; k < frame.count; ++k) {
        if (frame.kind(k) !== 1) continue;
        const s = this.sprite(frame.spriteName(k));
        if (!s.ready && !s.failed) ready = false;
      }
      return ready;
    }

    // Loads and decodes these sprites now, before a frame needs them; resolves when all are
    // ready or failed.
    preload(names) {
      return Promise.all(names.map((name) => this.sprite(name).done));
    }

    sprite(name) {
      let s = this.sprites.get(name);
      if (s) return s;
      const image = new Image();
      s = { image, ready: false, failed: false };
      this.sprites.set(name, s);
      const failed = (why) => {
        s.failed = true;
        console.warn(`sprite '${name}': ${why}`);
        this.onSpriteReady();
      };
      s.done = this.svgs.then((svgs) => new Promise((resolve) => {
        if (typeof svgs[name] !== "string") {
          failed("not in sprites.json");
          return resolve();
        }
        // The draw list gives each sprite the rectangle it fills, as the desktop fills it: a
        // picture is stretched to it (Firefox would otherwise keep the SVG's own proportions).
        const text = svgs[name].replace(/<svg\b(?![^>]*\bpreserveAspectRatio=)/,
                                        '<svg preserveAspectRatio="none"');
        const url = URL.createObjectURL(new Blob([text], { type: "image/svg+xml" }));
        image.onload = () => {
          // Decoded before it is first drawn, so the first frame with it does not wait.
          const decoded = image.decode ? image.decode().catch(() => {}) : Promise.resolve();
          decoded.then(() => {
            URL.revokeObjectURL(url);
            s.ready = true;
            resolve();
            this.onSpriteReady();
          });
        };
        image.onerror = () => {
          URL.revokeObjectURL(url);
          failed("its SVG in sprites.json cannot be drawn");
          resolve();
        };
        image.src = url;
      }), (e) => {
        failed(e.message);
      });
      return s;
    }

    paint(frame) {
      const ctx = this.ctx;
      ++this.painted;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.globalCompositeOperation = "source-over";
      if (this.whole || frame.damageCount < 0) {
        this.whole = false;
        ctx.fillStyle = css(frame.bg);
        ctx.fillRect(0, 0, this.canvas.width, this.canvas.height);
        this.area(frame, 0, 0, frame.w, frame.h, false);
      } else {
        const i = frame.i32;
        for (let d = 0; d < frame.damageCount; ++d) {
          const a = frame.damageAt + d * 4;
          this.area(frame, i[a], i[a + 1], i[a + 2], i[a + 3], true);
        }
      }
      this.sweep();
    }

    // The frame's commands that reach into one rectangle of the game's screen, clipped to it.
    area(frame, x, y, w, h, clear) {
      const ctx = this.ctx;
      ctx.save();
      ctx.translate(frame.x, frame.y);
      ctx.beginPath();
      ctx.rect(x, y, w, h);
      ctx.clip();
      if (clear) {
        ctx.fillStyle = css(frame.bg);
        ctx.fillRect(x, y, w, h);
      }
      this.textPx = -1;  // the text settings are set again after each save
      const whole = !clear;
      for (let k = 0; k < frame.count; ++k) {
        if (!whole && !frame.reaches(k, x, y, w, h)) continue;
        switch (frame.kind(k)) {
          case 0: this.fill(frame, k); break;
          case 1: this.drawSprite(frame, k); break;
          case 2: this.text(frame, k); break;
          case 3: this.line(frame, k); break;
        }
      }
      ctx.restore();
    }

    fill(frame, k) {
      const i = frame.i32, a = frame.at(k);
      this.ctx.fillStyle = css(frame.u32[a + 1]);
      this.ctx.fillRect(i[a + 2], i[a + 3], i[a + 4], i[a + 5]);
    }

    drawSprite(frame, k) {
      const i = frame.i32, a = frame.at(k);
      const name = frame.spriteName(k);
      const s = this.sprite(name);
      if (!s.ready) return;
      const color = frame.u32[a + 1];
      const w = i[a + 4], h = i[a + 5];
      if (w <= 0 || h <= 0) return;
      const ctx = this.ctx;
      ctx.globalAlpha = (color & 255) / 255;
      ctx.drawImage(this.bitmap(s.image, name, w, h, color), i[a + 2], i[a + 3]);
      ctx.globalAlpha = 1;
    }

    // The sprite drawn at w x h, its colours multiplied by the tint as SDL's colour mod does.
    bitmap(image, name, w, h, color) {
      const rgb = color >>> 8;
      const key = `${name}|${w}|${h}|${rgb}`;
      let b = this.bitmaps.get(key);
      if (!b) {
        const out = document.createElement("canvas");
        out.width = w;
        out.height = h;
        const t = out.getContext("2d");
        t.drawImage(image, 0, 0, w, h);
        if (rgb !== 0xffffff) {
          t.globalCompositeOperation = "multiply";
          t.fillStyle = css((color | 255) >>> 0);
          t.fillRect(0, 0, w, h);
          t.globalCompositeOperation = "destination-in";
          t.drawImage(image, 0, 0, w, h);
        }
        b = { canvas: out, used: 0 };
        this.bitmaps.set(key, b);
        this.bitmapPixels += w * h;
      }
      b.used = this.painted;
      return b.canvas;
    }

    sweep() {
      if (this.bitmapPixels <= BITMAP_PIXELS) return;
      for (const [key, b] of this.bitmaps) {
        if (b.used === this.painted) continue;
        this.bitmapPixels -= b.canvas.width * b.canvas.height;
        this.bitmaps.delete(key);
      }
    }

    font(px) {
      return `bold ${px}px ${FONT}`;
    }

    // The lines as laid out: each from its pen's start on its baseline. The layout measured
    // the font's own advances, unkerned and without ligatures, as the desktop draws them, so
    // the browser is asked for the same.
    text(frame, k) {
      const u = frame.u32, i = frame.i32, a = frame.at(k);
      const ctx = this.ctx;
      // Setting a font parses it: only when the size changes. It also puts the kerning back to
      // the browser's, so the text settings follow it.
      if (this.textPx !== u[a + 10]) {
        this.textPx = u[a + 10];
        ctx.font = this.font(this.textPx);
        ctx.fontKerning = "none";
        ctx.textRendering = "optimizeSpeed";
        ctx.textBaseline = "alphabetic";
        ctx.textAlign = "left";
      }
      ctx.fillStyle = css(u[a + 1]);
      for (let n = 0; n < u[a + 12]; ++n) {
        const l = frame.linesAt + (u[a + 11] + n) * LINE;
        ctx.fillText(frame.string(u[l], u[l + 1]), i[l + 2], i[l + 3]);
      }
    }

    line(frame, k) {
      const f = frame.f32, a = frame.at(k);
      const width = f[a + 10];
      if (!(width > 0)) return;
      const ctx = this.ctx;
      ctx.strokeStyle = css(frame.u32[a + 1]);
      ctx.lineWidth = width;
      ctx.lineCap = "round";
      ctx.beginPath();
      ctx.moveTo(f[a + 2], f[a + 3]);
      ctx.lineTo(f[a + 4], f[a + 5]);
      ctx.stroke();
    }
  }

  return { Painter };
})();
