#pragma once

#include "engine/JigsawDataType.h"
#include "engine/PzJigsawCreator.h"
#include "engine/PzJigsawTypes.h"
#include "engine/RLE.h"
#include "graphics/Bitmap32.h"

#include <functional>
#include <vector>

namespace engine {

// How the pieces of a game are laid out and drawn.
struct TPieceMakerOptions {
    // Size of the area the pieces are scattered over.
    int AreaWidth = 0;
    int AreaHeight = 0;
    // Pieces are never turned: rotation 0 and one image each.
    bool RotationOff = true;
};

// Turns a cut into the pieces of a game, exactly as a game does it: a random place (and a
// random quarter turn when rotation is on) for every piece of a new cut, or the places of a
// saved game; then the run-length coded image of each rotation, which rotations' shadows are
// blurred from a clean copy (the starting one, every one for a joined piece) and the knob
// extents. Random decisions draw from the process-wide random source.
class TPieceMaker {
public:
    TPieceMaker(TPzJigsawPieceCollection& collection, TRLE& coder) : collection_(collection), coder_(coder) {}

    // Called after every piece with (pieces done, piece total).
    std::function<void(int, int)> OnProgress;

    // Cuts the collection's prepared picture (Cut) and makes the pieces of a new game.
    TPieces MakeNew(const TPieceMakerOptions& options);
    // Makes the pieces of a saved game from its records (one per piece of the prepared cut,
    // row-major), rendering each with the templates of its edge codes. Raises ECutError when
    // the records do not fit the cut or the template set.
    TPieces Restore(const TJigsawArrayData& records, const TPieceMakerOptions& options);

    // The message of a saved game that does not fit the cut.
    static constexpr const char* kRecordsDoNotFit = "The saved game does not fit the cut of its picture";

private:
    void CheckRecords(const TJigsawArrayData& records) const;
    // Images and extents of a piece from its rotation-0 image in image_.
    void Finish(TPiece& piece, const TPieceMakerOptions& options);
    void Report(int done, int total) const;

    TPzJigsawPieceCollection& collection_;
    TRLE& coder_;
    // The rotation-0 image of the piece being made, reused for every piece.
    graphics::TBitmap32 image_;
    // The image turned a quarter, reused for every piece.
    std::vector<graphics::TColor32> turned_;
};

} // namespace engine
