// A phone held sideways leaves the game a column too narrow to read (its screen is never wider
// than 0.59 of its height): while that column would be narrower than 280 CSS pixels and the
// page is wider than it is tall, a note over the bars beside the game asks the player to turn
// the phone upright. The game keeps running behind it and takes presses as before; the note
// takes none.
"use strict";

const LexitrailUprightNote = (() => {
  const WIDEST_SCREEN = 0.59;  // the game's widest shape, width / height (geometry.h)
  const NARROWEST_READABLE = 280;  // CSS pixels

  const style = `
#upright-note { position: fixed; top: 0; bottom: 0; left: 0; display: flex;
  align-items: center; justify-content: center; box-sizing: border-box; padding: 12px;
  pointer-events: none; z-index: 10; color: #fff8ec; text-align: center;
  font: bold 18px/1.3 system-ui, sans-serif; }
#upright-note[hidden] { display: none; }
#upright-note .box { max-width: 100%; padding: 14px 16px; border-radius: 14px;
  background: rgba(20, 16, 48, 0.92); }
#upright-note .icon { display: block; font-size: 34px; line-height: 1; margin-bottom: 8px; }
#upright-note .small { display: block; margin-top: 6px; font-weight: normal; font-size: 14px;
  color: #c8d0ff; }
`;

  // How wide the game's column is on a page of this size, in CSS pixels.
  function columnWidth(width, height) {
    return Math.min(width, height * WIDEST_SCREEN);
  }

  // Whether the note shows on a page of this size.
  function wanted(width, height) {
    return width > height && columnWidth(width, height) < NARROWEST_READABLE;
  }

  class Note {
    constructor() {
      const sheet = document.createElement("style");
      sheet.textContent = style;
      document.head.appendChild(sheet);
      this.root = document.createElement("div");
      this.root.id = "upright-note";
      this.root.hidden = true;
      this.root.setAttribute("role", "status");
      this.root.innerHTML =
          '<div class="box"><span class="icon" aria-hidden="true">&#x21bb;</span>' +
          "Turn your phone upright" +
          '<span class="small">The game is too narrow to read sideways.</span></div>';
      document.body.appendChild(this.root);
      const update = () => this.update(window.innerWidth, window.innerHeight);
      window.addEventListener("resize", update);
      window.addEventListener("orientationchange", update);
      update();
    }
    // Shows or hides the note for a page of this size; it fills the bar left of the game.
    update(width, height) {
      const show = wanted(width, height);
      this.root.hidden = !show;
      if (show) this.root.style.width = `${Math.floor((width - columnWidth(width, height)) / 2)}px`;
    }
    get shown() {
      return !this.root.hidden;
    }
  }

  return { Note, wanted, columnWidth };
})();
