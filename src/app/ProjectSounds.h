#pragma once

namespace package {
class TJigsawProject2;
}

namespace app {

class TPzCustomGamesApplication;

// Fills the application's sound table from the project's sound slots: the music of slot 0
// becomes event 1 (and the music event), the effect slots the events the board and the game
// play. Sounds whose format the project does not name are left out.
void LoadProjectSounds(const package::TJigsawProject2& project, TPzCustomGamesApplication& application);

} // namespace app
