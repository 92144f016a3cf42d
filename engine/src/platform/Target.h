// Engine-internal: what differs between the targets the game is built for, behind one seam.
//
// The desktop (windowed and headless) and the web build share every other file of the engine;
// each target has one implementation of this header (TargetDesktop.cpp, TargetWeb.cpp) and the
// build picks it. Nothing outside engine/src/platform and render's window creation asks which
// target it runs on.
//
//                    desktop                          web
//   main loop        a while loop here                the browser's animation frames
//   frame pacing     the loop waits out the interval  the browser paces frames
//   worker threads   yes                              no
//   stored files     on disk when written             copied to the browser's storage
//   window           resizable                        follows the page, full device pixels
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng::target {

// What the frame loop gives the target to drive it.
struct RunHooks {
    std::function<bool()> frame;               // runs one frame; false once the run is to end
    std::function<void()> ended;               // after the last frame
    std::function<void(bool)> setBackground;   // the host hid (true) or showed (false) the game
};

// Runs frames until one returns false, then `ended`. On the desktop this returns after `ended`;
// on the web the browser owns the loop and this never returns (the caller's stack stays alive).
void runFrames(RunHooks hooks);

// True when the frame loop waits out each frame's interval itself.
bool pacesFrames();

// True when worker threads can be started.
bool hasThreads();

// SDL window flags the target adds to a shown window.
uint32_t windowFlags();

// The window size the host asks for in window units, written to width and height; false when
// the command line decides (the desktop).
bool hostWindowSize(int& width, int& height);

// Set once at the engine's start: large blocks (decoded pictures, tens of MB at a time) go back
// to the system as soon as they are freed, so the peak stays near what is really in use.
void tuneAllocator();

// Hands the pages of freed blocks inside the heap back to the system; nothing where there is no
// such call (the web's heap only grows).
void returnFreeMemory();

// A file in the data folder was written: the web copies the folder to the browser's storage.
void storedFilesChanged();

// The run could not start (it has logged why): the page says so to the player; on the desktop
// the exit status does.
void cannotStart();

// The picture folder the host brought in place of the game's own choice, with the pixels per
// point its pictures were made for; false when the game's choice stands (the desktop). A page
// loads the one folder its screen needs, or the one it has offline.
bool hostPictureFolder(std::string& folder, float& density);

// Files the host brings after the game's first frame (paths from the resource root); none on the
// desktop. The page holds back the music and the backgrounds not yet shown, so the first frame
// comes sooner.
std::vector<std::string> hostLaterFiles();

}  // namespace eng::target
