#pragma once

#include "graphics/Bitmap32.h"
#include "rtl/Exceptions.h"

#include <QString>

#include <string>

namespace package {

class TJigsawProject2;

// A picture of the player's own that cannot be played; the message names the file.
class EOwnPictureError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// Whether a file named to the player is a picture to play rather than a project: its name
// ends in an image format the toolkit reads, or its first bytes are one.
bool IsPictureFile(const QString& path);

// Decodes a picture file of any format the toolkit reads (JPEG through our own decoder) into
// an opaque bitmap, no larger than a cut by piece count can use: a large JPEG is decoded at
// the smallest DCT scale that still gives that much. Raises EOwnPictureError for a missing,
// empty or unreadable file.
graphics::TBitmap32 LoadOwnPicture(const QString& path);

// The file dialog filter of the pictures LoadOwnPicture reads, then of all files.
QString OwnPictureFilter();

// The picture's name as a game shows it: the file name without its folder and extension.
std::string OwnPictureName(const QString& path);

// Makes a game's project the frame of the player's own pictures: its look, sounds, menus and
// wallpapers stay; its puzzle pictures, their piece counts and stored games, its start-up
// action and its high-score table go (their levels are not those of a cut by count), and it
// cuts with the whole template library read from templateLibrary (raises the file's errors).
void MakeOwnPictureFrame(TJigsawProject2& project, const std::string& templateLibrary);

} // namespace package
