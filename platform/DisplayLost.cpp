// Ending the program when the X display goes away. Kept apart because Xlib's
// macros (None, Bool, Status) would clash with our own names.
#include <X11/Xlib.h>
#include <unistd.h>

namespace plat {

namespace {
// The display went away (the session ended, the X server stopped). Nothing is
// left to show and everything the player keeps is already on disk, so the
// program ends at once: the usual clean-up against a dead display only spins.
int DisplayLost(Display*) {
  static const char kMessage[] = "Quarrow: the connection to the display was lost\n";
  (void)!write(2, kMessage, sizeof kMessage - 1);
  _exit(1);
}
}  // namespace

void EndWhenDisplayIsLost() { XSetIOErrorHandler(DisplayLost); }

}  // namespace plat
