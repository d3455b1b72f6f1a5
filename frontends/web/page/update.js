// New builds: the service worker keeps the build the page was loaded from, so the game starts
// offline; a new build installs beside it in the background and waits. The page offers to
// restart into it at a calm moment (the title or home screen, no panel open), or takes it on the
// next start, before the game has been played.
"use strict";

var LexitrailUpdate = (() => {
  const CHECK_MS = 60 * 60 * 1000;  // a game left open looks for a new build hourly
  const CALM_MS = 1000;             // how often a waiting build looks for a calm moment

  // Registers the service worker and follows its new builds. game.calm() is true on the title or
  // home screen with nothing open; game.settle() saves what the game would save later;
  // game.played() is true once the player has touched the game.
  function watch(game) {
    if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
    const workers = navigator.serviceWorker;
    let restarting = false;
    workers.addEventListener("controllerchange", () => {
      if (!restarting) return;  // the first build taking over: nothing new to load
      location.reload();
    });

    function takeIn(waiting) {
      restarting = true;
      game.settle();
      waiting.postMessage({ type: "lexitrail-take-over" });
    }

    let offered = null;  // the build the prompt offers
    let calmTimer = 0;
    function offer(waiting) {
      if (offered === waiting || restarting) return;
      // A build waiting when the page starts is taken at once, before anything is played.
      if (!game.played()) {
        takeIn(waiting);
        return;
      }
      offered = waiting;
      clearInterval(calmTimer);
      calmTimer = setInterval(() => {
        if (!game.calm()) return;
        clearInterval(calmTimer);
        LexitrailNotices.prompt("update", "A new version of the game is ready.", [
          { label: "Restart", act: () => takeIn(waiting) },
          { label: "Later", act: () => LexitrailNotices.close("update") },
        ]);
      }, CALM_MS);
    }

    function follow(registration) {
      if (registration.waiting && workers.controller) offer(registration.waiting);
      registration.addEventListener("updatefound", () => {
        const worker = registration.installing;
        if (!worker) return;
        worker.addEventListener("statechange", () => {
          // Installed beside the build that runs: a new one. (With none running, it is the first.)
          if (worker.state === "installed" && workers.controller) offer(worker);
        });
      });
      const look = () => registration.update().catch(() => { /* offline: next time */ });
      setInterval(look, CHECK_MS);
      document.addEventListener("visibilitychange", () => {
        if (!document.hidden) look();
      });
    }

    workers.register("sw.js").then(follow).catch(
      (e) => console.warn(`offline play is off: ${e.message}`));
  }

  return { watch };
})();
