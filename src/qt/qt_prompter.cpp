/*
 * Shows Qt message boxes titled ZORVIK for the Prompter interface.
 */
#include "qt/qt_prompter.h"

#include <QMessageBox>

namespace zorvik {

void QtPrompter::inform(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, QStringLiteral("ZORVIK"), text, QMessageBox::Ok);
}

bool QtPrompter::askYesNo(QWidget* parent, const QString& text) {
    // No is the default button, so Enter alone answers false.
    return QMessageBox::question(parent, QStringLiteral("ZORVIK"), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace zorvik
