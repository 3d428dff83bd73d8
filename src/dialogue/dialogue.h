#pragma once

// The menu loop: runs the dialogue on cin and cout until the user picks
// anything but a method, and returns the exit status, always 0.
int dialogue();
