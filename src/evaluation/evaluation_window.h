#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "chart/chart_results.h"
#include "evaluation/evaluation_list.h"
#include "market/current_security.h"
#include "qt/qt_surface.h"

namespace zorvik {

/// Receives the evaluation's clipboard text; by default the system clipboard.
using ClipboardSetter = std::function<void(const QString&)>;

/// The evaluation picture PIC_AI: shows its back buffer and takes the keys.
/// Esc (character 27) closes the window it lies in; other keys do nothing.
class EvaluationPicture final : public QWidget {
public:
    /// size in logical pixels; the picture is drawn at `logicalDpi`.
    EvaluationPicture(QWidget* parent, QSize size, double logicalDpi);

    QtSurface& surface() { return m_surface; }
    const QImage& picture() { return m_surface.image(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QtSurface m_surface;
};

/// The trend evaluation window FrmAI: 7395 × 7155 twips (client area), no
/// minimise or maximise button, centred on the screen, destroyed when closed.
/// At construction it ranks the table (AXPX), draws the list once (DRAW_AI)
/// and hands the clipboard text to the clipboard; it never follows later
/// changes of the table.
class FrmAI final : public QWidget {
    Q_OBJECT
public:
    /// Design sizes in twips.
    static constexpr int kWidthTwips = 7395;
    static constexpr int kHeightTwips = 7155;

    /// A table without value (no view has drawn yet) is shown as ten empty rows.
    FrmAI(QWidget* parent, const std::optional<EvaluationTable>& table, const CurrentSecurity& security,
          ClipboardSetter setClipboard = {});

    /// Opens the window the way the menu item and F11 do: a window already in
    /// `slot` only comes to the front (its list is not redrawn); otherwise a
    /// new one is created into `slot` and shown. Either way the caption
    /// becomes evaluationCaption(security). Returns the window on show.
    static FrmAI* open(QPointer<FrmAI>& slot, QWidget* parent, const std::optional<EvaluationTable>& table,
                       const CurrentSecurity& security, ClipboardSetter setClipboard = {});

    EvaluationPicture* PIC_AI = nullptr;
    /// What the drawing showed: lines, votes and the clipboard text.
    const EvaluationList& list() const { return m_list; }

private:
    EvaluationList m_list;
};

}  // namespace zorvik
