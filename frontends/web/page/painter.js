// Paints the game's frames (the draw list the game builds, as frame_json.h describes) on one
// canvas: fills, SVG sprites drawn by the browser, texts in the game's font as the game laid
// them out (each line where the list puts it, at the size it gives), and thick lines with round
// caps.
"use strict";

const LexitrailPainter = (() => {
  const FONT = '"Lexitrail Sans"';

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

    // The lines as laid out: each from its pen's start on its baseline. The layout measured
    // the font's own advances, unkerned and without ligatures, as the desktop draws them, so
    // the browser is asked for the same.
    text([, , , , , color, fontPx, lines]) {
      const ctx = this.ctx;
      ctx.font = this.font(fontPx);
      ctx.fontKerning = "none";
      ctx.textRendering = "optimizeSpeed";
      ctx.fillStyle = css(color);
      ctx.textBaseline = "alphabetic";
      ctx.textAlign = "left";
      for (const [line, x, baseline] of lines) ctx.fillText(line, x, baseline);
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
