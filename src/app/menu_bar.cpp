/*
 * Turns a list of MenuItem entries into actions on a menu bar, creating each named drop-down on
 * first use and connecting actions and preference check boxes.
 */
#include "app/menu_bar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace zorvik {

void buildMenuBar(QMenuBar& bar, QObject& context, const std::vector<MenuItem>& items,
                  const std::map<QString, QString>& menuCaptions,
                  const std::function<void(bool AppPreferences::*, bool)>& toggled) {
    std::map<QString, QMenu*> menus;
    for (const MenuItem& item : items) {
        // An empty menu name maps to an entry that stays null, so that item goes on the bar
        // itself; menuCaptions.at throws if a drop-down has no caption.
        QMenu*& menu = menus[item.menu];
        if (!item.menu.isEmpty() && !menu) {
            menu = bar.addMenu(menuCaptions.at(item.menu));
            menu->setObjectName(item.menu);
        }
        QAction* action = menu ? menu->addAction(item.caption) : bar.addAction(item.caption);
        action->setObjectName(item.name);
        action->setShortcut(item.key);
        // An item without act gets no connection; with context as receiver, the connection ends
        // when context is destroyed.
        if (item.act) QObject::connect(action, &QAction::triggered, &context, item.act);
        if (!item.preference) continue;
        action->setCheckable(true);
        QObject::connect(action, &QAction::toggled, &context,
                         [toggled, field = item.preference](bool on) { toggled(field, on); });
    }
}

}  // namespace zorvik
