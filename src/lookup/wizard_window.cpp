#include "lookup/wizard_window.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRect>
#include <QSignalBlocker>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "lookup/wizard.h"
#include "qt/twips_scale.h"

namespace zorvik {
namespace {

constexpr int kDesignWidth = 4485;   // twips
constexpr int kDesignHeight = 4605;  // twips
constexpr int kBottomGap = 500;      // twips between the wizard and the main window's bottom

QString upperKey(const QString& text) {
    return QString::fromStdString(wizardKey(text.toStdString()));
}

}  // namespace

FrmJp::FrmJp(QWidget* mainWindow, const CodeDirectory& directory)
    // A tool window owned by the main window: no task-bar entry, only a close
    // box, and the window system keeps it above its owner.
    : QWidget(mainWindow,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_directory(directory) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FrmJp"));
    setWindowTitle(QStringLiteral("键盘精灵"));
    // The controls keep their design places, so a larger window would only
    // show empty space.
    const TwipsScale scale(*this);
    setFixedSize(scale.pixels({kDesignWidth}), scale.pixels({kDesignHeight}));

    m_txtDm = new QLineEdit(this);
    m_txtDm->setObjectName(QStringLiteral("TXT_DM"));
    m_txtDm->setGeometry(scale.rect({0}, {0}, {4455}, {375}));

    m_lstDm = new QListWidget(this);
    m_lstDm->setObjectName(QStringLiteral("LST_DM"));
    m_lstDm->setGeometry(scale.rect({0}, {360}, {4455}, {4200}));
    // One-line entries of one height: the view lays out thousands of them
    // without measuring each.
    m_lstDm->setUniformItemSizes(true);

    m_txtDm->installEventFilter(this);
    m_lstDm->installEventFilter(this);
    connect(m_txtDm, &QLineEdit::textChanged, this, &FrmJp::search);
}

void FrmJp::openWith(const QString& typed, const QRect& mainWindowFrame) {
    // The frame size is known only once the window has been shown, so the
    // place is set before showing and once more after.
    const auto place = [&] {
        const QSize outer = frameGeometry().size();
        move(mainWindowFrame.x() + mainWindowFrame.width() - outer.width(),
             mainWindowFrame.y() + mainWindowFrame.height() - outer.height() -
                 TwipsScale(*this).pixels({kBottomGap}));
    };
    place();
    {
        // The search runs below even when the text stays the same, so a
        // repeated character still starts from a fresh list.
        const QSignalBlocker blocker(m_txtDm);
        m_txtDm->setText(upperKey(typed));
    }
    search();
    m_awaitingFocus = true;
    show();
    place();
    activateWindow();
    m_txtDm->setFocus();
    m_txtDm->setCursorPosition(m_txtDm->text().size());
}

void FrmJp::search() {
    const QString text = m_txtDm->text();
    const std::string key = wizardKey(text.toStdString());
    const QString upper = QString::fromStdString(key);
    if (upper != text) {
        const QSignalBlocker blocker(m_txtDm);
        m_txtDm->setText(upper);
    }

    const WizardList found(m_directory, key);
    QStringList entries;
    entries.reserve(static_cast<qsizetype>(found.entries().size()));
    for (const std::string& entry : found.entries()) entries << QString::fromStdString(entry);

    // One batch insert without repaints: a single digit matches thousands.
    m_lstDm->setUpdatesEnabled(false);
    m_lstDm->clear();
    m_lstDm->addItems(entries);
    if (const auto selected = found.selected()) m_lstDm->setCurrentRow(static_cast<int>(*selected));
    m_lstDm->setUpdatesEnabled(true);

    m_txtDm->setCursorPosition(m_txtDm->text().size());
}

bool FrmJp::typeAhead(const QString& typed) {
    if (!m_awaitingFocus || !isVisible()) return false;
    for (const QChar c : typed) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            JPXX();
            return true;
        }
        // textChanged runs the search, which upper-cases the text.
        if (c == QLatin1Char('\b')) {
            m_txtDm->setText(m_txtDm->text().chopped(std::min<qsizetype>(1, m_txtDm->text().size())));
        } else if (c.isPrint()) {
            m_txtDm->setText(m_txtDm->text() + c);
        }
    }
    return true;
}

bool FrmJp::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_txtDm && event->type() == QEvent::FocusIn) m_awaitingFocus = false;
    if (event->type() == QEvent::KeyPress) {
        if (watched == m_txtDm) return keyDownInText(static_cast<QKeyEvent*>(event)->key());
        if (watched == m_lstDm) {
            // The list only shows the selection; keys belong to the text box.
            m_txtDm->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool FrmJp::keyDownInText(int key) {
    const int row = m_lstDm->currentRow();
    if (key == Qt::Key_Down) {
        if (row >= 0 && row + 1 < m_lstDm->count()) m_lstDm->setCurrentRow(row + 1);
    } else if (key == Qt::Key_Up) {
        if (row > 0) m_lstDm->setCurrentRow(row - 1);
    }
    // Every key acts at the end of the text: typing appends, Backspace
    // removes the last character.
    m_txtDm->setCursorPosition(m_txtDm->text().size());
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        JPXX();
        return true;
    }
    return key == Qt::Key_Down || key == Qt::Key_Up;
}

void FrmJp::JPXX() {
    const QListWidgetItem* item = m_lstDm->currentItem();
    if (!item) return;
    const std::optional<CurrentSecurity> security = zorvik::JPXX(item->text().toStdString());
    if (!security) return;
    // A receiver loads the new view, which may run an event loop; the window
    // may be closed and gone by the time it returns.
    const QPointer<FrmJp> self(this);
    emit picked(*security);
    if (self) hide();
}

void FrmJp::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_txtDm->setFocus();
}

}  // namespace zorvik
