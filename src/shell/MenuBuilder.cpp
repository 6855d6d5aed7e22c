/*
 * Turns a tree of menu records into Qt menu and toolbar items. Only records whose placement equals
 * the requested kind are used: records with children become submenus filled recursively, a caption
 * of "-" becomes a separator, and the rest become actions. Each item whose script item has an ID
 * other than -1 is tagged with that ID under kCommandProperty, which the shortcut code later
 * reads, and its triggered signal runs the script. Top-level plain actions are made the script's
 * sender; nested actions and submenu actions are not.
 */
#include "shell/MenuBuilder.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace shell {

namespace {

QString TextOf(const package::TMenuExRec& record)
{
    return QString::fromStdString(record.DisplayText());
}

void ConnectScript(QAction& action, package::TMenuExRec& record, bool sender)
{
    package::TScriptItem& script = record.script;
    // An ID of -1 means no command, so the item stays untagged and inert, and shortcut collection
    // skips it.
    if (script.ID() == -1)
        return;
    action.setProperty(kCommandProperty, script.ID());
    if (sender)
        script.SetActualSender(&action);
    // The lambda holds a reference into the record, so the record tree must outlive the action.
    QObject::connect(&action, &QAction::triggered, &action, [&script] { script.Execute(); });
}

// Fills a menu with the records' items; items below the top level are never senders.
void AddItems(QMenu& menu, uint8_t kind, package::TMenuTree& records, bool topLevel)
{
    for (const auto& record : records) {
        if (record->placement != kind)
            continue;
        if (!record->children.empty()) {
            QMenu* submenu = menu.addMenu(TextOf(*record));
            // A top-level submenu always shows; deeper submenus follow the record's visible flag.
            submenu->menuAction()->setVisible(topLevel || record->visible != 0);
            ConnectScript(*submenu->menuAction(), *record, false);
            AddItems(*submenu, kind, record->children, false);
        } else if (record->caption == "-") {
            menu.addSeparator();
        } else {
            QAction* action = menu.addAction(TextOf(*record));
            action->setVisible(record->visible != 0);
            ConnectScript(*action, *record, topLevel);
        }
    }
}

} // namespace

void BuildMenuItems(QMenu& target, uint8_t kind, package::TMenuTree& records)
{
    AddItems(target, kind, records, true);
}

void BuildMenuItems(QToolBar& target, uint8_t kind, package::TMenuTree& records)
{
    for (const auto& record : records) {
        if (record->placement != kind)
            continue;
        if (!record->children.empty()) {
            // A submenu on the toolbar: a button that opens its menu.
            auto* menu = new QMenu(TextOf(*record), &target);
            AddItems(*menu, kind, record->children, false);
            QAction* action = menu->menuAction();
            ConnectScript(*action, *record, false);
            target.addAction(action);
            if (auto* button = qobject_cast<QToolButton*>(target.widgetForAction(action)))
                button->setPopupMode(QToolButton::InstantPopup);
        } else if (record->caption == "-") {
            target.addSeparator();
        } else {
            QAction* action = target.addAction(TextOf(*record));
            action->setVisible(record->visible != 0);
            ConnectScript(*action, *record, true);
        }
    }
}

} // namespace shell
