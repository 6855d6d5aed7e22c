#pragma once

#include "package/ProjectTypes.h"
#include "package/PzCustomProject.h"
#include "package/PzBGVDocument.h"
#include "rtl/StringList.h"
#include "services/PzObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace package {

// The settings every jigsaw project has: its animations and language texts (the published
// properties, kept as XML in the project stream), the pictures, the cutting templates and the
// look of pieces, ghost picture and preview.
class TPzCustomJigsawProject : public TPzCustomProject, public services::IPzPublishedObject {
public:
    // Option flag bits.
    static constexpr uint8_t kHighScoresOff = 0x01;
    static constexpr uint8_t kDraggingOff = 0x08;
    static constexpr uint8_t kGhostAtStart = 0x10;
    static constexpr uint8_t kPreviewAtStart = 0x20;
    static constexpr uint32_t kApplicationWorkspace = 0xFF00000C; // the system colour

    // Published.
    TPzBGVDocument Splash2;
    TPzBGVDocument About2;
    TPzBGVDocument Icon2;
    rtl::TStringList Language;

    uint8_t OptionFlags = kPreviewAtStart;
    uint8_t ShadeLevel = 0;   // 0..7
    uint8_t PreviewScale = 3; // 0..7 tenths
    // The template set block: u32 compressed length, then the zlib stream.
    TBytes CuttingTemplates;
    std::vector<TBMPData> Pictures;
    uint32_t EdgeColor = kApplicationWorkspace; // not stored
    uint8_t GhostAlpha = 255;
    uint8_t GhostStyle = 2; // 1 colour, 2 grey, 3 picture
    uint32_t GhostColor = kApplicationWorkspace;
    std::string HighScoreFileName = "JigsawHighScore.dat";
    TBytes SkinThemeBitmaps;
    // The XML text of the published properties as last read; written back unchanged.
    TBytes PublishedPropertiesText;

    std::string ClassName() const override { return "TJigsawProject2"; }
    std::vector<services::TPzPropertyInfo> PublishedProperties() override;
};

} // namespace package
