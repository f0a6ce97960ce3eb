#pragma once

#include <QWidget>

#include "lookup/code_directory.h"
#include "market/current_security.h"

class QLineEdit;
class QListWidget;
class QRect;

namespace zorvik {

/// The keyboard wizard FrmJp, "键盘精灵": a search text TXT_DM above the list
/// LST_DM of the directory records whose code or letter code begins with it.
/// A tool window of the main window: no task-bar entry, no minimise or
/// maximise button, kept above the main window while both are visible.
/// Closing it destroys it; a pick only hides it, keeping text and list.
class FrmJp final : public QWidget {
    Q_OBJECT
public:
    /// directory is read on every search and must outlive the window.
    FrmJp(QWidget* mainWindow, const CodeDirectory& directory);

    /// Opens the wizard for a character typed on a chart panel: the search
    /// text becomes typed with ASCII letters upper-cased (a control character
    /// is kept as it is and matches nothing), the window's outer frame is put
    /// at the bottom-right of mainWindowFrame (the main window's outer frame
    /// in screen pixels), 500 twips above its bottom edge, and shown without
    /// blocking, the text cursor at the end of the search text.
    void openWith(const QString& typed, const QRect& mainWindowFrame);

    /// A character typed on a chart panel while the wizard, opened by
    /// openWith, has not had the keyboard focus yet (keys typed in a burst
    /// reach the panel until the window system moves the focus): the
    /// characters go on the search text in order, Backspace removes its last
    /// character, Enter picks the selected entry. False, and nothing done,
    /// when the wizard is hidden or has had the focus since it was opened: a
    /// key typed on the chart then opens it anew.
    bool typeAhead(const QString& typed);

    /// TXT_DM, the search text.
    QLineEdit* lineEdit() const { return m_txtDm; }
    /// LST_DM, the matching entries "Code Name Abbrev"; its current row is the
    /// selected entry.
    QListWidget* list() const { return m_lstDm; }

signals:
    /// Enter picked the selected entry; the window is hidden after the
    /// receivers have run.
    void picked(const zorvik::CurrentSecurity& security);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Change handler of TXT_DM: upper-case the text, refill the list.
    void search();
    /// Key-down handler of TXT_DM; true when the key is used up here.
    bool keyDownInText(int key);
    void JPXX();

    const CodeDirectory& m_directory;
    QLineEdit* m_txtDm = nullptr;
    QListWidget* m_lstDm = nullptr;
    bool m_awaitingFocus = false;  ///< opened, and the search text has not had the focus since
};

}  // namespace zorvik
