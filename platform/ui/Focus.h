#pragma once

class QWidget;

namespace qui {

// Gives control the keyboard focus each time window is shown: at the showing (so the window's
// first activation lands there) and once more when the window system has activated the window,
// which it is asked to do. A window shown modally after its load, or activated late by a window
// manager, so has its control ready for typing without a click. Later activations (the user
// switching back to the window) keep whatever had the focus then.
//
// A window calls it from its load, with the control its design names; a second call replaces the
// first. A control that is hidden or disabled at the showing is skipped (the window's own order
// applies then).
void focusOnShow(QWidget* window, QWidget* control);

// The control focusOnShow() gave window (nullptr when none).
QWidget* initialFocus(const QWidget* window);

} // namespace qui
