#pragma once

namespace dc {

// Keeps the libraries SDL loads from writing their own messages on stderr:
// ALSA's lines at every try of a sound device that is not there, the Wayland
// client's complaint while SDL looks for a display. The window says in its
// own words what the user needs to know. Called before SDL starts.
void quietLibraryMessages();

}  // namespace dc
