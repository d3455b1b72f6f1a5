// The browser's Back button (a phone's back gesture) plays as a phone app's back: it closes the
// page's own message on top, else it is the game's back (the open panel or dialog closes, else
// the screen before: puzzle, home, title), and only from the title screen does it leave the page.
// The page keeps one history entry of its own above where it was opened; Back takes the player
// down to it, and the page puts it back unless the game had nothing to go back to.
"use strict";

var LexitrailBack = (() => {
  const ABOVE = "lexitrail.play";

  // closeMessage() closes the page's message on top, true when there was one; back() is the
  // game's back, false on the title screen.
  function install({ closeMessage, back }) {
    const above = () => history.state && history.state.lexitrail === ABOVE;
    // Browsers skip entries a page adds before the player has touched it: it goes up with the
    // first touch or key, and again after each Back the game takes.
    const raise = () => {
      if (!above()) history.pushState({ lexitrail: ABOVE }, "");
    };
    if (!above()) history.replaceState({ lexitrail: "lexitrail.base" }, "");
    for (const type of ["pointerdown", "keydown"]) window.addEventListener(type, raise, true);
    window.addEventListener("popstate", () => {
      if (above()) return;  // Forward again onto the entry
      if (closeMessage() || back()) {
        raise();
        return;
      }
      history.back();  // the title screen: leave the game for the page before it
    });
  }

  return { install };
})();
