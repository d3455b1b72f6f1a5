// Paints the game's frames (the draw list the game builds, as frame_json.h describes) on one
// canvas: fills, SVG sprites drawn by the browser, texts in the game's font shrunk until they fit
// their box (the desktop's rule), and thick lines with round caps.
"use strict";

const LexitrailPainter = (() => {
  const FONT = '"Lexitrail Sans"';
  const SMALLEST_FONT_PX = 8;  // frontend::kSmallestFontPx
  // DejaVu Sans Bold's ascent and descent per pixel of font size, for browsers that do not
  // measure them.
  const ASCENT = 0.928, DESCENT = 0.236;

  function css(rgba) {
    const r = (rgba >>> 24) & 255, g = (rgba >>> 16) & 255, b = (rgba >>> 8) & 255;
    return `rgba(${r},${g},${b},${(rgba & 255) / 255})`;
  }

  class Painter {
    constructor(canvas, onSpriteReady) {
      this.canvas = canvas;
      this.ctx = canvas.getContext("2d");
      this.onSpriteReady = onSpriteReady;
      this.sprites = new Map();  // name -> {image, ready, failed}
      this.tinted = new Map();   // "name|w|h|rgb" -> canvas
      this.metrics = new Map();  // font px -> {ascent, descent}
    }

    // Starts loading every sprite the frame draws; true when all of them can be drawn now.
    spritesReady(frame) {
      let ready = true;
      for (const c of frame.c || []) {
        if (c[0] !== 1) continue;
        const s = this.sprite(c[6]);
        if (!s.ready && !s.failed) ready = false;
      }
      return ready;
    }

    sprite(name) {
      let s = this.sprites.get(name);
      if (s) return s;
      const image = new Image();
      s = { image, ready: false, failed: false };
      this.sprites.set(name, s);
      image.onload = () => {
        s.ready = true;
        this.onSpriteReady();
      };
      image.onerror = () => {
        s.failed = true;
        console.warn(`sprite '${name}': cannot load sprites/${name}.svg`);
        this.onSpriteReady();
      };
      image.src = `sprites/${name}.svg`;
      return s;
    }

    paint(frame) {
      const ctx = this.ctx;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.fillStyle = css(frame.bg);
      ctx.fillRect(0, 0, this.canvas.width, this.canvas.height);
      ctx.save();
      ctx.beginPath();
      ctx.rect(frame.x, frame.y, frame.w, frame.h);
      ctx.clip();
      ctx.translate(frame.x, frame.y);
      for (const c of frame.c) {
        switch (c[0]) {
          case 0: this.fill(c); break;
          case 1: this.drawSprite(c); break;
          case 2: this.text(c); break;
          case 3: this.line(c); break;
        }
      }
      ctx.restore();
    }

    fill([, x, y, w, h, color]) {
      this.ctx.fillStyle = css(color);
      this.ctx.fillRect(x, y, w, h);
    }

    drawSprite([, x, y, w, h, color, name]) {
      const s = this.sprite(name);
      if (!s.ready) return;
      const ctx = this.ctx;
      ctx.globalAlpha = (color & 255) / 255;
      if ((color >>> 8) === 0xffffff) {
        ctx.drawImage(s.image, x, y, w, h);
      } else {
        ctx.drawImage(this.tint(s.image, name, w, h, color), x, y, w, h);
      }
      ctx.globalAlpha = 1;
    }

    // The sprite at w x h with its colours multiplied by the tint, as SDL's colour mod does.
    tint(image, name, w, h, color) {
      const key = `${name}|${w}|${h}|${color >>> 8}`;
      let out = this.tinted.get(key);
      if (out) return out;
      if (this.tinted.size > 64) this.tinted.clear();
      out = document.createElement("canvas");
      out.width = Math.max(1, w);
      out.height = Math.max(1, h);
      const t = out.getContext("2d");
      t.drawImage(image, 0, 0, w, h);
      t.globalCompositeOperation = "multiply";
      t.fillStyle = css((color | 255) >>> 0);
      t.fillRect(0, 0, w, h);
      t.globalCompositeOperation = "destination-in";
      t.drawImage(image, 0, 0, w, h);
      this.tinted.set(key, out);
      return out;
    }

    font(px) {
      return `bold ${px}px ${FONT}`;
    }

    metricsAt(px) {
      let m = this.metrics.get(px);
      if (m) return m;
      const ctx = this.ctx;
      ctx.font = this.font(px);
      const probe = ctx.measureText("Hg");
      m = {
        ascent: probe.fontBoundingBoxAscent || ASCENT * px,
        descent: probe.fontBoundingBoxDescent || DESCENT * px,
      };
      this.metrics.set(px, m);
      return m;
    }

    // The lines of a text wrapped at maxWidth (at spaces, inside a word only when it alone is
    // too wide), breaking at every newline.
    wrapLines(text, maxWidth) {
      const ctx = this.ctx;
      const lines = [];
      for (const paragraph of text.split("\n")) {
        if (!isFinite(maxWidth)) {
          lines.push(paragraph);
          continue;
        }
        let line = "";
        for (const word of paragraph.split(" ")) {
          const candidate = line === "" ? word : `${line} ${word}`;
          if (ctx.measureText(candidate).width <= maxWidth) {
            line = candidate;
            continue;
          }
          if (line !== "") lines.push(line);
          line = "";
          let rest = word;
          while (rest !== "" && ctx.measureText(rest).width > maxWidth) {
            let cut = rest.length - 1;
            while (cut > 1 && ctx.measureText(rest.slice(0, cut)).width > maxWidth) --cut;
            lines.push(rest.slice(0, cut));
            rest = rest.slice(cut);
          }
          line = rest;
        }
        lines.push(line);
      }
      return lines;
    }

    text([, x, y, w, h, color, text, fontPx, align, wrap]) {
      const ctx = this.ctx;
      const multiline = wrap || text.includes("\n");
      let size = Math.max(fontPx, SMALLEST_FONT_PX);
      let lines;
      // Shrink the text until it fits its box, as a label that cannot grow must.
      for (;;) {
        ctx.font = this.font(size);
        const m = this.metricsAt(size);
        if (!multiline) {
          const width = ctx.measureText(text).width;
          if (width > w && size > SMALLEST_FONT_PX) {
            size = Math.max(SMALLEST_FONT_PX,
                            Math.min(size - 1, Math.floor(size * w / Math.max(width, 1))));
            continue;
          }
          lines = [text];
        } else {
          lines = this.wrapLines(text, wrap ? Math.max(w, 1) : Infinity);
          const height = lines.length * (m.ascent + m.descent);
          if (height > h && size > SMALLEST_FONT_PX) {
            size = Math.max(SMALLEST_FONT_PX, Math.floor(size * 9 / 10));
            continue;
          }
        }
        break;
      }
      ctx.font = this.font(size);
      const m = this.metricsAt(size);
      const lineHeight = m.ascent + m.descent;
      const top = y + (h - lines.length * lineHeight) / 2;
      ctx.fillStyle = css(color);
      ctx.textBaseline = "alphabetic";
      ctx.textAlign = align === 0 ? "left" : align === 2 ? "right" : "center";
      const at = align === 0 ? x : align === 2 ? x + w : x + w / 2;
      lines.forEach((line, i) => ctx.fillText(line, at, top + i * lineHeight + m.ascent));
    }

    line([, x1, y1, x2, y2, color, width]) {
      if (!(width > 0)) return;
      const ctx = this.ctx;
      ctx.strokeStyle = css(color);
      ctx.lineWidth = width;
      ctx.lineCap = "round";
      ctx.beginPath();
      ctx.moveTo(x1, y1);
      ctx.lineTo(x2, y2);
      ctx.stroke();
    }
  }

  return { Painter };
})();
