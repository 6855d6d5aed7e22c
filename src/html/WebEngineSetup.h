#pragma once

namespace html {

// Call before the first web view is made (TfrmHTML does). Pages are drawn without OpenGL:
// Qt Quick renders the view in software and the X platform loads no OpenGL integration
// (unless the user chose a back end), so showing a page maps no graphics driver either. Chromium's
// sandbox cannot run as root, so only then is it switched off; without a sandbox Chromium
// also starts no zygote, so a page's renderer process ends with the last view.
void EnsureWebEngineReady();

} // namespace html
