/*
 * Opens the console before the menu loop, whose result becomes the exit status.
 */
#include "console/console.h"
#include "dialogue/dialogue.h"

int main()
{
    open_console();
    return dialogue();
}
