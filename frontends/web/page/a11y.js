// The game for screen readers and switches: beside the canvas, hidden from sight but not from
// the accessibility tree, a document that follows the screen the game shows (its headings, the
// board as a grid of 25 cells, a real button for each of its buttons, its panels as dialogs and
// the coin balance), and a polite live region that says what happens (each picked letter, a
// right or wrong word, coins gained or spent, the level-complete panel, the ads).
//
// It reads the game through the module's lt_access (the state dump with the buttons' words) and
// acts only through the game's own ways in: its keys, and taps at a button's centre.
"use strict";

var LexitrailAccess = (() => {
  const PANEL_ORDER = ["canvasRequests", "canvasSettings", "canvasSuccess"];

  // Makes parent's children the given items, in order, keeping the element of each key that is
  // still there (so the focus stays on it). Each item: { key, tag, make(el), update(el) }.
  function sync(parent, items) {
    const old = new Map();
    for (const el of Array.from(parent.children)) old.set(el.dataset.key, el);
    let at = parent.firstElementChild;
    for (const item of items) {
      let el = old.get(item.key);
      if (el && el.tagName.toLowerCase() !== item.tag) el = null;
      if (el) {
        old.delete(item.key);
      } else {
        el = document.createElement(item.tag);
        el.dataset.key = item.key;
        if (item.make) item.make(el);
      }
      if (item.update) item.update(el);
      if (el !== at) parent.insertBefore(el, at);
      else at = at.nextElementSibling;
    }
    for (const el of old.values()) el.remove();
  }

  function setText(el, text) {
    if (el.textContent !== text) el.textContent = text;
  }
  function setAttr(el, name, value) {
    if (value === null || value === undefined) el.removeAttribute(name);
    else if (el.getAttribute(name) !== String(value)) el.setAttribute(name, String(value));
  }

  const same = (a, b) => a && b && a[0] === b[0] && a[1] === b[1];
  const touching = (a, b) => Math.abs(a[0] - b[0]) <= 1 && Math.abs(a[1] - b[1]) <= 1 && !same(a, b);
  const coinsOf = (s) => (s && s.prefs && s.prefs.TOTAL_COIN) || 0;
  const lettersOf = (s, cells) => cells.map(([r, c]) => s.board[r][c]).join("");
  const openPanel = (s) => (s && s.panels ? PANEL_ORDER.find((p) => s.panels[p]) : undefined);
  const coinWord = (n) => (n === 1 ? "1 coin" : `${n} coins`);

  // A shown text in words: the coin balances show a bare number beside a coin.
  const COIN_TEXTS = new Set(["txtCoins", "txtTotalCoin"]);
  // (a large one in a compact form: "12.3M").
  const textWords = (t) => {
    if (!COIN_TEXTS.has(t.name)) return t.text;
    if (/^\d+$/.test(t.text)) return coinWord(Number(t.text));
    return /^\d+(\.\d+)?[KMB]$/.test(t.text) ? `${t.text} coins` : t.text;
  };

  // The words for a cell: "G", "G, picked, 2 of 4", "O, marked by a hint".
  function cellName(s, r, c) {
    const parts = [s.board[r][c]];
    const at = s.selection.findIndex((p) => p[0] === r && p[1] === c);
    if (at >= 0) parts.push("picked", `${at + 1} of ${s.selection.length}`);
    if (s.hinted.some((p) => p[0] === r && p[1] === c)) parts.push("marked by a hint");
    return parts.join(", ");
  }

  // What changed between two states, in words for the live region.
  function describeChange(before, now) {
    const said = [];
    if (!before) return said;
    const puzzle = now.scene === "GameScene" && Array.isArray(now.board);
    const wasPuzzle = before.scene === now.scene && Array.isArray(before.board);
    if (puzzle && wasPuzzle) {
      const was = before.selection, is = now.selection;
      if (is.length > was.length && was.every((p, i) => same(p, is[i]))) {
        const last = is[is.length - 1];
        said.push(`${now.board[last[0]][last[1]]}. ${lettersOf(now, is)} so far.`);
      } else if (is.length > 0 && is.length < was.length && is.every((p, i) => same(p, was[i]))) {
        said.push(`${lettersOf(now, is)} so far.`);
      } else if (is.length === 0 && was.length > 0 && !now.feedback && !before.feedback) {
        said.push("Letters cleared.");
      }
      if (now.feedback !== before.feedback && now.feedback) {
        const word = lettersOf(now, now.selection.length ? now.selection : was);
        said.push(now.feedback === "right" ? `${word} is right!` : `${word} is wrong.`);
      }
    }
    const gained = coinsOf(now) - coinsOf(before);
    if (gained > 0) said.push(`${coinWord(gained)} gained, ${coinWord(coinsOf(now))} in all.`);
    if (gained < 0) said.push(`${coinWord(-gained)} spent, ${coinWord(coinsOf(now))} left.`);
    if (now.panels && now.panels.canvasSuccess && !(before.panels && before.panels.canvasSuccess)) {
      const texts = now.texts.filter((t) => t.panel === "canvasSuccess").map((t) => t.text);
      said.push(texts.join(". ").replace(/\n+/g, " ") + ".");
    }
    if (now.notice && now.notice !== before.notice) said.push(now.notice);
    const ad = now.showing, wasAd = before.showing;
    if (wasAd && !ad && wasAd.kind === "rewarded")
      said.push(gained > 0 ? "The video has ended." : "The video was closed before its end.");
    else if (wasAd && !ad) said.push("The ad is closed.");
    if (ad && !wasAd)
      said.push(`${ad.kind === "rewarded" ? "A video ad is showing; its coins come when it ends."
                                           : "An ad is showing."} ` +
                "Press Escape or the CLOSE THE AD button to close it.");
    return said;
  }

  // root: the element to fill; status: the live region; read(): the game's access state;
  // readPicked(): the puzzle's picked cells alone ([[row, col], ...], or null off the puzzle);
  // sendKey(name): a key through the game's own key routing; sendTap(path): a tap at a
  // button's centre. Call changed(held) after each frame the game made, held while a finger is
  // down on the game; what the document itself does is followed at once.
  function create({ root, status, read, readPicked, key: sendKey, tap: sendTap }) {
    const key = (name) => {
      sendKey(name);
      refresh();
    };
    const tap = (path) => {
      sendTap(path);
      refresh();
    };
    let state = null;
    let returnFocus = null;  // what had the focus before a dialog opened
    let lastDialog = null;

    const screen = document.createElement("section");
    const dialogs = document.createElement("div");
    root.append(screen, dialogs);

    const hasFocus = () => root.contains(document.activeElement);

    function say(lines) {
      if (!lines.length) return;
      let text = lines.join(" ");
      // The same words again are a change too ("Letters cleared." twice): a screen reader says
      // only what changed.
      if (text === status.textContent) text += "\u00a0";
      status.textContent = text;
    }

    function controlButton(control) {
      return {
        key: `button:${control.path}`, tag: "button",
        make(el) {
          el.type = "button";
          el.addEventListener("click", () => tap(el.dataset.path));
        },
        update(el) {
          el.dataset.path = control.path;
          setText(el, control.label);
        },
      };
    }

    function textItem(tag, key, text, id) {
      return {
        key, tag,
        make(el) {
          if (id) el.id = id;
          if (tag === "h1" || tag === "h2") el.tabIndex = -1;  // a place to put the focus
        },
        update(el) { setText(el, text); },
      };
    }

    // The board's cursor made visible before the first move, as the first arrow does.
    function showCursor() {
      if (state && state.keyCursor === null) key("up");
    }

    // Moves the game's cursor to a cell with the arrows and picks it with Space.
    function pickCell(r, c) {
      showCursor();
      const at = state.keyCursor;
      if (!at) return;
      for (let i = at[0]; i < r; ++i) key("down");
      for (let i = at[0]; i > r; --i) key("up");
      for (let i = at[1]; i < c; ++i) key("right");
      for (let i = at[1]; i > c; --i) key("left");
      pick();
    }

    // Space on the cursor's cell; a cell the game would not take because it does not touch the
    // last picked one is said so.
    function pick() {
      const s = state, at = s.keyCursor;
      const last = s.selection[s.selection.length - 1];
      key("space");
      refresh();
      const unchanged = state.selection.length === s.selection.length &&
                        state.selection.every((p, i) => same(p, s.selection[i]));
      if (unchanged && at && last && !touching(at, last))
        say([`${s.board[at[0]][at[1]]} does not touch ${s.board[last[0]][last[1]]}.`]);
    }

    const gridKeys = {
      ArrowUp: "up", ArrowDown: "down", ArrowLeft: "left", ArrowRight: "right",
      Backspace: "backspace", Escape: "escape",
    };
    function onGridKey(e) {
      if (e.ctrlKey || e.altKey || e.metaKey) return;
      const s = state;
      if (!s || !s.board) return;
      let handled = true;
      if (gridKeys[e.key]) {
        key(gridKeys[e.key]);
      } else if (e.key === " ") {
        if (s.keyCursor === null) showCursor();
        else pick();
      } else if (e.key === "Enter") {
        const last = s.selection[s.selection.length - 1];
        if (s.keyCursor === null) showCursor();
        else if (last && same(last, s.keyCursor)) key("enter");  // the last letter again: try it
        else pick();
      } else {
        handled = false;
      }
      if (handled) {
        e.preventDefault();
        e.stopPropagation();
      }
    }

    function gridItem(s) {
      return {
        key: "grid", tag: "div",
        make(el) {
          el.setAttribute("role", "grid");
          el.setAttribute("aria-label", "Letters");
          el.setAttribute("aria-describedby", "lexitrail-grid-help");
          el.addEventListener("keydown", onGridKey);
          el.addEventListener("focusin", () => showCursor());
          el.addEventListener("click", (e) => {
            const cell = e.target.closest("[role=gridcell]");
            if (cell) pickCell(Number(cell.dataset.row), Number(cell.dataset.col));
          });
        },
        update(el) {
          const cursor = s.keyCursor || [0, 0];
          sync(el, s.board.map((letters, r) => ({
            key: `row${r}`, tag: "div",
            make(row) { row.setAttribute("role", "row"); },
            update(row) {
              sync(row, Array.from(letters, (_, c) => ({
                key: `cell${c}`, tag: "div",
                make(cell) {
                  cell.setAttribute("role", "gridcell");
                  cell.dataset.row = r;
                  cell.dataset.col = c;
                },
                update(cell) {
                  setText(cell, letters[c]);
                  setAttr(cell, "aria-label", cellName(s, r, c));
                  setAttr(cell, "aria-selected", s.selection.some((p) => same(p, [r, c])));
                  setAttr(cell, "tabindex", same(cursor, [r, c]) ? 0 : -1);
                },
              })));
            },
          })));
        },
      };
    }

    // The screen under any panel: its headings, texts, board and buttons.
    function screenItems(s) {
      const items = [];
      const own = s.texts.filter((t) => t.panel === null);
      const controls = s.controls.filter((c) => c.panel === null);
      if (Array.isArray(s.board)) {
        items.push(textItem("h1", "caption", s.caption || "LEXITRAIL"));
        if (s.sliding) items.push(textItem("h2", "word", s.sliding));
        items.push(textItem("p", "coins", textWords({ name: "txtCoins", text: s.coins || "0" })));
        if (s.notice) items.push(textItem("p", "notice", s.notice));
        items.push(gridItem(s));
        items.push(textItem("p", "grid-help",
                            "Arrow keys move, Enter or Space picks a letter, Enter on the last " +
                            "letter tries the word, Backspace drops a letter, Escape clears.",
                            "lexitrail-grid-help"));
        const picked = s.selection.length ? lettersOf(s, s.selection) : "none";
        items.push(textItem("p", "picked", `Picked: ${picked}`));
        // The game's own try control, when it shows (picking by tapping), is one of the buttons.
        const gameTry = s.controls.some((c) => c.path.split("/").pop() === "btnTry");
        if (s.selection.length && !s.feedback && !gameTry) {
          items.push({
            key: "try", tag: "button",
            make(el) {
              el.type = "button";
              el.addEventListener("click", () => key("enter"));
            },
            update(el) { setText(el, `TRY ${lettersOf(s, s.selection)}`); },
          });
        }
      } else {
        own.forEach((t, i) => items.push(textItem(i === 0 ? "h1" : "p", `text:${t.name}:${i}`,
                                                  textWords(t))));
      }
      for (const control of controls) items.push(controlButton(control));
      return items;
    }

    function dialogItem(id, title, texts, buttons) {
      return {
        key: id, tag: "div",
        make(el) {
          el.setAttribute("role", "dialog");
          el.setAttribute("aria-modal", "true");
          el.setAttribute("aria-labelledby", `lexitrail-${id}-title`);
          el.tabIndex = -1;
        },
        update(el) {
          sync(el, [textItem("h2", "title", title, `lexitrail-${id}-title`),
                    ...texts.map((t, i) => textItem("p", `text${i}`, t)), ...buttons]);
        },
      };
    }

    function dialogItems(s) {
      const items = [];
      const panel = openPanel(s);
      if (panel) {
        const texts = s.texts.filter((t) => t.panel === panel).map(textWords);
        const title = texts.shift() || panel;
        items.push(dialogItem(panel, title, texts,
                              s.controls.filter((c) => c.panel === panel).map(controlButton)));
      }
      if (s.showing) {
        items.push(dialogItem("ad", s.showing.kind === "rewarded" ? "VIDEO AD" : "AD",
                              ["A sample ad covers the game. Escape or the button below closes it."],
                              [{
                                key: "close-ad", tag: "button",
                                make(el) {
                                  el.type = "button";
                                  el.addEventListener("click", () => key("escape"));
                                },
                                update(el) { setText(el, "CLOSE THE AD"); },
                              }]));
      }
      return items;
    }

    function focusHeading() {
      const heading = screen.querySelector("h1");
      if (heading) heading.focus();
    }

    // The focus follows the game's: into a dialog when it opens and back when it closes, to the
    // new screen's heading, onto the button the game's focus marker is on, onto the board's
    // cursor. `focused` is what had the focus before the document changed.
    function moveFocus(s, dialogKey, sceneChanged, focused) {
      if (dialogKey !== lastDialog) {
        const dialog = dialogs.lastElementChild;
        if (dialogKey) {
          if (!lastDialog) returnFocus = screen.contains(focused) ? focused : null;
          (dialog.querySelector("button") || dialog).focus();
        } else if (!sceneChanged && returnFocus && screen.contains(returnFocus)) {
          returnFocus.focus();
        } else {
          focusHeading();
        }
        if (!dialogKey) returnFocus = null;
        return;
      }
      if (sceneChanged) {
        focusHeading();
        return;
      }
      // A dialog's buttons come back a moment after an ad closes over it.
      const top = dialogs.lastElementChild;
      if (top && document.activeElement === top && top.querySelector("button")) {
        top.querySelector("button").focus();
        return;
      }
      if (s.keyFocus) {
        const target = root.querySelector(`button[data-key="button:${CSS.escape(s.keyFocus)}"]`);
        if (target && document.activeElement !== target) target.focus();
      }
      const grid = screen.querySelector("[role=grid]");
      if (grid && s.keyCursor && grid.contains(focused)) {
        const cell = grid.querySelector(`[data-row="${s.keyCursor[0]}"][data-col="${s.keyCursor[1]}"]`);
        if (cell && document.activeElement !== cell) cell.focus();
      }
      if (!hasFocus()) focusHeading();  // what had it is gone
    }

    let refreshing = false, again = false;
    // The game made a new frame. While a finger is down a drag makes sixty a second and reading
    // the whole game costs about 2 ms (four to six times that on a slow phone), so then it is
    // read at most every 100 ms (the last one always), and on the puzzle only its picked cells,
    // all a drag changes, with the whole game at most once a second; the frame after the finger
    // lifts, and any other frame, is read whole at once.
    let lastRead = -Infinity, lastWhole = -Infinity, pending = 0, held = false;
    const readNow = () => {
      clearTimeout(pending);
      pending = 0;
      const now = performance.now();
      lastRead = now;
      if (held && now - lastWhole < 1000 && followPicked()) return;
      lastWhole = now;
      refresh();
    };
    const changed = (down = false) => {
      held = down;
      if (!down) return readNow();
      if (pending) return;
      const wait = lastRead + 100 - performance.now();
      if (wait <= 0) readNow();
      else pending = setTimeout(readNow, wait);
    };
    // Brings the document up to the puzzle's picked cells; false when the whole game is to be
    // read instead (no puzzle shown).
    function followPicked() {
      if (!readPicked || !state || state.scene !== "GameScene" || !Array.isArray(state.board))
        return false;
      const picked = readPicked();
      if (!Array.isArray(picked)) return false;
      const was = state.selection || [];
      if (picked.length !== was.length || picked.some((p, i) => !same(p, was[i])))
        refresh({ ...state, selection: picked });
      return true;
    }

    // Reads the game again (or takes the state given) and brings the document and the live
    // region up to it.
    function refresh(given) {
      // A focus change below may make the game act (the board's first key): once more after.
      if (refreshing) {
        again = true;
        return;
      }
      refreshing = true;
      try {
        let next = given;
        do {
          again = false;
          update(next);
          next = undefined;
        } while (again);
      } finally {
        refreshing = false;
      }
    }

    function update(given) {
      const s = given || read();
      if (!s || !s.scene) return;
      const before = state;
      state = s;
      // A new level is a new screen too, though the scene is loaded again under the same name.
      const sceneChanged = !before || before.scene !== s.scene || before.caption !== s.caption;
      const focused = document.activeElement;
      const hadFocus = root.contains(focused);
      sync(screen, screenItems(s));
      const dialogList = dialogItems(s);
      sync(dialogs, dialogList);
      const dialogKey = dialogList.length ? dialogList[dialogList.length - 1].key : null;
      // Only the top dialog is reachable, as only the top panel takes the game's input.
      screen.inert = dialogKey !== null;
      for (const el of Array.from(dialogs.children)) el.inert = el !== dialogs.lastElementChild;
      if (hadFocus) moveFocus(s, dialogKey, sceneChanged, focused);
      lastDialog = dialogKey;
      say(describeChange(before, s));
    }

    // Keys inside the document go to the game once, from here, not from the page's own handler.
    root.addEventListener("keydown", (e) => {
      if (e.defaultPrevented || e.ctrlKey || e.altKey || e.metaKey) return;
      const names = { ArrowUp: "up", ArrowDown: "down", ArrowLeft: "left", ArrowRight: "right",
                      Escape: "escape", Backspace: "backspace" };
      if (e.key === "Enter" || e.key === " ") {
        // A button's own click presses it; anything else passes Enter to the game.
        if (e.target.tagName === "BUTTON") {
          e.stopPropagation();
          return;
        }
        e.preventDefault();
        e.stopPropagation();
        key(e.key === " " ? "space" : "enter");
        return;
      }
      if (names[e.key]) {
        e.preventDefault();
        e.stopPropagation();
        key(names[e.key]);
      }
    });

    return { changed, refresh, state: () => state };
  }

  // The browser's wish for less motion (prefers-reduced-motion) turns the game's reduce-motion
  // switch on when the page opens, and on or off when the wish changes; with no wish the
  // player's own choice in the settings stands. set(on) sets and saves the switch.
  function followReducedMotion(set) {
    if (!window.matchMedia) return;
    const wish = window.matchMedia("(prefers-reduced-motion: reduce)");
    if (wish.matches) set(true);
    wish.addEventListener("change", (e) => set(e.matches));
  }

  return { create, followReducedMotion, describeChange, cellName };
})();
