#pragma once

#include "engine/PzPieceTemplate.h"
#include "graphics/Bitmap32.h"
#include "rtl/Exceptions.h"
#include "rtl/Stream.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace engine {

// A picture that cannot be cut as asked: no size class reaches the band, or the template set
// lacks the shapes a cut needs.
class ECutError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// One cut piece: where its image lies in the cut picture, and the template of each side (-1
// for a straight side).
struct TPzPuzzlePieceItem {
    int32_t HomeX = 0;
    int32_t HomeY = 0;
    int32_t TopTemplate = -1;
    int32_t BottomTemplate = -1;
    int32_t RightTemplate = -1;
    int32_t LeftTemplate = -1;
};

enum class TPieceSide { Top, Right, Bottom, Left };

// A grid of a cut by piece count: the size class and the cells across and down.
struct TPieceGrid {
    int SizeClass = -1;
    int Columns = 0;
    int Rows = 0;
};

// The grid TPzJigsawPieceCollection::PrepareCutForPieces cuts a width x height picture into
// for about `pieces` pieces, or none when no class gives one within a tenth.
std::optional<TPieceGrid> ChooseGridForPieces(const std::vector<TSizeClass>& classes, int pieces, double width,
                                              double height);
// The piece counts a width x height picture can be cut into by count: from the first count
// from `lowest` up and to the last count down from `highest` that have a grid; none when the
// picture has none in between.
std::optional<std::pair<int, int>> PieceCountRange(const std::vector<TSizeClass>& classes, double width, double height,
                                                   int lowest, int highest);

// The templates of one size class of set, as a set of that class alone. A saved game keeps a
// piece's edge templates in a byte each, which a whole library (27 classes of 16) overflows;
// a cut by count uses one class, and with that class alone its indices stay small.
TTemplateSet OneClassOf(const TTemplateSet& set, int sizeClass);

// The cutting collection: the template set of a package, and the cut of one picture into
// template-shaped pieces. Per game: put the picture in SourcePicture, SetDifficulty,
// PrepareCut, then Cut (a new game) or RenderPiece per saved piece (a restored game).
class TPzJigsawPieceCollection {
public:
    static constexpr const char* kCannotCut = "Picture cannot be cut at this difficulty";

    // The piece-count band (lowest, highest) of a difficulty as SetDifficulty and PrepareCut
    // use it; they differ for band 0 and for values outside 0..5.
    static std::array<int, 2> DifficultyBand(int band);
    static std::array<int, 2> PrepareBand(int band);

    // Replaces the template set by the block at the stream's position (EReadError when it is
    // short, impossible or does not inflate; the old set then stays).
    void LoadTemplates(rtl::TStream& stream);
    void LoadTemplatesFromFile(const std::string& fileName);
    void SetTemplates(TTemplateSet set);
    // Shares a set that is already read: cutting many pictures with one package's templates
    // neither inflates nor copies them again for each.
    void SetTemplates(std::shared_ptr<const TTemplateSet> set);
    const TTemplateSet& Templates() const { return *set_; }
    int TemplateCount() const { return static_cast<int>(set_->Templates.size()); }
    const TPzPieceTemplate& GetTemplate(int index) const { return set_->Templates.at(static_cast<size_t>(index)); }
    const std::vector<TSizeClass>& SizeClasses() const { return set_->SizeClasses; }
    // Width + 256 x height of a size class.
    uint16_t GetSizeClass(int index) const;

    graphics::TBitmap32& SourcePicture() { return source_; }
    const graphics::TBitmap32& SourcePicture() const { return source_; }
    // The picture scaled to whole cells. It is made when first used after SetDifficulty or
    // PrepareCut (a game cuts right away; a caller that only wants the size class never pays
    // for the scaling), so the source picture must not change in between.
    const graphics::TBitmap32& CutPicture() const;
    uint8_t Difficulty() const { return difficulty_; }
    int32_t SizeClass() const { return sizeClass_; }

    // Remembers the band and makes a first choice of size class from whole-cell counts.
    void SetDifficulty(int band);
    // Chooses the size class and scale whose piece count falls in the band and scales the
    // picture to whole cells into CutPicture. Raises ECutError with kCannotCut when no size
    // class can ever reach the band.
    void PrepareCut();
    // Instead of a band: chooses a size class and a grid of about `pieces` pieces (within a
    // tenth) whose cells are of playable size, keeping the picture's proportions as well as
    // the classes allow, and scales the picture to it. Cells follow the picture's own
    // resolution, but are at least kMinPlayableCell pixels wide and the cut at most
    // kMaxCutPixels. Raises ECutError with kCannotCut when no class gives such a grid.
    static constexpr int kMinPlayableCell = 40;
    static constexpr double kMaxCutPixels = 12e6;
    void PrepareCutForPieces(int pieces);
    // Draws a template for every inner edge and sets every piece's home. Images are rendered
    // one piece at a time with RenderPiece: a game keeps only the coded images of its pieces,
    // and holding every piece's image at once would only raise the peak. Raises ECutError,
    // before anything changes, when the set has no template of the selected class for an edge.
    void Cut();
    // Renders one piece of source whose home position is (x, y); a side index of -1 is a
    // straight side. Needs a selected size class.
    void RenderPiece(const graphics::TBitmap32& source, graphics::TBitmap32& target, int top, int right,
                     int bottom, int left, int x, int y) const;
    // Renders the piece of an item, at its home and with its templates.
    void RenderPiece(const graphics::TBitmap32& source, const TPzPuzzlePieceItem& item,
                     graphics::TBitmap32& target) const
    {
        RenderPiece(source, target, item.TopTemplate, item.RightTemplate, item.BottomTemplate, item.LeftTemplate,
                    item.HomeX, item.HomeY);
    }
    // Draws the side's image of a template at (x, y) of target.
    void DrawTemplate(graphics::TBitmap32& target, int templateIndex, int x, int y, TPieceSide side) const;

    // The grid of the cut; 0 without a selected size class.
    int ColumnCount() const;
    int RowCount() const;
    int CutWidth() const;
    int CutHeight() const;

    std::vector<TPzPuzzlePieceItem>& PieceItems() { return items_; }
    const std::vector<TPzPuzzlePieceItem>& PieceItems() const { return items_; }
    const TPzPuzzlePieceItem& GetPieceItem(int index) const { return items_.at(static_cast<size_t>(index)); }

    // Straight sides and knob outlines as plain lines in EdgeColor instead of shading.
    bool PlainEdges = false;
    // A platform colour (0x00BBGGRR or a system colour).
    uint32_t EdgeColor = 0;
    // Each step takes a tenth off the shading.
    uint8_t ShadeLevel = 0;
    uint16_t MaxWidth = 1024;
    uint16_t MaxHeight = 768;

private:
    // Alphas of the shade bytes and of the outline at a shade level.
    struct TShadeTable {
        std::array<uint8_t, 256> alpha{};
        uint8_t outline = 0;
        int level = -1;
    };
    // The table of the current ShadeLevel, made again only when the level changes.
    const TShadeTable& Shades() const;

    // PrepareCut's choice for a picture size: the size class (-1 when none can reach the band)
    // and the size of the cut picture.
    struct TSizeChoice {
        int32_t sizeClass = -1;
        int64_t width = 0;
        int64_t height = 0;
    };
    // The search of PrepareCut over a w x h picture at the current difficulty.
    TSizeChoice SearchSize(int64_t w, int64_t h) const;
    // Whether any size class can reach the band at some scale factor of PrepareCut's search
    // over a w x h picture.
    bool AnyClassCanFit(int64_t w, int64_t h, int lowest, int highest) const;
    // The cut picture becomes the source scaled to this size (an exact copy when equal).
    void ScaleSource(int width, int height);
    void RequireTemplates(bool horizontal, bool vertical) const;
    int DrawRandomTemplate(bool vertical) const;
    void DrawTemplateWith(graphics::TBitmap32& target, const TPzPieceTemplate& t, int x, int y, TPieceSide side,
                          const TShadeTable& shades) const;
    void DrawStraightSide(graphics::TBitmap32& target, TPieceSide side, int l, int t, int r, int b) const;

    std::shared_ptr<const TTemplateSet> set_ = std::make_shared<const TTemplateSet>();
    graphics::TBitmap32 source_;
    // The cut picture, its size, and whether it still has to be made at that size.
    mutable graphics::TBitmap32 cut_;
    mutable bool cutPending_ = false;
    int cutWidth_ = 0;
    int cutHeight_ = 0;
    uint8_t difficulty_ = 0;
    int32_t sizeClass_ = -1;
    std::vector<TPzPuzzlePieceItem> items_;
    mutable TShadeTable shades_;
    // Choices already made, by picture size, difficulty and largest size: a package's pictures
    // often share a size, and the project writer prepares each at six difficulties. Kept until
    // the templates change, and at most kMaxSizeChoices of them.
    using TSizeKey = std::tuple<int, int, uint8_t, uint16_t, uint16_t>;
    static constexpr size_t kMaxSizeChoices = 4096;
    std::map<TSizeKey, TSizeChoice> sizeChoices_;
};

} // namespace engine
