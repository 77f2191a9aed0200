#pragma once
// The hover look of widgets that style sheets draw (":hover"): Qt repaints
// such a widget on the hover events it sends beside Enter and Leave. While a
// pop-up menu is open it sends the Leave of a widget in another window (the
// pointer went into the menu) but no hover event, so the widget keeps the
// lit face it was last painted with, though it is no longer under the
// pointer, until something else repaints it (after a menu entry that opens
// a dialog: until long after). The application-wide tracker repaints every
// hover-styled widget on its Leave. GUI thread only.

// Installs the tracker on the application once; later calls do nothing.
void trackHoverRepaint();
