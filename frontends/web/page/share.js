// Sharing a daily's result from the page: the system's share sheet where the browser has one,
// else the clipboard, else a box holding the text, selected, for the player to copy by hand.
//
// LexitrailShare.share(text) resolves to what the game should tell the player: "" when the
// share sheet or the box has said it already, or the words for a copy to the clipboard.
"use strict";

var LexitrailShare = (() => {
  let box = null;

  // The last way out: a dialog with the text selected in it.
  function showBox(text) {
    if (!box) {
      box = document.createElement("div");
      box.id = "share-box";
      box.setAttribute("role", "dialog");
      box.setAttribute("aria-modal", "true");
      box.setAttribute("aria-labelledby", "share-box-title");
      box.innerHTML =
        '<p id="share-box-title">COPY YOUR RESULT</p>' +
        '<textarea readonly rows="4" aria-label="your result"></textarea>' +
        '<button type="button">CLOSE</button>';
      Object.assign(box.style, {
        position: "fixed", left: "50%", top: "50%", transform: "translate(-50%, -50%)",
        width: "min(90vw, 420px)", padding: "16px", background: "#f4f1ff", color: "#303048",
        border: "3px solid #34228c", borderRadius: "16px", zIndex: "20",
        font: "bold 16px 'DejaVu Sans', sans-serif", textAlign: "center",
      });
      const area = box.querySelector("textarea");
      Object.assign(area.style, { width: "100%", boxSizing: "border-box", font: "16px sans-serif" });
      const close = box.querySelector("button");
      Object.assign(close.style, { marginTop: "12px", font: "inherit", padding: "8px 24px" });
      close.addEventListener("click", () => {
        box.hidden = true;
        document.getElementById("stage")?.focus?.();
      });
      document.body.appendChild(box);
    }
    const area = box.querySelector("textarea");
    area.value = text;
    box.hidden = false;
    area.focus();
    area.select();
    return "";
  }

  async function copy(text) {
    if (!navigator.clipboard || !navigator.clipboard.writeText) return showBox(text);
    try {
      await navigator.clipboard.writeText(text);
      return "THE RESULT IS COPIED: PASTE IT WHEREVER YOU SHARE";
    } catch (e) {
      return showBox(text);
    }
  }

  async function share(text) {
    if (navigator.share && (!navigator.canShare || navigator.canShare({ text }))) {
      try {
        await navigator.share({ text });
        return "";
      } catch (e) {
        // The player closed the sheet: nothing to say. Anything else: the next way.
        if (e && e.name === "AbortError") return "";
      }
    }
    return copy(text);
  }

  return { share, showBox };
})();
