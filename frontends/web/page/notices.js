// The page's own messages over the game: notices (a line of news that closes with a tap
// anywhere, and lets that tap play on) and prompts (a question with buttons). They sit at the
// bottom of the screen, over the banner's place, where they cover none of the game's buttons,
// its caption or the board; a prompt that stops the game covers all of it instead.
"use strict";

var LexitrailNotices = (() => {
  const open = [];  // the open messages, newest last

  function box(id, { modal = false } = {}) {
    let element = document.getElementById(id);
    if (!element) {
      element = document.createElement("div");
      element.id = id;
      element.className = "lt-message";
      element.setAttribute("role", modal ? "alertdialog" : "status");
      document.body.appendChild(element);
    }
    element.classList.toggle("lt-modal", modal);
    return element;
  }

  // Shows text with buttons ([{label, act}], the first the main one) in the message `id`, in place
  // of what it showed. `modal` covers the whole game. Returns the message, with close().
  function prompt(id, text, buttons = [], { modal = false } = {}) {
    for (const other of open.filter((m) => m.id === id)) other.forget();
    const element = box(id, { modal });
    element.replaceChildren();
    const words = document.createElement("p");
    words.textContent = text;
    element.appendChild(words);
    const row = document.createElement("div");
    row.className = "lt-buttons";
    for (const [i, { label, act }] of buttons.entries()) {
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = label;
      if (i > 0) button.className = "lt-secondary";
      button.addEventListener("click", () => act());
      row.appendChild(button);
    }
    if (buttons.length) element.appendChild(row);
    element.hidden = false;
    const message = {
      id,
      element,
      modal,
      onForget: () => {},
      // Off the list, its listeners gone, the element left to whoever shows it next.
      forget() {
        const at = open.indexOf(message);
        if (at >= 0) open.splice(at, 1);
        message.onForget();
      },
      close() {
        if (open.indexOf(message) < 0) return;
        message.forget();
        element.hidden = true;
      },
    };
    open.push(message);
    return message;
  }

  // A notice: closes when the player taps anywhere (the tap still reaches the game) or on its OK.
  function notice(id, text, onClose = () => {}) {
    const message = prompt(id, text, [{ label: "OK", act: () => dismiss() }]);
    const anywhere = (e) => {
      if (!message.element.contains(e.target)) dismiss();
    };
    function dismiss() {
      if (open.indexOf(message) < 0) return;
      message.close();
      onClose();
    }
    message.onForget = () => document.removeEventListener("pointerdown", anywhere, true);
    message.dismiss = dismiss;
    // From the next tap on: not the one that may have brought it up.
    setTimeout(() => {
      if (open.indexOf(message) >= 0) document.addEventListener("pointerdown", anywhere, true);
    }, 0);
    return message;
  }

  // The Back button's first step: closes the newest message that is not a stop (a modal one is
  // answered with its buttons). True when one was closed.
  function closeTop() {
    for (let i = open.length - 1; i >= 0; --i) {
      const message = open[i];
      if (message.modal) return false;
      (message.dismiss || message.close)();
      return true;
    }
    return false;
  }

  const style = document.createElement("style");
  style.textContent = `
    .lt-message {
      position: fixed;
      z-index: 10;
      left: calc(env(safe-area-inset-left, 0px) + 12px);
      right: calc(env(safe-area-inset-right, 0px) + 12px);
      bottom: calc(env(safe-area-inset-bottom, 0px) + 12px);
      max-width: 480px;
      margin: 0 auto;
      padding: 12px 14px;
      border-radius: 12px;
      background: #f4f1ff;
      color: #28226e;
      font-size: 15px;
      line-height: 1.35;
      box-shadow: 0 6px 24px rgba(0, 0, 0, 0.45);
    }
    .lt-message.lt-modal {
      top: 0; left: 0; right: 0; bottom: 0;
      max-width: none;
      border-radius: 0;
      display: flex;
      flex-direction: column;
      justify-content: center;
      padding: 24px max(24px, env(safe-area-inset-left, 0px));
      background: rgba(8, 10, 26, 0.97);
      color: #f4f1ff;
      font-size: 18px;
      text-align: center;
    }
    .lt-message[hidden] { display: none; }
    .lt-message p { margin: 0 0 10px; }
    .lt-message.lt-modal p { margin: 0 0 20px; }
    .lt-buttons { display: flex; gap: 10px; justify-content: flex-end; }
    .lt-modal .lt-buttons { justify-content: center; }
    .lt-message button {
      font: inherit;
      padding: 8px 18px;
      border: 0;
      border-radius: 8px;
      background: #5b4bdb;
      color: #fff;
    }
    .lt-message button.lt-secondary { background: transparent; color: inherit; box-shadow: inset 0 0 0 2px #5b4bdb; }
  `;
  document.head.appendChild(style);

  // Closes the message `id`, if it is open.
  function close(id) {
    for (const message of open.filter((m) => m.id === id)) (message.dismiss || message.close)();
  }

  return { prompt, notice, close, closeTop };
})();
