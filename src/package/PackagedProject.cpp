/*
 * Loads a game from a packaged executable, or else from a plain project file, and decodes project
 * pictures no larger than a game uses. The package's project stream is read from its start. Its
 * picture block, when it is not empty, is then loaded and assigned onto the project.
 */
#include "package/PackagedProject.h"

#include "graphics/JpegCodec.h"
#include "package/ExtJigsawImages.h"
#include "package/GamePackage.h"
#include "package/JigsawProject2.h"

namespace package {

bool LoadPackagedProject(const std::string& executablePath, TJigsawProject2& project)
{
    TGamePackage package = ReadGamePackage(executablePath);
    if (!package.found)
        return false;
    package.project.SetPosition(0);
    project.LoadFromStream(package.project);
    if (package.pictures.Size() > 0) {
        TExtJigsawImages images;
        package.pictures.SetPosition(0);
        images.LoadFromStream(package.pictures);
        images.AssignTo(project);
    }
    return true;
}

void LoadGameFile(const std::string& path, TJigsawProject2& project)
{
    // No package means the file is read as a project, and that reader's errors propagate.
    if (!LoadPackagedProject(path, project))
        project.LoadFromFile(path);
}

graphics::TBitmap32 DecodeProjectPicture(const TBMPData& picture)
{
    // Twice 1024 x 768, the size the cut first shrinks a picture into.
    constexpr int kLargestUsedWidth = 2048, kLargestUsedHeight = 1536;
    return graphics::DecodeJPEG(picture.data, kLargestUsedWidth, kLargestUsedHeight);
}

} // namespace package
