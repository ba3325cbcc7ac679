// The Vardex dialog in the browser: draws the window system's snapshots of the
// dialog at their pixel rectangles and sends what the user does to vardex-host,
// which delivers it through the window system's input path. The page keeps no
// state of its own beyond what it is typing: what is checked, enabled or shown
// is what the last snapshot says. Everything travels over one WebSocket
// (transport.js): the page's input in the order the user made it, the host's
// state pushed back.
'use strict';

const token = vardexTransport.token;

// Window styles the drawing needs (the desktop's values).
const WS_BORDER = 0x00800000;
const BS_LEFTTEXT = 0x20;
const BS_VMASK = 0xC00, BS_TOP = 0x400, BS_BOTTOM = 0x800;
const BS_PUSHLIKE = 0x1000;
const BS_MULTILINE = 0x2000;
const SS_TYPEMASK = 0x1F, SS_CENTER = 0x1, SS_RIGHT = 0x2, SS_LEFTNOWORDWRAP = 0xC;
const SS_CENTERIMAGE = 0x200, SS_SUNKEN = 0x1000;
const BST_CHECKED = 1;
const CLOSED_COMBO_HEIGHT = 21;
const LINE_HEIGHT = 13;

const $ = (id) => document.getElementById(id);
const frame = $('dialog-frame');
const client = $('dialog-client');

const view = {
  state: null,          // the last state applied
  version: -1,
  windows: new Map(),   // hwnd -> { el, kind, snap }
  pending: 0,           // actions sent and not yet answered
  // A key that moves the host's focus (Tab) was sent and the page's focus has
  // not followed yet: what the user types goes to the host's focus, not to the
  // field the browser still has focused.
  focusPending: false,
  programmaticFocus: false,
  appliedAt: 0,         // performance.now() of the last applied state
  syncedAt: 0,          // ... and of the last time the controls' texts followed it
};
window.vardex = view;  // for tests and traces

// ---- Requests ----------------------------------------------------------------

// Actions go out at once, in the order the user made them, and the host
// handles them in that order; a body given as a function is built as it goes out.
function act(path, body) {
  view.pending++;
  const run = vardexTransport.request(path, typeof body === 'function' ? body() : body).then((data) => {
    if (data && data.version !== undefined) applyState(data);
    return data;
  });
  run.catch(() => {}).finally(() => {
    view.pending--;
    if (view.pending === 0 && view.state) syncControls(view.state);
  });
  return run;
}

function input(body) {
  return act('/api/input', body).catch(report);
}

function report(error) {
  const message = $('host-message');
  message.textContent = error instanceof Error ? error.message : String(error);
  message.classList.toggle('error', true);
}

function inform(text) {
  const message = $('host-message');
  message.textContent = text;
  message.classList.toggle('error', false);
}

// ---- State from the host -------------------------------------------------------

vardexTransport.on('state', (state) => applyState(state));
vardexTransport.on('output', (out) => drawOutput(out));
vardexTransport.on('connection', (up, reason) => {
  $('connection').hidden = up;
  if (!up) {
    $('connection').textContent = reason
      ? 'vardex-host refused this page: ' + reason
      : 'Connection to vardex-host lost; retrying\u2026';
  }
});

function applyState(state) {
  if (state.version < view.version) return;
  view.version = state.version;
  view.state = state;
  drawDialog(state.dialog);
  drawHost(state.host);
  drawPrompt(state.prompt);
  if (view.pending === 0) syncControls(state);
  view.appliedAt = performance.now();
}

// ---- Pictures of custom windows (the graph) -----------------------------------------

// The host pushes each new picture (its pixels as grey, RGB or RGBA bytes) before the state that
// names its version: it is painted on the window's canvas as it comes, and a state naming it (or an
// older one) needs no request. A version not pushed is fetched as PNG and decoded. Each painting
// ends with a 'vardex-picture' event on the canvas, whose detail names the version shown.
const pushedPictures = new Map();  // hwnd -> { version, image: ImageData }
const PUSH_GRACE_MS = 100;

// A pushed picture from its groups (hostapp/serve/PictureRuns.h): c < 128 leads c + 1 pixels as
// they are, c >= 128 one pixel that stands c - 126 times; a pixel is grey, RGB or RGBA bytes.
// Runs are block fills of the picture's 32-bit words; null when the groups do not fill it exactly.
const littleEndian = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;

function pixelWord(bytes, at, channels) {
  const r = bytes[at];
  const g = channels === 1 ? r : bytes[at + 1];
  const b = channels === 1 ? r : bytes[at + 2];
  const a = channels === 4 ? bytes[at + 3] : 255;
  return (littleEndian ? ((a << 24) | (b << 16) | (g << 8) | r) : ((r << 24) | (g << 16) | (b << 8) | a)) >>> 0;
}

// The words of the 256 greys, looked up rather than put together pixel by pixel.
const greyWords = Uint32Array.from({ length: 256 }, (_, grey) => pixelWord([grey], 0, 1));

// Grey groups, the graph's usual picture, in a loop of their own: no channel tests per group, and
// the groups' bounds checked once at the end (stores past the words are dropped, reads past the
// groups give undefined; either leaves the counts off their ends). True when they fill the words exactly.
function fillGrey(packed, words) {
  const end = packed.length;
  let at = 0;
  let written = 0;
  while (at < end) {
    const lead = packed[at++];
    if (lead < 128) {
      const stop = at + lead + 1;
      while (at < stop) words[written++] = greyWords[packed[at++]];
    } else {
      const count = lead - 126;
      const word = greyWords[packed[at++]];
      if (count > 32) {
        words.fill(word, written, written + count);
        written += count;
      } else {
        const stop = written + count;
        while (written < stop) words[written++] = word;
      }
    }
  }
  return written === words.length && at === end;
}

// `reuse`: an ImageData of the size to fill in place (a fresh one costs the page faults of its memory).
function imageOf(packed, width, height, channels, reuse) {
  if (!(width > 0 && height > 0) || ![1, 3, 4].includes(channels)) return null;
  const image = reuse && reuse.width === width && reuse.height === height ? reuse : new ImageData(width, height);
  const words = new Uint32Array(image.data.buffer);
  if (channels === 1) return fillGrey(packed, words) ? image : null;
  let at = 0;
  let written = 0;
  while (at < packed.length) {
    const lead = packed[at++];
    const count = lead < 128 ? lead + 1 : lead - 126;
    const bytes = lead < 128 ? count * channels : channels;
    if (words.length - written < count || packed.length - at < bytes) return null;
    if (lead < 128 && channels === 1) {
      for (let k = 0; k < count; k++) words[written + k] = greyWords[packed[at + k]];
      at += count;
    } else if (lead < 128 && channels === 4) {
      image.data.set(packed.subarray(at, at + 4 * count), 4 * written);
      at += 4 * count;
    } else if (lead < 128) {
      for (let k = 0; k < count; k++, at += channels) words[written + k] = pixelWord(packed, at, channels);
    } else {
      // A short run in a loop: a call of fill costs more than a few stores.
      const word = channels === 1 ? greyWords[packed[at]] : pixelWord(packed, at, channels);
      if (count > 32) words.fill(word, written, written + count);
      else for (let k = written; k < written + count; k++) words[k] = word;
      at += channels;
    }
    written += count;
  }
  return written === words.length ? image : null;
}

vardexTransport.on('graph', (head, bytes) => {
  const previous = pushedPictures.get(head.h);
  // The last picture's pixels are painted already: its memory takes the new one.
  pushedPictures.delete(head.h);
  const image = imageOf(bytes, head.width, head.height, head.channels, previous && previous.image);
  if (!image) return;
  pushedPictures.set(head.h, { version: head.v, image });
  const shown = view.windows.get(head.h);
  if (shown && shown.snap && shown.snap.pixels !== null && shown.el.firstChild) {
    showPicture(shown.el.firstChild, head.h, shown.snap.pixels);
  }
});

function paintPicture(canvas, picture, version, pushed) {
  if (canvas.width !== picture.width) canvas.width = picture.width;
  if (canvas.height !== picture.height) canvas.height = picture.height;
  const context = canvas.getContext('2d');
  if (pushed) context.putImageData(picture, 0, 0); else context.drawImage(picture, 0, 0);
  canvas.dataset.version = String(version);
  canvas.dispatchEvent(new CustomEvent('vardex-picture', { detail: { version, pushed } }));
}

function fetchPicture(hwnd, version) {
  return fetch(`/api/graph.png?token=${token}&h=${hwnd}&v=${version}`).then((response) => {
    if (!response.ok) throw new Error(`the picture of ${hwnd}: status ${response.status}`);
    return response.blob();
  }).then((blob) => createImageBitmap(blob, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' }));
}

function showPicture(canvas, hwnd, version) {
  const pushed = pushedPictures.get(hwnd);
  if (pushed && pushed.version >= version) {
    const key = `${hwnd}:${pushed.version}:pushed`;
    if (canvas.dataset.want === key) return;
    canvas.dataset.want = key;
    paintPicture(canvas, pushed.image, pushed.version, true);
    return;
  }
  const key = `${hwnd}:${version}`;
  if (canvas.dataset.want === key) return;
  canvas.dataset.want = key;
  // Once pictures are pushed, a state may still come before the push of the picture it names (an
  // input's answer is sent beside the push): the push is given a moment before the picture is asked for.
  const wait = pushed ? PUSH_GRACE_MS : 0;
  setTimeout(() => {
    if (canvas.dataset.want !== key) return;  // pushed meanwhile, or a newer picture asked for
    fetchPicture(hwnd, version).then((bitmap) => {
      if (canvas.dataset.want === key) paintPicture(canvas, bitmap, version, false);
      bitmap.close();
    }).catch(() => {
      if (canvas.dataset.want === key) delete canvas.dataset.want;  // asked again with the next state
    });
  }, wait);
}

// ---- The dialog ------------------------------------------------------------------

function size(rect) { return { w: rect[2] - rect[0], h: rect[3] - rect[1] }; }

function drawDialog(root) {
  const shown = !!root && root.visible;
  frame.hidden = !shown;
  $('dialog-hidden').hidden = shown || !root;
  if (!root) return;
  const outer = size(root.screen);
  frame.style.width = outer.w + 'px';
  frame.style.height = outer.h + 'px';
  const inner = size(root.client);
  client.style.left = (root.client[0] - root.screen[0]) + 'px';
  client.style.top = (root.client[1] - root.screen[1]) + 'px';
  client.style.width = inner.w + 'px';
  client.style.height = inner.h + 'px';
  $('dialog-title').textContent = root.text;
  frame.dataset.h = root.h;
  frame.classList.toggle('disabled', !root.enabled);

  const seen = new Set();
  root.children.forEach((child, index) => drawWindow(child, client, index, root.enabled, seen));
  for (const [h, entry] of view.windows) {
    if (!seen.has(h)) { entry.el.remove(); view.windows.delete(h); }
  }
}

function drawWindow(snap, parent, order, parentEnabled, seen) {
  seen.add(snap.h);
  let entry = view.windows.get(snap.h);
  if (!entry || entry.kind !== kindOf(snap)) {
    if (entry) entry.el.remove();
    entry = { el: createControl(snap), kind: kindOf(snap), snap };
    view.windows.set(snap.h, entry);
  }
  entry.snap = snap;
  const el = entry.el;
  if (el.parentNode !== parent) parent.appendChild(el);
  el.dataset.h = snap.h;
  el.dataset.id = String(snap.id);
  el.style.zIndex = String(order);
  const r = snap.rect;
  let { w, h } = size(r);
  if (entry.kind === 'combobox' && !(snap.droppedHeight > 0)) h = Math.min(h, CLOSED_COMBO_HEIGHT);
  el.style.left = r[0] + 'px';
  el.style.top = r[1] + 'px';
  el.style.width = w + 'px';
  el.style.height = h + 'px';
  el.hidden = !snap.visible;
  const enabled = snap.enabled && parentEnabled;
  updateControl(entry, snap, enabled);
  snap.children.forEach((child, index) => drawWindow(child, el, index, enabled, seen));
}

function kindOf(snap) {
  if (snap.kind === 'checkbox' && (snap.style & BS_PUSHLIKE)) return 'pushlike';
  return snap.kind;
}

function createControl(snap) {
  const kind = kindOf(snap);
  let el;
  switch (kind) {
    case 'button':
      el = document.createElement('button');
      el.type = 'button';
      el.className = 'ctl push';
      el.append(Object.assign(document.createElement('span'), { className: 'caption' }));
      el.addEventListener('click', () => input(() => ({ action: 'click', h: el.dataset.h })));
      el.addEventListener('keydown', buttonKeys);
      break;
    case 'checkbox':
    case 'radio':
    case 'pushlike':
      el = document.createElement('div');
      el.className = kind === 'pushlike' ? 'ctl check pushlike' : `ctl ${kind === 'radio' ? 'radio' : 'check'}`;
      el.setAttribute('role', kind === 'radio' ? 'radio' : 'checkbox');
      el.tabIndex = -1;
      if (kind !== 'pushlike') el.append(Object.assign(document.createElement('span'), { className: 'box' }));
      el.append(Object.assign(document.createElement('span'), { className: 'caption' }));
      el.addEventListener('click', () => input(() => ({ action: 'click', h: el.dataset.h })));
      el.addEventListener('keydown', buttonKeys);
      break;
    case 'groupbox':
      el = document.createElement('div');
      el.className = 'ctl groupbox';
      el.append(Object.assign(document.createElement('div'), { className: 'groupframe' }));
      el.append(Object.assign(document.createElement('span'), { className: 'caption' }));
      break;
    case 'edit':
      el = document.createElement('input');
      el.type = 'text';
      el.className = 'ctl edit';
      el.spellcheck = false;
      el.autocomplete = 'off';
      el.addEventListener('input', () => editTyped(el));
      el.addEventListener('mousedown', () => controlPressed(el));
      el.addEventListener('keydown', (event) => editKeys(el, event));
      el.addEventListener('focus', () => controlFocused(el));
      el.addEventListener('wheel', (event) => editWheel(el, event), { passive: false });
      break;
    case 'combobox':
      el = document.createElement('select');
      el.className = 'ctl combo';
      el.addEventListener('change', () => {
        const index = el.selectedIndex;
        input(() => ({ action: 'select', h: el.dataset.h, index }));
      });
      el.addEventListener('keydown', (event) => dialogKeys(el, event));
      break;
    case 'custom':
      el = document.createElement('div');
      el.className = 'ctl custom';
      el.append(Object.assign(document.createElement('canvas'), { width: 0, height: 0 }));
      el.firstChild.setAttribute('role', 'img');
      el.addEventListener('click', () => input(() => ({ action: 'click', h: el.dataset.h })));
      break;
    default:
      el = document.createElement('div');
      el.className = 'ctl static';
      break;
  }
  el.dataset.kind = kind;
  return el;
}

function setText(node, text) {
  if (node.textContent !== text) node.textContent = text;
}

function updateControl(entry, snap, enabled) {
  const el = entry.el;
  el.classList.toggle('disabled', !enabled);
  el.classList.toggle('focused', snap.focused);
  switch (entry.kind) {
    case 'button':
      setText(el.firstChild, snap.text);
      el.disabled = !enabled;
      el.classList.toggle('multiline', (snap.style & BS_MULTILINE) !== 0);
      break;
    case 'checkbox':
    case 'radio':
    case 'pushlike': {
      setText(el.querySelector('.caption'), snap.text);
      const checked = snap.check === BST_CHECKED;
      el.classList.toggle('checked', checked);
      el.setAttribute(entry.kind === 'pushlike' ? 'aria-pressed' : 'aria-checked', String(checked));
      el.setAttribute('aria-disabled', String(!enabled));
      el.classList.toggle('lefttext', (snap.style & BS_LEFTTEXT) !== 0);
      el.classList.toggle('align-bottom', (snap.style & BS_VMASK) === BS_BOTTOM);
      el.classList.toggle('align-top', (snap.style & BS_VMASK) === BS_TOP);
      el.classList.toggle('multiline', (snap.style & BS_MULTILINE) !== 0);
      break;
    }
    case 'groupbox':
      setText(el.querySelector('.caption'), snap.text);
      el.querySelector('.caption').hidden = snap.text === '';
      break;
    case 'edit':
      el.disabled = !enabled;
      el.readOnly = snap.readOnly;
      el.classList.toggle('readonly', snap.readOnly);
      if (snap.textLimit > 0) el.maxLength = snap.textLimit; else el.removeAttribute('maxlength');
      break;
    case 'combobox': {
      const texts = snap.items.map((item) => item.text);
      const current = Array.from(el.options, (option) => option.text);
      if (texts.join('\n') !== current.join('\n') || texts.length !== current.length) {
        el.replaceChildren(...texts.map((text, index) => new Option(text, String(index))));
      }
      el.disabled = !enabled;
      break;
    }
    case 'custom': {
      el.classList.toggle('border', (snap.style & WS_BORDER) !== 0);
      const canvas = el.firstChild;
      const inner = size(snap.client);
      canvas.style.width = inner.w + 'px';
      canvas.style.height = inner.h + 'px';
      canvas.hidden = snap.pixels === null;
      if (snap.pixels !== null) showPicture(canvas, snap.h, snap.pixels);
      break;
    }
    default: {
      setText(el, snap.text);
      const type = snap.style & SS_TYPEMASK;
      el.classList.toggle('center', type === SS_CENTER);
      el.classList.toggle('right', type === SS_RIGHT);
      // A label one line high keeps its text on that line, as the template's font fits it there.
      el.classList.toggle('nowrap', type === SS_LEFTNOWORDWRAP || size(snap.rect).h < 2 * LINE_HEIGHT);
      el.classList.toggle('vcenter', (snap.style & SS_CENTERIMAGE) !== 0);
      el.classList.toggle('sunken', (snap.style & SS_SUNKEN) !== 0);
      break;
    }
  }
}

// Texts, selections and focus follow the snapshot once nothing the user did is
// still on its way: a field being typed into is never overwritten by an older state.
function syncControls(state) {
  if (!state.dialog) return;
  let focused = null;
  for (const entry of view.windows.values()) {
    const { el, snap } = entry;
    if (entry.kind === 'edit' && el.value !== snap.text) {
      el.value = snap.text;
      if (document.activeElement === el) el.setSelectionRange(snap.sel[0], snap.sel[1]);
    }
    if (entry.kind === 'combobox' && el.selectedIndex !== snap.selection) el.selectedIndex = snap.selection;
    if (snap.focused && snap.visible) focused = entry;
  }
  view.focusPending = false;
  if (state.prompt) return;
  const active = document.activeElement;
  const ours = active && active.dataset && view.windows.has(active.dataset.h);
  if (focused && active !== focused.el) {
    view.programmaticFocus = true;
    focused.el.focus({ preventScroll: true });
    view.programmaticFocus = false;
    if (focused.kind === 'edit') focused.el.setSelectionRange(focused.snap.sel[0], focused.snap.sel[1]);
  } else if (!focused && ours) {
    active.blur();
  }
  view.syncedAt = performance.now();
}

// ---- Input from the user ---------------------------------------------------------

function entryOf(el) { return view.windows.get(el.dataset.h); }

function controlFocused(el) {
  if (view.programmaticFocus) return;
  view.focusPending = false;
  const entry = entryOf(el);
  if (entry && entry.snap.focused) return;
  input(() => ({ action: 'focus', h: el.dataset.h }));
}

// A press into a control moves the host's focus there, even when the browser's
// focus already is in it (it may not have followed a Tab yet).
function controlPressed(el) {
  if (!view.focusPending) return;
  view.focusPending = false;
  input({ action: 'focus', h: el.dataset.h });
}

// Each change of the text goes out as the whole text, typed over the field's text.
function editTyped(el) {
  input({ action: 'setText', h: el.dataset.h, text: el.value });
}

// Keys of the dialog go to the host's focus window as the host has it when
// the key's turn comes: a Tab never lands in the field it has left.
function key(name, shift = false) {
  return input({ action: 'key', focused: true, key: name, shift });
}

function dialogKey(event) {
  if (event.key === 'Enter' || event.key === 'Escape' || event.key === 'Tab') {
    event.preventDefault();
    key(event.key, event.shiftKey);
    if (event.key === 'Tab') view.focusPending = true;
    return true;
  }
  return false;
}

// While the page's focus lags behind a Tab, typing goes to the host's focus.
function typedWhileFocusPending(event) {
  if (!view.focusPending || event.ctrlKey || event.metaKey || event.altKey) return false;
  event.preventDefault();
  if (event.key.length === 1) input({ action: 'type', focused: true, text: event.key });
  else if (event.key === 'Backspace') key('Backspace');
  return true;
}

function editKeys(el, event) {
  if (!dialogKey(event)) typedWhileFocusPending(event);
}

// Keys of the dialog as a whole on a control that is not an edit.
function dialogKeys(el, event) {
  return dialogKey(event) || typedWhileFocusPending(event);
}

function buttonKeys(event) {
  const el = event.currentTarget;
  if (dialogKeys(el, event)) return;
  if (event.key === ' ') {
    event.preventDefault();
    input(() => ({ action: 'click', h: el.dataset.h }));
  }
}

// The browser's wheel delta as the desktop's: 120 per notch, positive away from the user.
function wheelDelta(event) {
  const unit = event.deltaMode === 1 ? 40 : event.deltaMode === 2 ? 120 : 1.2;
  return Math.round(-event.deltaY * unit);
}

function editWheel(el, event) {
  event.preventDefault();
  const delta = wheelDelta(event);
  if (delta !== 0) input(() => ({ action: 'wheel', h: el.dataset.h, delta }));
}

$('closebox').addEventListener('click', () => input({ action: 'close' }));

// ---- The path prompt -------------------------------------------------------------

const prompt = { open: false, overwrite: false };

function drawPrompt(state) {
  const backdrop = $('prompt-backdrop');
  if (!state) {
    if (prompt.open) { backdrop.hidden = true; prompt.open = false; }
    return;
  }
  if (prompt.open) return;
  prompt.open = true;
  prompt.overwrite = false;
  $('prompt-title').textContent = state.title;
  $('prompt-path').value = state.path;
  $('prompt-message').textContent = '';
  $('prompt-save').textContent = 'Save';
  backdrop.hidden = false;
  $('prompt-path').focus();
  $('prompt-path').select();
}

$('prompt-path').addEventListener('input', () => {
  prompt.overwrite = false;
  $('prompt-save').textContent = 'Save';
  $('prompt-message').textContent = '';
});

$('prompt').addEventListener('submit', (event) => {
  event.preventDefault();
  const path = $('prompt-path').value;
  act('/api/prompt', { path, overwrite: prompt.overwrite }).catch((error) => {
    if (error.code === 'exists') {
      prompt.overwrite = true;
      $('prompt-message').textContent = `${error.message}. Do you want to replace it?`;
      $('prompt-save').textContent = 'Replace';
    } else {
      $('prompt-message').textContent = error.message;
    }
  });
});

function cancelPrompt() { act('/api/prompt', { cancel: true }).catch(report); }
$('prompt-cancel').addEventListener('click', cancelPrompt);
$('prompt').addEventListener('keydown', (event) => {
  if (event.key === 'Escape') { event.preventDefault(); cancelPrompt(); }
});

// ---- The host panel --------------------------------------------------------------

const edited = { blockSize: false, sampleRate: false, project: false };

function drawHost(host) {
  $('run-state').textContent = host.running ? `processing (${host.blocks} blocks)` : 'stopped';
  $('start').disabled = host.running;
  $('stop').disabled = !host.running;
  $('show-dialog').disabled = host.dialogVisible;
  if (!edited.blockSize && document.activeElement !== $('block-size')) $('block-size').value = host.blockSize;
  if (!edited.sampleRate && document.activeElement !== $('sample-rate')) $('sample-rate').value = host.sampleRate;
  if (!edited.project && host.projectPath && document.activeElement !== $('project-path')) {
    $('project-path').value = host.projectPath;
  }
  if (host.notice && host.notice !== view.notice) {
    view.notice = host.notice;
    inform(host.notice);
  }
}

function hostAction(path, body, done) {
  return act(path, body).then((state) => { if (done) inform(done); return state; }).catch(report);
}

for (const id of ['show-dialog', 'show-dialog-inline']) {
  $(id).addEventListener('click', () => hostAction('/api/host/show', {}));
}
$('start').addEventListener('click', () => hostAction('/api/host/start', {}, 'Processing started'));
$('stop').addEventListener('click', () => hostAction('/api/host/stop', {}, 'Processing stopped'));

$('block-size').addEventListener('input', () => { edited.blockSize = true; });
$('sample-rate').addEventListener('input', () => { edited.sampleRate = true; });
$('project-path').addEventListener('input', () => { edited.project = true; resetProjectQuestion(); });

$('values-form').addEventListener('submit', (event) => {
  event.preventDefault();
  const blockSize = Number($('block-size').value);
  const sampleRate = Number($('sample-rate').value);
  hostAction('/api/host/values', { blockSize, sampleRate }, 'Host values applied').then(() => {
    edited.blockSize = false;
    edited.sampleRate = false;
  });
});

// Saving over another file, and loading a project that writes an
// impulse-response file, are asked about first: the second press confirms.
const projectQuestion = { overwrite: false, writeIr: false };

function resetProjectQuestion() {
  projectQuestion.overwrite = false;
  projectQuestion.writeIr = false;
  $('save-project').textContent = 'Save';
  $('load-project').textContent = 'Load';
}

function projectAction(route, body, done, question, code, button, ask) {
  return act(route, body).then(() => { resetProjectQuestion(); inform(done); }).catch((error) => {
    if (error.code !== code) { resetProjectQuestion(); report(error); return; }
    projectQuestion[question] = true;
    $(button).textContent = ask.button;
    inform(`${error.message}. ${ask.text}`);
  });
}

$('project-form').addEventListener('submit', (event) => {
  event.preventDefault();
  const path = $('project-path').value;
  projectAction('/api/project/save', { path, overwrite: projectQuestion.overwrite }, `Project saved to ${path}`,
    'overwrite', 'exists', 'save-project', { button: 'Replace', text: 'Do you want to replace it?' });
});
$('load-project').addEventListener('click', () => {
  const path = $('project-path').value;
  projectAction('/api/project/load', { path, writeIr: projectQuestion.writeIr }, `Project loaded from ${path}`,
    'writeIr', 'writes-ir', 'load-project', { button: 'Load anyway', text: 'Load it and write that file?' });
});

// The output pin: the block of the last processing call, pushed a few times a second.
function drawOutput(out) {
  const shown = out.values ? out.values.length : out.max.length;
  $('output-summary').textContent =
    `count ${out.count} (${out.nonZero} non-zero), capacity ${out.capacity}, flags ${out.flags}, ` +
    `${out.blocks} blocks${out.running ? '' : ', stopped'}`;
  $('run-state').textContent = out.running ? `processing (${out.blocks} blocks)` : 'stopped';
  const canvas = $('output-plot');
  const g = canvas.getContext('2d');
  const { width, height } = canvas;
  g.fillStyle = '#1e1e1e';
  g.fillRect(0, 0, width, height);
  const lows = out.values || out.min;
  const highs = out.values || out.max;
  let peak = 0;
  for (let i = 0; i < shown; i++) peak = Math.max(peak, Math.abs(lows[i]), Math.abs(highs[i]));
  const mid = height / 2;
  g.strokeStyle = '#555';
  g.beginPath(); g.moveTo(0, mid + 0.5); g.lineTo(width, mid + 0.5); g.stroke();
  if (shown === 0 || peak === 0) return;
  const scale = (height / 2 - 4) / peak;
  g.strokeStyle = '#7fd4ff';
  g.beginPath();
  for (let i = 0; i < shown; i++) {
    const x = Math.floor((i + 0.5) * width / shown) + 0.5;
    g.moveTo(x, mid - lows[i] * scale);
    g.lineTo(x, mid - highs[i] * scale - (out.values ? 0 : 1));
    if (out.values) g.lineTo(x, mid);
  }
  g.stroke();
  canvas.dataset.count = String(out.count);
  canvas.dataset.nonZero = String(out.nonZero);
}

vardexTransport.connect();
