// How every X11 test program starts: its arguments checked against its usage, then the display
// of $DISPLAY opened.
#pragma once

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

// The open display, or the program ends: with status 2 and the usage line when the number of
// arguments is not that of `arguments` (their names, separated by spaces), with status 1 when
// the display cannot be opened.
inline Display* OpenDisplayOrExit(int argc, const char* program, const char* arguments) {
  std::istringstream names(arguments);
  int expected = 0;
  for (std::string name; names >> name;) ++expected;
  if (argc != expected + 1) {
    std::fprintf(stderr, "usage: %s%s%s\n", program, expected > 0 ? " " : "", arguments);
    std::exit(2);
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "%s: cannot open the display\n", program);
    std::exit(1);
  }
  return display;
}

// One colour channel of an image's pixel, by the image's mask for it.
inline unsigned long Channel(unsigned long pixel, unsigned long mask) {
  return (pixel & mask) >> __builtin_ctzl(mask);
}
