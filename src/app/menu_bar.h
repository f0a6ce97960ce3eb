#pragma once

#include <QKeySequence>
#include <QString>
#include <functional>
#include <map>
#include <vector>

#include "app/app_preferences.h"

class QMenuBar;
class QObject;

namespace zorvik {

/// One item of a menu bar. An item with a menu goes into that drop-down
/// (made on first use); one with a preference is a check box that sets it.
struct MenuItem {
    QString menu;  ///< object name of the drop-down; empty: on the bar itself
    QString name;  ///< the action's object name
    QString caption;
    QKeySequence key;
    std::function<void()> act;
    bool AppPreferences::*preference = nullptr;
};

/// Fills `bar` with `items` in order; `menuCaptions` gives each drop-down's
/// caption by its object name. A check box calls `toggled` with its
/// preference and its new state. The actions run in `context`.
void buildMenuBar(QMenuBar& bar, QObject& context, const std::vector<MenuItem>& items,
                  const std::map<QString, QString>& menuCaptions,
                  const std::function<void(bool AppPreferences::*, bool)>& toggled);

}  // namespace zorvik
