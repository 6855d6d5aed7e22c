#pragma once

namespace package {
class TJigsawProject2;
}

namespace shell {

class TfrmMain;

// Lays the main window out on the desktop's work area with its toolbar and status bar, the
// play-area surface over the whole client area with the back buffer at the client size.
void ApplyWorkAreaStyle(TfrmMain& window, const package::TJigsawProject2& project);

} // namespace shell
