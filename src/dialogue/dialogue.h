#pragma once

// The menu loop: runs the dialogue on the console (console.h: the answers
// read a byte at a time, the texts written through show and cout) until
// the user picks anything but a method, and returns the exit status,
// always 0.
int dialogue();
