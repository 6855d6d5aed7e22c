#pragma once

namespace html {

// Call before the first web view is made (TfrmHTML does). Chromium's sandbox cannot run as
// root, so only then is it switched off.
void EnsureWebEngineReady();

} // namespace html
