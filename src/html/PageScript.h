#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace html {

// Runs in the page's isolated world as each document is created: connects the web channel
// and defines jigsawComplete(), which the window calls once the page has loaded.
QString PageBootstrapScript();

// The call that completes a loaded page: replaces the placeholders in the body's text,
// hooks the clicks of links and buttons, and reports the page's size and title with serial.
QString PageCompleteCall(int serial, const std::vector<std::pair<QString, QString>>& placeholders);

// Hides the scroll bars the fitted window does not need.
QString HideScrollBarsCall(bool horizontal, bool vertical);

} // namespace html
