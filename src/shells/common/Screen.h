// What both shells draw alike from the object tree: the one rule for windows and for the button
// Esc presses, and how a bar's fill reads as a percentage. The terminal and the web page use
// these and nothing of their own, so the two can never disagree.
#pragma once

#include <string>

#include "platform/Object.h"

namespace shells {

// A panel at the root of the scene, or one styled as an overlay (the advert's), is a window over
// the main screen; any other panel is a framed section of whatever holds it.
bool IsWindow(const platform::Object& o);

// Whether Esc presses it when the window it sits in is on top: a button styled "close"; or, in a
// window, one that hides that window, or one named as a close button (every scene names them
// so: "panelTradeClose", "adClose"). On the main screen only the "close" style counts.
bool ClosesWindow(const platform::Object& o);

// "0%" only when empty and "100%" only when full: the player must not think the hero is dying,
// or safe, when he is not.
std::string PercentText(float fill);

}  // namespace shells
