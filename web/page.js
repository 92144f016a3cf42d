// The page around the game. It loads the code and the data (the shared files and the one picture
// folder this screen needs) with a progress bar, registers the service worker that keeps the game
// playable offline, and maps the browser's events onto the game's: the back gesture (history) to
// the back key, a hidden tab to the background, and the end of the run to a page that restarts.
// Resizes and rotations reach the game through SDL, which follows the canvas.
(function () {
  'use strict';

  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var progress = document.getElementById('progress');
  var ended = document.getElementById('ended');
  var failed = document.getElementById('failed');
  var running = false;

  // The folder the game will choose: by the frame's width in device pixels, as on a phone.
  // The frame is the canvas at full device pixels, rounded down as SDL rounds it.
  function pictureFolder() {
    var width = Math.floor(canvas.getBoundingClientRect().width * (window.devicePixelRatio || 1));
    if (width > 640) return 'HDR';
    if (width > 320) return 'HD';
    return 'SD';
  }

  function showProgress(fraction) {
    progress.style.width = Math.round(100 * Math.min(1, Math.max(0, fraction))) + '%';
  }

  function fail(message) {
    running = false;
    document.getElementById('failure').textContent = message;
    loading.hidden = true;
    failed.hidden = false;
  }

  // "?seed=N&lang=xx" reach the game as its --seed and --lang flags (tests compare runs).
  function gameArguments() {
    var query = new URLSearchParams(location.search);
    var args = [];
    if (/^\d+$/.test(query.get('seed') || '')) args.push('--seed', query.get('seed'));
    if (/^[a-z]{2}$/.test(query.get('lang') || '')) args.push('--lang', query.get('lang'));
    return args;
  }

  var folder = pictureFolder();
  var Module = window.Module = {
    canvas: canvas,
    arguments: gameArguments(),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    // The data loaders report "Downloading data... (done/total)" over all packages.
    setStatus: function (text) {
      var m = /\(([\d.]+)\/([\d.]+)\)/.exec(text || '');
      if (m && Number(m[2]) > 0) showProgress(Number(m[1]) / Number(m[2]));
    },
    onAbort: function (what) { fail('The game stopped: ' + what); },
    postRun: [function () {
      running = true;
      showProgress(1);
      // Shown once the game has drawn its first frame.
      requestAnimationFrame(function () {
        requestAnimationFrame(function () {
          loading.hidden = true;
          Module.isopathFirstFrame = performance.now();
        });
      });
    }],
    isopathEnded: function () {
      running = false;
      ended.hidden = false;
    },
  };

  document.getElementById('restart').addEventListener('click', function () { location.reload(); });

  // ---- the back gesture: one history entry stands for the game; going back from it is the
  // game's back key, and the entry is put back for the next one.
  history.replaceState({ isopath: 'page' }, '');
  history.pushState({ isopath: 'game' }, '');
  window.addEventListener('popstate', function () {
    if (!running) return;
    Module._isopath_back();
    history.pushState({ isopath: 'game' }, '');
  });

  // ---- a hidden tab gets no frames: the game hears it at once and pauses its music.
  document.addEventListener('visibilitychange', function () {
    if (running) Module._isopath_set_hidden(document.hidden ? 1 : 0);
  });

  // ---- code and data, in order: the data loaders register before the game starts.
  function load(scripts) {
    scripts.forEach(function (src) {
      var script = document.createElement('script');
      script.src = src;
      script.async = false;
      script.onerror = function () { fail('Could not load ' + src + '.'); };
      document.body.appendChild(script);
    });
  }
  load(['isopath-common.js', 'isopath-' + folder + '.js', 'isopath.js']);

  // ---- offline play: the service worker keeps what was loaded.
  if ('serviceWorker' in navigator) {
    // The worker keeps this screen's picture folder beside the shared files.
    navigator.serviceWorker.register('sw.js?pictures=' + folder).catch(function (error) {
      console.warn('Isopath: no offline play (' + error + ')');
    });
  }
})();
