// The style of the windows: the application's own, with the frames of
// groups and tab pages drawn more cheaply under the Fusion style.
#pragma once

namespace intuition {

// Under Fusion (the style Qt takes where the desktop names none), the first
// drawing of the main window used to pay for two things no window needs:
// - a group's frame is an image that Fusion loads by file name without
//   saying it is a PNG, and Qt then opens every image-format plugin
//   installed to ask whether it reads the file;
// - Qt's raster engine hands a fill of more than about a hundred runs of
//   lines to a pool of threads, and the frames of the tab pages and of the
//   groups are the first such fills: the pool starts its threads (seven on
//   a machine of fifteen processors) in the middle of the first drawing.
// The style set here reads the group frame as the PNG it is, draws the tab
// page frame with Fusion at the smallest size that keeps its corners, and
// stretches either to its place eight lines at a time, which the raster
// engine fills on the spot. The frames look the same: no colour of a pixel
// differs by more than one step of 255 from Fusion's own drawing. Any other
// style, and a screen that scales, is left as it is.
void use_frame_style();

}  // namespace intuition
