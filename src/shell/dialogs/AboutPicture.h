#pragma once

#include <QImage>

namespace shell {

// The game's emblem: one jigsaw piece, drawn at the given side length.
QImage AboutPicture(int side);

} // namespace shell
