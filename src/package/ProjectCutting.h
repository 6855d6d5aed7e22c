#pragma once

#include "graphics/Bitmap32.h"
#include "package/ProjectTypes.h"

#include <string>

namespace package {

class TJigsawProject2;

// What the project writer and reader compute with the cutting engine: the template subset of
// the project's pictures, the preview grid, stored layouts and the piece-code cache.

// Layouts beyond this many pieces are not made: no game comes near, and a hostile package
// must not make the reader build millions of pieces.
constexpr int kMaxLayoutPieces = 100000;

// The play area of the project's window style: the legacy play area for styles 15, 20 and 49,
// the current skin's for 19, none otherwise.
TPlayArea WindowStylePlayArea(const TJigsawProject2& project);

// The template set block (u32 length and zlib stream) holding only the size classes the
// project's pictures select at the six difficulties, from the library file. A missing library
// raises the file layer's open error.
TBytes BuildTemplateSubset(const TJigsawProject2& project, const std::string& libraryPath);

// The old-grid columns and rows of a picture for its piece-count range over the play area.
void PreviewGrid(const TJigsawProject2& project, const graphics::TBitmap32& picture, const TPieceCountRecord& record,
                 int32_t& columns, int32_t& rows);

// The stored game of the first puzzle picture (7859), when the project asks for one.
void ComputeStoredGame(TJigsawProject2& project);
// One stored game per piece-count record with its stored-game flag set, when there are none.
void ComputePictureStoredGames(TJigsawProject2& project);
// Rebuilds the piece-code cache when it does not match the puzzle pictures (before writing;
// reading keeps the cache as stored, since no game takes its codes). Without cutting
// templates nothing can be cut and the cache stays as read; a picture that cannot be cut gets
// no codes.
void RebuildPieceCodeCache(TJigsawProject2& project);

} // namespace package
