#pragma once

#include <QObject>
#include <QString>

namespace html {

// The page script's report that a document is complete: load serial, the document's scroll
// size and its title. Exposed to the isolated script world as "report".
class TPageReport : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    Q_INVOKABLE void done(int serial, int scrollWidth, int scrollHeight, const QString& title)
    {
        Q_EMIT Done(serial, scrollWidth, scrollHeight, title);
    }

Q_SIGNALS:
    void Done(int serial, int scrollWidth, int scrollHeight, const QString& title);
};

} // namespace html
