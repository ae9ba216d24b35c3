#pragma once
#include <QPixmap>
#include <QSize>

// The pictures of the charge slip search and the request transaction list, drawn here.
namespace slipsearch::pictures {

QPixmap unprocessed(); // picture 1 of the processed marker: an open box
QPixmap processed(); // picture 2: a box with a green tick
QPixmap search(); // the search button: a magnifying glass
QPixmap close(); // the small close button: a cross
QPixmap hint(); // beside "Double-click on the patient ...": a pointing hand
QPixmap buttonFace(const QSize& size); // the button-shaped picture under "Print Request Form"

} // namespace slipsearch::pictures
