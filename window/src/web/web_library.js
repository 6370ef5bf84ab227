// The JavaScript half of zyr's browser platform (see web_window.cpp). The page's listeners only
// queue what they see; the loop takes it from the queue between frames. The canvas is the page's
// element with the id "canvas"; its size on the page is in CSS pixels (zyr's window units), its
// drawing buffer in device pixels (CSS pixels x devicePixelRatio). zyr makes it focusable and
// gives it the focus when the window opens and when it is clicked or touched; keys and the wheel
// reach the program only while it has the focus, and otherwise do what the page does with them.
// A program that takes text has, in the canvas's place, a hidden editable element beside it hold
// the focus: only an editable element gets the browser's dead keys and input methods, and its
// input and composition events give the text. Keys and the focus rule stay the canvas's.
// A pen or the first finger on the canvas is the mouse: its contact is the left button, or the
// button the page chose.
//
// What a page can call, for on-screen controls (for instance on a phone):
//   Module.zyrHold({shift: true, ctrl: false, alt: true, touch: 'right'})
// sets the modifiers that count as held in every button, motion and wheel event, beside the
// keyboard's, and which button ('left', 'middle' or 'right') a touch or a pen's tip is; each
// property is optional and stays as it was when left out. A key is given to the program as the
// keyboard gives it: a KeyboardEvent dispatched on the canvas,
//   canvas.dispatchEvent(new KeyboardEvent('keydown', {code: 'KeyA', key: 'a'}))
// and its keyup.
mergeInto(LibraryManager.library, {
  $ZyrWeb__deps: ['$Asyncify', '$ZyrWebKind'],
  $ZyrWeb__postset: "Module['zyrHold'] = function(held) { ZyrWeb.hold(held); };",
  $ZyrWeb: {
    canvas: null,
    textInput: null, // the hidden editable element that takes text in the canvas's place
    startText: null, // makes it and listens to it
    takesText: false, // the program has a text handler: the focus goes to textInput
    queue: [],
    listeners: [],
    width: 640, // the window's size in CSS pixels
    height: 480,
    wakePending: false,
    sleeper: null, // ends the loop's current yield to the browser
    hidden: false,
    lost: false,
    giveUp: null, // the timer that ends the wait for a lost context to come back
    context: null, // the WebGLRenderingContext, once made
    kept: null, // what the program set straight on WebGL, for a restored context: key -> [name, args]
    setters: null, // WebGL's own state setters, by name
    exitHooked: false,
    ratioQuery: null,
    resizeObserver: null,
    held: 0, // the modifiers the page holds (Module.zyrHold), as the platform's bits
    touchButton: 1, // what a touch's contact is, as MouseEvent.buttons: 1 left, 2 right, 4 middle
    keysDown: {}, // KeyboardEvent.code of the keys pressed on the canvas and not yet let go
    lastFrame: -1, // performance.now() in the last animation frame that a swap waited for
    frameGaps: [], // the last gaps between those frames, in ms
    between: 0, // the frames that the sync off may draw between two animation frames
    drawnBetween: 0, // those drawn since the last animation frame
    keptPace: 0, // the animation frames in a row since between last changed that came in time

    hold: function(held) {
      if (!held) return;
      var bit = function(name, value) {
        if (held[name] === undefined) return;
        ZyrWeb.held = held[name] ? ZyrWeb.held | value : ZyrWeb.held & ~value;
      };
      bit('shift', 1);
      bit('ctrl', 2);
      bit('alt', 4);
      var touch = {left: 1, right: 2, middle: 4}[held.touch];
      if (touch) ZyrWeb.touchButton = touch;
    },

    listen: function(target, type, handler, options) {
      target.addEventListener(type, handler, options);
      ZyrWeb.listeners.push([target, type, handler, options]);
    },

    push: function(event, endsSwap) {
      ZyrWeb.queue.push(event);
      var sleeper = ZyrWeb.sleeper;
      if (sleeper && ((sleeper.onEvent && !ZyrWeb.lost) || endsSwap)) sleeper.wake();
    },

    // Ends a yield unless the context is lost: the loop then stays asleep, drawing nothing, until
    // the context is given back or given up (both end any yield).
    wakeDrawable: function(sleeper) {
      if (!ZyrWeb.lost) sleeper.wake();
    },

    // WebGL's context state that the program sets itself (its depth test, viewport, clear colour)
    // is gone from a restored context; the subset's own state is not. Each setter's last call is
    // kept, one per piece of state, in the order of those last calls, so that setting them again
    // in that order gives the state the context had.
    keepState: function(context) {
      var byFirst = {enable: 'able', disable: 'able', hint: 'hint', pixelStorei: 'pixelStorei'};
      var names = ['blendColor', 'blendEquation', 'blendEquationSeparate', 'blendFunc', 'blendFuncSeparate',
                   'clearColor', 'clearDepth', 'clearStencil', 'colorMask', 'cullFace', 'depthFunc', 'depthMask',
                   'depthRange', 'disable', 'enable', 'frontFace', 'hint', 'lineWidth', 'pixelStorei',
                   'polygonOffset', 'sampleCoverage', 'scissor', 'stencilFunc', 'stencilFuncSeparate',
                   'stencilMask', 'stencilMaskSeparate', 'stencilOp', 'stencilOpSeparate', 'viewport'];
      ZyrWeb.context = context;
      ZyrWeb.kept = new Map();
      ZyrWeb.setters = {};
      names.forEach(function(name) {
        var set = context[name];
        ZyrWeb.setters[name] = set;
        context[name] = function() {
          var args = Array.prototype.slice.call(arguments);
          var key = byFirst[name] ? byFirst[name] + ':' + args[0] : name;
          ZyrWeb.kept.delete(key);
          ZyrWeb.kept.set(key, [name, args]);
          return set.apply(context, args);
        };
      });
    },

    setStateAgain: function() {
      if (!ZyrWeb.kept) return;
      var context = ZyrWeb.context;
      ZyrWeb.kept.forEach(function(call) { ZyrWeb.setters[call[0]].apply(context, call[1]); });
    },

    position: function(e) {
      var rect = ZyrWeb.canvas.getBoundingClientRect();
      return [Math.floor(e.clientX - rect.left), Math.floor(e.clientY - rect.top)];
    },

    // The modifier keys held, as the platform's bits: 1 Shift, 2 Ctrl, 4 Alt.
    // The page's held ones count too.
    modifiers: function(e) {
      return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | ZyrWeb.held;
    },

    // The buttons of a pen or a touch as MouseEvent.buttons: the contact (or a pen's tip) is the
    // chosen button, a pen's barrel button the right one.
    touchButtons: function(e) { return (e.buttons & 1 ? ZyrWeb.touchButton : 0) | (e.buttons & 2); },

    pointerEvent: function(kind, e) {
      var at = ZyrWeb.position(e);
      ZyrWeb.push({kind: kind, x: at[0], y: at[1], buttons: ZyrWeb.touchButtons(e), modifiers: ZyrWeb.modifiers(e)});
    },

    hasFocus: function() {
      var active = document.activeElement;
      return ZyrWeb.canvas !== null && (active === ZyrWeb.canvas || (ZyrWeb.takesText && active === ZyrWeb.textInput));
    },

    // The focus the canvas is given, where a program that takes text has it.
    focusTarget: function() { return ZyrWeb.takesText ? ZyrWeb.textInput : ZyrWeb.canvas; },

    swapTabPlaces: function() {
      var canvas = ZyrWeb.canvas, input = ZyrWeb.textInput;
      var canvasPlace = canvas.tabIndex;
      canvas.tabIndex = input.tabIndex;
      input.tabIndex = canvasPlace;
    },

    pushText: function(text) {
      for (var i = 0; i < text.length;) {
        var code = text.codePointAt(i);
        ZyrWeb.push({kind: ZyrWebKind.TEXT, x: code});
        i += code > 0xFFFF ? 2 : 1;
      }
    },

    // Kept out of sight and out of the page's flow; the focus never scrolls to it.
    makeTextInput: function(canvas) {
      var input = document.createElement('textarea');
      var style = input.style;
      style.position = 'fixed';
      style.left = '0';
      style.top = '0';
      style.width = '1px';
      style.height = '1px';
      style.padding = '0';
      style.border = '0';
      style.opacity = '0';
      style.resize = 'none';
      style.overflow = 'hidden';
      style.pointerEvents = 'none';
      input.tabIndex = -1;
      input.setAttribute('autocomplete', 'off');
      input.setAttribute('autocapitalize', 'off');
      input.spellcheck = false;
      input.setAttribute('aria-label', canvas.getAttribute('aria-label') || 'text typed to the program');
      canvas.insertAdjacentElement('afterend', input);
      return input;
    },

    // The gaps between the animation frames that swaps waited for tell how often the browser
    // paints. A gap much longer than the browser's pace is a frame that the frames drawn in between
    // made the browser miss (what the program draws is done later, by the GPU process): their
    // number halves then, and grows again by one every four frames that keep the pace.
    frameWaited: function() {
      var now = performance.now();
      if (ZyrWeb.lastFrame >= 0) {
        var gap = now - ZyrWeb.lastFrame;
        ZyrWeb.frameGaps.push(gap);
        if (ZyrWeb.frameGaps.length > 32) ZyrWeb.frameGaps.shift();
        // The browser's own pace: a gap shorter than three in four of the recent ones.
        var sorted = ZyrWeb.frameGaps.slice().sort(function(a, b) { return a - b; });
        if (gap > 1.3 * sorted[sorted.length >> 2]) {
          ZyrWeb.between = Math.floor(ZyrWeb.between / 2);
          ZyrWeb.keptPace = 0;
        } else if (++ZyrWeb.keptPace >= 4) {
          ZyrWeb.between++;
          ZyrWeb.keptPace = 0;
        }
      }
      ZyrWeb.lastFrame = now;
      ZyrWeb.drawnBetween = 0;
    },

    // With the sync off the program draws on zero-delay tasks, which Chromium runs before it
    // paints: so after the frames it may draw between two animation frames, a swap waits for the
    // next animation frame.
    freeSwapWaitsForFrame: function() {
      if (ZyrWeb.lastFrame < 0 || ZyrWeb.drawnBetween >= ZyrWeb.between) return true;
      ZyrWeb.drawnBetween++;
      return false;
    },

    // The window's size where the page has room for it; narrower or lower where its container or
    // the viewport is, in the same proportions.
    sizeCanvas: function(width, height) {
      var canvas = ZyrWeb.canvas;
      ZyrWeb.width = width;
      ZyrWeb.height = height;
      canvas.style.width = 'min(' + width + 'px, 100%, calc(100vh * ' + width + ' / ' + height + '))';
      canvas.style.height = 'auto';
      canvas.style.aspectRatio = width + ' / ' + height;
    },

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
        ZyrWeb.push({kind: ZyrWebKind.SIZE, x: width, y: height});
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
        map.forEach(function(label, code) { ZyrWeb.push({kind: ZyrWebKind.LAYOUT, code: code, key: label}); });
      }, function() {});
    },

    tick: null, // a MessageChannel for zero-delay yields
    kRestoreMs: 5000, // how long a lost context may take to come back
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
    ZyrWeb.keysDown = {};
    ZyrWeb.lastFrame = -1;
    ZyrWeb.frameGaps = [];
    ZyrWeb.sizeCanvas(width, height);
    // A touch on the canvas never scrolls or zooms the page: it is the program's.
    canvas.style.touchAction = 'none';
    if (!canvas.hasAttribute('tabindex')) canvas.tabIndex = 0;
    document.title = UTF8ToString(title);
    Module['zyrFrames'] = 0;

    var listen = ZyrWeb.listen;
    ZyrWeb.textInput = null;
    ZyrWeb.takesText = false;
    var takeFocus = function() { ZyrWeb.focusTarget().focus({preventScroll: true}); };
    // The focus that reaches the canvas (Tab, the page's own call) goes on to the text's element.
    listen(canvas, 'focus', function() {
      if (ZyrWeb.takesText) takeFocus();
    });
    var keyEvent = function(kind) {
      return function(e) {
        // The browser keeps its own shortcuts with Ctrl or Meta, F5, F11 and F12, and Tab moves
        // the focus on.
        var browsers = e.ctrlKey || e.metaKey || e.code === 'F5' || e.code === 'F11' || e.code === 'F12' ||
                       e.code === 'Tab';
        // The text's element types what a key prints, and dead keys and input methods compose there.
        var key = e.key || '';
        var oneCharacter = key.length === 1 || (key.length === 2 && key.codePointAt(0) > 0xFFFF);
        var typing = e.target === ZyrWeb.textInput &&
                     (e.isComposing || key === 'Dead' || key === 'Process' || oneCharacter);
        if (!browsers && !typing) e.preventDefault();
        if (kind === ZyrWebKind.KEY_DOWN) ZyrWeb.keysDown[e.code] = e.key || '';
        else delete ZyrWeb.keysDown[e.code];
        var altGr = e.getModifierState && e.getModifierState('AltGraph');
        var modifiers = ZyrWeb.modifiers(e) | (altGr ? 8 : 0);
        ZyrWeb.push({kind: kind, code: e.code || '', key: e.key || '', modifiers: modifiers});
      };
    };
    // The keys held when the focus leaves are let go where the program cannot see it. The focus
    // leaves with the page too, when the browser's window or tab does. A move between the canvas
    // and the text's element stays the program's focus.
    var ours = function(element) {
      return element != null && (element === canvas || element === ZyrWeb.textInput);
    };
    var letGo = function(e) {
      Object.keys(ZyrWeb.keysDown).forEach(function(code) {
        ZyrWeb.push({kind: ZyrWebKind.KEY_UP, code: code, key: ZyrWeb.keysDown[code]});
      });
      ZyrWeb.keysDown = {};
      if (!ours(e.relatedTarget)) ZyrWeb.push({kind: ZyrWebKind.BLUR});
    };
    var listenToKeys = function(target) {
      listen(target, 'keydown', keyEvent(ZyrWebKind.KEY_DOWN));
      listen(target, 'keyup', keyEvent(ZyrWebKind.KEY_UP));
      listen(target, 'blur', letGo);
      listen(target, 'focus', function(e) {
        if (!ours(e.relatedTarget)) ZyrWeb.push({kind: ZyrWebKind.FOCUS});
      });
    };
    listenToKeys(canvas);
    // The text's element, made when the program first takes text: what is typed outright, and a
    // composition's text once it ends. It is emptied after each.
    ZyrWeb.startText = function() {
      var textInput = ZyrWeb.makeTextInput(canvas);
      ZyrWeb.textInput = textInput;
      listenToKeys(textInput);
      listen(textInput, 'input', function(e) {
        if (e.isComposing) return;
        if (e.inputType === 'insertText' && e.data) ZyrWeb.pushText(e.data);
        textInput.value = '';
      });
      listen(textInput, 'compositionend', function(e) {
        if (e.data) ZyrWeb.pushText(e.data);
        textInput.value = '';
      });
    };
    var mouseEvent = function(kind, e) {
      var at = ZyrWeb.position(e);
      ZyrWeb.push({kind: kind, x: at[0], y: at[1], buttons: e.buttons, modifiers: ZyrWeb.modifiers(e)});
    };
    // A button let go anywhere ends its press on the canvas; one pressed elsewhere (on the page's
    // own buttons, say) is not the program's.
    var pressed = 0;
    var buttonBit = function(e) { return [1, 4, 2, 8, 16][e.button] || 0; };
    listen(canvas, 'mousedown', function(e) {
      e.preventDefault();
      takeFocus();
      pressed |= buttonBit(e);
      mouseEvent(ZyrWebKind.BUTTON_DOWN, e);
    });
    listen(window, 'mouseup', function(e) {
      if (!(pressed & buttonBit(e))) return;
      pressed &= ~buttonBit(e);
      mouseEvent(ZyrWebKind.BUTTON_UP, e);
    });
    // The mouse's back and forward buttons over the canvas are the program's: the page stays.
    var sideButton = function(e) {
      if (e.button === 3 || e.button === 4) e.preventDefault();
    };
    listen(canvas, 'mouseup', sideButton);
    listen(canvas, 'pointerup', sideButton);
    listen(canvas, 'auxclick', sideButton);
    // A drag started on the canvas goes on outside it, as on the desktop: the mouse's events stay
    // the canvas's from the first button pressed there until the last one is let go.
    listen(canvas, 'pointerdown', function(e) {
      if (e.pointerType === 'mouse' && canvas.setPointerCapture) canvas.setPointerCapture(e.pointerId);
    });
    listen(canvas, 'mousemove', function(e) { mouseEvent(ZyrWebKind.MOVE, e); });
    // A pen or a finger: only the first pointer of its kind, kept on the canvas while it touches
    // it. The browser makes no mouse events of it then. The mouse keeps its own events above.
    var pointerEvent = function(kind, capture) {
      return function(e) {
        if (e.pointerType === 'mouse' || !e.isPrimary) return;
        if (kind === ZyrWebKind.BUTTON_DOWN) {
          e.preventDefault();
          takeFocus();
          if (capture && canvas.setPointerCapture) canvas.setPointerCapture(e.pointerId);
        }
        ZyrWeb.pointerEvent(kind, e);
      };
    };
    listen(canvas, 'pointerdown', pointerEvent(ZyrWebKind.BUTTON_DOWN, true));
    listen(canvas, 'pointermove', pointerEvent(ZyrWebKind.MOVE));
    listen(canvas, 'pointerup', pointerEvent(ZyrWebKind.BUTTON_UP));
    listen(canvas, 'pointercancel', pointerEvent(ZyrWebKind.BUTTON_UP));
    // Not passive: while the canvas has the focus the wheel turns the view, and Ctrl with it does
    // not zoom the page; without the focus it scrolls the page.
    listen(canvas, 'wheel', function(e) {
      if (!ZyrWeb.hasFocus()) return;
      e.preventDefault();
      var at = ZyrWeb.position(e);
      // Both axes: the C++ half tells Shift's vertical wheel (which Chromium turns into deltaX)
      // from the horizontal one.
      if (e.deltaY !== 0 || e.deltaX !== 0) {
        ZyrWeb.push({kind: ZyrWebKind.WHEEL, x: at[0], y: at[1], buttons: e.buttons, modifiers: ZyrWeb.modifiers(e),
                     delta: e.deltaY, deltaX: e.deltaX, mode: e.deltaMode});
      }
    }, {passive: false});
    listen(canvas, 'contextmenu', function(e) { e.preventDefault(); });
    listen(document, 'visibilitychange', function() {
      var hidden = document.visibilityState === 'hidden';
      if (hidden === ZyrWeb.hidden) return;
      ZyrWeb.hidden = hidden;
      ZyrWeb.push({kind: hidden ? ZyrWebKind.HIDDEN : ZyrWebKind.SHOWN}, hidden);
    });
    // A lost context may come back: the browser gives it back (webglcontextrestored) only to a
    // page that asks for it by preventing the loss's default. The loop sleeps meanwhile; the
    // context not back within kRestoreMs is a lost window.
    listen(canvas, 'webglcontextlost', function(e) {
      e.preventDefault();
      if (ZyrWeb.lost) return;
      ZyrWeb.lost = true;
      ZyrWeb.giveUp = setTimeout(function() {
        ZyrWeb.giveUp = null;
        ZyrWeb.push({kind: ZyrWebKind.LOST}, true);
      }, ZyrWeb.kRestoreMs);
    });
    listen(canvas, 'webglcontextrestored', function(e) {
      if (!ZyrWeb.lost || !ZyrWeb.giveUp) return; // given up already: the window is lost
      clearTimeout(ZyrWeb.giveUp);
      ZyrWeb.giveUp = null;
      ZyrWeb.lost = false;
      ZyrWeb.setStateAgain();
      ZyrWeb.push({kind: ZyrWebKind.RESTORED}, true);
    });
    // The page going away (its tab closed, another address, a reload) is the window's close
    // request, and the browser asks the user nothing: the loop wakes at once and ends inside this
    // event, end handler included, before the page is gone.
    listen(window, 'pagehide', function() { ZyrWeb.push({kind: ZyrWebKind.CLOSE}, true); });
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
    // The canvas follows its container, which may change without the viewport.
    if (window.ResizeObserver) {
      ZyrWeb.resizeObserver = new ResizeObserver(function() { ZyrWeb.fit(); });
      ZyrWeb.resizeObserver.observe(canvas);
    }
    ZyrWeb.readLayout();
    ZyrWeb.fit();
    // The loop asks for the first size itself.
    ZyrWeb.queue = ZyrWeb.queue.filter(function(e) { return e.kind !== ZyrWebKind.SIZE; });
    if (document.visibilityState === 'hidden') {
      ZyrWeb.hidden = true;
      ZyrWeb.push({kind: ZyrWebKind.HIDDEN});
    }
    takeFocus();
    return 1;
  },

  // The focus moves at once to where the program now takes its keys, if the canvas had it, and the
  // text's element takes the canvas's place in the order of Tab too (each on its own would send
  // the focus back to the other).
  zyr_web_take_text__deps: ['$ZyrWeb'],
  zyr_web_take_text: function(wanted) {
    var focused = ZyrWeb.hasFocus();
    if (wanted && !ZyrWeb.textInput) ZyrWeb.startText();
    if (!!wanted !== ZyrWeb.takesText) ZyrWeb.swapTabPlaces();
    ZyrWeb.takesText = !!wanted;
    if (focused) ZyrWeb.focusTarget().focus({preventScroll: true});
  },

  zyr_web_read_layout__deps: ['$ZyrWeb'],
  zyr_web_read_layout: function() { ZyrWeb.readLayout(); },

  zyr_web_close__deps: ['$ZyrWeb'],
  zyr_web_close: function() {
    ZyrWeb.listeners.forEach(function(l) { l[0].removeEventListener(l[1], l[2], l[3]); });
    ZyrWeb.listeners = [];
    if (ZyrWeb.ratioQuery) ZyrWeb.ratioQuery.list.removeEventListener('change', ZyrWeb.fit);
    ZyrWeb.ratioQuery = null;
    if (ZyrWeb.resizeObserver) ZyrWeb.resizeObserver.disconnect();
    ZyrWeb.resizeObserver = null;
    if (document.fullscreenElement === ZyrWeb.canvas && document.exitFullscreen) {
      document.exitFullscreen().catch(function() {});
    }
    if (ZyrWeb.giveUp) clearTimeout(ZyrWeb.giveUp);
    ZyrWeb.giveUp = null;
    ZyrWeb.context = null;
    ZyrWeb.kept = null;
    ZyrWeb.setters = null;
    ZyrWeb.queue = [];
    if (ZyrWeb.takesText) ZyrWeb.swapTabPlaces();
    if (ZyrWeb.textInput) ZyrWeb.textInput.remove();
    ZyrWeb.textInput = null;
    ZyrWeb.startText = null;
    ZyrWeb.takesText = false;
    ZyrWeb.canvas = null;
  },

  // The context is made and current: its state setters are watched from now on (keepState).
  zyr_web_context_made__deps: ['$ZyrWeb', '$GL'],
  zyr_web_context_made: function(handle) { ZyrWeb.keepState(GL.getContext(handle).GLctx); },

  zyr_web_set_title__deps: ['$ZyrWeb'],
  zyr_web_set_title: function(title) { document.title = UTF8ToString(title); },

  zyr_web_drawable_size__deps: ['$ZyrWeb'],
  zyr_web_drawable_size: function(width, height) {
    HEAP32[width >> 2] = ZyrWeb.canvas.width;
    HEAP32[height >> 2] = ZyrWeb.canvas.height;
  },

  zyr_web_scale: function() { return window.devicePixelRatio || 1; },

  // Fills in the next queued event through one pointer a field; 0 when none is queued.
  zyr_web_next_event__deps: ['$ZyrWeb'],
  zyr_web_next_event: function(kind, x, y, buttons, modifiers, mode, delta, deltaX, code, codeSize, key, keySize) {
    var e = ZyrWeb.queue.shift();
    if (!e) return 0;
    HEAP32[kind >> 2] = e.kind;
    HEAP32[x >> 2] = e.x || 0;
    HEAP32[y >> 2] = e.y || 0;
    HEAP32[buttons >> 2] = e.buttons || 0;
    HEAP32[modifiers >> 2] = e.modifiers || 0;
    HEAP32[mode >> 2] = e.mode || 0;
    HEAPF64[delta >> 3] = e.delta || 0;
    HEAPF64[deltaX >> 3] = e.deltaX || 0;
    stringToUTF8(e.code || '', code, codeSize);
    stringToUTF8(e.key || '', key, keySize);
    return 1;
  },

  zyr_web_wait_event__deps: ['$ZyrWeb'],
  zyr_web_wait_event: function() {
    return ZyrWeb.sleep(function(sleeper) {
      if (!ZyrWeb.lost && (ZyrWeb.queue.length > 0 || ZyrWeb.wakePending)) {
        ZyrWeb.wakePending = false;
        sleeper.wake();
      }
    }, true);
  },

  zyr_web_wake__deps: ['$ZyrWeb'],
  zyr_web_wake: function() {
    ZyrWeb.wakePending = true;
    if (ZyrWeb.sleeper && ZyrWeb.sleeper.onEvent && !ZyrWeb.lost) ZyrWeb.sleeper.wake();
  },

  // With the sync on a swap waits for interval animation frames; off, for a zero-delay task, or
  // for the next animation frame when the browser is due to paint (freeSwapWaitsForFrame).
  zyr_web_swap__deps: ['$ZyrWeb'],
  zyr_web_swap: function(interval) {
    return ZyrWeb.sleep(function(sleeper) {
      Module['zyrFrames']++; // here, since a rewind calls the import a second time
      if (ZyrWeb.ratioQuery && ZyrWeb.ratioQuery.ratio !== (window.devicePixelRatio || 1)) ZyrWeb.fit();
      if (ZyrWeb.lost) {
        ZyrWeb.lastFrame = -1; // the restore or giving up ends this yield
      } else if (ZyrWeb.hidden) {
        ZyrWeb.lastFrame = -1;
        sleeper.wake();
      } else if (interval > 0 || ZyrWeb.freeSwapWaitsForFrame()) {
        var left = Math.max(1, interval);
        var frame = function() {
          ZyrWeb.frameWaited();
          if (--left <= 0) ZyrWeb.wakeDrawable(sleeper);
          else requestAnimationFrame(frame);
        };
        requestAnimationFrame(frame);
      } else {
        if (!ZyrWeb.tick) ZyrWeb.tick = new MessageChannel();
        ZyrWeb.tick.port1.onmessage = function() { ZyrWeb.wakeDrawable(sleeper); };
        ZyrWeb.tick.port2.postMessage(0);
      }
    }, false);
  },

  // The canvas's new size on the page is seen by its resize observer, which fits the drawable; in
  // full screen it keeps the screen's.
  zyr_web_resize__deps: ['$ZyrWeb'],
  zyr_web_resize: function(width, height) {
    if (ZyrWeb.canvas && document.fullscreenElement !== ZyrWeb.canvas) ZyrWeb.sizeCanvas(width, height);
  },

  // The browser's own state: Escape leaves full screen without asking the program.
  zyr_web_is_fullscreen__deps: ['$ZyrWeb'],
  zyr_web_is_fullscreen: function() {
    return ZyrWeb.canvas !== null && document.fullscreenElement === ZyrWeb.canvas ? 1 : 0;
  },

  zyr_web_toggle_fullscreen__deps: ['$ZyrWeb'],
  zyr_web_toggle_fullscreen: function() {
    var refused = function(why) { ZyrWeb.push({kind: ZyrWebKind.REFUSED, key: String(why).slice(0, 31)}); };
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(refused);
    } else if (!ZyrWeb.canvas.requestFullscreen) {
      refused('no Fullscreen API');
    } else {
      ZyrWeb.canvas.requestFullscreen().catch(function(e) { refused(e && e.name ? e.name : e); });
    }
  },
});
