// The page around the game: starts the WebAssembly module, feeds it time (stopped while the page
// is hidden), pointer input and the canvas size, paints its frames, and gives it the browser's
// services: localStorage, Web Audio and new tabs. ?seed=N fixes the random source,
// ?date=YYYY-MM-DD today's date for the daily puzzle; ?test=1 adds the test hook window.lexitrail.
// The console gets the game's warnings and errors; its information lines (each level's answer
// among them) only with ?debug=1 or ?test=1.
"use strict";

(() => {
  const params = new URLSearchParams(location.search);
  const testing = params.get("test") === "1";
  const chatty = testing || params.get("debug") === "1";
  const canvas = document.getElementById("game");
  const stage = document.getElementById("stage");
  // The build names files by their contents; LexitrailFiles (in index.html) maps each name.
  const files = window.LexitrailFiles || {};
  const fileOf = (name) => files[name] || name;
  // Every sprite's SVG, asked for at once (index.html preloads it) for the painter.
  const svgs = fetch(fileOf("sprites.json")).then((r) => {
    if (!r.ok) throw new Error(`cannot load ${fileOf("sprites.json")} (HTTP ${r.status})`);
    return r.json();
  });
  svgs.catch(() => {});  // each sprite says so when it is drawn
  // The game's data files (scenes, configuration, word lists): one package, lexitrail.data
  // (index.html preloads it), and its table of contents, handed to the game file by file before
  // it starts.
  const fetched = (name, read) => fetch(fileOf(name)).then((r) => {
    if (!r.ok) throw new Error(`cannot load ${fileOf(name)} (HTTP ${r.status})`);
    return read(r);
  });
  const gameData = Promise.all([fetched("lexitrail.data", (r) => r.arrayBuffer()),
                                fetched("lexitrail.data.json", (r) => r.json())]);
  function handOver(module, [bytes, contents]) {
    const all = new Uint8Array(bytes);
    const packed = module.cwrap("lt_packed_file", null, ["string", "number", "number"]);
    for (const { filename, start, end } of contents.files) {
      const at = module._malloc(Math.max(1, end - start));
      module.HEAPU8.set(all.subarray(start, end), at);
      packed(filename, at, end - start);
      module._free(at);
    }
  }
  // The save code's dialog (save_transfer.js): a code the player gives goes to the game, which
  // says what it holds and asks before it replaces the save.
  // A phone held sideways is asked to turn upright (upright_note.js).
  const uprightNote = new LexitrailUprightNote.Note();
  const transfer = new LexitrailSaveTransfer.Dialog({
    onCode(text) {
      if (!game) return;
      advance();
      call.save_code_given(text);
      paintIfChanged();
      schedule();
    },
  });

  // --- services the game calls (web_main.cpp) ---

  const sounds = {
    context: null,
    buffers: new Map(),  // clip -> Promise of an AudioBuffer, or null when it cannot load
    bytes: new Map(),    // clip -> Promise of its file's bytes
    // Web Audio may only start in answer to the player: the first touch unlocks it.
    unlock() {
      if (this.context) {
        if (this.context.state === "suspended") this.context.resume().catch(() => {});
        return;
      }
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      try {
        this.context = new Context();
      } catch (e) {
        console.warn(`sound is off: ${e.message}`);
        return;
      }
      // The clips the game's sound player uses, loaded ahead so the first of each is on time.
      if (call.sound_clips) for (const clip of JSON.parse(call.sound_clips())) this.load(clip);
    },
    // The clips' files, fetched once the title is up so the first touch has them.
    prefetch() {
      const clips = call.sound_clips ? JSON.parse(call.sound_clips()) : [];
      return Promise.all(clips.map((clip) => this.fetch(clip).catch(() => null)));
    },
    fetch(clip) {
      let bytes = this.bytes.get(clip);
      if (!bytes) {
        bytes = fetch(fileOf(`sounds/${clip}.wav`)).then((r) => {
          if (!r.ok) throw new Error(`HTTP ${r.status}`);
          return r.arrayBuffer();
        });
        this.bytes.set(clip, bytes);
      }
      return bytes;
    },
    load(clip) {
      let buffer = this.buffers.get(clip);
      if (buffer) return buffer;
      buffer = this.fetch(clip)
        .then((bytes) => this.context.decodeAudioData(bytes))
        .catch((e) => {
          console.warn(`sound '${clip}': cannot load ${fileOf(`sounds/${clip}.wav`)} (${e.message})`);
          return null;
        });
      this.buffers.set(clip, buffer);
      return buffer;
    },
    play(clip, volume) {
      if (!this.context || this.context.state !== "running") return;
      this.load(clip).then((buffer) => {
        if (!buffer) return;
        const source = this.context.createBufferSource();
        const gain = this.context.createGain();
        gain.gain.value = volume;
        source.buffer = buffer;
        source.connect(gain).connect(this.context.destination);
        source.start();
      });
    },
  };

  // Why the storage refused, as a letter the game reads (b blocked, f full, o other) and the
  // browser's own words for the console.
  function storageRefusal(e) {
    const name = (e && e.name) || "";
    const cause = name === "QuotaExceededError" || name === "NS_ERROR_DOM_QUOTA_REACHED" ? "f"
                : name === "SecurityError" ? "b" : "o";
    return cause + ((e && e.message) || String(e));
  }
  function storage() {
    const store = window.localStorage;  // throws, or is null, where the browser blocks it
    if (!store) throw Object.assign(new Error("localStorage is not available"), { name: "SecurityError" });
    return store;
  }

  const host = {
    storageRead(key) {
      try {
        const value = storage().getItem(key);
        return value === null ? "n" : "v" + value;
      } catch (e) {
        return "e" + storageRefusal(e);
      }
    },
    storageWrite(key, text) {
      try {
        storage().setItem(key, text);
        transfer.afterSave(text);
        return "";
      } catch (e) {
        return storageRefusal(e);
      }
    },
    play(clip, volume) {
      sounds.play(clip, volume);
    },
    showSaveCode(code) {
      transfer.show(code);
    },
    askSaveCode() {
      transfer.ask();
    },
    share(text) {
      // The page says where the text went; the game shows what it is told back.
      LexitrailShare.share(text).then((note) => call.shared(note), () => call.shared(""));
    },
    openUrl(url) {
      // Only web pages, in a new tab that cannot reach back to this one.
      if (!/^https?:\/\//i.test(url)) {
        console.warn(`not opening ${url}: not a web address`);
        return;
      }
      window.open(url, "_blank", "noopener,noreferrer");
    },
    log(level, line) {
      if (level >= 2) console.error(line);
      else if (level === 1) console.warn(line);
      else if (chatty) console.info(line);
    },
  };

  // --- the frame loop ---

  let game = null;       // the module
  let painter = null;
  let lastTime = 0;      // performance.now() of the last frame the game ran
  let timer = 0, frameRequest = 0;
  let pendingFrame = null;  // a frame waiting for its sprites
  let framesPainted = 0;
  let notice = "";
  let access = null;  // the document for screen readers (a11y.js)

  const call = {};
  function bind(module) {
    for (const [name, ret, args] of [
      ["lt_start", "number", ["string", "number", "number", "number"]],
      ["lt_resize", null, ["number", "number", "number"]],
      ["lt_pointer", null, ["number", "number", "number"]],
      ["lt_key", "number", ["string", "number"]],
      ["lt_advance", null, ["number"]],
      ["lt_settle", null, []],
      ["lt_next_due_ms", "number", []],
      ["lt_changed", "number", []],
      ["lt_frame", "number", []],
      ["lt_frame_bytes", "number", []],
      ["lt_state", "string", []],
      ["lt_access", "string", []],
      ["lt_selection", "string", []],
      ["lt_set_reduce_motion", null, ["number"]],
      ["lt_centre", "string", ["string"]],
      ["lt_sound_clips", "string", []],
      ["lt_notice", "string", []],
      ["lt_dismiss_notice", null, []],
      ["lt_save_code_given", null, ["string"]],
      ["lt_shared", null, ["string"]],
      ["lt_date", "string", ["string"]],
      ["lt_back", "number", []],
      ["lt_stop_saving", null, []],
      ["lt_await_text", null, ["string"]],
      ["lt_text", null, ["string", "number"]],
    ]) {
      call[name.slice(3)] = module.cwrap(name, ret, args);
    }
  }

  function canvasSize() {
    const ratio = window.devicePixelRatio || 1;
    const box = stage.getBoundingClientRect();
    return {
      w: Math.max(1, Math.round(box.width * ratio)),
      h: Math.max(1, Math.round(box.height * ratio)),
      ratio,
    };
  }

  function fitCanvas() {
    const size = canvasSize();
    if (canvas.width !== size.w || canvas.height !== size.h) {
      canvas.width = size.w;
      canvas.height = size.h;
    }
    return size;
  }

  // Runs the game's clock up to now; the time the page spent hidden is not counted.
  function advance() {
    if (!game) return;  // not started (another tab holds the save, say)
    const now = performance.now();
    const dt = Math.max(0, now - lastTime);
    lastTime = now;
    call.advance(dt);
  }

  function showNotice() {
    const text = call.notice();
    if (text === notice) return;
    notice = text;
    if (text === "") LexitrailNotices.close("notice");
    else LexitrailNotices.notice("notice", text, () => {
      call.dismiss_notice();
      showNotice();
    });
  }

  // The frame the game made, copied out of its memory (frame_buffer.h), or null.
  function takeFrame() {
    const at = call.frame(), size = call.frame_bytes();
    return size > 0 ? painter.read(game.HEAPU8.slice(at, at + size)) : null;
  }

  function paintIfChanged() {
    if (call.changed()) {
      if (pendingFrame) painter.skipped();
      pendingFrame = takeFrame();
      if (access) access.changed(activePointer !== null);
    }
    if (pendingFrame && painter.spritesReady(pendingFrame)) {
      painter.paint(pendingFrame);
      pendingFrame = null;
      if (++framesPainted === 1) firstFrame();
    }
    showNotice();
  }

  // The title is up: the loading screen goes, then what the next screens and the first touch
  // need is loaded (the meanings for the game, every sprite, decoded, then the sounds), and only
  // then the offline copy.
  function firstFrame() {
    performance.mark("lexitrail-first-frame");
    document.documentElement.dataset.firstFrame = "1";
    document.getElementById("loading").hidden = true;
    const texts = bringLaterTexts();
    svgs.then((all) => painter.preload(Object.keys(all)), () => null)
      .then(() => sounds.prefetch()).then(() => texts).then(keepOffline)
      .finally(() => { document.documentElement.dataset.loaded = "1"; });
  }

  // The texts the game reads later than the title (the level-complete panel's meanings) come in
  // meanings.json once the title is up; the game waits for them (lt_await_text) instead of
  // reading its data. Each is handed over as UTF-8 in the module's memory.
  const laterTexts = window.LexitrailLaterTexts || [];
  function bringLaterTexts() {
    if (laterTexts.length === 0) return Promise.resolve();
    const file = fileOf("meanings.json");
    return fetch(file).then((r) => {
      if (!r.ok) throw new Error(`HTTP ${r.status}`);
      return r.json();
    }).then((all) => {
      for (const name of laterTexts) {
        if (typeof all[name] !== "string") throw new Error(`it has no ${name}`);
      }
      for (const name of laterTexts) giveText(name, all[name]);
    }).catch((e) => {
      console.warn(`cannot load ${file} (${e.message}); the level-complete panels show no meanings`);
      for (const name of laterTexts) call.text(name, 0);
    });
  }
  function giveText(name, text) {
    const size = game.lengthBytesUTF8(text) + 1;
    const at = game._malloc(size);
    game.stringToUTF8(text, at, size);
    try {
      call.text(name, at);
    } finally {
      game._free(at);
    }
  }

  function schedule() {
    const due = document.hidden || stopped ? -1 : call.next_due_ms();
    // A drag asks again on every move: the frame already asked for stays.
    if (due >= 0 && due <= 17 && frameRequest && !timer) return;
    clearTimeout(timer);
    cancelAnimationFrame(frameRequest);
    timer = frameRequest = 0;
    if (due < 0) return;  // only input can change anything: the page sleeps
    if (due <= 17) frameRequest = requestAnimationFrame(tick);
    else timer = setTimeout(tick, due);
  }

  function tick() {
    timer = frameRequest = 0;
    if (document.hidden) return;
    advance();
    paintIfChanged();
    schedule();
  }

  // --- input ---

  let activePointer = null;  // the one pointer that plays; others are ignored while it is down

  function point(e, box = canvas.getBoundingClientRect()) {
    return [(e.clientX - box.left) * (canvas.width / box.width),
            (e.clientY - box.top) * (canvas.height / box.height)];
  }

  function input(kind, e) {
    if (!game) return;
    advance();
    const [x, y] = e ? point(e) : [0, 0];
    call.pointer(kind, x, y);
    paintIfChanged();
    schedule();
  }

  canvas.addEventListener("pointerdown", (e) => {
    e.preventDefault();
    sounds.unlock();
    if (activePointer !== null || (e.pointerType === "mouse" && e.button !== 0)) return;
    activePointer = e.pointerId;
    try {
      canvas.setPointerCapture(e.pointerId);
    } catch (_) { /* the pointer is gone already */ }
    input(0, e);
  });
  canvas.addEventListener("pointermove", (e) => {
    if (activePointer === null) {
      if (e.pointerType === "mouse") input(1, e);  // hovering
      return;
    }
    if (e.pointerId !== activePointer) return;
    const steps = e.getCoalescedEvents ? e.getCoalescedEvents() : [];
    if (steps.length === 0) {
      input(1, e);
      return;
    }
    advance();
    const box = canvas.getBoundingClientRect();
    for (const step of steps) {
      const [x, y] = point(step, box);
      call.pointer(1, x, y);
    }
    paintIfChanged();
    schedule();
  });
  const release = (kind) => (e) => {
    if (e.pointerId !== activePointer) return;
    activePointer = null;
    input(kind, kind === 2 ? e : null);
  };
  canvas.addEventListener("pointerup", release(2));
  canvas.addEventListener("pointercancel", release(3));
  // The layout is changing under the finger (a turned phone, a resized window): the drag ends
  // unjudged, and the rest of that finger's moves and its lift are ignored; the next press plays.
  function callOffPress() {
    if (activePointer === null) return;
    try {
      canvas.releasePointerCapture(activePointer);
    } catch (_) { /* the pointer is gone already */ }
    activePointer = null;
    input(3, null);
  }
  window.addEventListener("orientationchange", callOffPress);
  // The keyboard plays too: arrows move the board's cursor, Space picks, Backspace takes back,
  // Enter submits or presses a panel's main button, Escape closes the top panel.
  const gameKeys = {
    ArrowUp: "up", ArrowDown: "down", ArrowLeft: "left", ArrowRight: "right",
    " ": "space", Enter: "enter", Escape: "escape", Backspace: "backspace",
  };
  // Which held keys repeat is the game's rule: it is told of the repeats and drops the others.
  window.addEventListener("keydown", (e) => {
    const name = gameKeys[e.key];
    if (!name || e.ctrlKey || e.altKey || e.metaKey || !game || stopped) return;
    e.preventDefault();  // no page scrolling on Space or the arrows
    sendKey(name, e.repeat);
  });
  function sendKey(name, repeat = false) {
    sounds.unlock();
    advance();
    call.key(name, repeat ? 1 : 0);
    paintIfChanged();
    schedule();
  }
  // A tap at the centre of the named button, as a finger's would be, for the document's buttons.
  function tapButton(path) {
    const at = JSON.parse(call.centre(path));
    if (!at || activePointer !== null) return;
    sounds.unlock();
    advance();
    call.pointer(0, at[0], at[1]);
    call.pointer(2, at[0], at[1]);
    paintIfChanged();
    schedule();
  }

  // Long presses, double taps and pinches do nothing over the game (its touch-action is none);
  // the page around it still zooms.
  for (const type of ["contextmenu", "dblclick", "gesturestart", "selectstart"])
    canvas.addEventListener(type, (e) => e.preventDefault());

  let lastSize = null;
  function resized() {
    if (!game) return;
    const size = fitCanvas();
    if (lastSize && (size.w !== lastSize.w || size.h !== lastSize.h || size.ratio !== lastSize.ratio))
      callOffPress();
    lastSize = size;
    call.resize(size.w, size.h, size.ratio);
    pendingFrame = null;
    paintIfChanged();
    schedule();
  }
  new ResizeObserver(resized).observe(stage);
  window.addEventListener("resize", resized);

  // A hidden page stops the game's clock, as a phone app pauses; it goes on where it was.
  // A hidden page may never be shown again (a phone discards the tab): what the game would save
  // later is saved now.
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) {
      advance();
      if (game) call.settle();
      schedule();  // clears the timers
      return;
    }
    lastTime = performance.now();
    resized();
  });

  window.addEventListener("pagehide", () => {
    if (game) call.settle();
  });

  // --- start ---

  function fail(text) {
    console.error(text);
    document.getElementById("loading").hidden = true;
    LexitrailNotices.prompt("notice", text);
  }

  // One tab at a time (tab_lock.js): this one starts once it holds the save; when another tab
  // takes it over, this one saves what it has, stops and says so.
  let stopped = false;
  const tabs = {
    waiting(playHere) {
      LexitrailNotices.prompt(
        "tabs", "The game is open in another tab. Play here instead, and that tab saves and " +
                "stops, and this one goes on from your progress.",
        [{ label: "Play here", act: playHere }], { modal: true });
    },
    playing: () => LexitrailNotices.close("tabs"),
    taken() {
      stopped = true;
      if (game) call.stop_saving();
      schedule();  // clears the timers
      LexitrailNotices.prompt(
        "tabs", "The game is now open in another tab, so it has stopped here: this tab saves " +
                "nothing more. Your progress goes on in the other one.",
        [{ label: "Play here", act: () => location.reload() }], { modal: true });
    },
  };

  // The painter decodes every sprite as soon as sprites.json is here, while the game's code is
  // still on its way, so the title's first frame waits for none of them.
  painter = new LexitrailPainter.Painter(canvas, () => { if (game) paintIfChanged(); }, svgs);
  svgs.then((all) => painter.preload(Object.keys(all)), () => null);

  const fontReady = document.fonts
    ? document.fonts.load(`bold 40px "Lexitrail Sans"`).catch(() => null)
    : Promise.resolve();

  // The module from the code index.html began compiling (LexitrailCode), or, where the browser
  // could not compile it as it came (an old browser, a host that does not say application/wasm),
  // from its bytes.
  function instantiateWasm(imports, receive) {
    const file = fileOf("lexitrail.wasm");
    const fromBytes = () => fetch(file).then((r) => {
      if (!r.ok) throw new Error(`HTTP ${r.status}`);
      return r.arrayBuffer();
    }).then((bytes) => WebAssembly.compile(bytes));
    const code = window.LexitrailCode ? window.LexitrailCode.catch((e) => {
      console.warn(`${file} could not compile as it came (${e.message}); compiling it whole`);
      return fromBytes();
    }) : fromBytes();
    code.then((module) => WebAssembly.instantiate(module, imports)
      .then((instance) => receive(instance, module)))
      .catch((e) => fail(`The game cannot start: cannot load ${file} (${e && e.message ? e.message : e})`));
    return {};  // the exports come through receive
  }

  Promise.all([
    LexitrailModule({ host, locateFile: (name) => fileOf(name), instantiateWasm,
                      print: (t) => console.info(t), printErr: (t) => console.warn(t) }),
    fontReady,
    LexitrailTabs.claim(tabs),
    svgs.catch(() => null),
    gameData,
  ]).then(([module, , , sprites, data]) => {
    performance.mark("lexitrail-module-ready");
    if (stopped) return;  // taken over before it started: it never reads the save
    handOver(module, data);
    game = module;
    bind(module);
    const size = fitCanvas();
    lastSize = size;
    lastTime = performance.now();
    for (const name of laterTexts) call.await_text(name);
    // The game reads the sprites' shapes from their SVG, which comes in sprites.json rather than
    // in its data.
    if (sprites) {
      for (const [name, svg] of Object.entries(sprites)) giveText(`sprites/${name}.svg`, svg);
    }
    const status = call.start(params.get("seed") || "", size.w, size.h, size.ratio);
    performance.mark("lexitrail-started");
    // ?date=YYYY-MM-DD plays the daily of that date instead of the clock's (tests and replays).
    if (status === 0 && params.get("date")) {
      const why = call.date(params.get("date"));
      if (why) console.warn(`?date=: ${why}; the daily follows the clock`);
    }
    access = LexitrailAccess.create({
      root: document.getElementById("access"), status: document.getElementById("said"),
      read: () => JSON.parse(call.access()), readPicked: () => JSON.parse(call.selection()),
      key: sendKey, tap: tapButton,
    });
    LexitrailAccess.followReducedMotion((on) => {
      call.set_reduce_motion(on ? 1 : 0);
      paintIfChanged();
      schedule();
    });
    paintIfChanged();
    if (status !== 0) return;
    schedule();
    LexitrailBack.install({
      closeMessage: () => LexitrailNotices.closeTop(),
      back() {
        if (stopped) return false;
        advance();
        const taken = call.back() === 1;
        paintIfChanged();
        schedule();
        return taken;
      },
    });
    if (testing) {
      window.lexitrail = {
        state: () => JSON.parse(call.state()),
        // The centre of a named object in CSS pixels of the page, or null.
        centre(path) {
          const at = JSON.parse(call.centre(path));
          if (!at) return null;
          const box = canvas.getBoundingClientRect();
          return { x: box.left + at[0] * box.width / canvas.width,
                   y: box.top + at[1] * box.height / canvas.height };
        },
        framesPainted: () => framesPainted,
        // Whether the note asking to turn the phone upright is shown.
        uprightNote: () => uprightNote.shown,
        // Whether the page has asked the browser to keep its storage (after the first solve):
        // "asked", "not asked", or "cannot ask" in a browser without the Storage API.
        storageKeep: () => !navigator.storage || !navigator.storage.persist ? "cannot ask"
                             : transfer.persistAsked ? "asked" : "not asked",
      };
    }
  }).catch((e) => fail(`The game cannot start: ${e && e.message ? e.message : e}`));

  // New builds (update.js), looked for once the page has what it needs: offered on the title
  // or home screen with nothing open over it.
  let played = false;
  for (const type of ["pointerdown", "keydown"])
    window.addEventListener(type, () => { played = true; }, true);
  function keepOffline() {
    LexitrailUpdate.watch({
      played: () => played,
      settle: () => game && !stopped && call.settle(),
      calm() {
        if (!game || stopped) return false;
        const s = JSON.parse(call.state());
        return (s.scene === "TitleScene" || s.scene === "HomeScene") && !s.showing &&
               !Object.values(s.panels || {}).some(Boolean);
      },
    });
  }
})();
