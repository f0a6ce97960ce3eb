#pragma once

#include <QObject>
#include <QString>

#include "app/alert_notice.h"

namespace zorvik {

/// Shows alert notices on the desktop without ever waiting for the desktop:
/// show() returns at once, and a notice that did not get there is reported
/// later, on the notifier's thread, by notShown.
class AlertNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~AlertNotifier() override;

    /// Shows `notice`, replacing what was shown last for the same symbol.
    virtual void show(const AlertNotice& notice) = 0;

signals:
    /// `notice` was not shown; `reason` says why in words for the user
    /// ("没有桌面通知服务").
    void notShown(const zorvik::AlertNotice& notice, const QString& reason);
};

}  // namespace zorvik
