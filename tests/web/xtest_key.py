"""Presses and releases X key codes through XTEST: places, whatever the layout prints on them.
   xtest_key.py DISPLAY KEYCODE..."""
import sys
import time

from Xlib import X, display
from Xlib.ext import xtest

connection = display.Display(sys.argv[1])
for keycode in (int(code) for code in sys.argv[2:]):
    xtest.fake_input(connection, X.KeyPress, keycode)
    connection.sync()
    time.sleep(0.05)
    xtest.fake_input(connection, X.KeyRelease, keycode)
    connection.sync()
    time.sleep(0.05)
connection.close()
