#pragma once

#include <QImage>
#include <QPainterPath>

#include <cstdint>
#include <string>
#include <vector>

namespace package {
class TJigsawProject2;
}

// The parts of the built-in demo game, one source file each. All of it is drawn, synthesized
// or converted by code, so the repository holds no binary content.
namespace demo {

// Puzzle pictures: every photograph of the folder (sorted, at most kMaxPictures), about
// 1024 pixels wide, as JPEG, named after the file ("FreshFlower.jpg" -> "Fresh Flower").
constexpr int kMaxPictures = 12;
void AddPuzzlePictures(package::TJigsawProject2& project, const std::string& photoFolder, int maxPictures = kMaxPictures);

// Two drawn wallpapers: a tiled wood-grain table top (the background) and a stretched
// gradient with a faint pattern.
void AddWallpapers(package::TJigsawProject2& project);

// The effect sounds (WAV) and the background music (MIDI) with their slots and formats.
void AddSounds(package::TJigsawProject2& project);
// The background music: a calm General MIDI tune that loops cleanly.
std::vector<uint8_t> ComposeMusic();

// Toolbar and popup menu; withSkins adds the skin choice.
void AddMenus(package::TJigsawProject2& project, bool withSkins = false);
// Two window skins with image buttons, clocks and banners on them (the skinned demo).
void AddSkins(package::TJigsawProject2& project);
// Banners for the panel above the play area (the themed demo).
void AddPanelBanners(package::TJigsawProject2& project);

// The splash (while pieces are cut) and about animations; photo is shown in both.
void AddAnimations(package::TJigsawProject2& project, const QImage& photo,
                   const std::string& version);

// The window icon as an ICO file (16, 32, 48 and 256 pixels).
std::vector<uint8_t> DrawIcon();
// A jigsaw piece: the square body with a knob on top and on the right and a socket on the
// left. The icon and the animations draw it.
QPainterPath PieceOutline(const QRectF& body);

} // namespace demo
