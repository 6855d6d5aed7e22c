#pragma once

#include "package/ScriptParameter.h"

#include <QStringList>
#include <QUrl>

class QWidget;

namespace shell {

// How the open commands treat what a package or page asks them to open: web and mail
// addresses and the game's own documents open at once; any other file, program or address
// only once the player agreed to exactly that target; script and data addresses never.
enum class TOpenVerdict { Open, Ask, Refuse };

struct TOpenPlan {
    TOpenVerdict verdict = TOpenVerdict::Refuse;
    QUrl url; // what the desktop is handed
};

// The plan for a target, given the folders that count as the game's own.
TOpenPlan PlanOpen(const QString& target, const QStringList& gameFolders);

// Commands 17 and 11: the one text parameter, opened as its plan says.
void OpenWithConsent(QWidget& window, const QStringList& gameFolders, const package::TScriptParameter& parameters);

} // namespace shell
