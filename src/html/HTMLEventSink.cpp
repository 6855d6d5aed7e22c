/*
 * Turns each hooked click into a command on the one shared item_ and passes it to the execute
 * event; a click of any other kind changes nothing.
 */
#include "html/HTMLEventSink.h"

#include "html/LinkCommand.h"

namespace html {

void THTMLEventSink::click(const QString& kind, const QString& text, const QString& param)
{
    if (kind == QLatin1String("submit"))
        SetSubmitCommand(item_, text == QLatin1String("entry"));
    else if (kind == QLatin1String("anchor") || kind == QLatin1String("button"))
        SetLinkCommand(item_, text.toStdString(), param.toStdString());
    else
        return;
    if (execute_)
        execute_(*this, item_);
}

} // namespace html
