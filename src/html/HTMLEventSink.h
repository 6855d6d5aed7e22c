#pragma once

#include "package/ScriptItem.h"

#include <QObject>
#include <QString>

#include <functional>

namespace html {

// Receives the clicks the page script hooked and turns each into the command of its one
// script item, then hands that item to the execute event. Exposed to the page's isolated
// script world through the web channel as "sink".
class THTMLEventSink : public QObject {
    Q_OBJECT
public:
    using TExecuteEvent = std::function<void(THTMLEventSink& sender, package::TScriptItem& item)>;

    explicit THTMLEventSink(QObject* parent = nullptr) : QObject(parent) {}

    void SetExecuteEvent(TExecuteEvent event) { execute_ = std::move(event); }
    package::TScriptItem& ScriptItem() { return item_; }

    // kind "anchor": text is the resolved href, param its target attribute; "button": text is
    // the name attribute, param the type attribute; "submit": text is "entry" when the page has
    // the high-score entry form.
    Q_INVOKABLE void click(const QString& kind, const QString& text, const QString& param);

private:
    package::TScriptItem item_;
    TExecuteEvent execute_;
};

} // namespace html
