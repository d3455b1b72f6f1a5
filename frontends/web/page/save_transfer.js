// Carrying progress to another device on the web: the game's EXPORT shows the save code in a
// small dialog to copy, its IMPORT opens one with a text box to paste a code into (the game
// itself then says what the code holds and asks before it replaces anything). After the first
// solved level the page asks the browser to keep the site's storage, so that it is not evicted.
"use strict";

const LexitrailSaveTransfer = (() => {
  const MAX_CODE = 16384;  // the longest text the game reads as a code

  const style = `
#save-transfer { position: fixed; inset: 0; display: flex; align-items: center;
  justify-content: center; background: rgba(16, 10, 40, 0.72); z-index: 20;
  font: 16px/1.35 system-ui, sans-serif; }
#save-transfer[hidden] { display: none; }
#save-transfer .box { width: min(92vw, 420px); box-sizing: border-box; padding: 20px;
  border-radius: 16px; background: #fff8ec; color: #2a2150; }
#save-transfer h2 { margin: 0 0 8px; font-size: 20px; }
#save-transfer p { margin: 0 0 12px; }
#save-transfer textarea { width: 100%; box-sizing: border-box; min-height: 96px; padding: 8px;
  border: 2px solid #6a55c9; border-radius: 8px; font: 16px/1.4 ui-monospace, monospace;
  text-transform: uppercase; resize: vertical; }
#save-transfer .buttons { display: flex; gap: 12px; justify-content: flex-end; margin-top: 12px; }
#save-transfer button { min-width: 96px; min-height: 44px; padding: 0 16px; border: 0;
  border-radius: 22px; font: bold 16px system-ui, sans-serif; }
#save-transfer button.main { background: #ffb53d; color: #2a2150; }
#save-transfer button.other { background: #6a55c9; color: #fff; }
#save-transfer .said { min-height: 1.35em; margin: 8px 0 0; font-size: 14px; }
`;

  class Dialog {
    // onCode(text): the player gave a code to read.
    constructor({ onCode }) {
      this.onCode = onCode;
      this.persistAsked = false;
      const sheet = document.createElement("style");
      sheet.textContent = style;
      document.head.appendChild(sheet);
      this.root = document.createElement("div");
      this.root.id = "save-transfer";
      this.root.hidden = true;
      this.root.setAttribute("role", "dialog");
      this.root.setAttribute("aria-modal", "true");
      this.root.setAttribute("aria-labelledby", "save-transfer-title");
      this.root.innerHTML = `<div class="box">
  <h2 id="save-transfer-title"></h2>
  <p class="about"></p>
  <textarea spellcheck="false" autocomplete="off" autocapitalize="characters"
            maxlength="${MAX_CODE}" aria-labelledby="save-transfer-title"></textarea>
  <p class="said" aria-live="polite"></p>
  <div class="buttons"><button type="button" class="other"></button>
    <button type="button" class="main"></button></div>
</div>`;
      document.body.appendChild(this.root);
      this.title = this.root.querySelector("h2");
      this.about = this.root.querySelector(".about");
      this.text = this.root.querySelector("textarea");
      this.said = this.root.querySelector(".said");
      this.mainButton = this.root.querySelector("button.main");
      this.otherButton = this.root.querySelector("button.other");
      this.mainButton.addEventListener("click", () => this.main());
      this.otherButton.addEventListener("click", () => this.close());
      this.root.addEventListener("keydown", (e) => {
        if (e.key === "Escape") {
          e.preventDefault();
          this.close();
        } else if (e.key === "Enter" && this.mode === "ask") {
          e.preventDefault();
          this.main();
        }
        e.stopPropagation();  // typing here never reaches the game
      });
      this.mode = null;
    }

    get open() {
      return !this.root.hidden;
    }

    // EXPORT: the code, selected, with a button that copies it.
    show(code) {
      this.mode = "show";
      this.title.textContent = "Your save code";
      this.about.textContent = "Copy this code and paste it into IMPORT in the settings of " +
                               "Lexitrail on your other device or browser.";
      this.text.value = code;
      this.text.readOnly = true;
      this.said.textContent = "";
      this.mainButton.textContent = "Copy";
      this.otherButton.textContent = "Close";
      this.openDialog();
      this.text.select();
    }

    // IMPORT: an empty box for the code.
    ask() {
      this.mode = "ask";
      this.title.textContent = "Import a save code";
      this.about.textContent = "Paste the save code from your other device. Nothing changes " +
                               "until you confirm in the game.";
      this.text.value = "";
      this.text.readOnly = false;
      this.said.textContent = "";
      this.mainButton.textContent = "Read code";
      this.otherButton.textContent = "Cancel";
      this.openDialog();
    }

    openDialog() {
      this.root.hidden = false;
      this.text.focus();
    }

    close() {
      this.root.hidden = true;
      this.mode = null;
    }

    async main() {
      if (this.mode === "show") {
        this.said.textContent = await copy(this.text) ? "Copied." :
          "This browser would not copy it: select the code and copy it yourself.";
        return;
      }
      if (this.mode === "ask") {
        const text = this.text.value.slice(0, MAX_CODE);
        this.close();
        this.onCode(text);
      }
    }

    // After every save: once a level is solved, ask the browser to keep the site's storage
    // (it may evict it otherwise). Asked once per visit; the answer changes nothing here.
    afterSave(text) {
      if (this.persistAsked || !navigator.storage || !navigator.storage.persist) return;
      let values;
      try {
        values = JSON.parse(text);
      } catch (_) {
        return;
      }
      const solved = Object.entries(values || {}).some(
        ([key, value]) => /^(CURRENT_LEVEL|DONE_ALL)_\d+$/.test(key) && value > 0);
      if (!solved) return;
      this.persistAsked = true;
      navigator.storage.persist().then(
        (kept) => console.info(kept ? "the browser keeps this game's progress"
                                    : "the browser may clear this game's progress when it needs room"),
        () => {});
    }
  }

  async function copy(textarea) {
    try {
      await navigator.clipboard.writeText(textarea.value);
      return true;
    } catch (_) {
      textarea.select();
      try {
        return document.execCommand("copy");
      } catch (e) {
        return false;
      }
    }
  }

  return { Dialog, MAX_CODE };
})();
