// Rollway's page: downloads the game with a progress bar, keeps the saved progress on IndexedDB
// (one tab at a time), feeds the device's motion to the game, pauses it when the page is hidden,
// and gives tools and tests the game's console: `await rollway.console('state')`.
(function () {
  'use strict';

  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const dataFolder = '/data';
  const timing = { firstFrame: null };

  function show(id, visible) { $(id).classList.toggle('hidden', !visible); }
  function message(text) {
    $('message-text').textContent = text;
    show('message', true);
  }
  function notice(text) {
    $('notice').textContent = text;
    show('notice', true);
  }

  // --- The flags, from the page's address -------------------------------------------------------

  // `?seed=5&autopilot&start&ads=fill=0.5` asks for what `--seed 5 --autopilot --start --ads
  // fill=0.5` asks of the desktop program. A switch reads on bare, or as 1, true, on; off as 0, false,
  // off. The game checks the values as the command line's are checked.
  function flagsFromAddress(search) {
    const params = new URLSearchParams(search);
    const args = [];
    const problems = [];
    for (const [name] of params) {
      if (!['seed', 'autopilot', 'start', 'ads'].includes(name)) problems.push(`unknown parameter "${name}"`);
    }
    for (const name of ['autopilot', 'start']) {
      if (!params.has(name)) continue;
      const value = params.get(name).toLowerCase();
      if (['', '1', 'true', 'on'].includes(value)) args.push(`--${name}`);
      else if (!['0', 'false', 'off'].includes(value)) problems.push(`${name} takes 1 or 0, not "${params.get(name)}"`);
    }
    for (const name of ['seed', 'ads']) {
      if (params.has(name)) args.push(`--${name}`, params.get(name));
    }
    return { args, problems };
  }

  // --- The console, for tools and tests ----------------------------------------------------------

  let ready;
  const started = new Promise((resolve) => { ready = resolve; });
  window.rollway = {
    /** The answer the desktop console gives to `line` (a block's lines joined by newlines). */
    console(line) {
      return started.then(() => Module.ccall('rollway_console', 'string', ['string'], [String(line)]));
    },
    /** Milliseconds from the page's start to the game's first frame (null until then). */
    timing,
    /** Whether every sync of the store has been copied out to IndexedDB. */
    storeIdle: () => !flushing && !flushAgain,
  };

  // --- The store on IndexedDB --------------------------------------------------------------------

  // One tab owns the store: IndexedDB is written whole files at a time, so two tabs would each put
  // back their own copy over the other's progress. A second tab waits, saying why, and plays once
  // the first has gone.
  function holdStore() {
    return new Promise((resolve) => {
      if (!navigator.locks) { resolve(); return; }
      const forever = () => new Promise(() => {});
      navigator.locks.request('rollway-store', { ifAvailable: true }, (lock) => {
        if (lock) { resolve(); return forever(); }
        message('Rollway is open in another tab. Close it, and the game goes on here.');
        navigator.locks.request('rollway-store', () => {
          show('message', false);
          resolve();
          return forever();
        });
        return undefined;
      });
    });
  }

  let flushing = false;
  let flushAgain = false;
  function flushStore() {
    if (flushing) { flushAgain = true; return; }
    flushing = true;
    FS.syncfs(false, (error) => {
      flushing = false;
      if (error) notice('Progress could not be saved in this browser (its storage refused it).');
      if (flushAgain) { flushAgain = false; flushStore(); }
    });
  }

  function mountStore() {
    FS.mkdir(dataFolder);
    FS.mount(IDBFS, {}, dataFolder);
    Module.addRunDependency('store');
    FS.syncfs(true, (error) => {
      if (error) notice('Saved progress cannot be read in this browser: this game will not be kept.');
      Module.removeRunDependency('store');
    });
  }

  // --- Download, with a progress bar -------------------------------------------------------------

  async function download(files) {
    const bar = $('progress');
    const responses = await Promise.all(files.map((file) => fetch(file).then((response) => {
      if (!response.ok) throw new Error(`${file}: ${response.status} ${response.statusText}`);
      return response;
    })));
    const sizes = responses.map((r) => Number(r.headers.get('Content-Length')) || 0);
    const total = sizes.reduce((a, b) => a + b, 0);
    let received = 0;
    const show = () => {
      bar.style.width = total ? `${Math.min(100, (100 * received) / total).toFixed(1)}%` : '50%';
      $('status').textContent = `Loading… ${(received / 1048576).toFixed(1)} MB` +
        (total ? ` of ${(total / 1048576).toFixed(1)} MB` : '');
    };
    return Promise.all(responses.map(async (response) => {
      if (!response.body) {
        const whole = await response.arrayBuffer();
        received += whole.byteLength;
        show();
        return whole;
      }
      const reader = response.body.getReader();
      const chunks = [];
      let length = 0;
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        chunks.push(value);
        length += value.length;
        received += value.length;
        show();
      }
      const whole = new Uint8Array(length);
      let at = 0;
      for (const chunk of chunks) { whole.set(chunk, at); at += chunk.length; }
      return whole.buffer;
    }));
  }

  // --- The device: motion, visibility, full screen, the first tap ---------------------------------

  function screenAngle() {
    if (screen.orientation && typeof screen.orientation.angle === 'number') return screen.orientation.angle;
    return typeof window.orientation === 'number' ? window.orientation : 0;
  }

  let sawGravity = false;
  function listenToMotion() {
    window.addEventListener('devicemotion', (event) => {
      const g = event.accelerationIncludingGravity;
      if (!g || g.x === null || g.y === null || g.z === null) return;
      sawGravity = true;
      Module._rollway_motion(g.x, g.y, g.z, screenAngle());
    });
    // Where a device reports only its orientation, gravity follows from the angles: flat and level,
    // (0, 0, 9.81) in the device's axes, as a motion sample would read.
    window.addEventListener('deviceorientation', (event) => {
      if (sawGravity || event.beta === null || event.gamma === null) return;
      const g = 9.80665;
      const beta = (event.beta * Math.PI) / 180;
      const gamma = (event.gamma * Math.PI) / 180;
      Module._rollway_motion(-g * Math.cos(beta) * Math.sin(gamma), g * Math.sin(beta),
                             g * Math.cos(beta) * Math.cos(gamma), screenAngle());
    });
  }

  function watchVisibility() {
    const hidden = () => Module._rollway_page_hidden();
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden') hidden();
      else Module._rollway_page_shown();
    });
    window.addEventListener('pagehide', hidden);
  }

  function offerFullScreen() {
    const root = document.documentElement;
    const enter = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!enter || !(document.fullscreenEnabled || document.webkitFullscreenEnabled)) return;
    const button = $('fullscreen');
    show('fullscreen', true);
    button.addEventListener('click', () => {
      const current = document.fullscreenElement || document.webkitFullscreenElement;
      if (current) (document.exitFullscreen || document.webkitExitFullscreen).call(document);
      else enter.call(root, { navigationUI: 'hide' });
      canvas.focus();
    });
  }

  // Browsers keep sound off until the player touches the page, and some ask before they report the
  // device's motion: the first tap does both.
  function awaitFirstTap() {
    const overlay = $('tap');
    show('tap', true);
    let done = false;
    const play = () => {
      if (done) return;
      done = true;
      show('tap', false);
      const audio = Module.SDL2 && Module.SDL2.audioContext;
      if (audio && audio.state !== 'running') audio.resume();
      if (typeof DeviceMotionEvent !== 'undefined' && typeof DeviceMotionEvent.requestPermission === 'function') {
        DeviceMotionEvent.requestPermission().then((state) => {
          if (state !== 'granted') notice('Without motion sensors: steer by touch or with the keys.');
        }).catch(() => {});
      }
      canvas.focus();
    };
    overlay.addEventListener('pointerup', play);
    overlay.addEventListener('keydown', play);
    overlay.focus();
  }

  // --- Start ---------------------------------------------------------------------------------------

  function onGameEvent(what, detail) {
    if (what === 'flush') flushStore();
    else if (what === 'first-frame') {
      timing.firstFrame = performance.now();
      show('loading', false);
      awaitFirstTap();
    } else if (what === 'store') notice(`${detail[0].toUpperCase()}${detail.slice(1)}.`);
    else if (what === 'error') message(`Rollway stopped: ${detail}`);
    else if (what === 'ended') message('Rollway has ended. Reload the page to play again.');
  }

  async function start() {
    if ('serviceWorker' in navigator && location.protocol.startsWith('http')) {
      navigator.serviceWorker.register('sw.js').catch(() => {});
    }
    const { args, problems } = flagsFromAddress(location.search);
    if (problems.length) {
      show('loading', false);
      message(`This address asks for what the game cannot do: ${problems.join('; ')}.`);
      return;
    }
    if (typeof WebAssembly !== 'object') {
      show('loading', false);
      message('This browser cannot run Rollway (it has no WebAssembly).');
      return;
    }
    const files = download(['rollway.wasm', 'rollway.data']);
    await holdStore();
    let wasm;
    let data;
    try {
      [wasm, data] = await files;
    } catch (error) {
      show('loading', false);
      message(`Rollway could not be downloaded (${error.message}). Check the connection and reload.`);
      return;
    }
    $('status').textContent = 'Starting…';
    window.Module = {
      canvas,
      arguments: args,
      preRun: [mountStore],
      onRuntimeInitialized() {
        listenToMotion();
        watchVisibility();
        offerFullScreen();
        ready();
      },
      instantiateWasm(imports, success) {
        WebAssembly.instantiate(wasm, imports).then((result) => success(result.instance), (error) => {
          message(`Rollway could not start: ${error.message}`);
        });
        return {};
      },
      getPreloadedPackage: () => data,
      rollwayEvent: onGameEvent,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onAbort: (what) => message(`Rollway stopped: ${what}`),
    };
    const script = document.createElement('script');
    script.src = 'rollway.js';
    script.onerror = () => message('Rollway could not be loaded. Check the connection and reload.');
    document.body.appendChild(script);
  }

  start();
})();
