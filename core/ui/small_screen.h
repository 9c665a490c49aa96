#pragma once

class QWidget;

// A window on a screen smaller than its fields need (a long form at a large scale factor,
// a small netbook screen) is made to fit it, in two steps that window_places.h takes:

// First narrower: the rows of its forms put a long label above its field, and its lists
// of choices show the chosen entry cut short (the list that opens shows each whole). True
// when anything changed.
bool NarrowToScreen(QWidget *window);

// Then, when it is still too large, its fields go into a scroll area: its layout moves into
// the area, its last row of buttons stays below it in sight, and Tab scrolls to the field it
// reaches. False when the window has nothing to move (no layout, or a layout of a fixed
// size) or was moved already.
bool MoveContentIntoScrollArea(QWidget *window);
