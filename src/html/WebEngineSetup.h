#pragma once

namespace html {

// Call from main() before the QApplication exists. Cheap: it only shares OpenGL contexts,
// which the web view needs when it is created later.
void PrepareApplication();

// Call before the first web view is made (TfrmHTML does). Chromium's sandbox cannot run as
// root, so only then is it switched off.
void EnsureWebEngineReady();

} // namespace html
