// The JavaScript half of zyr's browser platform (see web_window.cpp). The page's listeners only
// queue what they see; the loop takes it from the queue between frames. The canvas is the page's
// element with the id "canvas"; its size on the page is in CSS pixels (zyr's window units), its
// drawing buffer in device pixels (CSS pixels x devicePixelRatio).
mergeInto(LibraryManager.library, {
  $ZyrWeb__deps: ['$Asyncify'],
  $ZyrWeb: {
    canvas: null,
    queue: [],
    listeners: [],
    width: 640, // the window's size in CSS pixels
    height: 480,
    wakePending: false,
    sleeper: null, // ends the loop's current yield to the browser
    hidden: false,
    lost: false,
    exitHooked: false,
    ratioQuery: null,

    listen: function(target, type, handler, options) {
      target.addEventListener(type, handler, options);
      ZyrWeb.listeners.push([target, type, handler, options]);
    },

    push: function(event, endsSwap) {
      ZyrWeb.queue.push(event);
      var sleeper = ZyrWeb.sleeper;
      if (sleeper && (sleeper.onEvent || endsSwap)) sleeper.wake();
    },

    position: function(e) {
      var rect = ZyrWeb.canvas.getBoundingClientRect();
      return [Math.floor(e.clientX - rect.left), Math.floor(e.clientY - rect.top)];
    },

    // The modifier keys held, as the platform's bits: 1 Shift, 2 Ctrl, 4 Alt.
    modifiers: function(e) { return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0); },

    // Fits the drawing buffer to the canvas's size on the page and the device pixel ratio.
    fit: function() {
      var canvas = ZyrWeb.canvas;
      if (!canvas) return; // the window is closed: its last frame stays as it is
      var rect = canvas.getBoundingClientRect();
      var ratio = window.devicePixelRatio || 1;
      var width = Math.max(1, Math.round(rect.width * ratio));
      var height = Math.max(1, Math.round(rect.height * ratio));
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        ZyrWeb.push({kind: 7, x: width, y: height});
      }
      ZyrWeb.watchRatio();
    },

    // A change of devicePixelRatio (another screen, the page's zoom) ends the media query's match.
    watchRatio: function() {
      var ratio = window.devicePixelRatio || 1;
      if (ZyrWeb.ratioQuery && ZyrWeb.ratioQuery.ratio === ratio) return;
      if (ZyrWeb.ratioQuery) ZyrWeb.ratioQuery.list.removeEventListener('change', ZyrWeb.fit);
      var list = window.matchMedia('(resolution: ' + ratio + 'dppx)');
      list.addEventListener('change', ZyrWeb.fit);
      ZyrWeb.ratioQuery = {list: list, ratio: ratio};
    },

    // Yields to the browser until start's wake runs; events queued meanwhile end it too when
    // onEvent is set, and a hidden page or a lost context always does.
    sleep: function(start, onEvent) {
      return Asyncify.handleSleep(function(wakeUp) {
        var done = false;
        var sleeper = {
          onEvent: onEvent,
          wake: function() {
            if (done) return;
            done = true;
            ZyrWeb.sleeper = null;
            ZyrWeb.hookExit();
            wakeUp();
          }
        };
        ZyrWeb.sleeper = sleeper;
        start(sleeper);
      });
    },

    // Under Asyncify main's return reaches no one: its result ends the program through exit.
    hookExit: function() {
      if (ZyrWeb.exitHooked || !Asyncify.currData) return;
      ZyrWeb.exitHooked = true;
      Asyncify.whenDone().then(function(status) {
        try {
          exit(status);
        } catch (e) {
          if (!(e instanceof ExitStatus) && e !== 'unwind') throw e;
        }
      }, function() {});
    },

    // The layout map's entries, each queued; a map read again replaces the labels it lists.
    readLayout: function() {
      if (!navigator.keyboard || !navigator.keyboard.getLayoutMap) return;
      navigator.keyboard.getLayoutMap().then(function(map) {
        map.forEach(function(label, code) { ZyrWeb.push({kind: 11, code: code, key: label}); });
      }, function() {});
    },

    tick: null, // a MessageChannel for zero-delay yields
  },

  zyr_web_open__deps: ['$ZyrWeb'],
  zyr_web_open: function(width, height, title, reason, reasonSize) {
    var canvas = document.getElementById('canvas');
    if (!canvas) {
      stringToUTF8('the page has no canvas with the id "canvas"', reason, reasonSize);
      return 0;
    }
    ZyrWeb.canvas = canvas;
    ZyrWeb.queue = [];
    ZyrWeb.wakePending = false;
    ZyrWeb.hidden = false;
    ZyrWeb.lost = false;
    ZyrWeb.width = width;
    ZyrWeb.height = height;
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    document.title = UTF8ToString(title);
    Module['zyrFrames'] = 0;

    var listen = ZyrWeb.listen;
    var keyEvent = function(kind) {
      return function(e) {
        // The browser keeps its own shortcuts with Ctrl or Meta, and F5, F11 and F12.
        if (!e.ctrlKey && !e.metaKey && e.code !== 'F5' && e.code !== 'F11' && e.code !== 'F12') e.preventDefault();
        var altGr = e.getModifierState && e.getModifierState('AltGraph');
        var modifiers = ZyrWeb.modifiers(e) | (altGr ? 8 : 0);
        ZyrWeb.push({kind: kind, code: e.code || '', key: e.key || '', modifiers: modifiers});
      };
    };
    listen(window, 'keydown', keyEvent(1));
    listen(window, 'keyup', keyEvent(2));
    listen(canvas, 'mousedown', function(e) {
      e.preventDefault();
      var at = ZyrWeb.position(e);
      ZyrWeb.push({kind: 3, x: at[0], y: at[1], buttons: e.buttons, modifiers: ZyrWeb.modifiers(e)});
    });
    listen(window, 'mouseup', function(e) {
      var at = ZyrWeb.position(e);
      ZyrWeb.push({kind: 4, x: at[0], y: at[1], buttons: e.buttons, modifiers: ZyrWeb.modifiers(e)});
    });
    listen(canvas, 'mousemove', function(e) {
      var at = ZyrWeb.position(e);
      ZyrWeb.push({kind: 5, x: at[0], y: at[1], buttons: e.buttons, modifiers: ZyrWeb.modifiers(e)});
    });
    // Not passive: the wheel turns the view, and Ctrl with it does not zoom the page.
    listen(canvas, 'wheel', function(e) {
      e.preventDefault();
      var at = ZyrWeb.position(e);
      // With Shift, Chromium turns the vertical wheel into a horizontal one.
      var delta = e.deltaY !== 0 ? e.deltaY : (e.shiftKey ? e.deltaX : 0);
      if (delta !== 0) ZyrWeb.push({kind: 6, x: at[0], y: at[1], buttons: e.buttons, modifiers: ZyrWeb.modifiers(e),
                                    delta: delta, mode: e.deltaMode});
    }, {passive: false});
    listen(canvas, 'contextmenu', function(e) { e.preventDefault(); });
    listen(document, 'visibilitychange', function() {
      var hidden = document.visibilityState === 'hidden';
      if (hidden === ZyrWeb.hidden) return;
      ZyrWeb.hidden = hidden;
      ZyrWeb.push({kind: hidden ? 8 : 9}, hidden);
    });
    listen(canvas, 'webglcontextlost', function() {
      ZyrWeb.lost = true;
      ZyrWeb.push({kind: 10}, true);
    });
    // Closing the page is the window's close request. The loop ends in its own time, so while it
    // runs the page asks the browser to stay (the browser's "Leave site?"): staying lets the
    // program end as a desktop close button would, leaving drops it at once.
    listen(window, 'beforeunload', function(e) {
      ZyrWeb.push({kind: 13}, true);
      e.preventDefault();
      e.returnValue = '';
    });
    listen(document, 'fullscreenchange', ZyrWeb.fit);
    // A page's zoom tells of its new ratio by a resize, sometimes before the ratio has changed:
    // the next few animation frames look again.
    listen(window, 'resize', function() {
      var left = 10;
      var again = function() {
        ZyrWeb.fit();
        if (--left > 0 && ZyrWeb.canvas) requestAnimationFrame(again);
      };
      again();
    });
    ZyrWeb.readLayout();
    ZyrWeb.fit();
    ZyrWeb.queue = ZyrWeb.queue.filter(function(e) { return e.kind !== 7; }); // the loop asks for the first size
    if (document.visibilityState === 'hidden') {
      ZyrWeb.hidden = true;
      ZyrWeb.push({kind: 8});
    }
    return 1;
  },

  zyr_web_read_layout__deps: ['$ZyrWeb'],
  zyr_web_read_layout: function() { ZyrWeb.readLayout(); },

  zyr_web_close__deps: ['$ZyrWeb'],
  zyr_web_close: function() {
    ZyrWeb.listeners.forEach(function(l) { l[0].removeEventListener(l[1], l[2], l[3]); });
    ZyrWeb.listeners = [];
    if (ZyrWeb.ratioQuery) ZyrWeb.ratioQuery.list.removeEventListener('change', ZyrWeb.fit);
    ZyrWeb.ratioQuery = null;
    if (document.fullscreenElement === ZyrWeb.canvas && document.exitFullscreen) {
      document.exitFullscreen().catch(function() {});
    }
    ZyrWeb.queue = [];
    ZyrWeb.canvas = null;
  },

  zyr_web_set_title__deps: ['$ZyrWeb'],
  zyr_web_set_title: function(title) { document.title = UTF8ToString(title); },

  zyr_web_drawable_size__deps: ['$ZyrWeb'],
  zyr_web_drawable_size: function(width, height) {
    HEAP32[width >> 2] = ZyrWeb.canvas.width;
    HEAP32[height >> 2] = ZyrWeb.canvas.height;
  },

  zyr_web_scale: function() { return window.devicePixelRatio || 1; },

  zyr_web_next_event__deps: ['$ZyrWeb'],
  zyr_web_next_event: function(out) {
    var e = ZyrWeb.queue.shift();
    if (!e) return 0;
    HEAP32[out >> 2] = e.kind;
    HEAP32[(out + 4) >> 2] = e.x || 0;
    HEAP32[(out + 8) >> 2] = e.y || 0;
    HEAP32[(out + 12) >> 2] = e.buttons || 0;
    HEAP32[(out + 16) >> 2] = e.modifiers || 0;
    HEAP32[(out + 20) >> 2] = e.mode || 0;
    HEAPF64[(out + 24) >> 3] = e.delta || 0;
    stringToUTF8(e.code || '', out + 32, 32);
    stringToUTF8(e.key || '', out + 64, 32);
    return 1;
  },

  zyr_web_wait_event__deps: ['$ZyrWeb'],
  zyr_web_wait_event: function() {
    return ZyrWeb.sleep(function(sleeper) {
      if (ZyrWeb.queue.length > 0 || ZyrWeb.wakePending) {
        ZyrWeb.wakePending = false;
        sleeper.wake();
      }
    }, true);
  },

  zyr_web_wake__deps: ['$ZyrWeb'],
  zyr_web_wake: function() {
    ZyrWeb.wakePending = true;
    if (ZyrWeb.sleeper && ZyrWeb.sleeper.onEvent) ZyrWeb.sleeper.wake();
  },

  zyr_web_swap__deps: ['$ZyrWeb'],
  zyr_web_swap: function(interval) {
    return ZyrWeb.sleep(function(sleeper) {
      Module['zyrFrames']++; // here, since a rewind calls the import a second time
      if (ZyrWeb.ratioQuery && ZyrWeb.ratioQuery.ratio !== (window.devicePixelRatio || 1)) ZyrWeb.fit();
      if (ZyrWeb.hidden || ZyrWeb.lost) {
        sleeper.wake();
      } else if (interval > 0) {
        var left = interval;
        var frame = function() {
          if (--left <= 0) sleeper.wake();
          else requestAnimationFrame(frame);
        };
        requestAnimationFrame(frame);
      } else {
        if (!ZyrWeb.tick) ZyrWeb.tick = new MessageChannel();
        ZyrWeb.tick.port1.onmessage = function() { sleeper.wake(); };
        ZyrWeb.tick.port2.postMessage(0);
      }
    }, false);
  },

  zyr_web_toggle_fullscreen__deps: ['$ZyrWeb'],
  zyr_web_toggle_fullscreen: function() {
    var refused = function(why) { ZyrWeb.push({kind: 12, key: String(why).slice(0, 31)}); };
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(refused);
    } else if (!ZyrWeb.canvas.requestFullscreen) {
      refused('no Fullscreen API');
    } else {
      ZyrWeb.canvas.requestFullscreen().catch(function(e) { refused(e && e.name ? e.name : e); });
    }
  },
});
