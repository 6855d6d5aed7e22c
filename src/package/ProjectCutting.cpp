/*
 * Cuts a project's pictures into jigsaw layouts to produce the data the project stores about them:
 * a stored game, stored games per picture, a cache of piece edge codes and a subset of the
 * template library. TLayoutMaker wraps a sprite creator set up with the project's templates, an
 * area and the rotation flag. Its Make refuses any scale whose grid exceeds kMaxLayoutPieces. The
 * play area comes from the window style. The scale comes either from the piece scale or from a
 * piece-count band. RebuildPieceCodeCache reads the templates once and shares them across every
 * picture it cuts.
 */
#include "package/ProjectCutting.h"

#include "engine/JigsawDataType.h"
#include "engine/JigsawSpriteCreator.h"
#include "engine/PzJigsawCreator.h"
#include "package/JigsawProject2.h"
#include "package/PackagedProject.h"
#include "rtl/MemoryStream.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace package {

namespace {

// Each picture is cut once at every difficulty from 0 to 5 when the template subset is chosen.
constexpr int kDifficulties = 6;

// The project's template set, read (and inflated) once however many pictures it cuts.
std::shared_ptr<const engine::TTemplateSet> ReadProjectTemplates(const TJigsawProject2& project)
{
    rtl::TMemoryStream block(project.CuttingTemplates);
    return std::make_shared<const engine::TTemplateSet>(engine::ReadTemplateSet(block));
}

// A sprite maker over the picture with the project's templates, an area and a scale.
struct TLayoutMaker {
    engine::TJigsawSpriteCreator creator;

    TLayoutMaker(const graphics::TBitmap32& picture, const TJigsawProject2& project, int areaWidth, int areaHeight,
                 std::shared_ptr<const engine::TTemplateSet> templates)
        : creator(picture)
    {
        creator.SetTemplates(std::move(templates));
        creator.SetArea(0, 0, areaWidth, areaHeight);
        // Any nonzero RotationOff turns rotation off for the layout.
        creator.RotationOff = project.RotationOff != 0;
    }
    TLayoutMaker(const graphics::TBitmap32& picture, const TJigsawProject2& project, int areaWidth, int areaHeight)
        : TLayoutMaker(picture, project, areaWidth, areaHeight, ReadProjectTemplates(project))
    {
    }

    // The layout at a scale, unless it would be unreasonably large.
    bool Make(float scale)
    {
        creator.SetScale(scale);
        const auto grid = creator.OldGrid(creator.Scale());
        // The grid is checked before MakeLayout, so a cut that is too large is refused without
        // building its pieces. The product is taken in 64 bits so it cannot overflow.
        if (int64_t(grid.Columns) * grid.Rows > kMaxLayoutPieces)
            return false;
        creator.MakeLayout();
        return true;
    }
};

TStoredGame GameOf(const engine::TJigsawSpriteCreator& creator)
{
    rtl::TMemoryStream records;
    engine::WriteRecords(engine::PiecesToRecords(creator.Pieces()), records);
    // A stored game holds the column and row counts and the piece records written into a byte
    // block.
    return {creator.ColumnCount(), creator.RowCount(), records.TakeBytes()};
}

// The scale of a stored game: the piece scale, or the one whose grid fits the project-wide
// range over the picture and the play area.
float StoredGameScale(const TJigsawProject2& project, TLayoutMaker& maker, bool pieceScale)
{
    if (pieceScale)
        return project.PieceScale;
    // Otherwise the scale is the one whose grid falls within the project-wide PieceCountMin to
    // PieceCountMax band.
    return maker.creator.ScaleForBand(project.PieceCountMin, project.PieceCountMax);
}

TStoredGame CutStoredGame(const TJigsawProject2& project, const TBMPData& picture, bool pieceScale)
{
    const TPlayArea area = WindowStylePlayArea(project);
    // An unknown window style gives an empty area here.
    TLayoutMaker maker(DecodeProjectPicture(picture), project, area.width, area.height);
    if (!maker.Make(StoredGameScale(project, maker, pieceScale)))
        throw engine::ECutError("The stored game would have too many pieces");
    return GameOf(maker.creator);
}

// The four edge bytes of each piece of the picture's cached layout; none when the picture
// cannot be decoded or cut (the cache only saves work).
std::vector<uint32_t> PieceCodes(const TJigsawProject2& project, const TBMPData& picture,
                                 const TPieceCountRecord* record,
                                 const std::shared_ptr<const engine::TTemplateSet>& templates)
{
    std::vector<uint32_t> codes;
    try {
        const graphics::TBitmap32 bitmap = DecodeProjectPicture(picture);
        TLayoutMaker maker(bitmap, project, bitmap.Width(), bitmap.Height(), templates);
        float scale = project.PieceScale;
        // Choice of scale: a record with both bounds at least 2 takes the scale of its band, a
        // record of exactly 0 to 50 takes scale 4, and anything else, or no record, keeps the
        // project's piece scale.
        if (record && record->minimum >= 2 && record->maximum >= 2)
            scale = maker.creator.ScaleForBand(record->minimum, record->maximum);
        else if (record && record->minimum == 0 && record->maximum == 50)
            scale = 4;
        if (maker.Make(scale))
            for (const engine::TPiece& piece : maker.creator.Pieces())
                codes.push_back(uint32_t(piece.LeftEdge) | uint32_t(piece.TopEdge) << 8 |
                                uint32_t(piece.RightEdge) << 16 | uint32_t(piece.BottomEdge) << 24);
    } catch (const rtl::Exception&) {
        // Codes gathered before the failure are dropped, so a picture gets an empty entry rather
        // than a partial one.
        codes.clear();
    }
    return codes;
}

} // namespace

TPlayArea WindowStylePlayArea(const TJigsawProject2& project)
{
    // Styles 15, 20 and 49 use the project's LegacyPlayArea, and 19 uses the current skin's play
    // area when its index is in range. Any other style, or a skin index out of range, gives an
    // empty area.
    switch (project.WindowStyle) {
    case 15:
    case 20:
    case 49:
        return {0, 0, project.LegacyPlayArea.width, project.LegacyPlayArea.height};
    case 19:
        if (project.CurrentSkinIndex >= 0 && project.CurrentSkinIndex < static_cast<int>(project.Skins.size())) {
            const TPlayArea& area = project.Skins[static_cast<size_t>(project.CurrentSkinIndex)].playArea;
            return {0, 0, area.width, area.height};
        }
        return {};
    default:
        return {};
    }
}

TBytes BuildTemplateSubset(const TJigsawProject2& project, const std::string& libraryPath)
{
    engine::TPzJigsawPieceCollection collection;
    collection.LoadTemplatesFromFile(libraryPath);
    const engine::TTemplateSet& library = collection.Templates();

    // chosen holds each distinct size class in order of first use, and chosenIndexes holds, at the
    // same position, that class's index in the library.
    std::vector<engine::TSizeClass> chosen;
    std::vector<uint16_t> chosenIndexes;
    for (const TBMPData& picture : project.Pictures) {
        if (IsWallpaperID(picture.id))
            continue;
        // Wallpapers are skipped, and each remaining picture is decoded once for all six
        // difficulties.
        collection.SourcePicture() = DecodeProjectPicture(picture);
        for (int difficulty = 0; difficulty < kDifficulties; ++difficulty) {
            collection.SetDifficulty(difficulty);
            try {
                collection.PrepareCut();
            } catch (const engine::ECutError&) {
                continue; // no size class reaches this band for this picture
            }
            // at() throws if the collection reports a size class the library lacks.
            const engine::TSizeClass size = library.SizeClasses.at(static_cast<size_t>(collection.SizeClass()));
            if (std::find(chosen.begin(), chosen.end(), size) == chosen.end()) {
                chosen.push_back(size);
                chosenIndexes.push_back(static_cast<uint16_t>(collection.SizeClass()));
            }
        }
    }

    engine::TTemplateSet subset;
    subset.SizeClasses = chosen;
    // Templates are renumbered to the subset's order. Example: if classes 5 and 2 were chosen in
    // that order, templates of class 5 get index 0 and those of class 2 get 1.
    for (size_t i = 0; i < chosenIndexes.size(); ++i)
        for (const engine::TPzPieceTemplate& t : library.Templates)
            if (t.SizeClassIndex == chosenIndexes[i]) {
                subset.Templates.push_back(t);
                subset.Templates.back().SizeClassIndex = static_cast<uint16_t>(i);
            }
    rtl::TMemoryStream block;
    engine::WriteTemplateSet(subset, block);
    return block.TakeBytes();
}

void PreviewGrid(const TJigsawProject2& project, const graphics::TBitmap32& picture, const TPieceCountRecord& record,
                 int32_t& columns, int32_t& rows)
{
    const TPlayArea area = WindowStylePlayArea(project);
    engine::TJigsawSpriteCreator creator(picture);
    creator.SetArea(0, 0, area.width, area.height);
    // Only the grid is computed, with no templates and no layout, so a preview costs no cut.
    const auto grid = creator.OldGrid(creator.ScaleForBand(record.minimum, record.maximum));
    columns = grid.Columns;
    rows = grid.Rows;
}

void ComputeStoredGame(TJigsawProject2& project)
{
    // Nothing is computed unless the project asks for a stored game and has a picture.
    if (!project.IncludeStoredGame || project.Pictures.empty())
        return;
    const std::vector<TBMPData>& pictures = project.Pictures;
    const TBMPData* picture = &pictures.front();
    // One picture is used as it is. With more, the first puzzle picture is used, or the last
    // picture when none is a puzzle picture.
    if (pictures.size() >= 2) {
        const auto puzzle = std::find_if(pictures.begin(), pictures.end(),
                                         [](const TBMPData& p) { return IsPuzzlePictureID(p.id); });
        picture = puzzle != pictures.end() ? &*puzzle : &pictures.back();
    }
    // A bound of -1 on either side means the project's piece scale is used instead of a band.
    const bool pieceScale = project.PieceCountMin == -1 || project.PieceCountMax == -1;
    project.StoredGame = CutStoredGame(project, *picture, pieceScale);
    project.StoredGameExt = 0;
}

void ComputePictureStoredGames(TJigsawProject2& project)
{
    // It runs only while the list is empty, so games already stored are kept and never recomputed.
    if (!project.PictureStoredGames.empty())
        return;
    for (const TPieceCountRecord& record : project.PieceCountRecords) {
        if (!record.storedGame)
            continue;
        const auto picture = std::find_if(project.Pictures.begin(), project.Pictures.end(),
                                          [&](const TBMPData& p) { return p.id == record.pictureId; });
        // A record whose picture is gone is skipped; a cut that fails throws from CutStoredGame
        // and stops the loop.
        if (picture == project.Pictures.end())
            continue;
        const bool pieceScale = record.minimum == -1 || record.maximum == -1;
        project.PictureStoredGames.push_back({record.pictureId, CutStoredGame(project, *picture, pieceScale), 0});
    }
}

void RebuildPieceCodeCache(TJigsawProject2& project)
{
    const int puzzles = project.PuzzlePictureCount();
    // It returns early with no puzzle pictures, when the cache already has as many entries as
    // puzzle pictures (counts only; IDs are not compared), or without templates.
    if (puzzles == 0 || puzzles == static_cast<int>(project.PieceCodeCache.size()) || project.CuttingTemplates.empty())
        return;
    project.PieceCodeCache.clear();
    // Linear in the pictures: the templates are read once and each record is found in a map
    // (with a read and a search per picture, 65 535 tiny pictures took longer than 20 s).
    std::shared_ptr<const engine::TTemplateSet> templates;
    try {
        templates = ReadProjectTemplates(project);
    } catch (const rtl::Exception&) {
        // Damaged templates cut nothing: every picture gets an empty entry.
    }
    std::unordered_map<uint32_t, const TPieceCountRecord*> records;
    for (const TPieceCountRecord& record : project.PieceCountRecords)
        records.emplace(record.pictureId, &record); // the first record of an ID counts
    for (const TBMPData& picture : project.Pictures) {
        if (!IsPuzzlePictureID(picture.id))
            continue;
        const auto record = records.find(picture.id);
        TPieceCodes entry{picture.id, {}};
        // Without readable templates the entry keeps no codes, but it is still added, so each
        // puzzle picture gets exactly one entry.
        if (templates)
            entry.codes = PieceCodes(project, picture, record == records.end() ? nullptr : record->second, templates);
        project.PieceCodeCache.push_back(std::move(entry));
    }
}

} // namespace package
