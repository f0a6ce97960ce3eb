/*
 * Builds the trend evaluation window. FrmAI sizes itself from twips, puts one EvaluationPicture at
 * its top-left corner, ranks the table with AXPX and draws it once into the picture's back buffer
 * with DRAW_AI. It then hands the clipboard text to the injected setter, or to the system
 * clipboard when none is given. The picture only copies that buffer when painted and closes its
 * window on Esc. FrmAI::open keeps one window per slot: an existing window is brought forward
 * without redrawing, and the caption is set on either path.
 */
#include "evaluation/evaluation_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <cmath>
#include <utility>

#include "evaluation/draw_ai.h"
#include "evaluation/row_order.h"
#include "qt/twips_scale.h"

namespace zorvik {
namespace {

void setSystemClipboard(const QString& text) {
    // setText replaces every format the clipboard held, as a clear would.
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

}  // namespace

EvaluationPicture::EvaluationPicture(QWidget* parent, QSize size, double logicalDpi)
    : QWidget(parent), m_surface(size, logicalDpi, parent->devicePixelRatioF()) {
    setObjectName(QStringLiteral("PIC_AI"));
    setFixedSize(size);
    setFocusPolicy(Qt::StrongFocus);
    // Tells Qt that paintEvent covers the whole widget, so Qt does not erase the background before
    // painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void EvaluationPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_surface.image());
}

void EvaluationPicture::keyPressEvent(QKeyEvent* event) {
    // Every key is accepted, Esc included, so no key reaches the parent window.
    if (event->key() == Qt::Key_Escape) window()->close();
    event->accept();
}

FrmAI::FrmAI(QWidget* parent, const std::optional<EvaluationTable>& table, const CurrentSecurity& security,
             ClipboardSetter setClipboard)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FrmAI"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("趋势测评"));
    // The scale turns the design sizes in twips into this widget's pixels; the picture below is
    // sized and drawn with the same scale.
    const TwipsScale scale(*this);
    setFixedSize(scale.pixels({kWidthTwips}), scale.pixels({kHeightTwips}));

    PIC_AI = new EvaluationPicture(
        this, QSize(scale.pixels({kEvaluationWidthTwips}), scale.pixels({kEvaluationHeightTwips})),
        scale.logicalDpi());
    PIC_AI->move(0, 0);
    // Focus given to the window passes to the picture, which is where Esc is handled.
    setFocusProxy(PIC_AI);

    const EvaluationTable shown = table.value_or(EvaluationTable{});
    // The list is drawn only here; m_list keeps the lines, votes and clipboard text that list()
    // returns later.
    m_list = DRAW_AI(PIC_AI->surface(), shown, AXPX(shown), security);
    // UTF-8 in, the same characters out: LF and CR stay exactly where they are.
    (setClipboard ? setClipboard
                  : ClipboardSetter(setSystemClipboard))(QString::fromStdString(m_list.clipboardText));

    // Centres the window on the parent's screen, or on the primary screen when there is no parent;
    // with no screen at all, Qt's default placement stays.
    QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        setGeometry(
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
}

FrmAI* FrmAI::open(QPointer<FrmAI>& slot, QWidget* parent, const std::optional<EvaluationTable>& table,
                   const CurrentSecurity& security, ClipboardSetter setClipboard) {
    if (slot) {
        // Clears only the minimised flag, so a maximised or full-screen state is kept.
        slot->setWindowState(slot->windowState() & ~Qt::WindowMinimized);
        slot->show();
        slot->raise();
        slot->activateWindow();
    } else {
        // The window deletes itself on close and the QPointer then reads null, so the next call
        // creates a new window.
        slot = new FrmAI(parent, table, security, std::move(setClipboard));
        slot->show();
    }
    // Replaces the title "趋势测评" set in the constructor; for a reused window this makes the caption
    // follow the current security, even though its list still shows the old table.
    slot->setWindowTitle(QString::fromStdString(evaluationCaption(security)));
    return slot;
}

}  // namespace zorvik
