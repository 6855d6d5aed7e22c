/*
 * Decides how to open a text that a game asks to open, and then carries that out. PlanOpen
 * classifies the text by URL scheme: script-like schemes are refused, web and mail addresses open
 * directly when well formed, and other schemes need the player's consent. Anything else is treated
 * as a file path, which opens directly only when its resolved location lies inside a game folder
 * and it is neither executable nor of a running type. OpenWithConsent takes the single text
 * parameter, asks or warns as the plan says, and hands the plan's URL to the desktop.
 */
#include "shell/OpenTarget.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QWidget>

namespace shell {

namespace {

// Files that run something when opened, whatever their execute bit says.
bool RunsSomething(const QFileInfo& file)
{
    static const QStringList kRunning = {
        QStringLiteral("exe"), QStringLiteral("com"), QStringLiteral("bat"), QStringLiteral("cmd"),
        QStringLiteral("scr"), QStringLiteral("msi"), QStringLiteral("lnk"), QStringLiteral("pif"),
        QStringLiteral("vbs"), QStringLiteral("js"),  QStringLiteral("jse"), QStringLiteral("wsf"),
        QStringLiteral("ps1"), QStringLiteral("sh"),  QStringLiteral("desktop"), QStringLiteral("jar"),
        QStringLiteral("appimage"), QStringLiteral("run"), QStringLiteral("py"), QStringLiteral("pl")};
    // A file counts when it is executable or its lower-cased suffix is listed, so "Readme.PS1" is
    // caught even without the execute bit.
    return (file.isFile() && file.isExecutable()) || kRunning.contains(file.suffix().toLower());
}

bool Inside(const QString& path, const QStringList& folders)
{
    for (const QString& folder : folders) {
        const QString root = QFileInfo(folder).canonicalFilePath();
        // The trailing slash keeps "/games/foo" from matching a file in "/games/foobar"; a folder
        // that does not exist canonicalises to empty and is skipped.
        if (!root.isEmpty() && path.startsWith(root + QLatin1Char('/')))
            return true;
    }
    return false;
}

} // namespace

TOpenPlan PlanOpen(const QString& target, const QStringList& gameFolders)
{
    const QString text = target.trimmed();
    if (text.isEmpty())
        return {};
    const QUrl url(text);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("javascript") || scheme == QLatin1String("data") || scheme == QLatin1String("vbscript"))
        return {TOpenVerdict::Refuse, url};
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return {url.isValid() && !url.host().isEmpty() ? TOpenVerdict::Open : TOpenVerdict::Ask, url};
    if (scheme == QLatin1String("mailto"))
        return {url.isValid() && !url.path().isEmpty() ? TOpenVerdict::Open : TOpenVerdict::Ask, url};

    // A file: a file address, an absolute path, or a path relative to the game's folder.
    QString path;
    if (scheme == QLatin1String("file"))
        path = url.toLocalFile();
    else if (scheme.isEmpty() || scheme.size() == 1) // "C:\..." reads as a one-letter scheme
        path = QDir::isAbsolutePath(text) || gameFolders.isEmpty() ? text : QDir(gameFolders.front()).filePath(text);
    else
        return {TOpenVerdict::Ask, url}; // another kind of address: the player decides
    const QFileInfo file(path);
    const QUrl local = QUrl::fromLocalFile(file.absoluteFilePath());
    // canonicalFilePath resolves symlinks and ".." before the folder check; a missing file gives
    // an empty path and so always needs consent.
    const QString real = file.canonicalFilePath();
    if (!real.isEmpty() && Inside(real, gameFolders) && !RunsSomething(file))
        return {TOpenVerdict::Open, local};
    return {TOpenVerdict::Ask, local};
}

void OpenWithConsent(QWidget& window, const QStringList& gameFolders, const package::TScriptParameter& parameters)
{
    // Anything other than exactly one text parameter is ignored silently.
    if (parameters.Count() != 1 || parameters.Items(0).kind != package::TScriptParam::kText)
        return;
    const QString target = QString::fromStdString(parameters.Items(0).AsText());
    const TOpenPlan plan = PlanOpen(target, gameFolders);
    switch (plan.verdict) {
    case TOpenVerdict::Refuse:
        QMessageBox::warning(&window, window.windowTitle(),
                             QStringLiteral("The game asked to open a script address, which is not allowed:\n%1").arg(target));
        return;
    case TOpenVerdict::Ask:
        if (QMessageBox::question(&window, window.windowTitle(),
                                  QStringLiteral("The game asks to open:\n\n%1\n\nOpen it?").arg(target),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
        break;
    case TOpenVerdict::Open: break;
    }
    QDesktopServices::openUrl(plan.url);
}

} // namespace shell
