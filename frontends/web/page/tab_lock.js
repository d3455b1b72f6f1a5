// One tab at a time: the tab that plays holds the save. It holds a Web Lock while it runs;
// where the browser has no Web Locks, the tabs ask each other over a BroadcastChannel. A second
// tab says the game is open in another one and offers to play here; the first tab then saves what
// it has, stops saving and says so, and only then does the second one read the save and start.
"use strict";

var LexitrailTabs = (() => {
  const LOCK = "lexitrail.save";
  const CHANNEL = "lexitrail.tabs";
  const ASK_MS = 300;       // how long a starting tab waits for a playing one to answer
  const RELEASE_MS = 2000;  // how long it waits for the playing one to let go, without locks

  // claim(ui) resolves once this tab holds the save. ui.waiting(playHere) shows that the game is
  // open elsewhere, with playHere() to ask for it; ui.playing() hides that again; ui.taken() is
  // called when another tab takes the save over, after which this tab must never save again.
  function claim(ui) {
    const channel = "BroadcastChannel" in window ? new BroadcastChannel(CHANNEL) : null;
    const me = Math.random().toString(36).slice(2);
    let holding = false;
    let letGo = null;  // ends the hold on the lock

    function takenOver() {
      if (!holding) return;
      holding = false;
      ui.taken();  // saves what is left and stops saving, before the other tab reads
      if (letGo) letGo();
      if (channel) channel.postMessage({ type: "released", from: me });
    }

    if (channel) {
      channel.onmessage = (e) => {
        const m = e.data || {};
        if (m.from === me) return;
        if (m.type === "who" && holding) channel.postMessage({ type: "here", from: me });
        if (m.type === "take" && holding) takenOver();
      };
    }
    const askForIt = () => {
      if (channel) channel.postMessage({ type: "take", from: me });
    };

    return new Promise((resolve) => {
      const hold = () => {
        holding = true;
        ui.playing();
        resolve();
      };

      if (navigator.locks && navigator.locks.request) {
        const holdLock = () => new Promise((release) => {
          letGo = release;
          hold();
        });
        navigator.locks.request(LOCK, { ifAvailable: true }, (lock) => {
          if (lock) return holdLock();
          // Held elsewhere: wait for it (the other tab closing, or letting go when asked).
          ui.waiting(askForIt);
          navigator.locks.request(LOCK, holdLock);
          return null;
        }).catch((e) => {
          console.warn(`tabs: the save lock is not available (${e.message}); playing here`);
          hold();
        });
        return;
      }

      if (!channel) {
        hold();  // nothing to ask: the save's own check keeps another tab's progress
        return;
      }
      // No Web Locks: ask who plays, and wait a moment for an answer.
      let answered = false;
      const listen = (e) => {
        const m = e.data || {};
        if (m.from === me) return;
        if (m.type === "here" && !answered) {
          answered = true;
          ui.waiting(() => {
            askForIt();
            setTimeout(start, RELEASE_MS);  // a tab that does not answer is gone
          });
        }
        if (m.type === "released" && answered) start();
      };
      let started = false;
      const start = () => {
        if (started) return;
        started = true;
        channel.removeEventListener("message", listen);
        hold();
      };
      channel.addEventListener("message", listen);
      channel.postMessage({ type: "who", from: me });
      setTimeout(() => {
        if (!answered) start();
      }, ASK_MS);
    });
  }

  return { claim };
})();
