#pragma once

#include "engine/JigsawDataType.h"
#include "engine/JigsawFile.h"
#include "engine/PieceMaker.h"
#include "engine/PzJigsawCreator.h"
#include "engine/PzJigsawTypes.h"
#include "engine/RLE.h"
#include "graphics/Bitmap32.h"
#include "rtl/Stream.h"

#include <functional>
#include <optional>

namespace engine {

// Makes a complete set of pieces outside a running game, for a project that stores a
// ready-made layout: either the pieces of a game (MakePieces, the same cut, images, shadows and
// random places as a game makes) or only a layout on the old fixed grid (MakeLayout). It needs
// the package's cutting templates and the play area; without them it refuses.
class TJigsawSpriteCreator {
public:
    static constexpr const char* kNoTemplates = "The piece maker has no cutting templates";
    static constexpr const char* kNoArea = "The piece maker has no play area";

    // The cells and knobs of the old grid and its size in cells.
    struct TOldGrid {
        int Cell = 0;
        int Knob = 0;
        int Columns = 0;
        int Rows = 0;
    };

    // From a picture (copied) or from a saved game (its band, grid, records and picture).
    // Either way the process-wide random source is seeded again from the clock.
    explicit TJigsawSpriteCreator(const graphics::TBitmap32& picture);
    explicit TJigsawSpriteCreator(const TJigsawFile& savedGame);

    void LoadTemplates(rtl::TStream& stream) { collection_.LoadTemplates(stream); }
    void SetTemplates(TTemplateSet set) { collection_.SetTemplates(std::move(set)); }
    void SetTemplates(std::shared_ptr<const TTemplateSet> set) { collection_.SetTemplates(std::move(set)); }
    // The rectangle the pieces are scattered over (right and bottom exclusive).
    void SetArea(int left, int top, int right, int bottom);
    // Only positive scales are taken.
    void SetScale(float scale);
    float Scale() const { return scale_; }
    // Templates and area are both there.
    bool Prepared() const;

    bool RotationOff = false;
    uint8_t Difficulty = 3;
    // (pieces done, piece total) after every piece of MakePieces.
    std::function<void(int, int)> OnProgress;

    void MakePieces();
    void MakeLayout();

    int ColumnCount() const { return columns_; }
    int RowCount() const { return rows_; }
    int PieceCount() const { return columns_ * rows_; }
    const TPieces& Pieces() const { return pieces_; }
    // The picture scaled to the old grid, with near-black lifted to (16, 16, 16). Made when
    // first asked for: a layout needs only the grid (the project reader makes one for every
    // picture of a package).
    const graphics::TBitmap32& WorkingPicture() const;
    const TPzJigsawPieceCollection& Collection() const { return collection_; }

    // The old grid at a scale; a saved game's grid when made from one.
    TOldGrid OldGrid(float scale) const;
    // The first scale, in steps of 0.25, whose old grid has at most highest pieces (or fewer
    // than lowest).
    float ScaleForBand(int lowest, int highest) const;

private:
    void Prepare();
    void MakeOldGrid();
    int RandomTemplate(bool vertical) const;

    TRLE coder_;
    std::optional<TJigsawFile> saved_;
    graphics::TBitmap32 source_;
    mutable graphics::TBitmap32 working_;
    mutable bool workingPending_ = false;
    TOldGrid workingGrid_; // the grid the working picture is made for
    int columns_ = 0;
    int rows_ = 0;
    int areaLeft_ = 0, areaTop_ = 0, areaRight_ = 0, areaBottom_ = 0;
    TPieces pieces_;
    TPzJigsawPieceCollection collection_;
    float scale_ = 1.0f;
};

} // namespace engine
