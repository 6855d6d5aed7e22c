#pragma once

#include "package/ScriptItem.h"

#include <string>

namespace html {

// Sets the command of a clicked link or button: the text after the link's last "/" picks the
// command ("ACT_CLOSE", "ACT_PLAY_2", ...); any other text becomes command 11 (open hidden)
// with the whole link. executeParam is the text parameter of "ACT_EXECUTE_APP".
void SetLinkCommand(package::TScriptItem& item, const std::string& link,
                    const std::string& executeParam);

// The submit control of a form: command 17 on the high-score entry form, otherwise none.
void SetSubmitCommand(package::TScriptItem& item, bool entryForm);

} // namespace html
